// The whole first session, as the main job plays it: menu start-up, the game world's
// start-up, play, home with its save, and the menu again.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/HeadlessPlaythrough.h"
#include "content/HeadlessReport.h"
#include "content/MenuScene.h"
#include "core/GameController.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/storage/Files.h"
#include "hud/UIController.h"
#include "services/AdMobController.h"
#include "services/AdsMediationManager.h"
#include "services/ServiceLinks.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class PlaythroughTest : public test::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::ClearRegisteredScenes();
    }
    testsupport::TempDataDir data;
};

TEST_F(PlaythroughTest, FirstSessionReachesTheGameAndComesHomeWithItsSave) {
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
    content::HeadlessPlaythrough play(2.0);
    content::TutorialTextWatch tutorial;
    std::vector<std::string> lines;
    const bool done = RunUntil(64 * 60, [&] {
        for (auto& l : play.Poll()) lines.push_back(l);
        for (auto& l : tutorial.Poll()) lines.push_back(l);
        return play.finished();
    });
    ASSERT_TRUE(done) << "stuck in phase " << static_cast<int>(play.phase());

    auto has = [&](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    };
    EXPECT_TRUE(has("game started: HUD live"));
    EXPECT_TRUE(has("hud cash: $7200"));
    EXPECT_TRUE(has("hud saving: Progress Saved!"));
    // A new player is greeted by the tutorial's first step.
    EXPECT_TRUE(has("tutorial quest: Tutorial: Welcome to your warehouse"));
    EXPECT_TRUE(has("tutorial instruction: Welcome! This parcel warehouse can be yours. Let's learn the ropes step by step."));
    // Home waits for the save, so the save comes before the menu.
    const auto saved = std::find(lines.begin(), lines.end(), "hud saving: Progress Saved!");
    const auto menu = std::find(lines.begin(), lines.end(), "back in the menu");
    EXPECT_LT(saved, menu);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), content::kMenuSceneIndex);
    for (const char* record : {"Player", "_gameData", "PurchasedItems", "TutorialData"})
        EXPECT_TRUE(engine::Files::Exists(game::SerializationManager::CurrentPath(record))) << record;
}

TEST_F(PlaythroughTest, HomeDuringAnAutosaveLoadsTheMenuOnceAfterTheSave) {
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
    content::HeadlessPlaythrough play(1000.0);  // stays in play until the test goes home
    ASSERT_TRUE(RunUntil(64 * 30, [&] {
        play.Poll();
        return play.phase() == content::HeadlessPlaythrough::Phase::Playing;
    }));
    game::GameController* gc = game::GameController::instance;
    ASSERT_NE(gc, nullptr);
    gc->autoSaveTimer = gc->autoSaveTimeInterval - 0.05f;
    ASSERT_TRUE(RunUntil(64, [&] { return gc->isSavingData; })) << "the autosave did not start";

    int menuLoads = 0;
    bool savingWhenLeft = true;
    auto h = engine::SceneManager::sceneUnloaded().Add([&](engine::Scene& s) {
        if (s.buildIndex() == 1 && game::GameController::instance)
            savingWhenLeft = game::GameController::instance->isSavingData;
    });
    auto l = engine::SceneManager::sceneLoaded().Add([&](engine::Scene& s) {
        if (s.buildIndex() == content::kMenuSceneIndex) ++menuLoads;
    });
    game::UIController::instance->OnPressHome();
    game::UIController::instance->OnPressHome();  // pressed twice
    Step(64 * 10);
    engine::SceneManager::sceneUnloaded().Remove(h);
    engine::SceneManager::sceneLoaded().Remove(l);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(savingWhenLeft) << "the game world was left while its save still ran";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), content::kMenuSceneIndex);
}

TEST_F(PlaythroughTest, AConfirmedRewardRestartsTheGameSceneCountdown) {
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
    content::HeadlessPlaythrough play(1000.0);
    ASSERT_TRUE(RunUntil(64 * 30, [&] {
        play.Poll();
        return play.phase() == content::HeadlessPlaythrough::Phase::Playing;
    }));
    game::GameController* gc = game::GameController::instance;
    ASSERT_NE(gc, nullptr);
    gc->adsTimer = 90.0f;
    EXPECT_TRUE(game::ResetGameControllerAdsTimer());
    EXPECT_EQ(gc->adsTimer, 0.0f);
}

TEST_F(PlaythroughTest, TheMenuStartsTheAdsAndAnalyticsAndTheGameHidesTheBanner) {
    engine::sdk::SdkConfig config;
    config.dataFolder = data.path().string();
    config.adUnits = {"banner-unit", "interstitial-unit", "rewarded-unit"};
    config.mediationUnits = {"", "max-interstitial-unit", "max-rewarded-unit"};
    engine::sdk::LocalSdk sdk(config);
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
    content::HeadlessPlaythrough play(1000.0);
    auto banner = [] {
        auto* ads = game::AdsMediationManager::instance;
        auto* admob = ads ? ads->GetComponent<game::AdMobController>() : nullptr;
        return admob && admob->bannerView;
    };
    bool bannerInMenu = false;
    ASSERT_TRUE(RunUntil(64 * 30, [&] {
        play.Poll();
        if (!game::GameController::instance && banner()) bannerInMenu = true;
        return play.phase() == content::HeadlessPlaythrough::Phase::Playing;
    }));
    ASSERT_NE(game::AdsSlot::Get(), nullptr);
    EXPECT_TRUE(game::AdsSlot::Get()->IsAdsInitialized());
    ASSERT_NE(game::AnalyticsSlot::Get(), nullptr);
    EXPECT_TRUE(game::AnalyticsSlot::Get()->isInitialized());
    EXPECT_TRUE(bannerInMenu);
    EXPECT_FALSE(banner()) << "the game start hides the banner";
    // The objects go before the services they talk to.
    engine.reset();
}

}  // namespace
