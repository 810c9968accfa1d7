/*
 * Locks the player at the counter on a tap and opens the check-out box, while a separate trigger
 * shows or hides the guest request panel. The two classes meet in the UIController alone. The
 * panel is the same one that Customer opens and closes, so whoever acts last decides whether it is
 * visible.
 */
#include "motel/CounterInteractable.h"

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "hud/UIController.h"
#include "interaction/PlayerInteraction.h"
#include "motel/VehicleController.h"

namespace game {

namespace {

void ShowGuestRequestPanel(bool show) {
    UIController* ui = UIController::instance;
    if (!ui) {
        LogSkipped("UIController", "customerRequestPanel");
        return;
    }
    if (engine::GameObject* panel = ui->customerRequestPanel.Get()) panel->SetActive(show);
}

bool IsPlayerBodyAtCounter(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }

}  // namespace

void CounterInteractable::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(true);
}

void CounterInteractable::TurnOffOutline() {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(false);
}

void CounterInteractable::OnInteract() {
    UIController* ui = UIController::instance;
    if (HandsFull()) {
        if (ui) ui->DisplayInstructions(kHandsFullText);
        return;
    }
    // The lock does not depend on the UI: with no UIController the player is still locked and just
    // the box is left out.
    if (PlayerController* body = PlayerController::instance)
        body->LockAtCounter();
    else
        LogSkipped("PlayerController", "LockAtCounter");
    if (ui)
        if (engine::GameObject* box = ui->counterCheckOutContainer.Get()) box->SetActive(true);
}

void CounterTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerBodyAtCounter(other)) return;
    // Nobody to talk to: the panel stays away.
    const VehicleController* cars = VehicleController::instance;
    const CustomerController* guests = cars ? cars->customerController.Get() : nullptr;
    // The guest is looked up at the moment of entry, through two links that may each be null.
    if (guests && guests->WaitingGuest()) ShowGuestRequestPanel(true);
}

void CounterTrigger::OnTriggerExit(engine::Collider& other) {
    // Hiding needs no guest check, because the guest may have left while the player stood inside.
    if (IsPlayerBodyAtCounter(other)) ShowGuestRequestPanel(false);
}

}  // namespace game
