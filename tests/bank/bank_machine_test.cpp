#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bank/AtmMachine.h"
#include "bank/TicketMachine.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "tests/support/CaseName.h"
#include "tests/support/TutorialLessons.h"
#include "tests/support/WarehouseItemFixture.h"
#include "tutorial/GameTutorialManager.h"

namespace test {
namespace {

using game::AreaType;
using game::AtmMachine;
using game::BankMachines;
using game::CategoryName;
using game::TicketMachine;

class BankMachineTest : public WarehouseItemTest {
protected:
    AtmMachine& NewAtm() { return TakeOut<AtmMachine>(CategoryName::Products, 2, 0); }
    TicketMachine& NewTicketMachine() { return TakeOut<TicketMachine>(CategoryName::Products, 2, 1); }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    std::string RefillLabel() { return hud().RefillText->text(); }
};

// ---- placing and registering ----------------------------------------------------

struct PlaceCase {
    const char* name;
    bool atm;
    bool inArea;
    AreaType area;
    bool registered;
    bool positionSaved;  // kept where it stands outside the warehouse
};

class MachinePlacementTest : public BankMachineTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(MachinePlacementTest, RegistersOnlyWhenLastSeenInTheWarehouseArea) {
    const PlaceCase& c = GetParam();
    BankMachines& machine = c.atm ? static_cast<BankMachines&>(NewAtm()) : NewTicketMachine();
    EXPECT_EQ(Held(), &machine.gameObject());
    const int xpBefore = profile().playerXP;
    engine::Collider* area = c.inArea ? &Area(c.area) : nullptr;
    PlaceIn(machine, area);
    EXPECT_EQ(Registered(warehouse().warehouseBelt, machine), c.registered);
    EXPECT_EQ(machine.itemsSavingProps->isPlacedRight, c.registered);
    EXPECT_EQ(Held(), nullptr) << "a placed machine has left the hands";
    EXPECT_FALSE(machine.isObjectInteracting);
    EXPECT_EQ(profile().playerXP > xpBefore, c.registered) << "XP once, in the warehouse";
    const std::string event = std::string("BnkMchnPlcd_0_2_") + (c.atm ? "0" : "1");
    EXPECT_EQ(Events(event), c.registered ? 1 : 0);
    EXPECT_LT((machine.itemsSavingProps->itemPosition - machine.transform().position()).magnitude(), 1e-5f);
    EXPECT_EQ(machine.itemsSavingProps->positionSaved, c.positionSaved);
    EXPECT_EQ(machine.transform().parent(), nullptr) << "stays in the world, not under the hands";
}

INSTANTIATE_TEST_SUITE_P(
    Area, MachinePlacementTest,
    testing::Values(PlaceCase{"atm_in_warehouse", true, true, AreaType::Warehouse, true, false},
                    PlaceCase{"ticket_machine_in_warehouse", false, true, AreaType::Warehouse, true, false},
                    PlaceCase{"atm_in_no_area", true, false, AreaType::Warehouse, false, false},
                    PlaceCase{"atm_in_the_store", true, true, AreaType::SuperStore, false, false},
                    PlaceCase{"ticket_machine_in_a_storage_room", false, true, AreaType::StorageRoom, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankMachineTest, PlacedTwiceInTheWarehouseIsRegisteredOnceAndPaysXpOnce) {
    AtmMachine& atm = NewAtm();
    engine::Collider& inside = Area(AreaType::Warehouse);
    PlaceIn(atm, &inside);
    const int xp = profile().playerXP;
    Step(4);
    atm.OnInteract();  // picked again: still registered, the record no longer placed
    EXPECT_TRUE(Registered(warehouse().warehouseBelt, atm));
    EXPECT_FALSE(atm.itemsSavingProps->isPlacedRight);
    EXPECT_FALSE(atm.itemsSavingProps->positionSaved);
    Step(3);
    PlaceIn(atm, &inside);
    EXPECT_TRUE(Registered(warehouse().warehouseBelt, atm));
    EXPECT_EQ(profile().playerXP, xp);
    EXPECT_EQ(Events("BnkMchnPlcd_0_2_0"), 2) << "sent again once the record was no longer placed";
}

TEST_F(BankMachineTest, PickedUpAndCancelledIsThrownAndUnregistered) {
    TicketMachine& machine = NewTicketMachine();
    PlaceIn(machine, &Area(AreaType::Warehouse));
    Step(4);
    machine.OnInteract();
    Step(3);
    machine.ThrowPickedObjects();
    EXPECT_FALSE(Registered(warehouse().warehouseBelt, machine));
    EXPECT_FALSE(machine.isObjectInteracting);
    Step(3);
    EXPECT_EQ(machine.transform().parent(), nullptr) << "thrown from the hands";
    EXPECT_EQ(Held(), nullptr);
}

TEST_F(BankMachineTest, AfterPlacingTheSecondColliderIsTheReachVolume) {
    AtmMachine& atm = NewAtm();
    PlaceIn(atm, &Area(AreaType::Warehouse));
    Step(4);
    const auto own = atm.gameObject().GetComponents<engine::Collider>();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_FALSE(own[0]->isTrigger());
    EXPECT_TRUE(own[1]->isTrigger());
}

TEST_F(BankMachineTest, PlacingCompletesTheTutorialPlacementTaskOfTheItem) {
    auto& tutorial = *game::GameTutorialManager::instance;
    testsupport::ReopenTutorialTask("Bank_Item");
    ASSERT_FALSE(tutorial.IsAreaTutorialComplete("Bank_Item", "B1Place_Products_2_0", ""));
    AtmMachine& atm = NewAtm();
    PlaceIn(atm, &Area(AreaType::Warehouse));
    EXPECT_TRUE(tutorial.IsAreaTutorialComplete("Bank_Item", "B1Place_Products_2_0", ""));
}

// ---- the balance across sessions --------------------------------------------------

TEST_F(BankMachineTest, ANewAtmWritesItsConstructedBalanceIntoItsRecordWithinAFrame) {
    AtmMachine& atm = NewAtm();
    atm.itemsSavingProps->machineBalance = 0;
    Step();
    EXPECT_EQ(atm.itemsSavingProps->machineBalance, BankMachines::kConstructedBalance);
}

TEST_F(BankMachineTest, APlacedAtmComesBackRegisteredWithItsSavedBalance) {
    AtmMachine& atm = NewAtm();
    PlaceIn(atm, &Area(AreaType::Warehouse));
    atm.totalBalance = 740;
    Step();
    const engine::Vector3 placed = atm.transform().position();
    Restart();
    AtmMachine* back = nullptr;
    ASSERT_TRUE(RunUntil(600, [&] {
        auto all = engine::FindObjectsOfType<AtmMachine>();
        back = all.empty() ? nullptr : all.front();
        return back != nullptr;
    }));
    Step();
    EXPECT_EQ(back->totalBalance, 740);
    EXPECT_TRUE(Registered(warehouse().warehouseBelt, *back));
    EXPECT_LT((back->transform().position() - placed).magnitude(), 1e-4f);
    auto ids = std::vector<std::string>{"Products", "2", "0"};
    EXPECT_EQ(game::ItemsSavingManager::instance->GetItemById(ids), &back->transform());
}

// ---- low balance ------------------------------------------------------------------

TEST_F(BankMachineTest, AnEmptyAtmShowsItsPanelAndTellsOncePerEmptySpell) {
    AtmMachine& atm = NewAtm();
    atm.totalBalance = 0;
    Step(3);
    EXPECT_TRUE(Shown(atm.lowBalancePanel));
    EXPECT_TRUE(hud().gameProgressContainer->activeSelf());
    EXPECT_EQ(Events("AtmLowBlncd"), 1);
    EXPECT_TRUE(atm.refillMessageCoroutine);
    Step(64 * 21);
    EXPECT_FALSE(atm.refillMessageCoroutine) << "the timer only forgets itself";
    EXPECT_TRUE(hud().gameProgressContainer->activeSelf()) << "the line stays until replaced";
    EXPECT_EQ(Events("AtmLowBlncd"), 1);

    atm.totalBalance = 50;
    Step();
    EXPECT_FALSE(Shown(atm.lowBalancePanel));
    EXPECT_FALSE(atm.hasTriggeredRefillMessage);
    atm.totalBalance = -5;
    Step(2);
    EXPECT_EQ(Events("AtmLowBlncd"), 2) << "a new empty spell";
}

TEST_F(BankMachineTest, ATicketMachineHasNoLowBalanceRule) {
    TicketMachine& machine = NewTicketMachine();
    machine.totalBalance = 0;
    Step(3);
    EXPECT_EQ(Events("AtmLowBlncd"), 0);
}

// ---- customer operations -------------------------------------------------------------

struct WithdrawalCase {
    const char* name;
    int balance, drawn, taken, paid;
};

class WithdrawalTest : public BankMachineTest, public testing::WithParamInterface<WithdrawalCase> {};

TEST_P(WithdrawalTest, NeverTakesMoreThanTheBalanceAndPaysSixPercentMore) {
    const WithdrawalCase& c = GetParam();
    AtmMachine& atm = NewAtm();
    atm.minDeduction = 1;
    atm.maxDeduction = 1000;
    atm.totalBalance = c.balance;
    auto random = std::make_shared<engine::ScriptedRandom>();
    random->QueueInt(c.drawn);
    engine::Random::SetSource(random);
    const int cash = profile().playerCash;
    atm.DeductRandomAmount();
    engine::Random::SetSource(nullptr);
    EXPECT_EQ(atm.amountToDeduct, c.taken);
    EXPECT_EQ(atm.totalBalance, c.balance - c.taken);
    EXPECT_EQ(profile().playerCash - cash, c.paid);
    EXPECT_EQ(atm.itemsSavingProps->machineBalance, atm.totalBalance);
}

INSTANTIATE_TEST_SUITE_P(Amounts, WithdrawalTest,
                         testing::Values(WithdrawalCase{"more_than_the_balance", 200, 500, 200, 212},
                                         WithdrawalCase{"hundred_twenty", 300, 120, 120, 127},
                                         WithdrawalCase{"ten_pays_no_extra", 300, 10, 10, 10},
                                         WithdrawalCase{"seventeen", 300, 17, 17, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankMachineTest, TheServingPointIsTakenOnceAndOnlyWhileThereIsCash) {
    AtmMachine& atm = NewAtm();
    auto [point, machine] = atm.GetServingPoint();
    EXPECT_EQ(point, atm.atmServingPoint.Get());
    EXPECT_EQ(machine, &atm.gameObject());
    EXPECT_TRUE(atm.inUse);
    EXPECT_EQ(atm.GetServingPoint().first, nullptr) << "taken";
    atm.FreeServingPoint();
    atm.totalBalance = 0;
    EXPECT_EQ(atm.GetServingPoint().first, nullptr) << "empty";
}

// ---- hover and the refill panel ----------------------------------------------------

TEST_F(BankMachineTest, AimingAtAnAtmShowsTheAtmButtonAndLeavingClosesThePanel) {
    AtmMachine& atm = NewAtm();
    PlaceIn(atm, &Area(AreaType::Warehouse));
    atm.OnHoverItems();
    EXPECT_EQ(Caption(), "Tap To Pick " + atm.itemName);
    EXPECT_TRUE(Shown(hud().AtmBtn));
    EXPECT_TRUE(atm.onHover());
    hud().OnInteractAtmBtnPressed();
    EXPECT_TRUE(Shown(hud().AtmPanel));
    EXPECT_EQ(RefillLabel(), "0");
    atm.TurnOffOutline();
    EXPECT_FALSE(Shown(hud().AtmBtn));
    EXPECT_FALSE(Shown(hud().AtmPanel));
    EXPECT_FALSE(atm.onHover());

    atm.inUse = true;
    atm.OnHoverItems();
    EXPECT_EQ(Caption(), "In Use Can't Pick " + atm.itemName);
    EXPECT_FALSE(Shown(hud().AtmBtn));
    atm.OnInteract();
    EXPECT_EQ(Held(), nullptr) << "a machine in use is not picked";
}

TEST_F(BankMachineTest, RefillAmountStepsByAHundredUpTo10100AndDownTo100) {
    hud().OnInteractAtmBtnPressed();
    std::vector<int> seen;
    for (int i = 0; i < 103; ++i) {
        hud().OnPlusAtm();
        seen.push_back(hud().AtmAmountRefill);
    }
    EXPECT_EQ(seen.front(), 100);
    EXPECT_EQ(seen[99], 10000);
    EXPECT_EQ(seen[100], 10100);
    EXPECT_EQ(seen.back(), 10100) << "stops";
    EXPECT_EQ(RefillLabel(), "10100");
    hud().AtmAmountRefill = 200;
    hud().OnMinusAtm();
    EXPECT_EQ(hud().AtmAmountRefill, 100);
    hud().OnMinusAtm();
    EXPECT_EQ(hud().AtmAmountRefill, 100);
    hud().AtmAmountRefill = 0;
    hud().OnMinusAtm();
    EXPECT_EQ(hud().AtmAmountRefill, 0);
}

struct OkCase {
    const char* name;
    int cash, amount;
    bool aimed;  // the panel was opened at an ATM still aimed at
    bool charged;
};

class RefillOkTest : public BankMachineTest, public testing::WithParamInterface<OkCase> {};

// The ledger of a refill: the cash the player pays is the cash the aimed ATM gains.
TEST_P(RefillOkTest, MovesCashOnHandIntoTheAimedAtmOnceAndClosesThePanel) {
    const OkCase& c = GetParam();
    AtmMachine& atm = NewAtm();
    PlaceIn(atm, &Area(AreaType::Warehouse));
    atm.OnHoverItems();
    profile().playerCash = c.cash;
    const int balanceBefore = atm.totalBalance;
    hud().OnInteractAtmBtnPressed();
    hud().AtmAmountRefill = c.amount;
    if (!c.aimed) atm.OnHover = false;
    hud().OnPressAtmOk();
    EXPECT_FALSE(Shown(hud().AtmPanel));
    const int paid = c.charged ? c.amount : 0;
    EXPECT_EQ(profile().playerCash, c.cash - paid);
    EXPECT_EQ(atm.totalBalance, balanceBefore + paid) << "what was paid is in the machine";
    EXPECT_EQ(atm.itemsSavingProps->machineBalance, atm.totalBalance) << "and in its record";
    if (c.aimed && !c.charged) {
        EXPECT_EQ(Toast(), "Out Off Cash");
    }
}

INSTANTIATE_TEST_SUITE_P(Cash, RefillOkTest,
                         testing::Values(OkCase{"amount_zero", 50, 0, true, true},
                                         OkCase{"exactly_the_cash", 500, 500, true, true},
                                         OkCase{"more_than_the_cash", 499, 500, true, false},
                                         OkCase{"no_atm_aimed_at", 500, 500, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
