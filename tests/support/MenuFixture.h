#pragma once
// The real menu scene in a scratch data folder, with scripted stand-ins for the ad
// facade and the analytics client, and a recorder of what the loading screen shows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceSeams.h"
#include "engine/core/Behaviour.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
class RecordingAudioOutput;
}
namespace game {
class GameManager;
class PlayerDataManager;
struct PlayerData;
}  // namespace game

namespace test {

// Ad facade stand-in, pinned over the menu's real facade; rewarded requests end as
// scripted.
class FakeAds : public engine::Behaviour, public game::IAdsMediation {
public:
    enum class Outcome { Success, Failure, SuccessTwice, Hold };

    bool initialized = false;
    bool canShow = false;
    Outcome outcome = Outcome::Success;
    std::string failureMessage = "Reward Failed!";

    int initCalls = 0;
    int lastMediation = -1;
    int interstitials = 0;
    int rewardedRequests = 0;
    int bannerRemovals = 0;
    int bannerRequests = 0;
    game::RewardedVieoResponse heldSuccess;
    game::RewardedVieoResponse heldFailure;

    void Awake() override { game::AdsSlot::Pin(this); }
    void OnDestroy() override { game::AdsSlot::Unplug(this); }

    bool IsAdsInitialized() const override { return initialized; }
    void InitializeMediationAds(int _mediationToUse) override;
    bool CanShowInterstitial() const override { return canShow; }
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewardedVideo(game::RewardedVieoResponse _success, game::RewardedVieoResponse _failure) override;
    void RemoveBannerAd() override { ++bannerRemovals; }
    void DisplayBanner() override { ++bannerRequests; }
};

// Analytics stand-in. Like the real client it drops events until it has started
// (`initialized`, by default as soon as it is asked to start); `requested` keeps
// every name the game asked to send.
class FakeAnalytics : public engine::Behaviour, public game::IAnalytics {
public:
    bool initialized = false;
    bool startsWhenAsked = true;
    int initCalls = 0;
    std::vector<std::string> events;
    std::vector<std::string> requested;

    void Awake() override { game::AnalyticsSlot::Pin(this); }
    void OnDestroy() override { game::AnalyticsSlot::Unplug(this); }

    bool isInitialized() const override { return initialized; }
    void InitializeFirebase() override {
        ++initCalls;
        if (startsWhenAsked) initialized = true;
    }
    void CallFirebasEvent(const std::string& _eventName) override;
    bool Sent(const std::string& name) const;
    bool Requested(const std::string& name) const;
};

// One change of the loading screen: what it showed from `time` on.
struct LoadingState {
    double time = 0.0;  // game seconds
    int frame = 0;
    std::string state;  // "loading: <message>" or "loading screen off"
};

class MenuTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both survive scene loads.
    FakeAds* InstallFakeAds();
    FakeAnalytics* InstallFakeAnalytics();

    // Loads the menu scene at the end of the next frame and steps that frame.
    void LoadMenu();
    // Loads the menu and takes its ad facade and analytics client away before the
    // start-up reaches them, as when their objects are missing from the scene.
    void LoadMenuWithoutAdsOrAnalytics();
    // Steps until the start screen was shown; false when it was not within maxFrames.
    // Every change of the loading screen on the way is appended to `loading`.
    bool RunMenuStartup(int maxFrames = 600);
    // Steps until `done` holds, recording the loading screen the same way.
    bool RecordLoadingUntil(int maxFrames, const std::function<bool()>& done);
    // Steps, recording the loading screen, until the translation download has ended and
    // the texts show the language; false when that took longer than maxFrames.
    bool RecordLoadingUntilTranslated(int maxFrames = 4000);
    // Loads the menu, runs its start-up and waits for the translation download to end
    // (with no address configured it fails and opens the no-internet panel).
    void EnterMenu();
    // Enters the menu and closes the no-internet panel, as a player would first.
    void EnterMenuAndDismissNoInternet();

    game::GameManager& gm();
    game::PlayerDataManager& profileManager();
    game::PlayerData& profile();
    std::vector<std::string> LoadingStates() const;

    std::unique_ptr<testsupport::TempDataDir> data;
    engine::RecordingAudioOutput* audio = nullptr;
    std::vector<LoadingState> loading;

private:
    std::string lastLoading_;
};

}  // namespace test
