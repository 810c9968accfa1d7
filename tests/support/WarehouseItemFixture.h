#pragma once
// The game world entered as a returning player, with area volumes made on the spot and
// the warehouse's bought machines taken out of their box and placed with the preview.
#include <memory>
#include <string>

#include "core/ItemSavingProps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "interaction/ItemPickandPlace.h"
#include "tests/interaction/PlayerFixture.h"
#include "warehouse/WarehouseManager.h"

namespace test {

class WarehouseItemTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }

    // An area volume of the given type (unplaced: only handed to items' trigger calls).
    engine::Collider& Area(game::AreaType type) {
        engine::GameObject* go = engine::GameObject::Create("Area " + std::to_string(static_cast<int>(type)));
        go->SetTag("AreaTrigger");
        go->SetLayer(2);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetEnabled(false);  // kept out of the world's overlaps
        auto* area = go->AddComponent<game::TriggerArea>();
        area->triggerAreaType = type;
        area->relatedTo = type == game::AreaType::Warehouse ? game::ObjectRelavance::Warehouse
                                                            : game::ObjectRelavance::SuperStore;
        return *box;
    }

    // A bought item of the catalogue, with its record, as opening its box leaves it: in the preview.
    template <class T>
    T& TakeOut(game::CategoryName cat, int sub, int id) {
        const game::ItemData* entry = gm().GetItem(cat, sub, id);
        EXPECT_NE(entry, nullptr);
        const engine::Prefab* prefab = entry ? engine::PrefabRegistry::Find(entry->itemPrefab) : nullptr;
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(*prefab, engine::Vector3(0, 0, 3), engine::Quaternion::identity());
        auto* item = go->GetComponent<T>();
        item->SetSpawnedItemProp(*entry, go);
        item->AddItemToSavingList();
        item->OnNewSpawnItem();
        Step(3);
        return *item;
    }

    // Places the item in the preview, last seen in `area` (or in none).
    void PlaceIn(game::ItemPickandPlace& item, engine::Collider* area) {
        if (area) item.OnTriggerEnter(*area);
        ASSERT_TRUE(item.isObjectInteracting);
        ASSERT_TRUE(item.canPlaceObject);
        hud().PlaceDynamicItem();
    }

    bool Registered(const std::vector<engine::Ref<engine::GameObject>>& list, const game::ItemPickandPlace& item) {
        int n = 0;
        for (const auto& r : list) n += r.Get() == &item.gameObject();
        EXPECT_LE(n, 1) << "registered once";
        return n == 1;
    }

    // Saves, leaves and enters the game world again; the new world's start-up has finished.
    void Restart() {
        gc().SaveData(false);
        ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
        engine::PlayerPrefs::Reload();  // what the next session reads is what reached the file
        // By id: the next visit's controller may be made where the first one was.
        const std::int64_t first = gc().GetInstanceID();
        ASSERT_TRUE(EnterGameWorld());
        ASSERT_TRUE(RunUntil(1200, [&] { return gc().GetInstanceID() != first && gc().gameStarted; }));
    }

    int Events(const std::string& name) {
        int n = 0;
        for (const std::string& e : analytics->events) n += e == name;
        return n;
    }
};

}  // namespace test
