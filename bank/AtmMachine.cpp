#include "bank/AtmMachine.h"

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehousePlacement.h"

namespace game {
void AtmMachine::ApplyBalanceRule() {
    if (totalBalance <= 0) {
        balancePanel(true);
        HandleRefillMessage();
    } else {
        balancePanel(false);
        ResetRefillFlag();
    }
}

void AtmMachine::balancePanel(bool _state) {
    if (engine::GameObject* panel = lowBalancePanel.Get(); panel && panel->activeSelf() != _state)
        panel->SetActive(_state);
}

void AtmMachine::HandleRefillMessage() {
    if (hasTriggeredRefillMessage) return;
    hasTriggeredRefillMessage = true;
    if (UIController* ui = UIController::instance) ui->UpdateGameProgressText(true, kRefillMessage);
    calls::Event(kLowBalanceEvent);
    if (refillMessageCoroutine) StopCoroutine(refillMessageCoroutine);
    refillMessageCoroutine = StartCoroutine(HideRefillMessageAfterDelay(kRefillMessageSeconds));
}

void AtmMachine::ResetRefillFlag() {
    hasTriggeredRefillMessage = false;
    if (refillMessageCoroutine) {
        StopCoroutine(refillMessageCoroutine);
        refillMessageCoroutine = {};
    }
}

engine::Routine AtmMachine::HideRefillMessageAfterDelay(float _delay) {
    co_await engine::Seconds(_delay);
    // The progress line stays until its next writer.
    refillMessageCoroutine = {};
}

std::pair<engine::Transform*, engine::GameObject*> AtmMachine::GetServingPoint() {
    if (isOccupie || totalBalance < 1) return {nullptr, nullptr};
    if (UIController* ui = UIController::instance) ui->UpdateGameProgressText(false, "");
    isOccupie = true;
    inUse = true;
    return {atmServingPoint.Get(), &gameObject()};
}

void AtmMachine::FreeServingPoint() {
    isOccupie = false;
    inUse = false;
}

void AtmMachine::addCash(std::int32_t _cash) {
    totalBalance += _cash;
    calls::Event(kCashAddedEvent);
    balanceSaved();
}

void AtmMachine::DeductRandomAmount() {
    std::int32_t v = engine::Random::Range(minDeduction, maxDeduction);
    if (v > totalBalance) v = totalBalance;
    amountToDeduct = v;
    totalBalance -= v;
    const std::int32_t paid = v + (v * 6) / 100;
    if (PlayerDataManager* pdm = PlayerDataManager::instance) pdm->UpdateCash(paid);
    if (UIController* ui = UIController::instance) ui->UpdateCurrency(paid);
    balanceSaved();
}

void AtmMachine::OnHoverItems() {
    if (HandsFull()) return;
    GameTutorialManager* t = GameTutorialManager::instance;
    if (t && !t->IsAreaTutorialComplete(kTutorialArea, kTutorialTask, "Atm_Customer_Gone")) return;
    if (!ShowHover(inUse)) return;
    if (UIController* ui = UIController::instance) ui->OnHoverAtmBtn();
    OnHover = true;
    // Hovered every frame: without a tutorial there is nothing to report, nor to log.
    if (t) calls::ReportSubTaskOnce(kTutorialArea, kTutorialTask, "Goto_AtmMachine_");
}

void AtmMachine::TurnOffOutline() {
    SetOutline(false);
    if (UIController* ui = UIController::instance) ui->OffAtmBtn();
    OnHover = false;
}

void AtmMachine::OnInteract() {
    if (HandsFull() || inUse) return;
    PickUp();
}

}  // namespace game
