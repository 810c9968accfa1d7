/*
 * Runs the move from an older save to a new profile by really starting the game world on prepared
 * files. Each test saves a profile and enters the menu, adds catalogue prices, puts older files in
 * place and only then loads the game world, where the refund is paid. The checks then cover three
 * results together: the profile in memory, the files on disk and the log. The order matters,
 * because prices and older files have to be there before the world starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/ItemSavingProps.h"
#include "core/PlayerDataManager.h"
#include "core/TotalSpendingCalculator.h"
#include "engine/storage/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "support/SaveDamage.h"
#include "support/TempDir.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {
namespace {

using game::SerializationManager;

class MigrationTest : public GameWorldTest {
protected:
    // The menu start-up has loaded `older` as the profile.
    void EnterMenuWith(const game::PlayerData& older) {
        // The profile goes through the ordinary Save, so its playerRewardGivenState, not its
        // location, is what marks it as older: 0 and -1 are migrated, 1 is not.
        ASSERT_TRUE(SerializationManager::Save(older, "Player"));
        EnterMenuAndDismissNoInternet();
    }
    static void WriteOldItems(const std::vector<int>& itemIds) {
        game::PurchasedItemsData old;
        for (int id : itemIds) {
            auto r = std::make_shared<game::ItemSavingProps>();
            r->mainCatId = static_cast<int>(game::CategoryName::Products);
            r->subCatId = kTestSubCat;
            r->itemId = id;
            // A count above one shows that the refund goes by record: ids 1, 2 and 3 give 100 +
            // 250 + 75 = 425, halved to 212, with no factor of three.
            r->itemCount = 3;
            old.savedItems.push_back(r);
        }
        WriteOlder(old, "PurchasedItems");
    }
    static bool OlderExists(const std::string& name) { return engine::Files::Exists(SerializationManager::OlderPath(name)); }
};

// Cash afterwards is the old cash plus the refund, raised to 1000 if it falls below. Items return
// half their summed price, rounded down, and staff the full amounts listed. With both, 800 + 212 +
// 1275 = 2287; with one priced cleaner, 700 + 150 = 850 becomes 1000.
TEST_F(MigrationTest, RefundAndNewProfile) {
    // Staff priced from the shipped staff/departments.json, one game day's cash each:
    // cleaners 150 and 225, teller 250, expert guard 650.
    const std::vector<game::EmployeeSavableData> pricedStaff = {{6, 0}, {6, 1}, {3, 0}, {5, 2}};
    // A store restocker has no department, and there is no fourth cleaner.
    const std::vector<game::EmployeeSavableData> partlyPricedStaff = {{6, 0}, {4, 0}, {6, 9}};
    struct Case {
        const char* name;
        int rewardState;
        int cash;
        bool oldItems;  // priced 100, 250, 75 and one no longer in the catalogue
        const std::vector<game::EmployeeSavableData>* oldStaff;
        bool migrated;
        int refund;
        int cashAfter;
        bool staffFileKept;
    };
    // The last row has the same items and staff as the second, but state 1: nothing is paid, and
    // 200 stays below the 1000 floor that a migration would apply.
    const Case cases[] = {
        {"older with items", 0, 800, true, nullptr, true, 212, 1012, false},
        {"older with items and staff", 0, 800, true, &pricedStaff, true, 212 + 1275, 2287, false},
        {"older with staff that cannot all be priced", 0, 700, false, &partlyPricedStaff, true, 150, 1000, true},
        {"older without files", 0, 200, false, nullptr, true, 0, 1000, false},
        {"minus one is older", -1, 5000, false, nullptr, true, 0, 5000, false},
        {"current profile", 1, 200, true, &pricedStaff, false, 0, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a fresh world and fresh files, so the fixture is cycled by hand. The
        // first pass tears down what the framework set up, and the framework tears down the last
        // one.
        TearDown();
        SetUp();
        game::PlayerData older;
        older.playerRewardGivenState = c.rewardState;
        older.playerCash = c.cash;
        older.playerHealth = 60;
        older.maxHealth = 120;
        older.playerLevel = 9;
        older.playerXP = 5000;
        older.playerBlitz = 3;
        older.selectedLanguage = 2;
        EnterMenuWith(older);
        AddCatalogueItem(1, 100);
        AddCatalogueItem(2, 250);
        AddCatalogueItem(3, 75);
        // Id 44 has no catalogue entry. It adds nothing to the refund and, unlike staff without a
        // price, does not keep its file from being deleted.
        if (c.oldItems) WriteOldItems({1, 2, 3, 44});
        if (c.oldStaff) {
            game::EmplayeesSaveData staff;
            for (const game::EmployeeSavableData& member : *c.oldStaff)
                staff.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(member));
            WriteOlder(staff, "EmployeesData");
        }
        WriteOlder(game::GameData{}, "_gameData");
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        Step();
        ASSERT_NE(game::TotalSpendingCalculator::instance, nullptr);
        // Capture has to begin before the loading is run, since the pricing messages checked below
        // are logged on the way to gameStarted.
        engine::LogCapture log;
        ASSERT_TRUE(RecordLoadingUntil(1200, [] { return game::GameController::instance->gameStarted; }));

        const game::PlayerData& now = profile();
        EXPECT_EQ(now.playerCash, c.cashAfter);
        EXPECT_EQ(gc().refundPaid, c.refund >= 1);
        if (c.migrated) {
            EXPECT_EQ(game::TotalSpendingCalculator::instance->totalSpent, c.refund);
            EXPECT_EQ(now.playerRewardGivenState, 1);
            EXPECT_EQ(now.playerLevel, 1);
            EXPECT_EQ(now.playerXP, 0);
            EXPECT_EQ(now.playerBlitz, 100);
            EXPECT_EQ(now.selectedLanguage, 0);
            // Health and its maximum carry over from the older profile, while level, XP, blitz and
            // language start again.
            EXPECT_EQ(now.playerHealth, 60);
            EXPECT_EQ(now.maxHealth, 120);
            const auto states = LoadingStates();
            EXPECT_NE(std::find(states.begin(), states.end(), "loading: Loading New Environment"), states.end());
            EXPECT_FALSE(OlderExists("PurchasedItems"));
            // One member without a price is enough to keep the whole staff file, even though the
            // refund for the others has been paid.
            EXPECT_EQ(OlderExists("EmployeesData"), c.staffFileKept);
            EXPECT_FALSE(OlderExists("_gameData"));
            // The new profile is on disk.
            auto saved = SerializationManager::LoadFile<game::PlayerData>("Player");
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->playerRewardGivenState, 1);
            EXPECT_EQ(saved->playerCash, c.cashAfter);
            EXPECT_EQ(log.Contains(engine::LogType::Log, "Invalid Department"), c.staffFileKept);
            EXPECT_EQ(log.Contains(engine::LogType::Log, "Invalid Employe ID"), c.staffFileKept);
            EXPECT_EQ(log.Contains(engine::LogType::Warning, "the file is kept"), c.staffFileKept);
        } else {
            EXPECT_EQ(now.playerLevel, 9);
            EXPECT_TRUE(OlderExists("PurchasedItems"));
            EXPECT_TRUE(OlderExists("EmployeesData"));
        }
    }
}

// The older files stay until the new profile is safely written.
TEST_F(MigrationTest, OlderFilesStayWhenTheNewProfileCannotBeWritten) {
    game::PlayerData older;
    older.playerRewardGivenState = 0;
    EnterMenuWith(older);
    AddCatalogueItem(1, 100);
    WriteOldItems({1});
    WriteOlder(game::GameData{}, "_gameData");
    const std::string player = SerializationManager::CurrentPath("Player");
    // The file must go first, as a folder cannot be created under its name. The inner folder keeps
    // the blocking one from being empty, so a plain remove cannot clear it either.
    std::filesystem::remove(player);
    std::filesystem::create_directories(player + "/blocked");  // a folder where the file goes
    engine::LogCapture log;
    // The game still has to start when the profile cannot be written; the failure shows only in
    // the log and in the older files left behind.
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Migrated profile not written"));
    EXPECT_TRUE(OlderExists("PurchasedItems"));
    EXPECT_TRUE(OlderExists("_gameData"));
}

// The older location lies outside the data folder: a file there is deleted only after
// it decoded as the record the migration reads; whatever else stands there stays as it is.
TEST_F(MigrationTest, UnrelatedAndDamagedOlderFilesAreLeftUntouched) {
    game::PlayerData older;
    older.playerRewardGivenState = 0;
    older.playerCash = 800;
    EnterMenuWith(older);
    AddCatalogueItem(1, 100);
    const std::string data = engine::Application::persistentDataPath();
    game::PurchasedItemsData items;
    items.savedItems.push_back(std::make_shared<game::ItemSavingProps>());
    const auto itemBytes = engine::nrbf::Serialize(items);
    // A well-formed record of the wrong class, planted under the staff name, shows that decoding
    // alone is not enough to let a file be deleted.
    const auto otherClass = engine::nrbf::Serialize(game::GameData{});
    // Three entries use names the migration reads, each unusable in its own way: plain text, a cut
    // record and a foreign class. The other two are neighbours it has no reason to touch.
    const std::map<std::string, std::string> planted = {
        {"_gameData.meta", "plain text, not a record"},
        {"PurchasedItems.meta",
         testsupport::Damaged(std::string(itemBytes.begin(), itemBytes.end()), testsupport::SaveDamage::Cut)},
        {"EmployeesData.meta", std::string(otherClass.begin(), otherClass.end())},
        {"notes.meta", "a file of the user's"},
        {"Player.meta.bak", "another"},
    };
    for (const auto& [name, bytes] : planted) testsupport::WriteFile(data + name, bytes);
    engine::LogCapture log;
    ASSERT_TRUE(EnterGameWorld());
    // With a refund of zero, 800 is only raised to the 1000 floor, although item 1 has a price.
    EXPECT_EQ(profile().playerCash, 1000) << "nothing could be refunded";
    for (const auto& [name, bytes] : planted) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(data + name));
        // Comparing the bytes also catches a file that was rewritten in place, which the existence
        // check would miss.
        EXPECT_EQ(testsupport::ReadFile(data + name), bytes);
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is not a game record; it is left untouched"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed to load Data: " + data + "PurchasedItems.meta"));
    for (const auto& [name, bytes] : planted) std::filesystem::remove(data + name);
}

}  // namespace
}  // namespace test
