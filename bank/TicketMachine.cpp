#include "bank/TicketMachine.h"

#include "warehouse/WarehousePlacement.h"

namespace game {

void TicketMachine::OnHoverItems() { ShowHover(inUse); }

void TicketMachine::TurnOffOutline() { SetOutline(false); }

void TicketMachine::OnInteract() {
    if (HandsFull() || inUse) return;
    PickUp();
}

engine::Transform* TicketMachine::CheckServingPoint() { return isOccupie ? nullptr : ticketServingPoint.Get(); }

void TicketMachine::OccupiedServingPoint() {
    isOccupie = true;
    inUse = true;
}

void TicketMachine::FreeServingPoint() {
    isOccupie = false;
    inUse = false;
}

}  // namespace game
