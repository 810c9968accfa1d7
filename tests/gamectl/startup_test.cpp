#include <gtest/gtest.h>

#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "interaction/Playervehiclemanager.h"
#include "services/MonetizationManager.h"
#include "staff/EmployeeRecords.h"
#include "tutorial/TutorialRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/WarehouseManager.h"

namespace test {
namespace {

class StartupTest : public GameWorldTest {};

// Gives the time of the first match. A missing state marks the test as failed without stopping it;
// GoogleTest's fatal failures need a function that returns void, and this one returns a time.
double TimeOf(const std::vector<LoadingState>& states, const std::string& state) {
    for (const auto& s : states)
        if (s.state == state) return s.time;
    ADD_FAILURE() << "never shown: " << state;
    return 0.0;
}

TEST_F(StartupTest, StepsRunInOrderWithTheirMessagesAndWaits) {
    EnterMenuAndDismissNoInternet();
    loading.clear();
    engine::LogCapture log;
    ASSERT_TRUE(EnterGameWorld());

    EXPECT_EQ(LoadingStates(), (std::vector<std::string>{
                                   "loading: Loading Game Data", "loading: Loading Purchased Items Data",
                                   "loading: Loading WareHouse Data", "loading: Loading Collection Area Data",
                                   "loading: Setting Up Game", "loading: Finalizing Data", "loading screen off"}));
    const double gameData = TimeOf(loading, "loading: Loading Game Data");
    // One frame and 0.5 s; the store build's frames (one after each category and each
    // sub-category), the upgrade section's nine (three for each of its two categories, one
    // after each, one to hand back) and the monetization step's 3 s; then 0.5 s, the
    // tutorial's start-up (two frames for a new player) and 0.1 s.
    int storeFrames = 9;
    for (const auto& [category, entries] : gm().itemCategories)
        storeFrames += 1 + static_cast<int>(entries.subCategories.size());
    EXPECT_NEAR(TimeOf(loading, "loading: Loading Purchased Items Data") - gameData, 0.5 + kFrame, 1.5 * kFrame);
    EXPECT_NEAR(TimeOf(loading, "loading: Finalizing Data") - TimeOf(loading, "loading: Setting Up Game"),
                3.0 + kFrame + storeFrames * kFrame, 1.5 * kFrame);
    EXPECT_NEAR(TimeOf(loading, "loading screen off") - TimeOf(loading, "loading: Finalizing Data"), 0.6 + 2 * kFrame,
                1.5 * kFrame);

    EXPECT_TRUE(gc().isDataInitialized);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gc().canPickItem);
    ASSERT_NE(gc().parentOFPickedObj.Get(), nullptr);
    EXPECT_TRUE(gc().parentOFPickedObj->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Persistent Path: "));
    // Owners not in the world are skipped with a line each, and the start-up goes on.
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "ParcelCollectionManager.InitializeBusinessData skipped"));
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "CanteenCounterUI.Initialization skipped")) << "the canteen starts";
    // The owned vehicles are recreated and the rental offers started.
    EXPECT_TRUE(game::Playervehiclemanager::Instance->isDataInitialized);
    EXPECT_FLOAT_EQ(game::MonetizationManager::instance->reSpawnTimerVehicleInitial,
                    game::MonetizationManager::instance->reSpawnTimerVehicle);
    // A current profile is not migrated.
    EXPECT_FALSE(gc().refundPaid);
}

TEST_F(StartupTest, SavingActionsAreRegisteredInOrder) {
    EnterMenuAndDismissNoInternet();
    profile().playerCash = 4321;
    ASSERT_TRUE(EnterGameWorld());
    // Game data, profile, bought items, warehouse, parcel collection, owned vehicles, staff,
    // tutorial.
    ASSERT_EQ(gc().savingActions.size(), 8u);
    gc().gameData.bankName = "FIRST";
    for (auto& action : gc().savingActions) ASSERT_TRUE(action());
    EXPECT_EQ(game::SerializationManager::LoadFile<game::GameData>("_gameData")->bankName, "FIRST");
    EXPECT_EQ(game::SerializationManager::LoadFile<game::PlayerData>("Player")->playerCash, 4321);
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems").has_value());
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::WarehouseSavableData>("_WarehouseData").has_value());
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::VehiclesSaveableData>("VehiclesData").has_value());
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::EmplayeesSaveData>("EmployeesData").has_value());
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::ParcelCollectionSavableData>("_ParcelCollectionData"));
    EXPECT_TRUE(game::SerializationManager::LoadFile<game::TutorialSavable>("TutorialData").has_value());
}

TEST_F(StartupTest, GameRecordIsReadAndMissingOneIsNew) {
    EnterMenuAndDismissNoInternet();
    game::GameData saved;
    saved.currentDay = 7;
    saved.bankName = "ACME";
    saved.warehouseOpenStatus = true;
    ASSERT_TRUE(game::SerializationManager::Save(saved, "_gameData"));
    game::WarehouseSavableData warehouse;  // bought and prepared: it may open again
    warehouse.isWarehousePurchased = warehouse.isWarehouseReady = true;
    ASSERT_TRUE(game::SerializationManager::Save(warehouse, "_WarehouseData"));
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_EQ(gc().gameData.currentDay, 7);
    EXPECT_EQ(gc().gameData.bankName, "ACME");
    EXPECT_TRUE(gc().gameData.warehouseOpenStatus);
}

// The HUD's cash counter never shows another figure than the profile's while the game
// world starts: not its authored "$0", not the menu's form.
TEST_F(StartupTest, TheCashCounterShowsTheProfilesCashFromItsFirstFrame) {
    EnterMenuAndDismissNoInternet();
    profile().playerCash = 4321;
    profile().playerXP = 10;
    engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 1200; ++frame) {
        Step(1);
        const game::UIController* ui = game::UIController::instance;
        const engine::Text* cash = ui ? ui->CashText.Get() : nullptr;
        if (cash && cash->gameObject().activeInHierarchy() && (shown.empty() || shown.back() != cash->text()))
            shown.push_back(cash->text());
        if (game::GameController::instance && gc().gameStarted) break;
    }
    ASSERT_TRUE(game::GameController::instance && gc().gameStarted);
    EXPECT_EQ(shown, std::vector<std::string>{"$4321"});
}

TEST_F(StartupTest, NothingIsWrittenBeforeTheStartUpLoadedEverything) {
    EnterMenuAndDismissNoInternet();
    engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
    Step(10);
    ASSERT_NE(game::GameController::instance, nullptr);
    ASSERT_FALSE(gc().isDataInitialized);
    // With true the actions run within the call, so the missing file is not a matter of waiting. A
    // write at this point would store a record that had not yet been read from disk.
    gc().SaveData(true);
    EXPECT_FALSE(game::SerializationManager::LoadFile<game::GameData>("_gameData").has_value());
}

}  // namespace
}  // namespace test
