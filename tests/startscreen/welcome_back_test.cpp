// The welcome-back and offline reward against a scripted wall clock.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/device/Clock.h"
#include "engine/ui/Graphic.h"
#include "hud/MainMenu.h"
#include "services/Welcomebackreward.h"
#include "support/MenuFixture.h"

namespace {

using engine::TimeSpan;
using game::Welcomebackreward;

class WelcomeBackTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        clock = engine::Clock::Script(*engine::DateTime::FromParts(2024, 5, 1, 9, 0, 0, 0, engine::DateTimeKind::Utc),
                                      TimeSpan::FromHours(2));
        ads = InstallFakeAds();
        ads->initialized = true;
        InstallFakeAnalytics()->initialized = true;
        EnterMenuAndDismissNoInternet();  // a new profile: the first reference is stored
        reference = *profile().utcforwelcomebackreward;
    }
    void TearDown() override {
        engine::Clock::UseSystemClock();
        MenuTest::TearDown();
    }
    // A new run: the menu is entered again with the flag of this run cleared.
    void ComeBackAfter(TimeSpan span, int videosNeeded = 1) {
        clock->Advance(span);
        gm().welcomeBackRewardDisplayed = false;
        LoadMenu();
        Welcomebackreward::instance->adtoWatchWelcomeBack = videosNeeded;
        Welcomebackreward::instance->adtoWatchOffline = videosNeeded;
        ASSERT_TRUE(RunMenuStartup());
    }
    Welcomebackreward& reward() { return *Welcomebackreward::instance; }
    bool PanelShown() { return reward().welcomeBacPanel->activeSelf(); }

    std::shared_ptr<engine::ScriptedClock> clock;
    test::FakeAds* ads = nullptr;
    std::string reference;
};

TEST_F(WelcomeBackTest, FirstVisitStoresTheLocalTimeInItsBinaryForm) {
    const auto stored = engine::DateTime::FromBinaryText(reference);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(stored->hour(), 11);  // 9:00 UTC two hours ahead
    EXPECT_FALSE(PanelShown());
}

struct ElapsedCase {
    const char* what;
    double minutes;
    Welcomebackreward::RewardType type;
    const char* heading;
    const char* amount;
};

class WelcomeBackElapsed : public WelcomeBackTest, public testing::WithParamInterface<ElapsedCase> {};

TEST_P(WelcomeBackElapsed, OpensThePanelForTheTimeAway) {
    const ElapsedCase& c = GetParam();
    ComeBackAfter(TimeSpan::FromMinutes(c.minutes));
    EXPECT_EQ(reward().rewardType, c.type);
    if (c.type == Welcomebackreward::RewardType::None) {
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(*profile().utcforwelcomebackreward, reference);  // not renewed
        return;
    }
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(gm().welcomeBackRewardDisplayed);
    EXPECT_EQ(reward().welcomeBackPanelHeading->text(), c.heading);
    EXPECT_EQ(reward().welcomeBackPanelRewardQuantity->text(), c.amount);
    EXPECT_EQ(*profile().utcforwelcomebackreward, engine::Clock::Now().ToBinaryText());
    // The close button comes 2 s later.
    EXPECT_FALSE(reward().closebutton->activeSelf());
    Step(130);
    EXPECT_TRUE(reward().closebutton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Times, WelcomeBackElapsed,
    testing::Values(ElapsedCase{"FourMinutes", 4, Welcomebackreward::RewardType::None, "", ""},
                    ElapsedCase{"FiveMinutes", 5, Welcomebackreward::RewardType::WelcomeBack, "Welcome Back", "$500"},
                    ElapsedCase{"FiveHours", 5 * 60 + 59, Welcomebackreward::RewardType::WelcomeBack, "Welcome Back",
                                "$500"},
                    ElapsedCase{"SixHours", 6 * 60, Welcomebackreward::RewardType::Offline, "Offline Reward",
                                "$1500"},
                    ElapsedCase{"SevenHours", 7 * 60, Welcomebackreward::RewardType::Offline, "Offline Reward",
                                "$1500"}),
    [](const testing::TestParamInfo<ElapsedCase>& info) { return std::string(info.param.what); });

TEST_F(WelcomeBackTest, AClockSetBackOpensNothingAndKeepsTheReference) {
    ComeBackAfter(TimeSpan::FromMinutes(-30));
    EXPECT_EQ(reward().rewardType, Welcomebackreward::RewardType::None);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(*profile().utcforwelcomebackreward, reference);
}

// A zone that leaves summer time (+2 h to +1 h) at 9:15 UTC on the test's day.
class SummerTimeEnds : public engine::ClockSource {
public:
    explicit SummerTimeEnds(std::int64_t utcNow) : now(utcNow) {}
    std::int64_t UtcTicksNow() override { return now; }
    TimeSpan UtcOffsetAt(std::int64_t utcTicks) override {
        return TimeSpan::FromHours(utcTicks < switchAt ? 2 : 1);
    }
    std::int64_t now;
    const std::int64_t switchAt =
        engine::DateTime::FromParts(2024, 5, 1, 9, 15, 0, 0, engine::DateTimeKind::Utc)->ticks();
};

TEST_F(WelcomeBackTest, TimeAwayIsCountedAcrossAChangeOfTheClocks) {
    // Stored at 9:00 UTC (11:00 local); back at 9:40 UTC, which reads 10:40 local.
    auto zone = std::make_shared<SummerTimeEnds>(clock->UtcTicksNow() + TimeSpan::FromMinutes(40).ticks);
    engine::Clock::SetSource(zone);
    ASSERT_LT(engine::Clock::Now().ticks(), engine::DateTime::FromBinaryText(reference)->ticks());
    gm().welcomeBackRewardDisplayed = false;
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    EXPECT_EQ(reward().rewardType, Welcomebackreward::RewardType::WelcomeBack);
    EXPECT_TRUE(PanelShown());
    // The renewed reference is this instant, though its wall time came up twice today.
    EXPECT_EQ(engine::DateTime::InstantFromBinaryText(*profile().utcforwelcomebackreward)->ticks(), zone->now);
}

TEST_F(WelcomeBackTest, ASoonVisitKeepsTheReferenceSoALaterOneStillCounts) {
    ComeBackAfter(TimeSpan::FromMinutes(4));
    EXPECT_FALSE(PanelShown());
    ComeBackAfter(TimeSpan::FromMinutes(2));  // 6 minutes after the same reference
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(reward().rewardType, Welcomebackreward::RewardType::WelcomeBack);
}

TEST_F(WelcomeBackTest, AtMostOnePanelPerRun) {
    ComeBackAfter(TimeSpan::FromMinutes(10));
    ASSERT_TRUE(PanelShown());
    clock->Advance(TimeSpan::FromHours(8));
    LoadMenu();  // same run: the flag stays set
    ASSERT_TRUE(RunMenuStartup());
    EXPECT_FALSE(PanelShown());
}

TEST_F(WelcomeBackTest, ThreeVideosNeededCountDownThenPayAndClose) {
    ComeBackAfter(TimeSpan::FromMinutes(30), 3);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(reward().adtoWatchQuantity->text(), "3");
    const int cash = profile().playerCash;
    reward().OnWatchAdClick();
    reward().OnWatchAdClick();
    EXPECT_EQ(reward().adtoWatchQuantity->text(), "1");
    EXPECT_EQ(profile().playerCash, cash);
    EXPECT_TRUE(PanelShown());

    clock->Advance(TimeSpan::FromMinutes(1));
    reward().OnWatchAdClick();
    EXPECT_EQ(profile().playerCash, cash + 500);
    EXPECT_EQ(game::MainMenu::instance->CashText->text(), std::to_string(cash + 500));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(game::MainMenu::instance->rvResponseContianer->activeSelf());
    // Closing renews the reference.
    EXPECT_EQ(*profile().utcforwelcomebackreward, engine::Clock::Now().ToBinaryText());
    Step(130);
    EXPECT_FALSE(game::MainMenu::instance->rvResponseContianer->activeSelf());
}

TEST_F(WelcomeBackTest, AFailedVideoCountsNothingAndShowsItsMessage) {
    ComeBackAfter(TimeSpan::FromHours(7), 2);
    ads->outcome = test::FakeAds::Outcome::Failure;
    ads->failureMessage = "Reward Failed!";
    const int cash = profile().playerCash;
    reward().OnWatchAdClick();
    EXPECT_EQ(reward().totalAdWatched, 0);
    EXPECT_EQ(profile().playerCash, cash);
    EXPECT_TRUE(PanelShown());
    auto& box = *game::MainMenu::instance->rvResponseContianer;
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(box.transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(), "Reward Failed!");
}

TEST_F(WelcomeBackTest, GoingToTheBackgroundRenewsTheReference) {
    clock->Advance(TimeSpan::FromMinutes(3));
    reward().OnApplicationPause(true);
    EXPECT_EQ(*profile().utcforwelcomebackreward, engine::Clock::Now().ToBinaryText());
    EXPECT_NE(*profile().utcforwelcomebackreward, reference);
}

TEST_F(WelcomeBackTest, AnUnreadableReferenceStartsOverWithAnError) {
    profile().utcforwelcomebackreward = "not a time";
    engine::LogCapture log;
    reward().CheckForRewardPanel();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not a time"));
    EXPECT_EQ(*profile().utcforwelcomebackreward, engine::Clock::Now().ToBinaryText());
    EXPECT_FALSE(PanelShown());
}

}  // namespace
