// The whole first session, as the main job plays it: menu start-up, the game world's
// start-up, play, home with its save, and the menu again.
#include <gtest/gtest.h>

#include <algorithm>

#include "SkipLines.h"
#include "content/HeadlessPlaythrough.h"
#include "content/HeadlessReport.h"
#include "content/MenuScene.h"
#include "core/GameController.h"
#include "core/LevelUpUiManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"
#include "hud/UIController.h"
#include "services/AdMobController.h"
#include "services/AdsMediationManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class PlaythroughTest : public test::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::ClearRegisteredScenes();
        // Whatever the test played, no call went unmade to an owner the build has.
        for (const std::string& line : e2e::SkipsOfBuiltOwners(e2e::MessagesOf(log))) ADD_FAILURE() << line;
    }
    // Enters the game world through the menu, as a player would, and stays there.
    bool PlayUntilInGame(content::HeadlessPlaythrough& play) {
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kMenuSceneIndex);
        return RunUntil(64 * 30, [&] {
            play.Poll();
            return play.phase() == content::HeadlessPlaythrough::Phase::Playing;
        });
    }
    // The local ad services with unit ids for both networks, as a configured install has.
    engine::sdk::SdkConfig ConfiguredAds() const {
        engine::sdk::SdkConfig config;
        config.dataFolder = data.path().string();
        config.adUnits = {"banner-unit", "interstitial-unit", "rewarded-unit"};
        config.mediationUnits = {"", "max-interstitial-unit", "max-rewarded-unit"};
        return config;
    }
    testsupport::TempDataDir data;
    engine::LogCapture log;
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

// With ad services that fill every request: XP to the next level shows on the HUD, the
// doubled reward is watched, paid and toasted, and the confirmed reward restarts the
// interstitial countdown.
TEST_F(PlaythroughTest, ALevelUpReachesTheHudAndADoubledRewardRestartsTheCountdown) {
    engine::sdk::LocalSdk sdk(ConfiguredAds());
    content::HeadlessPlaythrough play(1000.0);
    ASSERT_TRUE(PlayUntilInGame(play));
    game::GameController* gc = game::GameController::instance;
    game::UIController* hud = game::UIController::instance;
    game::PlayerDataManager* profile = game::PlayerDataManager::instance;
    game::LevelUpUiManager* panel = game::LevelUpUiManager::Instance;
    ASSERT_TRUE(gc && hud && profile && panel);
    const int cash = profile->playerData.playerCash;
    const int blitz = profile->playerData.playerBlitz;

    profile->UpdateXP(400);
    hud->UpdateXP(400);
    ASSERT_TRUE(RunUntil(80, [&] { return profile->playerData.playerLevel == 2; }));
    EXPECT_EQ(hud->cargoLevelText->text(), "CARGO LEVEL 2");
    EXPECT_FLOAT_EQ(hud->xpBar->fillAmount(), 0.0f) << "the bar starts over for level 2";
    EXPECT_EQ(hud->XPText->text(), "400/1000");
    const int reward = panel->currancyEarned;
    const int blitzReward = panel->blitzEarned;
    ASSERT_GT(reward, 0);
    ASSERT_TRUE(RunUntil(64, [&] {
        return hud->CashText->text() == "$" + std::to_string(cash + reward) &&
               hud->BlitzText->text() == std::to_string(blitz + blitzReward);
    })) << "cash " << hud->CashText->text() << ", blitz " << hud->BlitzText->text();

    gc->adsTimer = 90.0f;
    const engine::ProbeClick click = engine::UiProbe::Click("DoubleRewardBtn");
    ASSERT_TRUE(click) << click.message;
    ASSERT_TRUE(RunUntil(64 * 60, [&] { return hud->instructionsText->text() == "2x Reward Has been Aded"; }))
        << "toast: " << hud->instructionsText->text();
    EXPECT_LT(gc->adsTimer, 1.0f) << "the confirmed reward restarts the countdown";
    EXPECT_FALSE(panel->levelUpPanel->gameObject().activeSelf());
    EXPECT_EQ(profile->playerData.playerCash, cash + 2 * reward);
    ASSERT_TRUE(RunUntil(64, [&] { return hud->CashText->text() == "$" + std::to_string(cash + 2 * reward); }));
    EXPECT_EQ(hud->BlitzText->text(), std::to_string(blitz + 2 * blitzReward));
    engine.reset();  // the objects go before the services they talk to
}

TEST_F(PlaythroughTest, TheMenuStartsTheAdsAndAnalyticsAndTheGameHidesTheBanner) {
    engine::sdk::LocalSdk sdk(ConfiguredAds());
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
