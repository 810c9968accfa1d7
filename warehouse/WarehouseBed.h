#pragma once
// The warehouse's world controls of the day: the bed that ends the day once the quota is
// met, and the buttons beside the delivery, route and storage doors.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class WarehouseBed : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Tap to Sleep!";
    static constexpr const char* kNotYet = "Finish all deliveries first. Then it's bedtime!";
    // The refusal is a message of the moment: it goes as a toast would (3 s), unless
    // another writer has replaced it.
    static constexpr float kRefusalSeconds = 3.0f;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

private:
    engine::Routine HideRefusalLater();
    engine::RoutineHandle refusalHide_;
};

class DoorOpenBtn : public engine::Behaviour, public InteractableObjects {
public:
    enum class DoorType { InvalidParcelDoor = 0, ValidParcelDoor = 1, StorageDoor = 2, OtherDoor = 3 };

    DoorType doorType = DoorType::OtherDoor;
    engine::Ref<engine::GameObject> doorOpenScriptObj;  // carries the door's DoorOpen

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

// The world objects that sell the warehouse.
class WarehouseUnlockCollider : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Unlock Warehouse!";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override {}
};

class BankUnlockCollider : public WarehouseUnlockCollider {};

}  // namespace game
