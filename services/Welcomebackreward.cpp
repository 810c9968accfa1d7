#include "services/Welcomebackreward.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Clock.h"
#include "engine/ui/Graphic.h"
#include "hud/MainMenu.h"
#include "services/FreeCurrencyBtn.h"

namespace game {
namespace {

PlayerData* RewardProfile() { return PlayerDataManager::Profile(); }

void SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, name, 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

}  // namespace

void Welcomebackreward::Awake() {
    instance = this;
    WelcomeBackSlot::Plug(this);
    RegisterMethod("ShowCloseButton", [this] { ShowCloseButton(); });
}

void Welcomebackreward::OnDestroy() {
    WelcomeBackSlot::Unplug(this);
    if (instance == this) instance = nullptr;
}

void Welcomebackreward::OnApplicationPause(bool _paused) {
    if (_paused) SaveUTC();
}

void Welcomebackreward::SaveUTC() {
    if (PlayerData* p = RewardProfile()) p->utcforwelcomebackreward = std::to_string(engine::DateTime::LocalBinaryOf(engine::Clock::UtcNow()));
}

void Welcomebackreward::CheckForRewardPanel() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->welcomeBackRewardDisplayed) return;
    PlayerData* p = RewardProfile();
    if (!p) {
        LogSkipped("PlayerDataManager", "CheckForRewardPanel", "no profile to read the reference time from");
        return;
    }
    if (!p->utcforwelcomebackreward || p->utcforwelcomebackreward->empty()) {
        SaveUTC();
        engine::Debug::Log("Welcomebackreward: first reference time stored");
        return;
    }
    const std::optional<engine::DateTime> stored =
        engine::DateTime::InstantFromBinaryText(*p->utcforwelcomebackreward);
    if (!stored) {
        engine::Debug::LogError("Welcomebackreward: the reference time \"" + *p->utcforwelcomebackreward +
                                "\" is not a time; starting over from now");
        SaveUTC();
        return;
    }
    // Compared as UTC: local wall times jump when the clocks change.
    const engine::TimeSpan elapsed = engine::Clock::UtcNow() - *stored;
    engine::Debug::Log("Time diffrence in Hours:" + std::to_string(elapsed.TotalHours()));
    engine::Debug::Log("Time diffrence in Minutes:" + std::to_string(elapsed.TotalMinutes()));
    if (elapsed.TotalHours() >= kOfflineHours) {
        OpenPanel(RewardType::Offline);
        SaveUTC();
    } else if (elapsed.TotalMinutes() >= kWelcomeBackMinutes) {
        OpenPanel(RewardType::WelcomeBack);
        SaveUTC();
    }
}

std::int32_t Welcomebackreward::AdsNeeded() const {
    return rewardType == RewardType::Offline ? adtoWatchOffline : adtoWatchWelcomeBack;
}

std::int32_t Welcomebackreward::RewardAmount() const {
    return rewardType == RewardType::Offline ? offlineRewardQuantity : welcomeBackRewardQuantity;
}

void Welcomebackreward::OpenPanel(RewardType type) {
    rewardType = type;
    if (engine::GameObject* panel = welcomeBacPanel.Get())
        panel->SetActive(true);
    else
        engine::Debug::LogWarning("Welcomebackreward: no panel to open");
    ShowLocalized(welcomeBackPanelHeading.Get(), type == RewardType::Offline ? "Offline Reward" : "Welcome Back");
    if (engine::Text* t = welcomeBackPanelRewardQuantity.Get()) t->SetText("$" + std::to_string(RewardAmount()));
    if (engine::Text* t = adtoWatchQuantity.Get()) t->SetText(std::to_string(AdsNeeded()));
    Invoke("ShowCloseButton", kCloseButtonDelaySeconds);
    if (GameManager* gm = GameManager::instance) gm->welcomeBackRewardDisplayed = true;
}

void Welcomebackreward::ShowCloseButton() {
    if (engine::GameObject* button = closebutton.Get()) button->SetActive(true);
}

void Welcomebackreward::OnWatchAdClick() {
    SendEvent(rewardType == RewardType::Offline ? "watchadclickoffine" : "watchadclickwelcome");
    engine::Ref<Welcomebackreward> self(this);
    ShowRewardedVideo(
        [self](const std::string& msg) {
            if (Welcomebackreward* w = self.Get()) w->OnWatchSuccessRV(msg);
        },
        [self](const std::string& msg) {
            if (Welcomebackreward* w = self.Get()) w->OnWatchFailureRV(msg);
        });
}

void Welcomebackreward::OnWatchSuccessRV(const std::string& message) {
    ++totalAdWatched;
    const std::int32_t needed = AdsNeeded();
    if (totalAdWatched < needed) {
        if (engine::Text* t = adtoWatchQuantity.Get()) t->SetText(std::to_string(needed - totalAdWatched));
        return;
    }
    if (totalAdWatched > needed) return;  // already paid in this visit
    if (PlayerDataManager* profile = PlayerDataManager::instance) {
        profile->UpdateCash(RewardAmount());
        if (MainMenu* menu = MainMenu::instance) menu->ShowCash(std::to_string(profile->playerData.playerCash));
    } else {
        LogSkipped("PlayerDataManager", "UpdateCash", "the reward was not granted");
    }
    if (MainMenu* menu = MainMenu::instance) menu->ShowResponse(message, true);
    HideWelcomeBackPanel();
}

void Welcomebackreward::OnWatchFailureRV(const std::string& message) {
    if (MainMenu* menu = MainMenu::instance)
        menu->ShowResponse(message, true);
    else
        engine::Debug::Log("Welcomebackreward: video failed (" + message + ")");
}

void Welcomebackreward::HideWelcomeBackPanel() {
    if (engine::GameObject* panel = welcomeBacPanel.Get()) panel->SetActive(false);
    SaveUTC();
}

}  // namespace game
