// Scenarios against the real game: from the menu through its play button into the game
// world, and the shipped scenarios.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "canteen/CanteenCounterUI.h"
#include "core/GameController.h"
#include "core/GameData.h"
#include "core/PlayerData.h"
#include "core/SerializationManager.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiProbe.h"
#include "interaction/Charactercontroller.h"
#include "interaction/Controls.h"
#include "interaction/Floor.h"
#include "interaction/FloorPaintManager.h"
#include "interaction/HandTools.h"
#include "interaction/PlacableItem.h"
#include "interaction/PlayerInteraction.h"
#include "interaction/ToolsManager.h"
#include "engine/storage/Files.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/Parcel.h"
#include "warehouse/StorageRack.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"
#include "support/TempDir.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/WarehouseCustomerManager.h"
#include "e2e/SkipLines.h"
#include "bank/AtmMachine.h"
#include "hud/UIController.h"

namespace {

class GameScenarioTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SceneManager::ClearRegisteredScenes(); }

    std::optional<play::Scenario> Shipped(const std::string& name) {
        const auto text = engine::Files::ReadAll(std::string(SORTLINE_SOURCE_DIR) + "/scenarios/" + name);
        if (!text) return std::nullopt;
        auto parsed = play::ParseScenario(*text, name);
        EXPECT_TRUE(parsed.scenario) << parsed.Describe(name);
        return parsed.scenario;
    }

    testsupport::TempDataDir data;
    std::string printout;
    play::ScenarioDriver::Printer print = [this](const std::string& l) { printout += l + "\n"; };

    // A shipped scenario's profile written, then the game world entered through the menu.
    struct ShippedRun {
        std::optional<play::HeadlessSession> session;
        play::GameRig rig;
        std::optional<play::ScenarioDriver> driver;
    };
    void EnterForShipped(const play::Scenario& scenario, ShippedRun& run, int seed = 0) {
        ASSERT_EQ(play::WriteStartingProfile(scenario.profile), "");
        run.session.emplace(seed);
        run.driver.emplace(run.session->engine(), run.rig, print, 1.0 / 60.0);
        ASSERT_EQ(play::EnterGameWorld(*run.driver), "") << printout;
    }
};

TEST_F(GameScenarioTest, ThePlayButtonIsPressedThroughTheMenuIntoTheGameWorld) {
    play::HeadlessSession session(5);
    play::GameRig rig;
    play::ScenarioDriver driver(session.engine(), rig, print, 1.0 / 60.0);
    ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
    ASSERT_NE(game::GameController::instance, nullptr);
    EXPECT_TRUE(game::GameController::instance->gameStarted);
    EXPECT_NE(printout.find("menu shown; pressing play"), std::string::npos) << printout;
    EXPECT_NE(printout.find("cash: \"$7200\""), std::string::npos) << printout;
}

TEST_F(GameScenarioTest, WalkAndLookPlaysInTheGameWorld) {
    const auto scenario = Shipped("walk-and-look");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run);
    if (!engine::FindObjectOfType<engine::Joystick>()) GTEST_SKIP() << "the game world has no movement stick yet";
    const play::RunResult result = run.driver->Run(*scenario);
    EXPECT_TRUE(result.passed) << printout;
}

TEST_F(GameScenarioTest, PickAndThrowCarriesTheParcelThroughTheDoor) {
    const auto scenario = Shipped("pick-and-throw");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run);
    engine::GameObject* parcel = engine::UiProbe::FindByName("Test Parcel");
    ASSERT_NE(parcel, nullptr);
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    // The closed leaf blocks the way, so being beyond it means the trigger opened it.
    EXPECT_LT(game::PlayerController::instance->transform().position().z, -8.0f);
    const auto* item = parcel->GetComponent<game::PlacableItem>();
    EXPECT_EQ(game::GameController::instance->currentPicketItem.Get(), nullptr) << "thrown";
    EXPECT_EQ(item->transform().parent(), nullptr);
    EXPECT_LT(item->transform().position().z, -8.0f) << "beyond the partition: " << printout;
}

TEST_F(GameScenarioTest, OrderAndUnboxBuysAtTheComputerAndPlacesTheMachine) {
    const auto scenario = Shipped("order-and-unbox");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run);
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    EXPECT_EQ(engine::UiProbe::FindByName("Box_Products_2_1(Clone)"), nullptr) << "opened";
    engine::GameObject* machine = engine::UiProbe::FindByName("Item_Products_2_1(Clone)");
    ASSERT_NE(machine, nullptr) << printout;
    const auto* item = machine->GetComponent<game::ItemPickandPlace>();
    ASSERT_NE(item, nullptr) << "a bought item";
    ASSERT_TRUE(item->itemsSavingProps);
    // A bank machine joins the warehouse only inside it; the test room is outside.
    EXPECT_FALSE(item->itemsSavingProps->isPlacedRight) << printout;
    EXPECT_EQ(game::WarehouseManager::instance->GetBankMachine(game::CategoryName::Products, 2, 1), nullptr);
    EXPECT_FALSE(item->itemsSavingProps->isInBox);
    ASSERT_EQ(game::ItemsSavingManager::instance->saveData.savedItems.size(), 1u);
    EXPECT_EQ(game::ItemsSavingManager::instance->saveData.savedItems[0], item->itemsSavingProps);
}

TEST_F(GameScenarioTest, WarehouseFirstDayBuysOpensAndSubmitsTwoParcels) {
    const auto scenario = Shipped("warehouse-first-day");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run);
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    const game::WarehouseManager& wm = *game::WarehouseManager::instance;
    EXPECT_TRUE(wm.warehouseSaveableData.isWarehousePurchased);
    EXPECT_TRUE(wm.IsBusinessOpend());
    EXPECT_EQ(engine::UiProbe::TextOf("InvalidSubmissionsToday"), "2");
    EXPECT_EQ(engine::UiProbe::TextOf("ValidSubmissionsToday"), "0");
    EXPECT_EQ(engine::UiProbe::TextOf("DailyAccuracy"), "0.0%");
    EXPECT_EQ(engine::UiProbe::TextOf("AllTimeStreak"), "0");
    EXPECT_NE(printout.find("clock: \"12:01 AM\""), std::string::npos);
    EXPECT_NE(printout.find("day: \"Tuesday\""), std::string::npos);
}

// Belt and rack placed from their stands, a parcel down the belt, one on a shelf, then the
// van loaded until it drives off: its load is judged and paid once, not per parcel or per run.
TEST_F(GameScenarioTest, WarehouseMachinesCarryShelveAndPayTheVanLoadOnce) {
    const auto scenario = Shipped("warehouse-machines");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run, 2);
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    const std::string paid = "toast: \"Invalid Submissions 5 Valid Submissions 0\"";
    const size_t first = printout.find(paid);
    ASSERT_NE(first, std::string::npos) << printout;
    EXPECT_EQ(printout.find(paid, first + 1), std::string::npos) << "the load was paid twice";
    EXPECT_EQ(engine::UiProbe::TextOf("InvalidSubmissionsToday"), "5");
    EXPECT_EQ(engine::UiProbe::TextOf("ValidSubmissionsToday"), "0");

    // The belt's parcel rode off its far end and lies there; the rack keeps the shelved one.
    const auto* belt = engine::FindObjectOfType<game::ConveyorBelt>();
    ASSERT_TRUE(belt);
    const engine::Transform* end = belt->targetPoints.back().Get();
    ASSERT_TRUE(end);
    bool pastTheEnd = false;
    for (const game::Parcel* parcel : engine::FindObjectsOfType<game::Parcel>())
        pastTheEnd |= engine::Vector3::Distance(parcel->transform().position(), end->position()) < 1.5f;
    EXPECT_TRUE(pastTheEnd);
    const auto* rack = engine::FindObjectOfType<game::StorageRack>();
    ASSERT_TRUE(rack);
    EXPECT_TRUE(rack->HoldsParcels());

    run.driver.reset();
    run.session.reset();
    const auto player = game::SerializationManager::LoadFile<game::PlayerData>("Player");
    ASSERT_TRUE(player);
    // The warehouse, the belt and the shelf bought at the store, then five invalid parcels
    // charged once each.
    EXPECT_EQ(player->playerCash, 6000 - 1500 - 450 - 600 - 5 * 2);
}

// Parcels shelved, the game restarted on the same data folder, a restored parcel judged
// from its type picture and the scale and found right by its gate.
class ShelfRestartTest : public GameScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShelfRestartTest, RestoredParcelsAreJudgedRightFromWhatTheyShow) {
    const auto scenario = Shipped("shelf-restart");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run, GetParam());
    play::EnableRestart(*run.driver, run.session, GetParam());
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    EXPECT_NE(printout.find("the game saved, stopped and started again"), std::string::npos);
    EXPECT_NE(printout.find("toast: \"Great job! Your submission is valid.\""), std::string::npos);
    // One shelf, made once: its parcels came back once.
    EXPECT_EQ(engine::FindObjectsOfType<game::StorageRack>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShelfRestartTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

// The whole first day, for several seeds: every parcel judged from what the player sees,
// then the night; what was printed and what was saved agree with the day played.
class FirstDayTest : public GameScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstDayTest, PlaysTheDayThroughToTheNextMorningAndSavesIt) {
    const auto scenario = Shipped("first-day");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run, GetParam());
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    for (const char* shown : {"  cash: \"$", "  xp: \"", "  clock: \"", "accuracyToday = \"100.0%\"",
                              "accuracyAllTime = \"100.0%\"", "day: \"Wednesday\"", "progress: \"Good Morning!\""})
        EXPECT_NE(printout.find(shown), std::string::npos) << shown;
    const std::optional<std::string> cash = run.rig.Read(play::Display::Cash);
    ASSERT_TRUE(cash);
    const int valid = std::stoi(engine::UiProbe::TextOf("AllTimeValid"));
    EXPECT_GT(valid, 0);

    // Leaving saves as going to the background does; the records read back as the
    // save-format tests read them.
    run.driver.reset();
    run.session.reset();
    const auto player = game::SerializationManager::LoadFile<game::PlayerData>("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ("$" + std::to_string(player->playerCash), *cash);
    EXPECT_GT(player->playerXP, 10);
    const auto day = game::SerializationManager::LoadFile<game::GameData>(game::GameData::kRecordName);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->currentDay, 2);
    const auto warehouse =
        game::SerializationManager::LoadFile<game::WarehouseSavableData>(game::WarehouseSavableData::kRecordName);
    ASSERT_TRUE(warehouse);
    EXPECT_TRUE(warehouse->isWarehousePurchased);
    EXPECT_TRUE(warehouse->isWarehouseReady);
    EXPECT_EQ(warehouse->allTimeValidSubmission, valid);
    EXPECT_EQ(warehouse->allTimeInvalidSubmission, 0);
    EXPECT_EQ(warehouse->DailyValidSubmission, 0) << "the new day starts its count";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstDayTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });
// A fresh profile follows the tutorial to its end: it buys, unboxes and places both bank
// machines in the warehouse as the tutorial's ordering lessons show, opens the warehouse,
// approves its first parcel after reading the laptop's rules and loads it into the van,
// denies the next one for the invalid-parcel gate, judges parcels on its own until one has
// gone through a route gate, opens the canteen's ordering panel, buys the parcel-collection
// area and serves its first customer into the van, refills the ATM, reads the thieves'
// warning and takes the paint brush. Seeds change where things fall, not the lessons.
class NewPlayerDayTest : public GameScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(NewPlayerDayTest, TheTutorialLeadsFromTheWelcomeThroughEveryArea) {
    const auto scenario = Shipped("new-player-day");
    ASSERT_TRUE(scenario);
    engine::LogCapture log;
    ShippedRun run;
    EnterForShipped(*scenario, run, GetParam());
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;

    // Every lesson's object was there for its step: no skipped call, no target missing.
    for (const std::string& line : e2e::SkipsOfBuiltOwners(e2e::MessagesOf(log))) ADD_FAILURE() << line;
    for (const auto& e : log.entries())
        EXPECT_EQ(e.message.find("names no scene object"), std::string::npos) << e.message;

    const game::GameTutorialManager& tutorial = *game::GameTutorialManager::instance;
    EXPECT_TRUE(tutorial.isTutorialComplete);
    ASSERT_FALSE(tutorial.tutorialAreas.empty());
    for (const game::AreaTutorials& area : tutorial.tutorialAreas) {
        EXPECT_TRUE(area.areaTutorialComplete) << area.areadId;
        EXPECT_TRUE(tutorial.IsAreaTutorialComplete(area.areadId)) << area.areadId << "'s gate";
    }
    EXPECT_FALSE(engine::UiProbe::IsVisible("QuestInstructionTxt")) << "the last quest went out of sight";

    const game::WarehouseManager& wm = *game::WarehouseManager::instance;
    EXPECT_TRUE(wm.IsBusinessOpend());
    for (int item : {0, 1}) {
        engine::GameObject* machine = wm.GetBankMachine(game::CategoryName::Products, 2, item);
        ASSERT_NE(machine, nullptr) << "bank machine " << item << " placed in the warehouse";
        const auto* placed = machine->GetComponent<game::ItemPickandPlace>();
        ASSERT_TRUE(placed && placed->itemsSavingProps);
        EXPECT_TRUE(placed->itemsSavingProps->isPlacedRight);
        EXPECT_FALSE(placed->itemsSavingProps->isInBox);
    }
    EXPECT_EQ(engine::UiProbe::FindByName("Box_Products_2_0(Clone)"), nullptr) << "opened";
    EXPECT_EQ(engine::UiProbe::FindByName("Box_Products_2_1(Clone)"), nullptr) << "opened";
    const auto* atm = wm.GetBankMachine(game::CategoryName::Products, 2, 0)->GetComponent<game::AtmMachine>();
    ASSERT_NE(atm, nullptr);
    EXPECT_EQ(atm->totalBalance, game::BankMachines::kConstructedBalance + 100) << "refilled once by the lesson";

    // The lesson's parcel and the collection customer's box wait in the van, approved; the
    // gates judged the others right.
    const engine::GameObject* volume = engine::UiProbe::FindByName("VanLoadingVolume");
    ASSERT_NE(volume, nullptr);
    const auto* van = volume->GetComponent<game::VanParcelTrigger>();
    ASSERT_NE(van, nullptr);
    ASSERT_EQ(van->parcelCount, 2);
    ASSERT_EQ(van->parcelsInVan.size(), 2u);
    for (const auto& ref : van->parcelsInVan) {
        const game::Parcel* loaded = ref.Get();
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->isHaveSticker && loaded->isStickerValid);
    }
    const game::WarehouseSavableData& stats = wm.warehouseSaveableData;
    EXPECT_GE(stats.DailyValidSubmission, 2) << "the denied lesson parcel and one through a route gate";
    EXPECT_EQ(stats.DailyinValidSubmission, 0);
    const game::ParcelCollectionManager& collection = *game::ParcelCollectionManager::instance;
    EXPECT_TRUE(collection.businessSaveableData.isPurchased);

    EXPECT_NE(printout.find("pressed \"HUD/PcClickPanel/RulesPage/CargoTabs/RoutesTab\""), std::string::npos);
    EXPECT_NE(printout.find("pressed \"HUD/RackPanel/RackPanelButton\""), std::string::npos);
    EXPECT_NE(printout.find("pressed \"HUD/ToolOpenPanel/Paint BrushButton\""), std::string::npos);
    EXPECT_NE(printout.find("press highlighted"), std::string::npos);
    EXPECT_NE(printout.find("walk to marked"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewPlayerDayTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

// A returning player with low health eats at the canteen, then paints the warehouse floor.
class CanteenAndPaintTest : public GameScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(CanteenAndPaintTest, FoodRaisesHealthAndSpeedAndTheBrushPaintsTiles) {
    const auto scenario = Shipped("canteen-and-paint");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run, GetParam());
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;

    EXPECT_NE(printout.find("Speed reduced"), std::string::npos) << "slowed at the start";
    EXPECT_EQ(game::PlayerDataManager::instance->playerData.playerHealth, 55);
    EXPECT_FLOAT_EQ(game::Controlsmanager::instance->charactercontroller->MaxStableMoveSpeed, 4.5f)
        << "back to full speed above half health";
    const game::CanteenCounterUI& canteen = *game::CanteenCounterUI::instance;
    EXPECT_EQ(canteen.savingCartItemsIds, (std::vector<std::int32_t>{1})) << "the sandwich is left";

    const game::PaintBrushTool* brush = nullptr;
    for (engine::Transform* t : game::GameController::instance->toolParent->transform().children())
        if (t->gameObject().name() == game::kPaintBrushToolName) brush = t->gameObject().GetComponent<game::PaintBrushTool>();
    ASSERT_NE(brush, nullptr);
    int painted = 0;
    for (const auto& tile : game::FloorPaintManager::instance->floors)
        if (tile && tile->itemId != game::Floor::kNoPaint) {
            ++painted;
            EXPECT_EQ(tile->itemId, brush->ItemId) << tile->gameObject().name();
        }
    EXPECT_GE(painted, 2) << printout;
    EXPECT_EQ(brush->paintCount, 30 - painted) << "one use per tile, each tile once";
    EXPECT_FALSE(game::ToolsManager::instance->isAutoUse) << "the refused tap switched it off";
    for (const char* name : {"WarehouseFloor Tile 2-2", "WarehouseFloor Tile 2-4"}) {
        const engine::GameObject* tile = engine::UiProbe::FindByName(name);
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_NE(tile->GetComponent<game::Floor>()->itemId, game::Floor::kNoPaint) << name;
    }
    EXPECT_TRUE(game::ItemsSavingManager::instance->saveData.savedItems.empty()) << "the can was emptied";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CanteenAndPaintTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

// A returning player buys the collection area, serves a walk-in customer at its counter and
// takes the customer's box through the road gate: paid by the customer and by the gate.
class CollectionDayTest : public GameScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(CollectionDayTest, ServesAWalkInCustomerAndDeliversTheBox) {
    const auto scenario = Shipped("collection-day");
    ASSERT_TRUE(scenario);
    ShippedRun run;
    EnterForShipped(*scenario, run, GetParam());
    const play::RunResult result = run.driver->Run(*scenario);
    ASSERT_TRUE(result.passed) << printout;
    EXPECT_TRUE(game::ParcelCollectionManager::instance->businessSaveableData.isPurchased);
    EXPECT_EQ(game::WarehouseCustomerManager::instance->totalAllotedCustomers, 1);
    EXPECT_EQ(engine::UiProbe::TextOf("ValidSubmissionsToday"), "1");
    run.driver.reset();
    run.session.reset();
    const auto player = game::SerializationManager::LoadFile<game::PlayerData>("Player");
    ASSERT_TRUE(player);
    // The warehouse and the area bought; the customer's 5..14 and the gate's 5 paid.
    EXPECT_GE(player->playerCash, 6000 - 1500 - 2500 + 5 + 5);
    EXPECT_LE(player->playerCash, 6000 - 1500 - 2500 + 14 + 5);
    const auto area = game::SerializationManager::LoadFile<game::ParcelCollectionSavableData>(
        game::ParcelCollectionSavableData::kRecordName);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->isPurchased);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CollectionDayTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

TEST_F(GameScenarioTest, AnUnusableScenarioFileEndsWithExitCodeTwo) {
    play::Options options;
    options.dataDir = data.path().string();
    options.scenario = (data / "missing").string();
    EXPECT_EQ(play::RunScenarioFile(options), 2);
    testsupport::WriteFile(data / "bad", "walk to\n");
    options.scenario = (data / "bad").string();
    EXPECT_EQ(play::RunScenarioFile(options), 2);
}

}  // namespace
