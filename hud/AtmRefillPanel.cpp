// The HUD's ATM button and its refill panel: shown while an ATM is aimed at, choosing an
// amount in steps of 100 and paying it from the player's cash.
#include <string>

#include "bank/AtmMachine.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Engine.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"

namespace game {
namespace {

using namespace hud_tree;

constexpr int kRefillStep = 100;
constexpr int kRefillCeiling = 10000;  // the last amount a plus press still raises
constexpr const char* kOutOfCashText = "Out Off Cash";

// The ATM the panel was opened for: the one the player aims at (leaving it closes the panel).
AtmMachine* AimedAtm() {
    for (AtmMachine* atm : engine::FindObjectsOfType<AtmMachine>())
        if (atm->onHover() && !atm->gameObject().isDestroying()) return atm;
    return nullptr;
}

}  // namespace

void UIController::OnHoverAtmBtn() {
    if (engine::GameObject* b = AtmBtn.Get(); b && !b->activeSelf()) b->SetActive(true);
}

void UIController::OffAtmBtn() {
    Show(AtmBtn, false);
    Show(AtmPanel, false);
}

void UIController::ShowRefillAmount() { SetText(RefillText.Get(), std::to_string(AtmAmountRefill)); }

void UIController::OnInteractAtmBtnPressed() {
    calls::TutorialAction("Atm_Btn");
    Show(AtmPanel, true);
    AtmAmountRefill = 0;
    ShowRefillAmount();
}

void UIController::OnPlusAtm() {
    if (AtmAmountRefill <= kRefillCeiling) AtmAmountRefill += kRefillStep;
    calls::ReportSubTaskOnce("Serve_AtmCustomer", "Atm_Customer", "Atm_Filling_Panel");
    ShowRefillAmount();
    calls::ClickSound(uiButtonSound);
}

void UIController::OnMinusAtm() {
    if (AtmAmountRefill > kRefillStep) AtmAmountRefill -= kRefillStep;
    ShowRefillAmount();
    calls::ClickSound(uiButtonSound);
}

void UIController::OnPressAtmOk() {
    PlayerDataManager* p = PlayerDataManager::instance;
    const int amount = AtmAmountRefill;
    // The cash goes into the machine: without one to take it, nothing is charged.
    AtmMachine* atm = AimedAtm();
    if (!atm) {
        calls::ClickSound(uiButtonSound);
        Show(AtmPanel, false);
        return;
    }
    if (!p || p->playerData.playerCash < amount) {
        DisplayInstructions(kOutOfCashText);
        calls::ClickSound(uiButtonSound);
        Show(AtmPanel, false);
        return;
    }
    p->UpdateCash(-amount);
    UpdateCurrency(-amount);
    atm->addCash(amount);
    calls::ClickSound(cashSound);
    Show(AtmPanel, false);
    calls::TutorialAction("Atm_Panel_Ok");
}

}  // namespace game
