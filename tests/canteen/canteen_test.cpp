// The canteen: orders at its panel reserve spots, charge exactly the bill and place the
// food; bought food comes back after a visit and a restart; eating restores health and
// the walking speed; the countdown can be cancelled and runs once per food.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "interaction/Charactercontroller.h"
#include "tests/canteen/CanteenFixture.h"

namespace test {
namespace {

// One order from start to end: food already bought, the presses at the panel, the cash at hand and
// the expected outcome. Bought food and cart together share six spots.
struct OrderCase {
    const char* name;
    std::vector<int> boughtBefore;  // already on the spots when the panel opens
    std::vector<int> adds;          // add-to-cart presses
    // Relative to the bill, so the cases hold whatever the prices are: 0 pays with nothing left
    // over, and -1 is one short.
    int cashOverBill;               // the player's cash minus the bill when buying
    std::string countAfterAdds;
    bool full;    // the last add answered "Cart is Full"
    bool bought;  // the purchase went through
};

class CanteenOrderTest : public CanteenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CanteenOrderTest, ReservesSpotsChargesTheBillAndPlacesTheFood) {
    const OrderCase& c = GetParam();
    // Enough for the earlier purchase only; the cash that decides the case is set further down,
    // once the bill is known.
    profile().playerCash = 1000;
    if (!c.boughtBefore.empty()) Buy(c.boughtBefore);
    const std::vector<int> before = FoodOnSpots();
    ASSERT_EQ(before.size(), c.boughtBefore.size());

    OpenPanel();
    // The count starts with the food already standing: four bought noodles open the panel at
    // "(4/6)".
    EXPECT_EQ(CountText(), "(" + std::to_string(c.boughtBefore.size()) + "/6)");
    for (int id : c.adds) Add(id);
    EXPECT_EQ(CountText(), c.countAfterAdds);
    // Compared in both directions, so the toast must also be absent when the last add fitted.
    EXPECT_EQ(Toast() == game::CanteenCounterUI::kCartFullText, c.full);
    // A reference to the live list, which a refused purchase empties. The copy in `ordered` below
    // keeps what was in the cart before the button is pressed.
    const std::vector<int>& cart = counter().CartItemsIds;
    // Added up independently from the menu prices, so that both the panel's total and its text are
    // checked against the cart's actual contents.
    const int bill = std::accumulate(cart.begin(), cart.end(), 0, [&](int s, int id) { return s + Food(id).price; });
    EXPECT_EQ(counter().totalBillPrice, bill);
    EXPECT_EQ(BillText(), "$ " + std::to_string(bill));
    // Cart items reserve spots before they are paid for. In the full case 4 bought and 2 in the
    // cart leave 6 - 6 = 0.
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 6 - static_cast<int>(c.boughtBefore.size() + cart.size()));

    // SavedCart saves before it reads. For a refused order the text must be the same before and
    // after, although the cart held two burgers at the first save, so unpaid food does not enter
    // the saved list.
    const std::string savedBefore = SavedCart();
    const std::vector<int> ordered = cart;
    const int cashBefore = bill + c.cashOverBill;
    profile().playerCash = cashBefore;
    Press("CanteenBuyButton");
    if (c.bought) {
        EXPECT_EQ(profile().playerCash, cashBefore - bill) << "one booking of exactly the bill";
        EXPECT_EQ(profile().playerCash, c.cashOverBill);
        // New food takes the spots after the earlier food, in the order it was added: four noodles
        // and then two pizzas read 4, 4, 4, 4, 2, 2.
        std::vector<int> all = c.boughtBefore;
        all.insert(all.end(), ordered.begin(), ordered.end());
        EXPECT_EQ(FoodOnSpots(), all);
        EXPECT_EQ(Occupied(), static_cast<int>(all.size()));
        // A zero bill has three spellings: "0" after a purchase, "$ 0" after clearing the cart and
        // "0$" as the panel first opens.
        EXPECT_EQ(BillText(), "0");
        EXPECT_EQ(CountText(), "(" + std::to_string(all.size()) + "/6)");
        // Builds the exact saved text, with no spaces and a comma before each id but the first,
        // such as {"items":[1,1,3]}.
        std::string expected = "{\"items\":[";
        for (size_t i = 0; i < all.size(); ++i) expected += (i ? "," : "") + std::to_string(all[i]);
        EXPECT_EQ(SavedCart(), expected + "]}");
        EXPECT_TRUE(engine::UiProbe::IsActive("HUD/CanteenPanel")) << "the panel stays open";
    } else {
        // A refusal undoes the whole order: the panel closes, the cart empties and its
        // reservations go, so one earlier sandwich leaves 5 spots available.
        EXPECT_EQ(profile().playerCash, cashBefore) << "nothing charged";
        EXPECT_FALSE(engine::UiProbe::IsActive("HUD/CanteenPanel"));
        EXPECT_TRUE(hud().notEnoughCashPanel->activeSelf());
        EXPECT_EQ(FoodOnSpots(), before);
        EXPECT_TRUE(counter().CartItemsIds.empty());
        EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 6 - static_cast<int>(before.size()));
        EXPECT_EQ(SavedCart(), savedBefore);
    }
}

// In the full case four noodles leave room for two pizzas; the third add is turned away, and the
// purchase then goes through with the two that fitted.
INSTANTIATE_TEST_SUITE_P(
    Orders, CanteenOrderTest,
    ::testing::Values(OrderCase{"SpotsFree", {}, {1, 1, 3}, 100, "(3/6)", false, true},
                      OrderCase{"Full", {4, 4, 4, 4}, {2, 2, 2}, 7, "(6/6)", true, true},
                      OrderCase{"CashExactlyTheBill", {}, {4}, 0, "(1/6)", false, true},
                      OrderCase{"TooLittleCash", {1}, {3, 3}, -1, "(3/6)", false, false}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(CanteenTest, OneRowPerFoodAndRemovingItFreesItsSpots) {
    OpenPanel();
    EXPECT_EQ(BillText(), "0$") << "as the start-up left it";
    for (int i = 0; i < 3; ++i) Add(kSandwich);
    ASSERT_EQ(counter().activeCartBars.size(), 1u);
    // The path names a row without an index, so it is clear only while there is one row; the size
    // assertion above makes sure of that.
    const std::string row = "HUD/CanteenPanel/CanteenCartList/CanteenCartRow(Clone)/";
    EXPECT_EQ(engine::UiProbe::TextOf(row + "CartTotalUnits"), "3");
    EXPECT_EQ(engine::UiProbe::TextOf(row + "CartItemPrice"), "$ " + std::to_string(3 * Food(kSandwich).price));
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 3);
    // Removes the whole row, not one unit: all three sandwiches go and their three spots are free
    // again.
    ASSERT_TRUE(engine::UiProbe::Click(row + "RemoveButton").reached);
    Step();
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 6);
    EXPECT_EQ(counter().totalBillPrice, 0);
    EXPECT_TRUE(counter().CartItemsIds.empty());
    EXPECT_EQ(CountText(), "(0/6)");
    Add(kBurger);
    Press("CanteenClearCartButton");
    EXPECT_EQ(BillText(), "$ 0");
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 6);
}

TEST_F(CanteenTest, TheCashCounterClosesThePanelAndEmptiesTheCart) {
    OpenPanel();
    Add(kPizza);
    // A way out of the panel other than its close button, and one that must release the reserved
    // spot just the same.
    ASSERT_TRUE(engine::UiProbe::Click("HUD/CashContainer").reached);
    Step();
    EXPECT_FALSE(engine::UiProbe::IsActive("HUD/CanteenPanel"));
    EXPECT_TRUE(counter().CartItemsIds.empty());
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 6);
}

TEST_F(CanteenTest, BoughtFoodComesBackAfterAVisitAndARestart) {
    profile().playerCash = 1000;
    Buy({kBurger, kSandwich});
    EXPECT_EQ(profile().playerCash, 1000 - Food(kBurger).price - Food(kSandwich).price);
    // The first round keeps the preferences in memory, the second reads them back from disk. The
    // second starts from what the first left, so food restored twice would show as extra ids.
    for (bool fromFile : {false, true}) {
        Revisit(fromFile);
        EXPECT_EQ(FoodOnSpots(), (std::vector<int>{kBurger, kSandwich})) << fromFile;
        EXPECT_EQ(counter().savingCartItemsIds, (std::vector<int>{kBurger, kSandwich}));
        OpenPanel();
        EXPECT_EQ(CountText(), "(2/6)");
        EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 4);
        Press("CanteenCloseButton");
    }
    // Read directly and not through SavedCart, which would write the list afresh before reading
    // it.
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::CanteenCounterUI::kSaveKey), "{\"items\":[3,1]}");
}

struct EatCase {
    const char* name;
    int health, food, healthAfter;
    float speedBefore, speedAfter;
};

class CanteenEatTest : public CanteenTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(CanteenEatTest, TheCountdownEndsInHealthAndTheWalkingSpeedThatGoesWithIt) {
    const EatCase& c = GetParam();
    profile().playerCash = 1000;
    // The extra sandwich stays behind, which shows that eating removes one food and frees one
    // spot.
    Buy({c.food, kSandwich});
    profile().playerHealth = c.health;
    // Health is written straight into the profile, so the speed has to be worked out again before
    // it can be compared.
    warehouse().CheckSpeed();
    EXPECT_FLOAT_EQ(character().MaxStableMoveSpeed, c.speedBefore);

    game::CanteenItems* food = FirstFood();
    ASSERT_NE(food, nullptr);
    ASSERT_EQ(food->ItemID, c.food);
    food->OnInteract();
    Step();
    EXPECT_TRUE(hud().timerPanel->activeSelf());
    EXPECT_EQ(hud().timerText->text(), "5s");
    // At 64 frames a second four seconds pass here, taking the text from "5s" to "1s". The 66
    // frames that follow bring the total to 323, just past the 320 of the full countdown.
    Step(64 * 4);
    EXPECT_EQ(hud().timerText->text(), "1s");
    EXPECT_EQ(profile().playerHealth, c.health) << "not before the countdown ends";
    Step(64 + 2);
    EXPECT_EQ(profile().playerHealth, c.healthAfter);
    EXPECT_FLOAT_EQ(character().MaxStableMoveSpeed, c.speedAfter);
    EXPECT_FALSE(hud().timerPanel->activeSelf());
    EXPECT_EQ(FoodOnSpots(), (std::vector<int>{kSandwich})) << "eaten and gone";
    EXPECT_EQ(Occupied(), 1);
    EXPECT_EQ(spots().GetCartAvailableUnoccupiedCount(), 5);
    EXPECT_EQ(SavedCart(), "{\"items\":[" + std::to_string(kSandwich) + "]}");
    // The cancel button must hold no leftover listener from a countdown that has finished.
    EXPECT_TRUE(hud().OnCancelButtonClicked.empty());
}

// A burger gives 35, a pizza 25 and a sandwich 20, so 95 with a sandwich would be 115 and stops at
// 100. Reaching 55 restores the speed from 3.5 to 4.5, but reaching exactly 50 from 15 leaves it
// at 2.5.
INSTANTIATE_TEST_SUITE_P(
    Health, CanteenEatTest,
    ::testing::Values(EatCase{"From60", 60, kBurger, 95, 4.5f, 4.5f},
                      EatCase{"CappedAt100", 95, kSandwich, 100, 4.5f, 4.5f},
                      EatCase{"From30PastHalf", 30, kPizza, 55, 3.5f, 4.5f},
                      EatCase{"ExactlyFiftyKeepsTheSpeed", 15, kBurger, 50, 2.5f, 2.5f}),
    [](const ::testing::TestParamInfo<EatCase>& info) { return std::string(info.param.name); });

TEST_F(CanteenTest, ACancelledCountdownKeepsHealthAndTheFood) {
    profile().playerCash = 1000;
    Buy({kBurger});
    profile().playerHealth = 40;
    game::CanteenItems* food = FirstFood();
    ASSERT_NE(food, nullptr);
    food->OnInteract();
    Step(64 * 2);
    EXPECT_TRUE(food->stopHover);
    ASSERT_TRUE(engine::UiProbe::Click("HUD/TimerPanel/CancelButton").reached);
    // Two seconds had already passed, so five more go beyond the original end; a countdown that
    // was still running would have raised the health by now.
    Step(64 * 5);
    EXPECT_EQ(profile().playerHealth, 40);
    EXPECT_FALSE(hud().timerPanel->activeSelf());
    EXPECT_FALSE(food->stopHover);
    EXPECT_FALSE(food->isCancelled);
    EXPECT_EQ(FoodOnSpots(), (std::vector<int>{kBurger}));
    EXPECT_TRUE(hud().OnCancelButtonClicked.empty());
    // Aimed at again it shows its name; a new tap counts the whole 5 s again.
    food->OnHoverItems();
    EXPECT_EQ(Caption(), "Burger");
    food->OnInteract();
    // 312 frames stay short of the 320 of a full countdown, and the next 10 pass it. Had the two
    // seconds before the cancel been counted, the food would have been eaten within these 312.
    Step(64 * 5 - 8);
    EXPECT_EQ(profile().playerHealth, 40);
    Step(10);
    EXPECT_EQ(profile().playerHealth, 75);
}

TEST_F(CanteenTest, ASecondTapDuringTheCountdownEatsNothingMore) {
    profile().playerCash = 1000;
    Buy({kSandwich, kSandwich});
    profile().playerHealth = 40;
    game::CanteenItems* food = FirstFood();
    ASSERT_NE(food, nullptr);
    food->OnInteract();
    Step(64);
    food->OnInteract();
    // The second tap must not add another listener, since each listener would belong to a
    // countdown of its own.
    EXPECT_EQ(hud().OnCancelButtonClicked.size(), 1u);
    // Long enough for a countdown begun by the second tap to end as well. Two sandwiches eaten
    // would give 80 and leave no food, so 60 with one left proves a single meal.
    Step(64 * 5);
    EXPECT_EQ(profile().playerHealth, 60) << "one food's energy, once";
    EXPECT_EQ(FoodOnSpots(), (std::vector<int>{kSandwich}));
    EXPECT_EQ(counter().savingCartItemsIds, (std::vector<int>{kSandwich}));
}

TEST_F(CanteenTest, ADamagedSavedCartIsKeptAsideAndTheCanteenStartsEmpty) {
    // Each text fails as a whole: valid JSON of the wrong shape, a fraction, a string among the
    // ids and a number too large for a 32-bit int. The good id 1 beside "x" is not rescued.
    for (const char* text : {"not json", "[1,2]", "{\"items\":5}", "{\"items\":[1.5]}", "{\"items\":[1,\"x\"]}",
                             "{\"items\":[99999999999]}", "{}"}) {
        engine::LogCapture log(true);
        // The change is made after Revisit has saved, or that save could overwrite it. The key for
        // damaged carts is deleted so that a copy from the previous round cannot satisfy the
        // check, and Save puts the text on disk, where Revisit reads it back.
        Revisit(true, [text] {
            engine::PlayerPrefs::SetString(game::CanteenCounterUI::kSaveKey, text);
            engine::PlayerPrefs::DeleteKey(game::CanteenCounterUI::kDamagedKey);
            ASSERT_TRUE(engine::PlayerPrefs::Save());
        });
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"SavedCart\" is damaged")) << text;
        EXPECT_EQ(engine::PlayerPrefs::GetString(game::CanteenCounterUI::kDamagedKey), text);
        // Checked before SavedCart is called below, because that call writes the key again.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(game::CanteenCounterUI::kSaveKey)) << text;
        EXPECT_TRUE(FoodOnSpots().empty()) << text;
        EXPECT_TRUE(counter().savingCartItemsIds.empty()) << text;
        EXPECT_EQ(SavedCart(), "{\"items\":[]}") << "the next save writes a cart that reads";
    }
}

TEST_F(CanteenTest, MoreSavedFoodThanSpotsLeavesTheRestInTheList) {
    Revisit(true, [] {
        engine::PlayerPrefs::SetString(game::CanteenCounterUI::kSaveKey, "{\"items\":[1,2,3,4,1,2,3,77]}");
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    });
    // The six spots fill in saved order, so the seventh id finds no room and 77 matches nothing on
    // the menu; both still count among the eight listed.
    EXPECT_EQ(FoodOnSpots(), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(counter().savingCartItemsIds.size(), 8u) << "unplaced and unknown ids stay listed";
}

TEST_F(CanteenTest, APanelThatHasNotReadTheSavedCartWritesNothing) {
    engine::PlayerPrefs::SetString(game::CanteenCounterUI::kSaveKey, "{\"items\":[2]}");
    auto* early = engine::GameObject::Create("EarlyCounter")->AddComponent<game::CanteenCounterUI>();
    // No frame has run since this counter was created, so it has not read the saved cart. SaveCart
    // still reports success but leaves the stored pizza alone instead of writing its own empty
    // list.
    EXPECT_TRUE(early->SaveCart());
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::CanteenCounterUI::kSaveKey), "{\"items\":[2]}");
}

TEST_F(CanteenTest, TheLowHealthToastRepeatsOnlyWhileFoodCanBeBought) {
    profile().playerHealth = 40;
    warehouse().CheckSpeed();
    const std::string below50 = "Your health is below 50%. Speed reduced \u2014 eat food now";
    EXPECT_EQ(Toast(), below50);
    // Cleared so that the same text appearing again can only come from the second CheckSpeed, with
    // health and speed unchanged.
    hud().instructionsText->SetText("");
    warehouse().CheckSpeed();
    EXPECT_EQ(Toast(), below50) << "the canteen takes orders: every pick-up reminds";

    // With its counter gone the canteen takes no orders, which the assertion below confirms before
    // the toast is tested.
    engine::Destroy(&counter().gameObject());
    Step();
    ASSERT_FALSE(game::CanteenTakesOrders());
    hud().instructionsText->SetText("");
    warehouse().CheckSpeed();
    EXPECT_EQ(Toast(), "") << "no food to buy: not at every pick-up";
    // From 40 to 15 the speed drops a step, and that change shows the toast even when no food can
    // be bought.
    profile().playerHealth = 15;
    warehouse().CheckSpeed();
    EXPECT_EQ(Toast(), "Your health is below 20%. Speed reduced \u2014 eat food now") << "a drop in speed still shows";
}

TEST_F(CanteenTest, TheComputerOffersToOrderAndOpensThePanelWithEmptyHands) {
    engine::GameObject* computer = engine::UiProbe::FindByName("Canteen Computer");
    ASSERT_NE(computer, nullptr);
    auto* c = computer->GetComponent<game::CanteenComputer>();
    c->OnHoverItems();
    EXPECT_EQ(Caption(), "Tap to Place Order");
    // Aiming turns the outline on and the tap turns it off again. No frame runs in between, so
    // OnInteract does both the opening and the outline itself.
    EXPECT_TRUE(computer->GetComponent<engine::Outline>()->enabled());
    c->OnInteract();
    EXPECT_TRUE(engine::UiProbe::IsActive("HUD/CanteenPanel"));
    EXPECT_FALSE(computer->GetComponent<engine::Outline>()->enabled());
}

}  // namespace
}  // namespace test
