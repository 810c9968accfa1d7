#pragma once
// A room-rent guest: walks from the car's stop to the office and waits there; the player
// talks to it through the request panel. Given a room it stays a while, pays the rent
// once and walks back to the stop, where its car takes it away.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

enum class CustomerState { Walking = 0, Queue = 1, WaitingInOffice = 2, InRoom = 3, ReadyToGoBack = 4 };

class Customer : public ItemPickandPlace, public InteractableObjects {
public:
    static constexpr float kOfficeReach = 1.0f;  // on the floor plane
    static constexpr float kStopReach = 0.2f;
    static constexpr float kWalkTimeout = 60.0f;
    static constexpr double kNextCarDelay = 5.0;
    static constexpr const char* kRentText = "$ Room Rent Collected";

    std::vector<engine::Ref<engine::Transform>> officePosition;
    engine::Ref<engine::Transform> roomPosition;
    CustomerState state = CustomerState::Walking;
    bool hasReachedOffice = false;
    engine::Ref<engine::Transform> lastNodePosition;
    std::int32_t StayTime = 30;
    std::int32_t RoomRent = 100;
    engine::AudioClipPtr cashSound;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;

    void InitilizeCustomer();
    void MoveCharacter();
    void OnPressTakeRoom();
    // The guest takes its room; only a guest waiting in the office can.
    void GoCustomerInAssignedRoom();

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Stay();
    void ShowRequestPanel(bool show);

    bool discussed_ = false;
    float walkSeconds_ = 0.0f;
};

}  // namespace game
