// The HUD's rewarded hiring offer and the no-internet panel's buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/device/Intents.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"

namespace game {
namespace {

// The hire's length in the day's minutes, at least two digits, then ":00h".
std::string HireLengthText(float days, int dayCycleMinutes) {
    const double minutes = static_cast<double>(dayCycleMinutes) * static_cast<double>(days);
    const long long whole = std::isfinite(minutes) ? static_cast<long long>(std::clamp(minutes, -1e15, 1e15)) : 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", whole);
    return std::string(buffer) + ":00h";
}

void ShowOfferPanel(const engine::Ref<engine::GameObject>& panel, bool show) {
    if (engine::GameObject* go = panel.Get()) go->SetActive(show);
}

}  // namespace

void UIController::EnableHiringPanel(EmployeeType _type, const std::string& _name, float _time, int _rvCount,
                                     std::function<void()> _successAction, std::function<void()> _failure) {
    _typeEmp = _type;
    if (_type != EmployeeType::StoreRestocker) {
        const std::string heading = "Hire A " + (_name.empty() ? EmployeeTypeName(_type) : _name);
        // Called every frame while aimed at: the texts are set only when they change.
        if (engine::Text* t = hiringHeadingText.Get(); t && t->text() != heading) calls::SetLocalized(t, heading);
        const int perDay = GameController::instance ? GameController::instance->dayCycleMinutes : 4;
        if (engine::Text* t = hiringTimeText.Get()) t->SetText(HireLengthText(_time, perDay));
        if (engine::Text* t = rvCountText.Get()) t->SetText(std::to_string(_rvCount));
        ShowOfferPanel(hiringRvPanel, true);
    }
    successRv = std::move(_successAction);
    failRV = std::move(_failure);
}

void UIController::OnCloseHiringRV() { ShowOfferPanel(hiringRvPanel, false); }

void UIController::OnPressHiringRV() {
    calls::ClickSound(uiButtonSound);
    // The callbacks of the offer that was asked: aiming elsewhere meanwhile changes nothing.
    std::function<void()> success = successRv, failure = failRV;
    const engine::Ref<UIController> self(this);
    ShowRewardedVideo(
        [self, success](const std::string&) {
            if (UIController* ui = self.Get()) ui->OnCloseHiringRV();
            if (success) success();
        },
        [self, failure](const std::string& message) {
            UIController* ui = self.Get();
            if (ui) ui->OnCloseHiringRV();
            if (failure) failure();
            if (ui) ui->DisplayInstructions(message);
        });
}

void UIController::CloseNoNetPanel() { ShowOfferPanel(turnInternetOnPanel, false); }

// The panel stays open: the player comes back to it from the settings.
void UIController::OpenOSInternetSettings() { engine::AndroidIntent::OpenWirelessSettings(); }

}  // namespace game
