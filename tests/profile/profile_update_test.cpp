// The profile's change operations: cash with the spending latch, health limits and the
// plain counters, at their boundaries.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/PlayerDataManager.h"
#include "store/ItemData.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using game::PlayerDataManager;

// Works on the profile in memory without loading one. Tests that set no value of their own
// therefore start from the defaults of PlayerData, such as blitz 100 and level 1.
class ProfileUpdateTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
    }
    game::PlayerData& p() { return manager->playerData; }

    // As a member it is constructed before SetUp() starts the engine and destroyed after
    // TearDown() has stopped it.
    testsupport::TempDataDir data;
    PlayerDataManager* manager = nullptr;
};

struct CashCase {
    const char* name;
    int cash, spending;
    // Applied in this order, one UpdateCash() call each; a negative value is a charge.
    std::vector<int> changes;
    int wantCash, wantSpending;
};

class CashUpdates : public ProfileUpdateTest, public testing::WithParamInterface<CashCase> {};

TEST_P(CashUpdates, CashChangesAndSpendingLatches) {
    const CashCase& c = GetParam();
    p().playerCash = c.cash;
    p().playerTotalSpending = c.spending;
    for (int v : c.changes) manager->UpdateCash(v);
    EXPECT_EQ(p().playerCash, c.wantCash);
    EXPECT_EQ(p().playerTotalSpending, c.wantSpending);
}

// Charges add up in the spending total until it reaches 500, then it turns to -1 for good: 300 +
// 250 = 550 latches and leaves 1000 - 550 = 450 in cash, and the later -10 and +40 move only the
// cash, to 480. Cash stops at the ends of int instead of wrapping. The INT_MIN row matters because
// -INT_MIN does not fit in an int, so a plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, CashUpdates,
    testing::Values(CashCase{"earningCountsNoSpending", 100, 0, {50}, 150, 0},
                    CashCase{"spendingCounts", 1000, 0, {-300}, 700, 300},
                    CashCase{"spending300Then250Latches", 1000, 0, {-300, -250}, 450, -1},
                    CashCase{"staysLatched", 1000, 0, {-300, -250, -10, 40}, 480, -1},
                    CashCase{"just499StaysCounted", 1000, 0, {-499}, 501, 499},
                    CashCase{"exactly500Latches", 1000, 0, {-500}, 500, -1},
                    CashCase{"cashMayGoNegative", 10, 0, {-30}, -20, 30},
                    CashCase{"zeroChangesNothing", 10, 5, {0}, 10, 5},
                    CashCase{"hugeChargeLatches", 0, 0, {INT_MIN}, INT_MIN, -1},
                    CashCase{"cashStopsAtTheTop", INT_MAX - 5, 0, {100}, INT_MAX, 0},
                    CashCase{"cashStopsAtTheBottom", INT_MIN + 5, -1, {-100}, INT_MIN, -1}),
    [](const testing::TestParamInfo<CashCase>& info) { return std::string(info.param.name); });

struct HealthCase {
    int health, change, want;
};

class HealthUpdates : public ProfileUpdateTest, public testing::WithParamInterface<HealthCase> {};

// The result is not simply the sum cut to the range. A start above 100 ends at exactly 100 even
// when health is taken away: 120 with -30 gives 100, not 90.
TEST_P(HealthUpdates, HealthStaysWithin0And100) {
    p().playerHealth = GetParam().health;
    manager->UpdateHealth(GetParam().change);
    EXPECT_EQ(p().playerHealth, GetParam().want) << GetParam().health << " + " << GetParam().change;
}

INSTANTIATE_TEST_SUITE_P(Table, HealthUpdates,
                         testing::Values(HealthCase{50, -1, 49}, HealthCase{3, -5, 0}, HealthCase{1, -1, 0},
                                         HealthCase{0, -1, 0}, HealthCase{98, 5, 100}, HealthCase{100, 1, 100},
                                         HealthCase{100, -100, 0}, HealthCase{120, -30, 100},
                                         HealthCase{120, 5, 100}, HealthCase{101, -1, 100},
                                         HealthCase{0, INT_MAX, 100}, HealthCase{50, INT_MIN, 0}),
                         [](const auto& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so a minus sign cannot go in as it is.
                             return testsupport::CaseName("health", info.param.health, "change", info.param.change);
                         });

// From the defaults: XP 0 + 400 - 50 = 350, blitz 100 - 150 = -50, level 1 + 2 - 5 = -2. There is
// no floor at zero here; values like these are put right at the next load. Only the ends of int
// hold the counters.
TEST_F(ProfileUpdateTest, CountersAddWithoutLimitsInsideTheirRange) {
    manager->UpdateXP(400);
    manager->UpdateXP(-50);
    manager->UpdateBlitz(-150);
    manager->UpdateLevel(2);
    manager->UpdateLevel(-5);
    EXPECT_EQ(p().playerXP, 350);
    EXPECT_EQ(p().playerBlitz, -50);
    EXPECT_EQ(p().playerLevel, -2);
    p().playerXP = INT_MAX;
    manager->UpdateXP(1);
    EXPECT_EQ(p().playerXP, INT_MAX);
}

// Takes the amount spent as a positive number, unlike UpdateCash(). 200 + 299 = 499 is still
// counted, one more makes 500 and latches, and a negative amount does not undo the latch.
TEST_F(ProfileUpdateTest, SpendingUpdatesFollowTheSameLatch) {
    manager->UpdatePlayerSpending(200);
    EXPECT_EQ(p().playerTotalSpending, 200);
    manager->UpdatePlayerSpending(299);
    EXPECT_EQ(p().playerTotalSpending, 499);
    manager->UpdatePlayerSpending(1);
    EXPECT_EQ(p().playerTotalSpending, -1);
    manager->UpdatePlayerSpending(-1000);
    EXPECT_EQ(p().playerTotalSpending, -1);
}

TEST_F(ProfileUpdateTest, PurchasedItemsAreFoundByCategorySubCategoryAndId) {
    manager->purchasedCategories.purchasedCategories[1].purcahsedSubCategories[2].itemIds = {4, 7};
    game::ItemData item;
    item.mainCatID = game::CategoryName::Racks;
    item.subCatID = 2;
    item.itemID = 7;
    EXPECT_TRUE(manager->IsItemPurchased(item));
    item.itemID = 5;
    EXPECT_FALSE(manager->IsItemPurchased(item));
    item.subCatID = 3;
    EXPECT_FALSE(manager->IsItemPurchased(item));
    // Sub-category and id are right here and the category alone is wrong, so a match on the other
    // two is not enough.
    EXPECT_FALSE(manager->IsItemPurchased(0, 2, 7));
}

}  // namespace
