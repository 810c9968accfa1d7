// A multi-record save killed at each of its writes, renames and syncs: the restart
// finds every record of one save point, and the rack shelves in the preferences
// agreeing with the bought items.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveWriter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "warehouse/RackPreferences.h"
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
        warehouse = {};
    }

    game::PlayerDataManager* pdm = nullptr;
    game::ItemsSavingManager* items = nullptr;
    game::GameController* gc = nullptr;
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
        // Save point A: $3000, no warehouse, rack 1.
        pdm->playerData.playerCash = 3000;
        BuyRack(1);
        gc->SaveData(true);
        ASSERT_EQ(log.Count(engine::LogType::Error), 0u);
        // The warehouse bought for $1500, a second rack placed; then a save that dies.
        pdm->playerData.playerCash = 1500;
        warehouse.isWarehousePurchased = true;
        BuyRack(2);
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

        const bool a = player->playerCash == 3000 && !wh->isWarehousePurchased && bought->savedItems.size() == 1;
        const bool b = player->playerCash == 1500 && wh->isWarehousePurchased && bought->savedItems.size() == 2;
        EXPECT_TRUE(a || b) << "cash " << player->playerCash << ", warehouse bought " << wh->isWarehousePurchased
                            << ", " << bought->savedItems.size() << " bought items";
        seen.insert(a ? "A" : "B");
        // The shelves kept are those of racks the records hold; the counter is above them.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(ShelfKey(1)));
        EXPECT_EQ(engine::PlayerPrefs::HasKey(ShelfKey(2)), b);
        EXPECT_GE(engine::PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey, 1), b ? 3 : 2);
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "Dropped the shelves of rack 2"), a);
        Restart();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace test
