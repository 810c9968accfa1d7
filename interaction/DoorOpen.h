#pragma once
// Doors, sliding doors and window shutters: tapped, worked by a button beside them, or
// opened and closed by people walking into the trigger volume in front of them. The
// motion eases toward a target pose every frame.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

// The route a delivery door belongs to.
enum class Doortypes { ByAirDoor = 0, ByRoadDoor = 1, BySeaDoor = 2, ByTrainDoor = 3, OthersDoor = 4 };

class DoorOpen : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kLockedText = "Locked";
    Doortypes doortypes = Doortypes::OthersDoor;
    bool isDoorHaveBtn = false;
    bool isWindow = false;
    bool isOpen = false;
    bool isLock = false;
    bool tapOpenOnly = false;
    int doorRoomId = -1;
    float doorOpenAngle = 90.0f;
    float doorCloseAngle = 0.0f;
    float smooth = 2.0f;
    engine::Vector3 initialDoorAngle;
    std::string interactName;
    bool isCustomerEntering = false;
    bool isSlidingDoor = false;
    std::vector<engine::Vector3> doorClosePositions;
    std::vector<engine::Vector3> doorsOpenPositions;
    engine::Ref<engine::GameObject> DoorLock;
    engine::Ref<engine::GameObject> DoorUnlock;
    std::vector<engine::Vector3> targetPositions;
    engine::Vector3 targetScale{0.0f, 0.0f, 0.0f};
    engine::Quaternion targetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float transition = 0.0f;
    bool isInInteraction = false;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    void InteractWithDoor(bool _open);
    void OnStayInTrigger();
    void OnCustomerOpenDoor();
    void OnCustomerCloseDoor();
    void OnPlayerEnterTrigger(bool _open);

protected:
    void Start() override;
    void Update() override;

private:
    void SetOutline(bool on);
    void Finish();
};

// The volume in front of a door: people walking in open it, walking out close it.
class TriggerDetecter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> door;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// The volume at the van's loading door, for the van and the customers.
class VanTriggerDetecter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> door;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
