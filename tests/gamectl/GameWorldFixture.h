#pragma once
// The menu entered as a player would, then the game world loaded and started.
#include <string>
#include <vector>

#include "content/GameWorld.h"
#include "core/PlayerData.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/nrbf/Serialize.h"
#include "support/MenuFixture.h"

namespace test {

class GameWorldTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ads = InstallFakeAds();
        analytics = InstallFakeAnalytics();
    }

    // Loads the game world and steps until the game-status event fired.
    bool EnterGameWorld(int maxFrames = 1200) {
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        return RecordLoadingUntil(maxFrames, [] {
            auto* gc = game::GameController::instance;
            return gc && gc->gameStarted;
        });
    }

    game::GameController& gc() { return *game::GameController::instance; }

    // A catalogue entry of its own sub-category, so shipped items never collide.
    game::ItemData& AddCatalogueItem(int itemId, int price, const std::string& prefab = "TestItem",
                                     const std::string& boxPrefab = "TestBox") {
        auto& sub = gm().itemCategories[game::CategoryName::Products].subCategories[kTestSubCat];
        sub.subCatId = kTestSubCat;
        game::ItemData item;
        item.mainCatID = game::CategoryName::Products;
        item.subCatID = kTestSubCat;
        item.itemID = itemId;
        item.itemName = "Test item " + std::to_string(itemId);
        item.itemPrice = price;
        item.itemPrefab = prefab;
        item.itemBoxPrefab = boxPrefab;
        sub.items.push_back(item);
        return sub.items.back();
    }

    template <class T>
    static void WriteOlder(const T& record, const std::string& name) {
        const auto bytes = engine::nrbf::Serialize(record);
        ASSERT_TRUE(engine::Files::WriteAtomic(game::SerializationManager::OlderPath(name), bytes));
    }

    static constexpr int kTestSubCat = 90;
    FakeAds* ads = nullptr;
    FakeAnalytics* analytics = nullptr;
};

}  // namespace test
