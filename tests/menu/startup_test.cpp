// The menu start-up routine on the real menu scene: its steps, their loading messages
// and waits, the once-per-run loading and the single persistent managers.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud/MainMenu.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/device/QualitySettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebRequest.h"
#include "support/LocalHttpServer.h"
#include "support/MenuFixture.h"

namespace {

using test::MenuTest;

constexpr double kFrame = test::kFrame;

// How long the loading screen showed state i (until the next change).
double Held(const std::vector<test::LoadingState>& states, size_t i) { return states[i + 1].time - states[i].time; }

TEST_F(MenuTest, FirstStartRunsEveryStepInOrderWithItsMessageAndWait) {
    engine::LogCapture log;
    LoadMenuWithoutAdsOrAnalytics();
    ASSERT_TRUE(RunMenuStartup());

    // (a) empty message, (b) loading, (c) ads and (d) analytics without their services,
    // then the start screen (g) lifts the screen.
    EXPECT_EQ(LoadingStates(), (std::vector<std::string>{"loading: ", "loading: Loading Files",
                                                         "loading: Loading Game Ads..",
                                                         "loading: Connecting With Remote..", "loading screen off"}));
    ASSERT_EQ(loading.size(), 5u);
    // (a) 0.1 s; (c) 0.5 s; (d) 0.1 s; each wait resumes on the first frame past it.
    EXPECT_GE(Held(loading, 0), 0.1 - 1e-9);
    EXPECT_LT(Held(loading, 0), 0.1 + kFrame + 1e-9);
    EXPECT_GE(Held(loading, 2), 0.5 - 1e-9);
    EXPECT_LT(Held(loading, 2), 0.5 + kFrame + 1e-9);
    // (d), then one frame for (e) and one for (f).
    EXPECT_GE(Held(loading, 3), 0.1 + 2 * kFrame - 1e-9);
    EXPECT_LT(Held(loading, 3), 0.1 + 3 * kFrame + 1e-9);
    // (b): the shipped catalogue loads over several frames, then one frame after the profile.
    EXPECT_GT(loading[2].frame - loading[1].frame, 2);

    EXPECT_TRUE(gm().isDataLoaded);
    EXPECT_TRUE(profileManager().isDataInitialized);
    EXPECT_FALSE(gm().itemCategories.empty());
    EXPECT_NE(gm().GetItem(game::CategoryName::Products, 0, 0), nullptr);

    // The skipped services, in step order.
    std::vector<std::string> skipped;
    for (const auto& e : log.entries())
        for (const char* what : {"InitializeMediationAds skipped", "InitializeFirebase skipped",
                                 "first reference time stored", "MainMenu: menu shown"})
            if (e.message.find(what) != std::string::npos) skipped.push_back(what);
    EXPECT_EQ(skipped, (std::vector<std::string>{"InitializeMediationAds skipped", "InitializeFirebase skipped",
                                                 "first reference time stored", "MainMenu: menu shown"}));
}

TEST_F(MenuTest, TheMenuServicesWithoutAnySdkStillReachTheStartScreen) {
    engine::LogCapture log;
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    // The analytics client fails at once and lifts the loading screen itself.
    EXPECT_EQ(LoadingStates(), (std::vector<std::string>{"loading: ", "loading: Loading Files",
                                                         "loading: Loading Game Ads..", "loading screen off"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Firebase Initialization Failed. Loading defaults..."));
    EXPECT_FALSE(log.Contains("InitializeMediationAds skipped"));
    EXPECT_NE(game::AdsSlot::Get(), nullptr);
    EXPECT_NE(game::AnalyticsSlot::Get(), nullptr);
    EXPECT_FALSE(game::AdsSlot::Get()->IsAdsInitialized());
}

TEST_F(MenuTest, ReadyServicesSkipTheirSteps) {
    test::FakeAds* ads = InstallFakeAds();
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    ads->initialized = true;
    analytics->initialized = true;
    EnterMenu();
    EXPECT_EQ(LoadingStates(),
              (std::vector<std::string>{"loading: ", "loading: Loading Files", "loading screen off"}));
    EXPECT_EQ(ads->initCalls, 0);
    EXPECT_EQ(analytics->initCalls, 0);
}

TEST_F(MenuTest, ServicesNotReadyAreStartedOnce) {
    test::FakeAds* ads = InstallFakeAds();
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    EnterMenu();
    EXPECT_EQ(ads->initCalls, 1);
    EXPECT_EQ(ads->lastMediation, 0);  // the second network
    EXPECT_EQ(analytics->initCalls, 1);
    // The quality decision of the first start is asked for by name.
    EXPECT_TRUE(analytics->Requested("AutoQlty_3"));
}

TEST_F(MenuTest, ProfileIsLoadedBeforeTheQualityIsApplied) {
    game::PlayerData stored;
    stored.selectedQualitySettings = 1;
    stored.playerCash = 4321;
    ASSERT_TRUE(game::SerializationManager::Save(stored, "Player"));
    engine::QualitySettings::SetQualityLevel(3);
    EnterMenu();
    EXPECT_EQ(profile().playerCash, 4321);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
}

TEST_F(MenuTest, ASecondVisitSkipsTheOncePerRunLoading) {
    test::FakeAds* ads = InstallFakeAds();
    InstallFakeAnalytics()->startsWhenAsked = false;
    EnterMenu();
    game::GameManager* first = game::GameManager::instance;
    game::PlayerDataManager* firstProfile = game::PlayerDataManager::instance;
    game::SoundController* firstSound = game::SoundController::instance;
    game::LocalizationManager* firstLoc = game::LocalizationManager::instance;
    const auto categories = gm().itemCategories.size();
    profile().playerCash = 99;  // in memory only: a reload would lose it
    ads->initialized = true;
    const int interstitialsBefore = ads->interstitials;

    loading.clear();
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    Step();

    // The second copies asked for an interstitial (the manager) and went away.
    EXPECT_EQ(ads->interstitials, interstitialsBefore + 1);
    EXPECT_EQ(game::GameManager::instance, first);
    EXPECT_EQ(game::PlayerDataManager::instance, firstProfile);
    EXPECT_EQ(game::SoundController::instance, firstSound);
    EXPECT_EQ(game::LocalizationManager::instance, firstLoc);
    EXPECT_EQ(engine::FindObjectsOfType<game::GameManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<game::PlayerDataManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<game::SoundController>(true).size(), 1u);

    // Empty screen for 0.1 s, no loading, then analytics (still not there) and the menu.
    EXPECT_EQ(LoadingStates(), (std::vector<std::string>{"loading: ", "loading: Connecting With Remote..",
                                                         "loading screen off"}));
    EXPECT_GE(Held(loading, 0), 0.1 - 1e-9);
    EXPECT_LT(Held(loading, 0), 0.1 + kFrame + 1e-9);
    EXPECT_EQ(profile().playerCash, 99);
    EXPECT_EQ(gm().itemCategories.size(), categories);
}

TEST_F(MenuTest, FirstStartDownloadsTheTableAndAppliesTheStoredLanguage) {
    test::LocalHttpServer server;
    engine::WebOptions web;
    web.frameWaitMilliseconds = 20;  // the loopback server answers in real time
    engine::WebRequest::SetOptions(web);
    server.Route("/t.tsv", test::Reply::Ok("English\tFrançais\nSettings\tParamètres\n"));
    engine::Settings::Current().SetString(game::LocalizationManager::kUrlSettingsKey, server.Url("/t.tsv"));
    game::PlayerData stored;
    stored.selectedLanguage = 1;
    ASSERT_TRUE(game::SerializationManager::Save(stored, "Player"));

    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    ASSERT_TRUE(RecordLoadingUntilTranslated());
    auto* loc = game::LocalizationManager::instance;
    ASSERT_TRUE(loc->IsLocalizationDataFethced());
    engine::Dropdown* languages = gm().availableLanguages.Get();
    EXPECT_TRUE(languages->gameObject().activeSelf());
    EXPECT_EQ(languages->options().size(), 2u);
    EXPECT_EQ(languages->value(), 1);
    EXPECT_EQ(loc->curSelectedLanguage, 1);
    // Fixed texts show the stored language (a hidden one from when it first shows).
    gm().OnPressSettings();
    Step();
    EXPECT_EQ(engine::UiProbe::TextOf("GameManager/GameManagerCanvas/SettingPanel/Title"), "Paramètres");
    EXPECT_EQ(LoadingStates().back(), "loading screen off");
    EXPECT_FALSE(gm().noInternetPanel->activeSelf());
}

TEST_F(MenuTest, ASecondVisitAppliesAFetchedTableAgain) {
    EnterMenu();
    game::LocalizationManager::instance->SortLanguagesData("English\tEspañol\nPlay\tJugar\n", false);
    ASSERT_TRUE(game::LocalizationManager::instance->IsLocalizationDataFethced());
    engine::Dropdown* languages = gm().availableLanguages.Get();
    ASSERT_FALSE(languages->gameObject().activeSelf());  // the list was never applied

    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    EXPECT_TRUE(languages->gameObject().activeSelf());
    EXPECT_EQ(languages->options().size(), 2u);
}

TEST_F(MenuTest, WithoutAStartScreenTheManagerLiftsTheLoadingScreenItself) {
    EnterMenu();
    // Run the routine again with the start screen gone.
    auto* menu = engine::FindObjectOfType<game::MainMenu>();
    engine::Destroy(&menu->gameObject());
    Step();
    engine::LogCapture log;
    gm().StartCoroutine(gm().InitializeGameData());
    ASSERT_TRUE(RunUntil(200, [&] { return log.Contains("MainMenu.InitializeMenu skipped"); }));
    EXPECT_FALSE(gm().loadingPanel->gameObject().activeSelf());
}

}  // namespace
