// A multi-record save killed at each of its writes, renames and syncs: the restart
// finds every record of one save point, and the preference entries of saved objects
// (rack shelves and counter, the van's load, the canteen's bought food) agreeing with
// them, as do the bank machine's balance and the cash.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "core/SavePointPreferences.h"
#include "core/ServiceSeams.h"
#include "core/SerializationManager.h"
#include "canteen/CanteenCounterUI.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveWriter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "warehouse/RackPreferences.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using game::SerializationManager;

struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

// The system's calls until step `killAt`, where the process dies (a write cut halfway).
class KillingOps final : public engine::SaveFiles::FileOps {
public:
    explicit KillingOps(int killAt) : killAt_(killAt) {}
    int steps = 0;
    int WriteSynced(const fs::path& p, std::span<const std::uint8_t> b) override {
        if (Due()) {
            Os().WriteSynced(p, b.first(b.size() / 2));
            throw Killed();
        }
        return Os().WriteSynced(p, b);
    }
    int Rename(const fs::path& a, const fs::path& b) override { return Due() ? throw Killed() : Os().Rename(a, b); }
    int Remove(const fs::path& p) override { return Due() ? throw Killed() : Os().Remove(p); }
    int SyncFolder(const fs::path& f) override { return Due() ? throw Killed() : Os().SyncFolder(f); }

private:
    static engine::SaveFiles::FileOps& Os() { return engine::SaveFiles::SystemFileOps(); }
    bool Due() { return steps++ == killAt_; }
    int killAt_;
};

std::string ShelfKey(int rackId) { return "Sortline:SHELF:" + std::to_string(rackId) + ":0:OCC"; }

// The canteen's bought food, written with the profile as the canteen writes it.
class CartStandIn : public engine::Behaviour, public game::ICanteenCart {
public:
    std::string food = "{\"items\":[]}";
    void Awake() override { game::CanteenCartSlot::Pin(this); }
    void OnDestroy() override { game::CanteenCartSlot::Unplug(this); }
    bool SaveCart() override {
        engine::PlayerPrefs::SetString(game::CanteenCounterUI::kSaveKey, food);
        return engine::PlayerPrefs::Save();
    }
};

// The van's load, written at every change as the van writes it.
void LoadVan(const std::string& load) {
    engine::PlayerPrefs::SetString(game::VanParcelTrigger::SaveKey, load);
    engine::PlayerPrefs::Save();
}

const std::string kVanA = R"({"parcels":[{"prefabIndex":0,"validRouteType":1}]})";
const std::string kVanB = R"({"parcels":[{"prefabIndex":0,"validRouteType":1},{"prefabIndex":1,"validRouteType":2}]})";
const std::string kCartA = R"({"items":[2]})";
const std::string kCartB = R"({"items":[2,5]})";
constexpr int kBankItemId = 77;

int BankBalance(const game::PurchasedItemsData& bought) {
    for (const auto& r : bought.savedItems)
        if (r && r->itemId == kBankItemId) return r->machineBalance;
    return -1;
}

class SaveKillTest : public EngineTest {
protected:
    // A started game: the game record, the profile, the bought items and the warehouse
    // record among its saving actions, as the start-up registers them.
    void StartGame() {
        pdm = engine::GameObject::Create("PlayerDataManager")->AddComponent<game::PlayerDataManager>();
        pdm->isDataInitialized = true;
        items = engine::GameObject::Create("ItemsSavingManager")->AddComponent<game::ItemsSavingManager>();
        items->isDataInitialized = true;
        gc = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
        Step();
        gc->isDataInitialized = true;
        gc->AddSavingAction([this] { return items->SaveGameData(); });
        gc->AddSavingAction([this] { return SerializationManager::Save(warehouse, "_WarehouseData"); });
        cart = engine::GameObject::Create("Canteen")->AddComponent<CartStandIn>();
        bank = std::make_shared<game::ItemSavingProps>();
        bank->itemId = kBankItemId;
        items->saveData.savedItems.push_back(bank);
    }

    // What the player does between two saves: the rack's shelf and id counter reach the
    // preferences at once, as the racks write them.
    void BuyRack(int rackId) {
        auto r = std::make_shared<game::ItemSavingProps>();
        r->mainCatId = 1;
        r->rackId = rackId;
        r->isPlacedRight = true;
        items->saveData.savedItems.push_back(r);
        engine::PlayerPrefs::SetInt(game::WarehouseManager::NextIdKey, rackId + 1);
        engine::PlayerPrefs::SetString(ShelfKey(rackId), "1|0|0");
        engine::PlayerPrefs::Save();
    }

    void Restart() {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        items = nullptr;
        pdm = nullptr;
        gc = nullptr;
        cart = nullptr;
        bank = nullptr;
        warehouse = {};
    }

    game::PlayerDataManager* pdm = nullptr;
    game::ItemsSavingManager* items = nullptr;
    game::GameController* gc = nullptr;
    CartStandIn* cart = nullptr;
    game::ItemSavingPropsPtr bank;  // a bank machine's record
    game::WarehouseSavableData warehouse;
};

TEST_F(SaveKillTest, EveryKillPointRestartsOnOneSavePoint) {
    int steps = -1;
    std::set<std::string> seen;
    for (int killAt = 0; steps < 0 || killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        testsupport::TempDataDir data;
        engine::LogCapture log;
        StartGame();
        // Save point A: $3000, $200 in the bank machine, no warehouse, rack 1, one
        // parcel in the van, one food bought.
        pdm->playerData.playerCash = 3000;
        bank->machineBalance = 200;
        BuyRack(1);
        LoadVan(kVanA);
        cart->food = kCartA;
        gc->SaveData(true);
        ASSERT_EQ(log.Count(engine::LogType::Error), 0u);
        // The warehouse bought for $1500, the machine's $200 taken, a second rack placed,
        // a second parcel in the van, a second food bought; then a save that dies.
        pdm->playerData.playerCash = 1500 + 200;
        bank->machineBalance = 0;
        warehouse.isWarehousePurchased = true;
        BuyRack(2);
        LoadVan(kVanB);
        cart->food = kCartB;
        KillingOps ops(steps < 0 ? -1 : killAt);
        engine::SaveWriter::Get().SetFileOps(&ops);
        gc->SaveData(true);
        engine::SaveWriter::Get().SetFileOps(nullptr);
        if (steps < 0) {
            steps = ops.steps;  // the first pass only counts the steps of a whole save
            ASSERT_GE(steps, 11);
            killAt = -1;
            Restart();
            continue;
        }

        // The restart: the preferences as on disk, the interrupted save finished or dropped.
        engine::PlayerPrefs::Reload();
        SerializationManager::TidySaveFolder();
        const auto player = SerializationManager::LoadFile<game::PlayerData>("Player");
        const auto wh = SerializationManager::LoadFile<game::WarehouseSavableData>("_WarehouseData");
        const auto bought = SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems");
        const auto gameData = SerializationManager::LoadFile<game::GameData>("_gameData");
        ASSERT_TRUE(player && wh && bought && gameData);
        game::ReconcileRackPreferences(*bought);

        const int balance = BankBalance(*bought);
        const bool a = player->playerCash == 3000 && balance == 200 && !wh->isWarehousePurchased &&
                       bought->savedItems.size() == 2;
        const bool b = player->playerCash == 1700 && balance == 0 && wh->isWarehousePurchased &&
                       bought->savedItems.size() == 3;
        EXPECT_TRUE(a || b) << "cash " << player->playerCash << ", machine " << balance << ", warehouse bought "
                            << wh->isWarehousePurchased << ", " << bought->savedItems.size() << " bought items";
        // The van's load and the bought food are those of the same save point.
        EXPECT_EQ(engine::PlayerPrefs::GetString(game::VanParcelTrigger::SaveKey), b ? kVanB : kVanA);
        EXPECT_EQ(engine::PlayerPrefs::GetString(game::CanteenCounterUI::kSaveKey), b ? kCartB : kCartA);
        seen.insert(a ? "A" : "B");
        // The shelves kept are those of racks the records hold; the counter is above them.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(ShelfKey(1)));
        EXPECT_EQ(engine::PlayerPrefs::HasKey(ShelfKey(2)), b);
        EXPECT_GE(engine::PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey, 1), b ? 3 : 2);
        // Ahead of records A, the entries went back with them; nothing was left to drop.
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "back to the last save"), a);
        EXPECT_FALSE(log.Contains(engine::LogType::Warning, "Dropped the shelves of rack 2"));
        Restart();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

// A folder saved before the save point's preferences were written keeps the store as
// it is; a damaged file of them is kept aside and changes nothing.
TEST_F(SaveKillTest, WithoutAReadableSavePointThePreferencesStayAsTheyAre) {
    for (const char* damage : {"", "not json", "{\"SavedCart\": 5}"}) {
        SCOPED_TRACE(damage);
        testsupport::TempDataDir data;
        engine::LogCapture log;
        const fs::path folder = SerializationManager::CurrentFolder();
        fs::create_directories(folder);
        if (*damage) {
            ASSERT_TRUE(engine::Files::WriteAtomic(folder / game::SavePointPreferences::kFileName, damage));
        }
        engine::PlayerPrefs::SetString(game::VanParcelTrigger::SaveKey, kVanB);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reload();
        SerializationManager::TidySaveFolder();
        EXPECT_EQ(engine::PlayerPrefs::GetString(game::VanParcelTrigger::SaveKey), kVanB);
        EXPECT_EQ(log.Contains(engine::LogType::Error, "are damaged"), *damage != 0);
        EXPECT_EQ(fs::exists(folder / game::SavePointPreferences::kFileName), false);
        Restart();
    }
}

// Only the entries of saved objects are taken and set back; settings keep their latest.
TEST_F(SaveKillTest, OnlyTheEntriesOfSavedObjectsGoBackToTheSavePoint) {
    testsupport::TempDataDir data;
    StartGame();
    engine::PlayerPrefs::SetInt("Music", 1);
    LoadVan(kVanA);
    gc->SaveData(true);
    engine::PlayerPrefs::SetInt("Music", 0);
    LoadVan(kVanB);
    engine::PlayerPrefs::SetString("Sortline:SHELF:9:0:OCC", "1|0|0");
    engine::PlayerPrefs::Save();
    Restart();
    engine::PlayerPrefs::Reload();
    SerializationManager::TidySaveFolder();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::VanParcelTrigger::SaveKey), kVanA);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Sortline:SHELF:9:0:OCC"));
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::VanParcelTrigger::SaveKey), kVanA) << "and the store was saved";
}

// The bought items are copied in the frame the save starts and encoded by the writer:
// the file holds them as they stood then, in the same bytes a direct encoding gives,
// whatever the list does while the save is on its way.
TEST_F(SaveKillTest, BoughtItemsAreSavedAsTheyStoodWhenTheSaveStarted) {
    testsupport::TempDataDir data;
    StartGame();
    items->saveData.savedItems.insert(items->saveData.savedItems.begin() + 1, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_shared<game::ItemSavingProps>();
        r->itemId = i;
        r->itemCount = 10 + i;
        r->itemPosition = engine::Vector3(1.5f * static_cast<float>(i), 0.5f, -2.0f);
        items->saveData.savedItems.push_back(r);
    }
    game::PurchasedItemsData atSavePoint;
    for (const auto& r : items->saveData.savedItems)
        atSavePoint.savedItems.push_back(r ? std::make_shared<game::ItemSavingProps>(*r) : nullptr);
    const std::vector<std::uint8_t> expected = engine::nrbf::Serialize(atSavePoint);

    gc->SaveData(false);
    // The game goes on before the save reaches the disk.
    items->saveData.savedItems.back()->itemCount = 99;
    bank->machineBalance = 555;
    items->saveData.savedItems.push_back(std::make_shared<game::ItemSavingProps>());
    ASSERT_TRUE(RunUntil(600, [this] { return !gc->isSavingData; }));

    const auto bytes = engine::Files::ReadAll(SerializationManager::CurrentPath(game::PurchasedItemsData::kRecordName));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), expected);
}

}  // namespace
}  // namespace test
