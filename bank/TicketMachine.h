#pragma once
// The ticket machine: a bank machine with a serving point for a customer.
#include "bank/BankMachines.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class TicketMachine : public BankMachines, public InteractableObjects {
public:
    engine::Ref<engine::Transform> ticketServingPoint;
    bool isOccupie = false;
    bool inUse = false;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    engine::Transform* CheckServingPoint();
    void OccupiedServingPoint();
    void FreeServingPoint();
};

}  // namespace game
