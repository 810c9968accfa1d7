/*
 * Turns a tap on a bought food into a cancellable countdown and then into health. OnInteract
 * starts the DestroyTimer routine and hooks the HUD's cancel button; from there either Eat
 * finishes the meal or CancelDestruction puts the food back to its idle state. destroyTimerRoutine
 * marks a running countdown, stopHover silences hovering meanwhile, and both endings go through
 * Unhook so the button keeps no handler for this food.
 */
#include "canteen/CanteenItems.h"

#include "canteen/CanteenCounterUI.h"
#include "canteen/CanteenManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/PlayerInteraction.h"
#include "warehouse/WarehouseManager.h"

namespace game {

void CanteenItems::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void CanteenItems::OnHoverItems() {
    if (stopHover) return;
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", interactName))
        ui->DisplayHoverObjectName(interactName, true, HoverInstructionType::Unknown);
    SetOutline(true);
}

void CanteenItems::TurnOffOutline() {
    // OnInteract already switched the outline off when the countdown began.
    if (stopHover) return;
    SetOutline(false);
}

void CanteenItems::OnInteract() {
    // One countdown per food: a tap while it runs would eat the food twice.
    if (IsEating()) return;
    SetOutline(false);
    if (UIController* ui = UIController::InstanceFor("ShowTimerPanel", interactName)) {
        ui->ShowTimerPanel(true);
        // Drops any earlier subscription first, so cancelHook_ never loses track of one that is
        // still registered.
        Unhook();
        cancelHook_ = ui->OnCancelButtonClicked.Add(this, &CanteenItems::CancelDestruction);
    }
    destroyTimerRoutine = StartCoroutine(DestroyTimer());
}

engine::Routine CanteenItems::DestroyTimer() {
    stopHover = true;
    float remaining = kEatingSeconds;
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime();
        // Rounded up so the display starts at 5 and a part of a second still counts: 4.98 shows 5
        // and 0.3 shows 1. The last step can fall below zero, and -0.01 shows 0.
        if (UIController* ui = UIController::instance) ui->UpdateTimerText(engine::Mathf::CeilToInt(remaining));
        co_await engine::NextFrame();
    }
    // Cleared before eating, so IsEating is already false while Eat runs. stopHover stays true,
    // and the food no longer reacts to hovering before it is destroyed.
    destroyTimerRoutine = {};
    Eat();
}

void CanteenItems::Eat() {
    UIController* ui = UIController::instance;
    if (ui) ui->ShowTimerPanel(false);
    Unhook();
    gameObject().SetActive(false);
    if (PlayerDataManager* p = PlayerDataManager::instance)
        p->UpdateHealth(totalEnergy);
    else
        LogSkipped("PlayerDataManager", "UpdateHealth", interactName);
    if (ui) ui->UpdateHealth(totalEnergy);
    // Releases the spot for both new reservations and new food.
    if (CanteenManager* spots = CanteenManager::Instance) spots->FreeSpawnedPoint(parent.Get());
    if (PlayerInteraction* hand = PlayerInteraction::instance) hand->currentInteractingObj.Reset();
    if (CanteenCounterUI* counter = CanteenCounterUI::instance) counter->RemovesSingleFromCartIds(ItemID);
    // Comes after the health update, because the walking speed is to follow the new health.
    if (WarehouseManager* wm = WarehouseManager::instance)
        wm->CheckSpeed();
    else
        LogSkipped("WarehouseManager", "CheckSpeed", interactName);
    engine::Destroy(&gameObject());
}

void CanteenItems::CancelDestruction() {
    if (destroyTimerRoutine) StopCoroutine(destroyTimerRoutine);
    // With the handle empty, IsEating is false again and the next tap starts a full countdown, not
    // the rest of this one.
    destroyTimerRoutine = {};
    if (UIController* ui = UIController::instance) ui->ShowTimerPanel(false);
    Unhook();
    isCancelled = false;
    stopHover = false;
}

// A handle of 0 means not subscribed, so repeated calls do nothing. If the HUD is already gone,
// the handle is simply dropped.
void CanteenItems::Unhook() {
    if (!cancelHook_) return;
    if (UIController* ui = UIController::instance) ui->OnCancelButtonClicked.Remove(cancelHook_);
    cancelHook_ = 0;
}

// Covers a food destroyed in mid-countdown, whose handler would otherwise still point at it.
void CanteenItems::OnDestroy() { Unhook(); }

}  // namespace game
