// The warehouse as a business: buying it at the lock sign, preparing, opening and closing
// it from the HUD, the name signs, the machine registry and its record "_WarehouseData".
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SerializationManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "support/TempDir.h"
#include "tests/warehouse/WarehouseFixture.h"
#include "warehouse/WarehouseBed.h"

namespace {

class BusinessTest : public test::WarehouseTest {
protected:
    game::WarehouseUnlockCollider& LockSign() {
        return *engine::UiProbe::FindByName("WarehouseDoor")->GetComponent<game::WarehouseUnlockCollider>();
    }
    bool BarrierShown() { return engine::UiProbe::FindByName("Warehouse Wooden Barrier")->activeSelf(); }
    bool DoorTriggerActive() { return wm().warehouseDoorTrigger->activeSelf(); }
    void Toggle() { ASSERT_TRUE(engine::UiProbe::ClickDirect("WarehouseToggle")); }
};

TEST_F(BusinessTest, TheLockSignShowsThePriceOnceTheLevelIsReached) {
    EnterAsReturningPlayer(5000, 1);
    EXPECT_EQ(engine::UiProbe::TextOf("WarehouseLockPriceText"), "$1500");
    wm().warehouseProperties.warehouseReqLevel = 4;
    wm().UpdateWarehouseLockStatus();
    EXPECT_EQ(engine::UiProbe::TextOf("WarehouseLockPriceText"), "Level 4");
}

TEST_F(BusinessTest, TooLowALevelRefusesWithAPopUp) {
    EnterAsReturningPlayer(5000, 1);
    wm().warehouseProperties.warehouseReqLevel = 3;
    LockSign().OnInteract();
    EXPECT_TRUE(analytics->Requested("warehouseUnlkBfLev"));
    EXPECT_EQ(engine::UiProbe::TextOf("NotificationText"), "Warehouse Will Unlock At Level 3");
    EXPECT_FALSE(record().isWarehousePurchased);
    EXPECT_EQ(profile().playerCash, 5000);
}

TEST_F(BusinessTest, TooLittleCashOpensTheNoCashPanel) {
    EnterAsReturningPlayer(1499, 1);
    LockSign().OnInteract();
    EXPECT_TRUE(analytics->Requested("NoCshWH"));
    EXPECT_FALSE(record().isWarehousePurchased);
    EXPECT_TRUE(BarrierShown());
    EXPECT_EQ(profile().playerCash, 1499);
}

TEST_F(BusinessTest, ExactlyThePriceAtTheRequiredLevelBuysIt) {
    EnterAsReturningPlayer(1500, 1);
    const int xp = profile().playerXP;
    EXPECT_TRUE(BarrierShown());
    EXPECT_FALSE(DoorTriggerActive());
    LockSign().OnInteract();
    EXPECT_TRUE(record().isWarehousePurchased);
    EXPECT_TRUE(record().isDoorOpen);
    EXPECT_EQ(profile().playerCash, 0);
    EXPECT_EQ(profile().playerXP, xp + 20);
    EXPECT_FALSE(BarrierShown());
    EXPECT_TRUE(DoorTriggerActive());
    EXPECT_EQ(Toast(), "Warehouse Unlocked!");
    EXPECT_TRUE(analytics->Requested("warehouseUnlocked"));
    EXPECT_FALSE(wm().OnPurchaseWarehouse()) << "bought once";
}

TEST_F(BusinessTest, OpeningNeedsAPurchaseAndAPreparedWarehouseThenTheToggleOpensAndCloses) {
    EnterAsReturningPlayer(5000, 1);
    Toggle();
    EXPECT_EQ(Toast(), "Purchase Warehouse First!");
    EXPECT_TRUE(analytics->Requested("WarehouseNotReady"));
    EXPECT_FALSE(wm().IsBusinessOpend());

    ASSERT_TRUE(wm().OnPurchaseWarehouse());
    Toggle();
    EXPECT_EQ(Toast(), "Prepare Warehouse First!") << "not yet checked inside";
    // Walking in with trash and stains left does not prepare it; clearing the last one does.
    wm().UpdateAroundWarehouseTrigger(true);
    EXPECT_FALSE(record().isWarehouseReady);
    for (int i = 0; i < wm().totalDustBinTrash; ++i) wm().OnRemoveDustBinTrash();
    EXPECT_FALSE(record().isWarehouseReady) << "stains left";
    for (int i = 0; i < wm().totalMopTrash; ++i) wm().OnRemoveMopDust();
    EXPECT_TRUE(record().isWarehouseReady);
    Toggle();
    EXPECT_EQ(Toast(), "Warehouse Opened!");
    EXPECT_TRUE(wm().IsBusinessOpend());
    EXPECT_TRUE(gc().gameData.warehouseOpenStatus);
    EXPECT_EQ(engine::UiProbe::FindByName("WarehouseToggle")->GetComponent<engine::Image>()->sprite(), "toggle_open");
    EXPECT_TRUE(analytics->Requested("WarehouseOpened"));
    Toggle();
    EXPECT_EQ(Toast(), "Warehouse Closed!");
    EXPECT_FALSE(wm().IsBusinessOpend());
    EXPECT_FALSE(gc().gameData.warehouseOpenStatus);
    EXPECT_TRUE(analytics->Requested("WarehouseClosed"));
}

TEST_F(BusinessTest, TrashLeftInTheContainersKeepsItUnpreparedUntilEveryPieceIsCleared) {
    EnterAsReturningPlayer(5000, 1);
    // Two trash objects and one stain, as the trash will bring them.
    engine::GameObject* trash = wm().warehouseProperties.warehouseTrashContainer.Get();
    engine::GameObject* dust = wm().warehouseProperties.warehouseDustContainer.Get();
    engine::GameObject::Create("Trash A", &trash->transform());
    engine::GameObject::Create("Trash B", &trash->transform());
    engine::GameObject::Create("Stain", &dust->transform());
    wm().totalDustBinTrash = 2;
    wm().totalMopTrash = 1;
    ASSERT_TRUE(wm().OnPurchaseWarehouse());
    wm().UpdateAroundWarehouseTrigger(true);
    EXPECT_EQ(Progress(), "Dispose of Trash in Dustbin (0/2)");
    wm().OnRemoveDustBinTrash();
    EXPECT_EQ(Progress(), "Dispose of Trash in Dustbin (1/2)");
    EXPECT_EQ(record().dustBinTrashCounter, 1) << "a partial cleaning is kept";
    wm().OnRemoveDustBinTrash();
    EXPECT_EQ(record().dustBinTrashCounter, 2);
    EXPECT_EQ(Progress(), "Clean Dust with Mop (0/1)");
    EXPECT_FALSE(wm().CanOpenWarehouse());
    wm().OnRemoveMopDust();
    EXPECT_TRUE(record().isWarehouseReady);
    EXPECT_EQ(Progress(), "");
    EXPECT_TRUE(wm().CanOpenWarehouse());
}

TEST_F(BusinessTest, TheBusinessNameGoesOnTheSigns) {
    EnterAsReturningPlayer();
    EXPECT_EQ(engine::UiProbe::TextOf("WarehouseNameSign"), gc().gameData.bankName);
    gc().UpdateBankName("ACME CARGO");
    EXPECT_EQ(engine::UiProbe::TextOf("WarehouseNameSign"), "ACME CARGO");
    EXPECT_EQ(engine::UiProbe::TextOf("WarehouseNameBoard"), "ACME CARGO");
}

TEST_F(BusinessTest, AMachineIsListedOnceAndFoundByItsCatalogueIds) {
    EnterAsReturningPlayer();
    engine::GameObject* machine = engine::GameObject::Create("Belt");
    auto* item = machine->AddComponent<game::ItemPickandPlace>();
    item->mainCat = game::CategoryName::Racks;
    item->SubCatId = 2;
    item->itemId = 5;
    wm().AddNewMachine(machine);
    wm().AddNewMachine(machine);
    EXPECT_EQ(wm().warehouseBelt.size(), 1u);
    EXPECT_EQ(wm().GetBankMachine(game::CategoryName::Racks, 2, 5), machine);
    EXPECT_EQ(wm().GetBankMachine(game::CategoryName::Racks, 2, 6), nullptr);
    wm().RemoveMachine(machine);
    EXPECT_TRUE(wm().warehouseBelt.empty());
}

TEST_F(BusinessTest, TheRecordRoundTripsThroughTheSavingAction) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(wm().OnPurchaseWarehouse());
    record().allTimeValidSubmission = 9;
    record().allTimeInvalidSubmission = 3;
    record().streak = 4;
    record().currentTaskProgress = 2;
    for (auto& action : gc().savingActions) ASSERT_TRUE(action());
    auto loaded = game::SerializationManager::LoadFile<game::WarehouseSavableData>("_WarehouseData");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isWarehousePurchased);
    EXPECT_TRUE(loaded->isDoorOpen);
    EXPECT_EQ(loaded->allTimeValidSubmission, 9);
    EXPECT_EQ(loaded->streak, 4);
    EXPECT_EQ(loaded->currentTaskProgress, 2);

    // The next visit reads it back: bought, its door open, the boards filled.
    engine::SceneManager::LoadScene(0);
    Step(5);
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_TRUE(record().isWarehousePurchased);
    EXPECT_FALSE(BarrierShown());
    EXPECT_TRUE(DoorTriggerActive());
    EXPECT_EQ(Board("AllTimeValid"), "9");
    EXPECT_EQ(Board("AllTimeAccuracy"), "75.0%");
    EXPECT_EQ(Board("DailyAccuracy"), "100.0%");
    EXPECT_EQ(Board("CompletedTaskToday"), "2");
}

TEST_F(BusinessTest, AMissingOrUnreadableRecordIsAFreshWarehouse) {
    EnterMenuAndDismissNoInternet();
    std::filesystem::create_directories(game::SerializationManager::CurrentFolder());
    testsupport::WriteFile(game::SerializationManager::CurrentPath("_WarehouseData"), "not a record");
    profile().playerXP = 10;
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_FALSE(record().isWarehousePurchased);
    EXPECT_FLOAT_EQ(record().allTimeAccuracy, 100.0f);
    EXPECT_TRUE(BarrierShown());
}

// The game record says open, the warehouse's own record cannot say it was bought and
// prepared: the start-up asks whether it may open, as the HUD's toggle would.
struct ReopenCase {
    const char* name;
    const char* warehouseRecord;  // nullptr: a readable one, bought but not prepared
};

class ReopenTest : public BusinessTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenTest, AWarehouseSavedOpenStaysClosedWhenItCannotOpen) {
    EnterMenuAndDismissNoInternet();
    std::filesystem::create_directories(game::SerializationManager::CurrentFolder());
    game::GameData saved;
    saved.warehouseOpenStatus = true;
    ASSERT_TRUE(game::SerializationManager::Save(saved, "_gameData"));
    if (GetParam().warehouseRecord) {
        testsupport::WriteFile(game::SerializationManager::CurrentPath("_WarehouseData"), GetParam().warehouseRecord);
    } else {
        game::WarehouseSavableData bought;
        bought.isWarehousePurchased = true;
        ASSERT_TRUE(game::SerializationManager::Save(bought, "_WarehouseData"));
    }
    profile().playerXP = 10;
    engine::LogCapture log;
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_FALSE(record().openStatus);
    EXPECT_FALSE(gc().gameData.warehouseOpenStatus);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "it stays closed"));
}

INSTANTIATE_TEST_SUITE_P(Records, ReopenTest,
                         ::testing::Values(ReopenCase{"unreadable", "not a record"}, ReopenCase{"not_prepared", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
