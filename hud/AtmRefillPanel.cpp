// The HUD's ATM button and its refill panel: shown while an ATM is aimed at, choosing an
// amount in steps of 100 and paying it from the player's cash.
#include <string>

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"

namespace game {
namespace {

using namespace hud_tree;

constexpr int kRefillStep = 100;
constexpr int kRefillCeiling = 10000;  // the last amount a plus press still raises
constexpr const char* kOutOfCashText = "Out Off Cash";

void Play(const engine::AudioClipPtr& clip) {
    if (SoundController* s = SoundController::instance) s->OnPlayInteractionSound(clip);
    else LogSkipped("SoundController", "OnPlayInteractionSound");
}

void ReportAction(const char* id) {
    if (GameTutorialManager* t = GameTutorialManager::instance) t->OnActionBtnPressed(id);
    else LogSkipped("GameTutorialManager", "OnActionBtnPressed", id);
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
    ReportAction("Atm_Btn");
    Show(AtmPanel, true);
    AtmAmountRefill = 0;
    ShowRefillAmount();
}

void UIController::OnPlusAtm() {
    if (AtmAmountRefill <= kRefillCeiling) AtmAmountRefill += kRefillStep;
    if (GameTutorialManager* t = GameTutorialManager::instance) {
        if (!t->IsAreaTutorialComplete("Serve_AtmCustomer", "Atm_Customer", "Atm_Filling_Panel"))
            t->OnSubTaskComplete("Atm_Customer", "Atm_Filling_Panel", "Serve_AtmCustomer");
    } else {
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", "Atm_Filling_Panel");
    }
    ShowRefillAmount();
    Play(uiButtonSound);
}

void UIController::OnMinusAtm() {
    if (AtmAmountRefill > kRefillStep) AtmAmountRefill -= kRefillStep;
    ShowRefillAmount();
    Play(uiButtonSound);
}

void UIController::OnPressAtmOk() {
    const PlayerData* p = PlayerDataManager::Profile();
    const int amount = AtmAmountRefill;
    if (!p || p->playerCash < amount) {
        DisplayInstructions(kOutOfCashText);
        Play(uiButtonSound);
        Show(AtmPanel, false);
        return;
    }
    PlayerDataManager::instance->UpdateCash(-amount);
    UpdateCurrency(-amount);
    Play(cashSound);
    Show(AtmPanel, false);
    ReportAction("Atm_Panel_Ok");
}

}  // namespace game
