// Levels, the level-up test and the level-up panel with its reward and the doubling by
// a rewarded video, in the real game world with its HUD.
#include <gtest/gtest.h>

#include "core/LevelManager.h"
#include "core/LevelUpUiManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiProbe.h"
#include "hud/UIController.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "support/CaseName.h"

namespace {

using game::LevelManager;
using game::LevelUpUiManager;
using engine::UiProbe;

struct XpCase {
    int level;
    std::int64_t required;
};

class RequiredXp : public testing::TestWithParam<XpCase> {};

TEST_P(RequiredXp, LevelEndsAtItsThreshold) {
    EXPECT_EQ(LevelManager::RequiredXP(GetParam().level), GetParam().required) << "level " << GetParam().level;
}

INSTANTIATE_TEST_SUITE_P(Table, RequiredXp,
                         testing::Values(XpCase{-3, 400}, XpCase{0, 400}, XpCase{1, 400}, XpCase{2, 1000},
                                         XpCase{3, 1800}, XpCase{4, 2800}, XpCase{10, 13000},
                                         XpCase{INT32_MAX, 1'000'000LL * 1'000'003LL * 100}),
                         [](const auto& info) { return testsupport::CaseName("level", info.param.level); });

TEST(LevelThresholds, ByLevelNumber) {
    EXPECT_EQ(LevelManager::GetLeveRequiredXPs(-1), 0);
    EXPECT_EQ(LevelManager::GetLeveRequiredXPs(0), 0);
    EXPECT_EQ(LevelManager::GetLeveRequiredXPs(1), 400);
    EXPECT_EQ(LevelManager::GetLeveRequiredXPs(5), 4000);
}

struct FillCase {
    int level, xp;
    float fill;
};

class LevelBar : public testing::TestWithParam<FillCase> {};

TEST_P(LevelBar, FillsThroughTheCurrentLevel) {
    EXPECT_FLOAT_EQ(LevelManager::LevelBarFill(GetParam().xp, GetParam().level), GetParam().fill)
        << "level " << GetParam().level << ", " << GetParam().xp << " XP";
}

INSTANTIATE_TEST_SUITE_P(Table, LevelBar,
                         testing::Values(FillCase{1, 0, 0.0f}, FillCase{1, 200, 0.5f}, FillCase{1, 400, 1.0f},
                                         FillCase{0, 100, 0.25f}, FillCase{2, 400, 0.0f}, FillCase{2, 700, 0.5f},
                                         FillCase{2, 100, -0.5f}, FillCase{3, 1000, 0.0f},
                                         FillCase{3, 2000, 1.25f}, FillCase{4, 2300, 0.5f}),
                         [](const auto& info) {
                             return testsupport::CaseName("level", info.param.level, "xp", info.param.xp);
                         });

class LevelsTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        EnterMenuAndDismissNoInternet();
        ASSERT_TRUE(EnterGameWorld());
        levels = LevelManager::Instance;
        ui = LevelUpUiManager::Instance;
        hud = game::UIController::instance;
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    std::string Toast() const {
        const engine::Text* line = hud->instructionsText.Get();
        return line && line->gameObject().activeInHierarchy() ? line->text() : "";
    }
    static std::vector<game::LevelData> Table(int rows) {
        std::vector<game::LevelData> t;
        for (int i = 0; i < rows; ++i) t.push_back({i + 1, 0, 100 + i, 1000 + 10 * i});
        return t;
    }
    bool PanelShown() const { return ui->levelUpPanel->gameObject().activeSelf(); }

    LevelManager* levels = nullptr;
    LevelUpUiManager* ui = nullptr;
    game::UIController* hud = nullptr;
};

TEST_F(LevelsTest, LabelsAndBarsReadTheProfile) {
    profile().playerXP = 250;
    profile().playerHealth = 42;
    EXPECT_EQ(levels->GetRequiredXP(), 400);
    EXPECT_EQ(levels->GetCurrentAndNextLevelRequiredXPS(), "250/400");
    EXPECT_FLOAT_EQ(levels->GetLevelBarFillValue(), 0.625f);
    EXPECT_EQ(levels->GetCurrentHealth(), "42/100");
    EXPECT_FLOAT_EQ(levels->GetHealthBarFillValue(), 0.42f);
}

TEST_F(LevelsTest, ALevelUpNeedsTheFullThresholdAndIsReported) {
    profile().playerXP = 399;
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerLevel, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(hud->XPText->text(), "399/400") << "every test refreshes the bar";

    levels->AddXP();
    EXPECT_EQ(profile().playerXP, 449);
    EXPECT_EQ(hud->XPTextAnimation->text(), "+50");
    audio->Clear();
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerLevel, 2);
    EXPECT_TRUE(analytics->Sent("Level_1_Up"));
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(audio->Played("LevelUp"));
    EXPECT_EQ(hud->cargoLevelText->text(), "CARGO LEVEL 2");
    EXPECT_EQ(hud->XPText->text(), "449/1000");
}

// XP gained the way the game books it reaches a level-up through the HUD's XP
// animation, and the reward reaches the counters within the second after it.
TEST_F(LevelsTest, GainedXpLevelsUpAndTheHudShowsLevelBarAndReward) {
    hud->SetPlayerCurrency();
    const int cash = profile().playerCash;
    const int blitz = profile().playerBlitz;
    profileManager().UpdateXP(450);
    hud->UpdateXP(450);
    ASSERT_TRUE(RunUntil(80, [&] { return profile().playerLevel == 2; })) << "no level-up after the XP animation";
    EXPECT_EQ(hud->cargoLevelText->text(), "CARGO LEVEL 2");
    EXPECT_FLOAT_EQ(hud->xpBar->fillAmount(), levels->GetLevelBarFillValue());
    EXPECT_FLOAT_EQ(hud->xpBar->fillAmount(), 50.0f / 600.0f);
    EXPECT_EQ(hud->XPText->text(), "450/1000");
    EXPECT_EQ(hud->CashTextAnimation->text(), "+$" + std::to_string(ui->currancyEarned));
    EXPECT_EQ(hud->BlitzTextAnimation->text(), "+" + std::to_string(ui->blitzEarned));

    Step(65);  // the floating changes' second
    EXPECT_EQ(hud->CashText->text(), "$" + std::to_string(cash + ui->currancyEarned));
    EXPECT_EQ(hud->BlitzText->text(), std::to_string(blitz + ui->blitzEarned));
}

TEST_F(LevelsTest, OneTestRaisesAtMostOneLevel) {
    profile().playerXP = 1000;
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerLevel, 2);
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerLevel, 3);
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerLevel, 3);
    EXPECT_EQ(profile().playerXP, 1000);  // never reset
}

struct RewardCase {
    int tableRows;
    int newLevel;
    int cash, blitz;
};

class LevelRewards : public LevelsTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(LevelRewards, ComeFromTheTableOrTheFormula) {
    const RewardCase& c = GetParam();
    levels->levels = Table(c.tableRows);
    profile().playerLevel = c.newLevel - 1;
    profile().playerXP = static_cast<int>(LevelManager::RequiredXP(c.newLevel - 1));
    const int cashBefore = profile().playerCash;
    const int blitzBefore = profile().playerBlitz;
    levels->CheckForLevelUp();
    ASSERT_EQ(profile().playerLevel, c.newLevel);
    EXPECT_EQ(profile().playerCash - cashBefore, c.cash);
    EXPECT_EQ(profile().playerBlitz - blitzBefore, c.blitz);
    EXPECT_EQ(ui->currancyEarned, c.cash);
    EXPECT_EQ(ui->blitzEarned, c.blitz);
    EXPECT_EQ(ui->currentLevelupText->text(), "LEVEL " + std::to_string(c.newLevel));
    EXPECT_EQ(ui->CashRewardText->text(), "$" + std::to_string(c.cash));
    EXPECT_EQ(ui->BlitzRewardText->text(), std::to_string(c.blitz));
}

// Row N - 1 pays level N while N is below the row count; beyond, 10 x (N - 1) and N.
INSTANTIATE_TEST_SUITE_P(Table, LevelRewards,
                         testing::Values(RewardCase{10, 2, 1010, 101}, RewardCase{10, 9, 1080, 108},
                                         RewardCase{10, 10, 90, 10}, RewardCase{10, 11, 100, 11},
                                         RewardCase{0, 2, 10, 2}, RewardCase{1, 2, 10, 2}),
                         [](const auto& info) {
                             return testsupport::CaseName(info.param.tableRows, "rows_level", info.param.newLevel);
                         });

TEST_F(LevelsTest, TheShippedTablePaysItsRows) {
    ASSERT_GE(levels->levels.size(), 3u);
    profile().playerXP = 400;
    const int cashBefore = profile().playerCash;
    levels->CheckForLevelUp();
    EXPECT_EQ(profile().playerCash - cashBefore, levels->levels[1].cashReward);
    EXPECT_EQ(ui->blitzEarned, levels->levels[1].blitzReward);
}

TEST_F(LevelsTest, ALevelWithoutARowPaysTheFormula) {
    levels->levels = Table(10);
    engine::LogCapture log;
    const game::LevelReward r = LevelUpUiManager::RewardFor(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no table row"));
    EXPECT_EQ(r.cash, -10);
    EXPECT_EQ(r.blitz, 0);
}

TEST_F(LevelsTest, ThePanelPlaysItsEffectsAndOffersToDeclineAfterTwoSeconds) {
    profile().playerXP = 400;
    levels->CheckForLevelUp();
    std::vector<engine::ParticleSystem*> effects =
        ui->levelUpVFX->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_EQ(effects.size(), 4u);
    for (auto* e : effects) EXPECT_TRUE(e->isPlaying()) << e->name();
    EXPECT_TRUE(ui->doubleRewardButton->interactable());

    Step(127);  // 1.98 s
    EXPECT_FALSE(ui->noThankxButton->gameObject().activeSelf());
    Step(2);
    EXPECT_TRUE(ui->noThankxButton->gameObject().activeSelf());
    ASSERT_TRUE(UiProbe::Click("NoThanksBtn"));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(ui->noThankxButton->gameObject().activeSelf());
}

TEST_F(LevelsTest, WithoutAnAdServiceDoublingFailsAndPaysNothingMore) {
    engine::Destroy(&ads->gameObject());  // and the menu's facade has no ad networks behind it
    Step();
    profile().playerXP = 400;
    levels->CheckForLevelUp();
    const int cash = profile().playerCash;
    const int blitz = profile().playerBlitz;
    ASSERT_TRUE(UiProbe::Click("DoubleRewardBtn"));
    EXPECT_EQ(Toast(), "Ad Not Available!");
    EXPECT_EQ(profile().playerCash, cash);
    EXPECT_EQ(profile().playerBlitz, blitz);
    EXPECT_TRUE(ui->doubleRewardButton->interactable());
    EXPECT_TRUE(PanelShown());
}

struct DoublingCase {
    const char* name;
    test::FakeAds::Outcome outcome;
    int extraPayments;
    bool panelHidden;
    bool buttonClickable;
    const char* toast;
};

class Doubling : public LevelsTest, public testing::WithParamInterface<DoublingCase> {};

TEST_P(Doubling, PaysTheRewardAgainAtMostOnce) {
    const DoublingCase& c = GetParam();
    test::FakeAds* ads = InstallFakeAds();
    ads->outcome = c.outcome;
    profile().playerXP = 400;
    levels->CheckForLevelUp();
    const int cash = profile().playerCash;
    const int blitz = profile().playerBlitz;
    const int reward = ui->currancyEarned;
    const int blitzReward = ui->blitzEarned;

    Step(65);  // the level-up reward's own floating changes are over
    hud->TurnOffInstruction();
    ui->OnDoubleLevelUpReward();
    EXPECT_EQ(profile().playerCash, cash + c.extraPayments * reward);
    EXPECT_EQ(profile().playerBlitz, blitz + c.extraPayments * blitzReward);
    EXPECT_EQ(PanelShown(), !c.panelHidden);
    EXPECT_EQ(ui->doubleRewardButton->interactable(), c.buttonClickable);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(ads->rewardedRequests, 1);
    if (c.extraPayments > 0) {
        EXPECT_EQ(hud->CashTextAnimation->text(), "+$" + std::to_string(reward));
        EXPECT_EQ(hud->BlitzTextAnimation->text(), "+" + std::to_string(blitzReward));
    }
    Step(65);
    EXPECT_EQ(hud->CashText->text(), "$" + std::to_string(profile().playerCash));
    EXPECT_EQ(hud->BlitzText->text(), std::to_string(profile().playerBlitz));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Doubling,
    testing::Values(DoublingCase{"success", test::FakeAds::Outcome::Success, 1, true, false,
                                 "2x Reward Has been Aded"},
                    DoublingCase{"successReportedTwice", test::FakeAds::Outcome::SuccessTwice, 1, true, false,
                                 "2x Reward Has been Aded"},
                    DoublingCase{"failure", test::FakeAds::Outcome::Failure, 0, false, true, "Reward Failed!"},
                    DoublingCase{"stillPlaying", test::FakeAds::Outcome::Hold, 0, false, false, ""}),
    [](const testing::TestParamInfo<DoublingCase>& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, ALateRewardPaysOnceAndNeverForALaterLevelUp) {
    test::FakeAds* ads = InstallFakeAds();
    ads->outcome = test::FakeAds::Outcome::Hold;
    profile().playerXP = 400;
    levels->CheckForLevelUp();
    const int reward = ui->currancyEarned;
    ui->OnDoubleLevelUpReward();
    const auto late = ads->heldSuccess;
    const int cash = profile().playerCash;
    late("Reward Received!");
    late("Reward Received!");
    EXPECT_EQ(profile().playerCash, cash + reward);

    // A reward held back from an earlier panel does not pay the next one.
    ui->OnDoubleLevelUpReward();
    const auto stale = ads->heldSuccess;
    profile().playerXP = 1000;
    levels->CheckForLevelUp();
    ASSERT_EQ(profile().playerLevel, 3);
    const int afterLevelUp = profile().playerCash;
    stale("Reward Received!");
    EXPECT_EQ(profile().playerCash, afterLevelUp);
    EXPECT_TRUE(ui->doubleRewardButton->interactable());
}

}  // namespace
