// The robbery's two rewarded offers and the money box offer of the HUD.
#include <utility>

#include "bank/RobberyCalls.h"
#include "bank/TheifManager.h"
#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "hud/UIController.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

// Runs three rewarded video offers: stolen money recovery, the thief buster and the money box.
// Each press handler first checks the connection and opens the no-internet panel when offline;
// otherwise it sends an analytics event and asks for a video with a success and a failure
// callback. The callbacks run later, so they reach the controller through a Ref and test it before
// touching the HUD. A reward also restarts the ads countdown. The money box offer differs in that
// its outcome is a pair of actions handed in by EnableMoneyBoxPanel and kept in members until the
// video ends.
void ShowRobberyWidget(const engine::Ref<engine::GameObject>& ref, bool show) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(show);
}

void RestartAdsCountdown() {
    if (GameController* gc = GameController::instance) gc->ResetAdsTimer();
}

constexpr int kGuardDepartment = 1;

}  // namespace

void UIController::OnPressTheftMoneyRecoverRVMonetization() {
    if (!robberycalls::InternetAvailable()) {
        robberycalls::SendEvent("Clicktheftmoneyrecover_no_net");
        OpenNoNetPanel();
        return;
    }
    robberycalls::SendEvent("watchtheftmoneyrecoverad");
    const engine::Ref<UIController> self(this);
    ShowRewardedVideo(
        [self](const std::string&) {
            UIController* ui = self.Get();
            if (ui) ShowRobberyWidget(ui->recoverTheftMoneyBtn, false);
            RestartAdsCountdown();
            // The recovery does not depend on the HUD: it runs even if the controller is gone by
            // the time the video ends.
            if (TheifManager* director = TheifManager::instance)
                director->TheftMoneyRecoverSuccess();
            else
                LogSkipped("TheifManager", "TheftMoneyRecoverSuccess");
            robberycalls::SendEvent("theftmoneyrecovered");
        },
        [self](const std::string& message) {
            robberycalls::SendEvent("theftmoneyrecoverfailed");
            if (UIController* ui = self.Get()) ui->DisplayInstructions(message);
        });
}

void UIController::OnPressThiefBusterRVMonetization() {
    if (!robberycalls::InternetAvailable()) {
        robberycalls::SendEvent("Clicthiefbuster_no_net");
        OpenNoNetPanel();
        return;
    }
    // No free guard workplace: no video is asked for, since it could grant nothing.
    const EmployeeManager* staff = EmployeeManager::Instance;
    // A negative index means no free place, and a missing manager is treated the same way; index 0
    // is a valid workplace.
    if (!staff || staff->GetWorkplaceIndex(kGuardDepartment) < 0) {
        DisplayInstructions("No More Workplace Available!");
        return;
    }
    robberycalls::SendEvent("watchthiefbbusterad");
    const engine::Ref<UIController> self(this);
    ShowRewardedVideo(
        [self](const std::string&) {
            UIController* ui = self.Get();
            RestartAdsCountdown();
            SecurityGuardManager* guards = SecurityGuardManager::instance;
            // The check made before the video can be out of date by now, so the result of the
            // grant decides. On refusal the button stays visible and the acquired event is not
            // sent.
            if (!guards || !guards->ThiefBusterRewardSuccess()) {
                // The last workplace was taken while the video ran.
                if (ui) ui->DisplayInstructions("No More Workplace Available!");
                return;
            }
            if (ui) ShowRobberyWidget(ui->thiefBusterBtn, false);
            robberycalls::SendEvent("theifbusteraquired");
        },
        [self](const std::string& message) {
            robberycalls::SendEvent("theifbusteraquirfailed");
            if (UIController* ui = self.Get()) ui->DisplayInstructions(message);
        });
}

void UIController::EnableMoneyBoxPanel(int /*_amount*/, int /*_rvCount*/, std::function<void()> _successAction,
                                       std::function<void()> _failure) {
    ShowRobberyWidget(moneyBoxPanel, true);
    // A new offer replaces both actions of the previous one; an empty action is allowed, since
    // both are tested before being called.
    moneyBoxSuccess = std::move(_successAction);
    moneyBoxFailure = std::move(_failure);
}

void UIController::ShowMoneyBoxRVPanel(bool _status) { ShowRobberyWidget(moneyBoxPanel, _status); }

void UIController::OnPressWatchRVMoneyBox() {
    if (!robberycalls::InternetAvailable()) {
        robberycalls::SendEvent("ClickMoneybox_no_net");
        OpenNoNetPanel();
        return;
    }
    robberycalls::SendEvent("ClickMoneybox");
    const engine::Ref<UIController> self(this);
    ShowRewardedVideo(
        [self](const std::string&) {
            robberycalls::SendEvent("moneyboxcashcollected");
            UIController* ui = self.Get();
            if (!ui) return;
            ShowRobberyWidget(ui->moneyBoxPanel, false);
            RestartAdsCountdown();
            // The action is copied out of the member before the call, so it stays alive even if it
            // sets up another offer and overwrites moneyBoxSuccess while running.
            if (auto success = ui->moneyBoxSuccess) success();
        },
        [self](const std::string& message) {
            robberycalls::SendEvent("failmoneyboxnoAd");
            UIController* ui = self.Get();
            if (!ui) return;
            ShowRobberyWidget(ui->moneyBoxPanel, false);
            if (auto failure = ui->moneyBoxFailure) failure();
            // Shown after the failure action, so this message comes later than anything that
            // action displays.
            ui->DisplayInstructions(message);
        });
}

void UIController::OnCloseRVMoneyBox() { ShowRobberyWidget(moneyBoxPanel, false); }

}  // namespace game
