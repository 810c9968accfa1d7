// The vehicle offer panel (a rental that needs videos) and the no-internet panel it
// opens when there is no connection.
#include <string>
#include <utility>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "interaction/PlayerVechicle.h"
#include "services/InternetConnectivity.h"

namespace game {
namespace {

using hud_tree::Show;

// Shows a vehicle offer and runs the video behind it. EnableMonetizationRVPanel fills the panel
// and stores the offer's two actions; OnPressWatchRVMonetization copies them into the video
// callbacks, so a later offer cannot change the outcome of one already being watched. Without a
// connection the no-internet panel opens and no video is requested.
constexpr const char* kTrolleyBenefit = "<b>Watch 2 ADS</b>\n (Use for session!)";

// The day's minutes times the rental length, cut to whole minutes: 4 and 1.5 give 6, while 4 and
// 0.9 give 3. Without a GameController a day counts as 4 minutes.
std::string BoardBenefit(float _time) {
    const int day = GameController::instance ? GameController::instance->dayCycleMinutes : 4;
    return "<b>+50% Speed</b>\n (For " + std::to_string(static_cast<int>(static_cast<float>(day) * _time)) +
           " Minutes)";
}

bool VehicleOfferOnline() {
    if (const InternetConnectivity* net = InternetConnectivity::instance) return net->isInterNetAvailable();
    LogSkipped("InternetConnectivity", "isInterNetAvailable", "counted as offline");
    return false;
}

}  // namespace

void UIController::EnableMonetizationRVPanel(const std::string& _vehicleName, const std::string& icon,
                                             VehicleType vechicleType, float _time, int /*_rvCount*/,
                                             std::function<void()> _successAction, std::function<void()> _failure,
                                             int required) {
    engine::GameObject* panel = vehicleRVPanel.Get();
    // While the panel is open a further call changes nothing: the texts and both actions stay
    // those of the first offer, and the actions passed in are dropped.
    if (panel && panel->activeSelf()) return;
    calls::SetLocalized(vehicleRVPanelHeadingText.Get(), "ACQUIRE A " + _vehicleName);
    if (engine::Text* benefit = vehicleBenifit.Get()) {
        // The trolley's text is fixed and ignores _time; the hoverboard's is computed from it.
        // Another vehicle type leaves the previous benefit text in place.
        if (vechicleType == VehicleType::Trolly) benefit->SetText(kTrolleyBenefit);
        else if (vechicleType == VehicleType::HoverBoard) benefit->SetText(BoardBenefit(_time));
    }
    if (engine::Image* image = vehicleIcon.Get()) image->SetSprite(icon);
    hud_tree::SetText(totalRVNeededVehicleText.Get(), std::to_string(required));
    ShowVehicleRVPanel(true);
    successRvMonetization = std::move(_successAction);
    failRVMonetization = std::move(_failure);
}

// The offer watched is the one shown when the button was pressed, whatever replaces it
// while the video plays.
void UIController::OnPressWatchRVMonetization() {
    if (!VehicleOfferOnline()) {
        calls::Event("Clickhoverbox_no_net");
        OpenNoNetPanel();
        return;
    }
    calls::Event("watchhoverboardad");
    engine::Ref<UIController> self(this);
    ShowRewardedVideo(
        [self, success = successRvMonetization](const std::string& msg) {
            calls::Event("hoverboardadacquired");
            // The offer's action runs first and without testing the controller, so the reward is
            // given even if the HUD was destroyed during the video.
            if (success) success();
            if (UIController* ui = self.Get()) ui->OnSuccessMonetizationRV(msg);
        },
        [self, failure = failRVMonetization](const std::string& msg) {
            calls::Event("hoverboardnoad");
            if (failure) failure();
            if (UIController* ui = self.Get()) ui->OnFailMonetizationRV(msg);
        });
}

// Does nothing itself: the offer's own success action has already run by the time the video
// callback gets here.
void UIController::OnSuccessMonetizationRV(const std::string& /*_msg*/) {}

void UIController::OnFailMonetizationRV(const std::string& _msg) { DisplayInstructions(_msg); }


}  // namespace game
