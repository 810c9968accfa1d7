#pragma once
// The bank's bought machines (the ATM and the ticket machine): taken out of their box,
// placed freely, registered with the warehouse when placed inside its area, thrown away
// or picked up again; their place, registration and balance follow their record.
#include <cstdint>

#include "core/ItemSavingProps.h"
#include "engine/core/Routine.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace game {

enum class MachineType : int { AtmMachine = 0, TicketMachine = 1 };

class BankMachines : public ItemPickandPlace, public IRuntimeSpawn {
public:
    static constexpr int kConstructedBalance = 300;
    static constexpr const char* kPlacedEventPrefix = "BnkMchnPlcd_";
    static constexpr const char* kTutorialArea = "Bank_Item";
    static constexpr const char* kAlreadySelectedText = "Item is already Selected";

    std::int32_t totalBalance = kConstructedBalance;
    MachineType machineType = MachineType::AtmMachine;
    bool isPlacingDynamically = false;
    bool isOccupied = false;

    void Update() override;
    void ThrowPickedObjects() override;
    void OnPlaceItemDynamically() override;
    void OnNewSpawnItem() override;
    void OnSpawnSavedItem() override;

    void balanceSaved();
    void balanceSavedUpdate();
    engine::Routine ResetRackBaseCollider();

protected:
    // The ATM's low-balance rule; the per-frame step runs it for machines of type ATM.
    virtual void ApplyBalanceRule() {}
    // The tap shared by both machines (they differ only in when a tap is refused).
    void PickUp();
    // The hover caption and interact button of an aimed machine; false when the hands are full.
    bool ShowHover(bool _inUse);
    void SetOutline(bool _on);
};

// The serving point of a bank teller; a plain scene component.
class BankCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> servingPoint;
    bool isOccupied = false;

    engine::Transform* GetServingPoint();
    void ReleaseServingPoint() { isOccupied = false; }
};

}  // namespace game
