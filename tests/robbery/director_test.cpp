// The robbery director's levels, countdowns and amounts, and the authored robbery content.
#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/NavMesh.h"
#include "tests/robbery/RobberyFixture.h"

namespace test {
namespace {

// Checks the theft rules first as plain functions over value tables, then through the director
// running in the shipped world. The world tests write the director's timer, the profile's cash or
// the warehouse's open flag directly, step frames of 1/64 s and read the result from the director
// and the HUD. Where a thief is needed, the robbery is started by the director's button handler
// instead of waiting out the countdown. The last two tests cover the authored points: which one is
// used when closed, and whether all can be reached.
TEST(TheftRules, LevelsFollowTheCash) {
    const struct {
        // The rows sit on both sides of each boundary: 3000 is still level 1 and 3001 is level 2,
        // 10000 is still level 2 and 10001 is level 3.
        std::int64_t cash;
        game::TheftLevel level;
    } cases[] = {{0, game::TheftLevel::TheftLevel1},     {3000, game::TheftLevel::TheftLevel1},
                 {3001, game::TheftLevel::TheftLevel2},  {10000, game::TheftLevel::TheftLevel2},
                 {10001, game::TheftLevel::TheftLevel3}, {2000000000, game::TheftLevel::TheftLevel3}};
    for (const auto& c : cases) EXPECT_EQ(game::TheftLevelForCash(c.cash), c.level) << c.cash;
}

TEST(TheftRules, AThiefTakesItsShareOrTheMinimumButNeverMoreThanThereIs) {
    // The share is truncated, raised to the minimum of 50 and only then capped by the cash, so the
    // order matters: 5 % of 800 is 40 and becomes 50, while 5 % of 30 is 1, becomes 50 and is cut
    // to 30. Zero or negative cash yields 0, so a theft cannot turn into a payment.
    const struct {
        float percent;
        std::int32_t cash, taken;
    } cases[] = {{15.0f, 20000, 3000},  // level 2 with 5 %
                 {5.0f, 800, 50},       // below 1000 at 5 % the minimum is taken
                 {5.0f, 30, 30},        // the minimum is more than there is
                 {10.0f, 4567, 456},    // truncated
                 {5.0f, 0, 0},
                 {5.0f, -20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(game::TheftAmount(c.percent, c.cash, 50), c.taken) << c.percent << "% of " << c.cash;
}

class Director : public RobberyTest {};

TEST_F(Director, LevelsSetTheCountdownAndTheShare) {
    const struct {
        std::int32_t cash;
        float countdown, percent;
    } cases[] = {{3000, 90.0f, 5.0f}, {3001, 75.0f, 10.0f}, {10001, 60.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        profile().playerCash = c.cash;
        // The level is recomputed by hand after each change of cash, so no row depends on when the
        // director would do it.
        director().UpdatedTheftLevel();
        EXPECT_FLOAT_EQ(director().GetSpawnTimer(), c.countdown);
        EXPECT_FLOAT_EQ(director().GetTheftPercentage(), c.percent);
        EXPECT_EQ(director().theifCount, 1);
    }
}

TEST_F(Director, StartsAtLevelTwoAndCountsOnlyWhileOpen) {
    ASSERT_TRUE(director().isInitilized);  // a level-10 player
    const float start = director().theifSpawnTimer;
    warehouse().warehouseSaveableData.openStatus = false;
    Step(kSecond);
    EXPECT_FLOAT_EQ(director().theifSpawnTimer, start);
    warehouse().warehouseSaveableData.openStatus = true;
    Step(kSecond);
    // 64 frames take one second off the countdown; the tolerance of 0.05 s allows about three
    // frames of drift.
    EXPECT_NEAR(director().theifSpawnTimer, start - 1.0f, 0.05f);
}

TEST_F(Director, LowCashPostponesTheRobberyByTenSeconds) {
    profile().playerCash = 49;
    // 0.01 s is less than one frame, so the countdown runs out in the first step. With 49 in cash
    // the timer is set back to about 10 s; 50 is the least cash that lets a robbery start.
    director().theifSpawnTimer = 0.01f;
    Step(2);
    EXPECT_FALSE(director().startRobberyTimer);
    EXPECT_GT(director().theifSpawnTimer, 9.0f);
    profile().playerCash = 50;
    director().theifSpawnTimer = 0.01f;
    Step(2);
    EXPECT_TRUE(director().startRobberyTimer);
}

TEST_F(Director, TheTimerShowsMinutesAndSecondsAndTheRobberyEndsWhenTheThievesAreGone) {
    StartRobbery();
    EXPECT_TRUE(hud().theifTimeContainer->activeSelf());
    // The display drops fractions: two frames into a two-minute robbery 119.97 s are left and read
    // 01 : 59, and 65 s later 54.97 s read 00 : 54.
    EXPECT_EQ(hud().theifTimer->text(), "01 : 59");
    EXPECT_EQ(hud().theifCountText->text(), "1");
    EXPECT_TRUE(hud().thiefBusterBtn->activeSelf());
    EXPECT_EQ(Toast(), "Thief Alert!");
    Step(65 * kSecond);
    EXPECT_EQ(hud().theifTimer->text(), "00 : 54");
    engine::Destroy(&Thief()->gameObject());
    Step(2);
    EXPECT_FALSE(director().startRobberyTimer);
    EXPECT_FALSE(hud().theifTimeContainer->activeSelf());
    EXPECT_FALSE(hud().thiefBusterBtn->activeSelf());
    // The full time must be restored here, or the next robbery would start with what this one left
    // over.
    EXPECT_FLOAT_EQ(director().robberyDuration, director().initialRobberyTime);
}

TEST_F(Director, TheIntroShowsOnceAndPausesThievesGuardsAndTheTimer) {
    engine::PlayerPrefs::SetInt(game::TheifManager::kShowIntroKey, 0);
    game::GuardController* guard = HireGuard();
    ASSERT_NE(guard, nullptr);
    // The guard gets time to take up its duty, so that its duty clock is already running when the
    // pause has to stop it.
    Step(3 * kSecond);
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    Step(4 * kSecond + 2);
    ASSERT_TRUE(director().theifPaused);
    EXPECT_TRUE(hud().theifInstructionPanel->activeSelf());
    const float robbery = director().robberyDuration;
    const float duty = guard->savableData->remDutyTime;
    const float walked = thief->theAmountStolen;
    Step(5 * kSecond);
    EXPECT_FLOAT_EQ(director().robberyDuration, robbery);
    EXPECT_FLOAT_EQ(guard->savableData->remDutyTime, duty);
    EXPECT_FALSE(thief->stolen);
    EXPECT_FLOAT_EQ(thief->theAmountStolen, walked);
    director().HideThiefInstructionPanel();
    Step(kSecond);
    EXPECT_LT(director().robberyDuration, robbery);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::TheifManager::kShowIntroKey), 1);
    // Never again.
    engine::Destroy(&thief->gameObject());
    Step(12 * kSecond);
    StartRobbery();
    // This runs past the four seconds after which the first robbery was paused.
    Step(5 * kSecond);
    EXPECT_FALSE(director().theifPaused);
}

TEST_F(Director, WithTheBusinessClosedThievesOnlyGoToTheSecondRobPoint) {
    warehouse().warehouseSaveableData.openStatus = false;
    // The order of the authored points carries meaning: index 1 is the one used while closed. The
    // choice is random, so it is drawn repeatedly.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(director().GetRandomRobPoint(), director().RobPoints[1].Get());
    warehouse().warehouseSaveableData.openStatus = true;
    bool sawFirst = false;
    for (int i = 0; i < 40; ++i) sawFirst = sawFirst || director().GetRandomRobPoint() == director().RobPoints[0].Get();
    EXPECT_TRUE(sawFirst);
}

TEST_F(Director, EveryRobberyPointIsReachableFromEverySpawnPoint) {
    for (const auto& spawn : director().ThiefSpawnPoints) {
        const engine::NavMeshHit from = engine::NavMesh::SamplePosition(spawn->position(), 0.5f);
        ASSERT_TRUE(from.hit) << spawn->gameObject().name();
        for (const auto* list : {&director().RobPoints, &director().exitPoints, &director().freeRoomPoints})
            for (const auto& point : *list) {
                SCOPED_TRACE(point->gameObject().name());
                const engine::NavMeshHit to = engine::NavMesh::SamplePosition(point->position(), 0.5f);
                ASSERT_TRUE(to.hit);
                engine::NavMeshPath path;
                ASSERT_TRUE(engine::NavMesh::CalculatePath(from.position, to.position, path));
                // The status is checked besides the returned bool, so that a path ending short of
                // the point also fails.
                EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
            }
    }
}

}  // namespace
}  // namespace test
