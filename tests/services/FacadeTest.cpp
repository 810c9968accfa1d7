// The ad facade: start-up order and consent, the interstitial cooldown, the banner rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
using namespace servicestest;
using engine::LogCapture;
using engine::LogType;
using engine::Time;

// Index of the first log line containing `text`, or -1.
int LineOf(const LogCapture& log, const std::string& text) {
    const auto& e = log.entries();
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int CountOf(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.entries())
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

// --- start-up ------------------------------------------------------------------------

TEST_F(ServicesTest, StartUpRunsConsentThenTheFirstNetworkThenOnRequestTheSecond) {
    LogCapture log;
    CreateAds();
    EXPECT_EQ(facade->mediationToUse, 1);
    EXPECT_EQ(facade->interAdDelayTimer, facade->interstitialAdDelay);
    EXPECT_EQ(game::AdsMediationManager::instance, facade);

    // The adapter's start-up completes one frame after the SDK's.
    std::int64_t sdkFrame = -1, adapterFrame = -1;
    ASSERT_TRUE(RunUntil(100, [&] {
        if (sdkFrame < 0 && sdk->ads().initialized()) sdkFrame = Time::frameCount();
        if (adapterFrame < 0 && admob->isInitialized) adapterFrame = Time::frameCount();
        return adapterFrame >= 0;
    }));
    EXPECT_EQ(adapterFrame, sdkFrame + 1);
    EXPECT_TRUE(admob->loadBannerMust);
    EXPECT_TRUE(admob->initiallyAdsLoaded);
    ASSERT_TRUE(RunUntil(20, [&] { return admob->CanShowRewaredVideo() && admob->IsInterstitialLoaded(); }));

    const int gather = LineOf(log, "Google Mobile Ads gathering consent.");
    const int updated = LineOf(log, "Google Mobile Ads consent updated: NotRequired");
    const int complete = LineOf(log, "Admob Initialization Complete");
    const int rewarded = LineOf(log, "Rewarded ad loaded.");
    const int inter = LineOf(log, "Interstitial ad loaded.");
    EXPECT_GE(gather, 0);
    EXPECT_LT(gather, updated);
    EXPECT_LT(updated, complete);
    EXPECT_LT(complete, rewarded);
    EXPECT_LT(rewarded, inter) << "the rewarded ad is requested before the interstitial";
    EXPECT_FALSE(facade->IsAdsInitialized());
    EXPECT_FALSE(max->isInitialized) << "the second network starts only when chosen";

    facade->InitializeMediationAds(0);
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo() && max->IsInterstitialLoaded(); }));
    EXPECT_TRUE(facade->IsAdsInitialized());
    const int maxFirst = LineOf(log, "Initializing Max Ads -False");
    EXPECT_GE(maxFirst, 0);
    EXPECT_LT(maxFirst, LineOf(log, "Initializing MAx Ads-------------"));
    EXPECT_LT(LineOf(log, "Initializing MAx Ads-------------"), LineOf(log, "MAX SDK Initialized"));
    EXPECT_LT(LineOf(log, "MAX SDK Initialized"), LineOf(log, "Requesting Interstitial"));
    EXPECT_EQ(facade->mediationToUse, 0);
}

TEST_F(ServicesTest, MenuEnteredAgainRestartsNeitherNetwork) {
    ASSERT_TRUE(StartBoth());
    Step(5);
    const int mediationStarts = sdk->mediation().initializeCalls();
    const int firstLoads = sdk->ads().loadRequests(AdFormat::Rewarded) + sdk->ads().loadRequests(AdFormat::Interstitial);
    const int secondLoads =
        sdk->mediation().loadRequests(AdFormat::Rewarded) + sdk->mediation().loadRequests(AdFormat::Interstitial);

    // The menu's second pass: another ad object and the start-up call again.
    auto* copy = game::AddAdServices(*engine::GameObject::Create("AdsManager"));
    EXPECT_EQ(game::AdsMediationManager::instance, facade);
    EXPECT_EQ(copy->mediationToUse, -1);
    if (!facade->IsAdsInitialized()) facade->InitializeMediationAds(0);
    facade->InitializeMediationAds(0);
    Step(10);

    EXPECT_EQ(sdk->mediation().initializeCalls(), mediationStarts);
    EXPECT_EQ(sdk->ads().loadRequests(AdFormat::Rewarded) + sdk->ads().loadRequests(AdFormat::Interstitial), firstLoads);
    EXPECT_EQ(sdk->mediation().loadRequests(AdFormat::Rewarded) + sdk->mediation().loadRequests(AdFormat::Interstitial),
              secondLoads);
    EXPECT_EQ(engine::FindObjectsOfType<game::AdsMediationManager>().size(), 1u) << "the copy destroys itself";
    EXPECT_TRUE(facade->IsAdsInitialized());
}

// A network chosen while consent is still being gathered starts too once consent
// allows it; the answer does not start only the network chosen last.
TEST_F(ServicesTest, NetworkChosenWhileConsentIsGatheredStartsAfterIt) {
    CreateAds();
    EXPECT_TRUE(facade->gatheringConsent());
    facade->InitializeMediationAds(0);  // the menu start-up, before the answer
    ASSERT_TRUE(RunUntil(100, [&] { return admob->isInitialized && max->isInitialized; }));
    EXPECT_TRUE(facade->IsAdsInitialized());
    EXPECT_TRUE(admob->loadBannerMust) << "the first network still starts with its banner";
    EXPECT_EQ(sdk->consent().formsShown(), 0);
}

struct ConsentCase {
    const char* name;
    ConsentScript script;
    bool starts;
    LogType type;
    const char* line;
};
std::ostream& operator<<(std::ostream& os, const ConsentCase& c) { return os << c.name; }

class ConsentTest : public ServicesTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheChosenNetworkStartsOnlyWhenAdsMayBeRequested) {
    const ConsentCase& c = GetParam();
    sdk->consent().Script(c.script);
    LogCapture log;
    CreateAds();
    Step(30);
    EXPECT_EQ(admob->isInitialized, c.starts);
    EXPECT_TRUE(log.Contains(c.type, c.line)) << c.line;
    if (!c.starts) {
        std::string failure;
        facade->ShowRewardedVideo(nullptr, [&](const std::string& msg) { failure = msg; });
        EXPECT_EQ(failure, "Ad Not Available!");
        // The next choice asks again; this time the player agrees.
        sdk->consent().Script({true, true, std::nullopt, std::nullopt});
        facade->InitializeMediationAds(0);
        ASSERT_TRUE(RunUntil(50, [&] { return max->isInitialized; }));
        EXPECT_FALSE(admob->isInitialized);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Facade, ConsentTest,
    ::testing::Values(
        ConsentCase{"not_required", {false, true, std::nullopt, std::nullopt}, true, LogType::Log,
                    "Google Mobile Ads consent updated: NotRequired"},
        ConsentCase{"given_on_the_form", {true, true, std::nullopt, std::nullopt}, true, LogType::Log,
                    "Google Mobile Ads consent updated: Obtained"},
        ConsentCase{"form_closed_unanswered", {true, false, std::nullopt, std::nullopt}, false, LogType::Log,
                    "Google Mobile Ads consent updated: Required"},
        ConsentCase{"update_failed", {false, true, std::string("No network connection."), std::nullopt}, false,
                    LogType::Error, "Failed to gather consent with error: No network connection."}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

// Two start calls before the second network has started hook one start-up handler, so
// its ads are set up, and their events handled, once.
TEST_F(ServicesTest, SecondNetworkStartedTwiceBeforeItIsUpSetsItsAdsUpOnce) {
    CreateAds();
    ASSERT_TRUE(WaitFirstStarted());
    sdk->mediation().Script(AdFormat::Rewarded, AdScript::Failed(AdFill::NoFill));
    LogCapture log;
    max->InitializeAds(true);
    max->InitializeAds(true);
    ASSERT_TRUE(RunUntil(50, [&] { return max->rewardedRetryAttempt > 0; }));
    Step(5);
    EXPECT_EQ(CountOf(log, "Initializing Max Ads -False"), 2);
    EXPECT_EQ(CountOf(log, "Initializing MAx Ads-------------"), 2) << "each call before the start is up says so";
    EXPECT_EQ(CountOf(log, "MAX SDK Initialized"), 1);
    EXPECT_EQ(max->rewardedRetryAttempt, 1);
    EXPECT_EQ(sdk->mediation().loadRequests(AdFormat::Rewarded), 1);
    EXPECT_EQ(CountOf(log, "Rewarded ad failed to load with error code: NoFill"), 1);
}

// --- interstitial cooldown -------------------------------------------------------------

class CooldownTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ASSERT_TRUE(StartBoth());
        ASSERT_TRUE(RunUntil(50, [&] { return max->IsInterstitialLoaded(); }));
    }
    size_t Shown() const { return sdk->scriptedPresenter().history().size(); }
};

TEST_F(CooldownTest, NoInterstitialDuringTheFirstCooldownAndRequestsThenChangeNothing) {
    ASSERT_GT(facade->interAdDelayTimer, 1.0f);
    while (facade->interAdDelayTimer > 2 * test::kFrame) {
        EXPECT_FALSE(facade->CanShowInterstitial());
        const float before = facade->interAdDelayTimer;
        facade->ShowInterstitial();
        ASSERT_EQ(facade->interAdDelayTimer, before) << "a request during the cooldown changed it";
        Step(32);
    }
    EXPECT_EQ(Shown(), 0u);
    ASSERT_TRUE(RunUntil(4, [&] { return facade->CanShowInterstitial(); }));
    // About interstitialAdDelay seconds of game time since the facade was created.
    EXPECT_NEAR(Time::timeAsDouble(), facade->interstitialAdDelay, 1.0);
}

TEST_F(CooldownTest, AnyRequestAfterItRanOutRestartsItShownOrNot) {
    ASSERT_TRUE(RunUntil(64 * 40, [&] { return facade->CanShowInterstitial(); }));
    // The reload after the show and its retries find nothing.
    for (int i = 0; i < 10; ++i) sdk->mediation().Script(AdFormat::Interstitial, AdScript::Failed(AdFill::NoFill));
    facade->ShowInterstitial();
    EXPECT_EQ(facade->interAdDelayTimer, facade->interstitialAdDelay);
    EXPECT_FALSE(facade->CanShowInterstitial());
    ASSERT_TRUE(RunUntil(20, [&] { return Shown() == 1u; }));

    // Nothing is ready now; a request past the cooldown still restarts it.
    ASSERT_TRUE(RunUntil(64 * 40, [&] { return facade->interAdDelayTimer <= 0.0f; }));
    ASSERT_FALSE(max->IsInterstitialLoaded());
    EXPECT_FALSE(facade->CanShowInterstitial());
    facade->ShowInterstitial();
    EXPECT_EQ(facade->interAdDelayTimer, facade->interstitialAdDelay);
    Step(10);
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(CooldownTest, StandsStillWhileTheGameIsPausedAndRunsNegative) {
    Step(10);
    const float before = facade->interAdDelayTimer;
    Time::SetTimeScale(0.0f);
    Step(64 * 60);
    EXPECT_EQ(facade->interAdDelayTimer, before);
    Time::SetTimeScale(1.0f);
    engine->RunFrames(64 * 40, test::kFrame);
    EXPECT_LT(facade->interAdDelayTimer, -5.0f) << "the timer is never clamped";
}

TEST_F(CooldownTest, RewardedVideosIgnoreTheCooldown) {
    ASSERT_GT(facade->interAdDelayTimer, 0.0f);
    ASSERT_TRUE(RunUntil(20, [&] { return max->CanShowRewardedVideo(); }));
    std::string got;
    facade->ShowRewardedVideo([&](const std::string& m) { got = m; }, [&](const std::string& m) { got = m; });
    ASSERT_TRUE(RunUntil(100, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "Reward Received!");
}

// An interstitial closing restarts the cooldown; the first network's close also restarts
// the game controller's countdown when there is one (a stand-in on the link, or the game
// scene's own controller), the second network's never does.
enum class Controller { None, Link, Scene };
struct CloseCase {
    const char* name;
    bool first;
    Controller controller;
    int resets;
};
std::ostream& operator<<(std::ostream& os, const CloseCase& c) { return os << c.name; }
class InterstitialCloseTest : public ServicesTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(InterstitialCloseTest, RestartsTheCooldownAndTheCountdownWhereItShould) {
    const CloseCase& c = GetParam();
    int resets = 0;
    FakeGameController* link = c.controller == Controller::Link ? CreateGameController() : nullptr;
    if (c.controller == Controller::Scene)
        CreateSceneGameController()->adsTimerChanged.Add([&resets](int v) { resets += v == -1; });
    ASSERT_TRUE(StartBoth());
    if (c.first) facade->mediationToUse = 1;
    ASSERT_TRUE(RunUntil(64 * 40, [&] { return facade->CanShowInterstitial(); }));
    resets = 0;
    LogCapture log;
    facade->ShowInterstitial();
    facade->interAdDelayTimer = -3.0f;  // so the close shows whether it restarts it
    ASSERT_TRUE(RunUntil(50, [&] { return facade->interAdDelayTimer > 0.0f; }));
    EXPECT_NEAR(facade->interAdDelayTimer, facade->interstitialAdDelay, 0.05f);
    if (link) resets = link->resets;
    EXPECT_EQ(resets, c.resets);
    EXPECT_EQ(log.Contains("Happy"), c.first);
    EXPECT_EQ(log.Contains("Interstitial dismissed"), !c.first);
}

INSTANTIATE_TEST_SUITE_P(Facade, InterstitialCloseTest,
                         ::testing::Values(CloseCase{"first_in_game", true, Controller::Link, 1},
                                           CloseCase{"first_in_game_scene", true, Controller::Scene, 1},
                                           CloseCase{"first_in_menu", true, Controller::None, 0},
                                           CloseCase{"second_in_game", false, Controller::Link, 0},
                                           CloseCase{"second_in_game_scene", false, Controller::Scene, 0},
                                           CloseCase{"second_in_menu", false, Controller::None, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, TestInterstitialIgnoresTheCooldownAndLeavesIt) {
    ASSERT_TRUE(StartBoth());
    ASSERT_TRUE(RunUntil(50, [&] { return max->IsInterstitialLoaded(); }));
    const float before = facade->interAdDelayTimer;
    facade->ShowTestInterstitial();
    EXPECT_EQ(facade->interAdDelayTimer, before);
    ASSERT_TRUE(RunUntil(10, [&] { return sdk->scriptedPresenter().history().size() == 1u; }));
}

// --- banner --------------------------------------------------------------------------

TEST_F(ServicesTest, BannerIsRequestedTwiceAtStartUpAndOnlyTheSecondRemains) {
    CreateAds();
    ASSERT_TRUE(RunUntil(20, [&] { return admob->bannerView != nullptr; }));
    const auto first = admob->bannerView;
    EXPECT_FALSE(admob->isInitialized) << "the first banner comes before the SDK has started";
    ASSERT_TRUE(WaitFirstStarted());
    ASSERT_NE(admob->bannerView, first);
    EXPECT_EQ(first->state(), BannerState::Destroyed);
    const auto banners = sdk->ads().banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0], admob->bannerView);
    EXPECT_EQ(banners[0]->position(), BannerPosition::Top);
    EXPECT_EQ(banners[0]->size().width, 320);
    EXPECT_EQ(banners[0]->size().height, 50);
    EXPECT_EQ(sdk->ads().loadRequests(AdFormat::Banner), 2);
}

TEST_F(ServicesTest, BannerRules) {
    CreateAds();
    ASSERT_TRUE(RunUntil(20, [&] { return admob->bannerView != nullptr; }));
    // Before the first network has started, removing leaves the banner...
    facade->RemoveBannerAd();
    EXPECT_NE(admob->bannerView, nullptr);
    ASSERT_TRUE(WaitFirstStarted());
    // ...afterwards it destroys it (the laptop opened).
    auto shown = admob->bannerView;
    facade->RemoveBannerAd();
    EXPECT_EQ(admob->bannerView, nullptr);
    EXPECT_EQ(shown->state(), BannerState::Destroyed);
    EXPECT_TRUE(sdk->ads().banners().empty());

    // The laptop closed: only with the authored flag set.
    facade->displayAdmobBanner = false;
    facade->DisplayBanner();
    EXPECT_EQ(admob->bannerView, nullptr);
    facade->displayAdmobBanner = true;
    facade->DisplayBanner();
    ASSERT_NE(admob->bannerView, nullptr);
    EXPECT_EQ(sdk->ads().banners().size(), 1u);

    // Game start: destroyed in any case.
    facade->HideBannerAdd();
    EXPECT_EQ(admob->bannerView, nullptr);
    EXPECT_TRUE(sdk->ads().banners().empty());
}

TEST_F(ServicesTest, HideBannerAddDestroysTheBannerEvenBeforeTheStart) {
    CreateAds();
    ASSERT_TRUE(RunUntil(20, [&] { return admob->bannerView != nullptr; }));
    ASSERT_FALSE(admob->isInitialized);
    facade->HideBannerAdd();
    EXPECT_EQ(admob->bannerView, nullptr);
}

TEST_F(ServicesTest, DisplayBannerNeedsTheFirstNetworkStartedWithItsBanner) {
    auto* go = engine::GameObject::Create("AdsManager");
    admob = go->AddComponent<game::AdMobController>();
    admob->InitializeAds(false);
    max = go->AddComponent<game::MaxAdsManager>();
    facade = go->AddComponent<game::AdsMediationManager>();
    ASSERT_TRUE(WaitFirstStarted());
    EXPECT_FALSE(admob->loadBannerMust);
    facade->DisplayBanner();
    EXPECT_EQ(admob->bannerView, nullptr);
    EXPECT_EQ(sdk->ads().loadRequests(AdFormat::Banner), 0);
}

class NoBannerIdTest : public ServicesTest {
protected:
    SdkConfig Config() override {
        SdkConfig c = BaseConfig();
        c.adUnits.banner.clear();
        return c;
    }
};

TEST_F(NoBannerIdTest, AnEmptyBannerIdSwitchesTheBannerOff) {
    CreateAds();
    ASSERT_TRUE(WaitFirstStarted());
    facade->DisplayBanner();
    EXPECT_EQ(admob->bannerView, nullptr);
    EXPECT_EQ(sdk->ads().loadRequests(AdFormat::Banner), 0);
}

}  // namespace
