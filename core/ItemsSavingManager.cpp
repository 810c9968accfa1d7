#include "core/ItemsSavingManager.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PurchasedItemsSnapshot.h"
#include "interaction/FloorPaintManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkClock.h"
#include "engine/physics/Rigidbody.h"
#include "store/ItemData.h"
#include "engine/storage/Files.h"
#include "warehouse/RackPreferences.h"
#include "warehouse/WarehouseManager.h"

namespace game {

void ItemsSavingManager::Awake() { instance = this; }

void ItemsSavingManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool ItemsSavingManager::Contains(const ItemSavingPropsPtr& _item) const {
    return std::find(saveData.savedItems.begin(), saveData.savedItems.end(), _item) != saveData.savedItems.end();
}

engine::Vector3 ItemsSavingManager::DeliveryPosition() const {
    const engine::Transform* point = itemsSpawnPoint.Get();
    engine::Vector3 pos = point ? point->position() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const engine::Vector3 offset = engine::Random::insideUnitSphere() * kSpawnRadius;
    pos.x += offset.x;
    pos.z += offset.z;
    return pos;
}

engine::Quaternion ItemsSavingManager::DeliveryRotation() const {
    const engine::Transform* point = itemsSpawnPoint.Get();
    return point ? point->rotation() : engine::Quaternion::identity();
}

engine::Routine ItemsSavingManager::LoadAndSpawnItems() {
    loadStarted_ = true;
    double frameStart = engine::WorkClock::Seconds();
    const bool hadFile = engine::Files::Exists(SerializationManager::CurrentPath(PurchasedItemsData::kRecordName));
    // Thousands of records take longer to decode than a frame has: frames go on meanwhile.
    auto pending = SerializationManager::LoadFileInBackground<PurchasedItemsData>(PurchasedItemsData::kRecordName);
    if (!pending.Ready()) {
        co_await engine::Until([&pending] { return pending.Ready(); });
        frameStart = engine::WorkClock::Seconds();
    }
    auto loaded = pending.Take();
    saveData = loaded ? std::move(*loaded) : PurchasedItemsData{};
    // A null entry in an edited file stands for nothing.
    std::erase(saveData.savedItems, nullptr);
    // Shelves the records do not reach go before any rack starts; a damaged record,
    // kept aside, says nothing about them.
    if (loaded || !hadFile) ReconcileRackPreferences(saveData);
    if (!itemsSpawnPoint) engine::Debug::LogWarning("ItemsSavingManager: no spawn point, items come back at the origin");

    GameManager* gm = GameManager::instance;
    if (!gm) LogSkipped("GameManager", "GetItem", "no bought item can be recreated");
    // A copy: the list may change while the routine waits between items.
    const std::vector<ItemSavingPropsPtr> records = saveData.savedItems;
    double budget = kLoadBudgetSeconds;
    for (const ItemSavingPropsPtr& record : records) {
        const ItemData* entry =
            gm ? gm->GetItem(static_cast<CategoryName>(record->mainCatId), record->subCatId, record->itemId) : nullptr;
        if (!entry) continue;  // kept in the list and saved again
        SpawnRecord(record);
        if (const double spent = engine::WorkClock::Seconds() - frameStart; spent >= budget) {
            const double paused = engine::WorkClock::Seconds();
            co_await engine::NextFrame();
            frameStart = engine::WorkClock::Seconds();
            // The work between this frame's items and the next's is the rest of a frame.
            const double rest = frameStart - paused;
            budget = std::clamp(kLoadFrameSeconds - rest, kMinLoadBudgetSeconds, kLoadBudgetSeconds);
        }
    }

    isDataInitialized = true;
    if (GameController* gc = GameController::instance)
        gc->AddSavingAction([this] { return SaveGameData(); });
    else
        LogSkipped("GameController", "AddSavingAction", "bought items are not saved");
}

void ItemsSavingManager::SpawnRecord(const ItemSavingPropsPtr& record) {
    const ItemData* entry = GameManager::instance->GetItem(static_cast<CategoryName>(record->mainCatId),
                                                          record->subCatId, record->itemId);
    const engine::Vector3 pos = record->isPlacedRight ? record->itemPosition : DeliveryPosition();
    const engine::Quaternion rot = record->isPlacedRight ? record->itemRotation : DeliveryRotation();
    const std::string& templateName = record->isInBox ? entry->itemBoxPrefab : entry->itemPrefab;
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(templateName);
    if (!prefab) {
        engine::Debug::LogError("ItemsSavingManager: no template \"" + templateName + "\" for " +
                                CatalogueItemKey(*entry));
        return;
    }
    engine::GameObject* go = engine::Instantiate(*prefab, pos, rot);
    if (!go) return;
    go->SetActive(true);
    engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
    if (!body) body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);

    if (record->isInBox) {
        if (auto* box = go->GetComponent<IBoxedItem>())
            box->RefrenceBoxItemData(*entry);
        else
            engine::Debug::LogWarning("ItemsSavingManager: template \"" + templateName + "\" is not a box");
    } else {
        spawnedItems.push_back({engine::Ref<engine::GameObject>(go), record});
    }
    if (auto* holder = go->GetComponent<ISavedItemHolder>()) {
        holder->UpdateItemSavingData(record);
    } else if (!holderSkipLogged_) {
        engine::Debug::LogWarning("ItemsSavingManager: template \"" + templateName + "\" keeps no record");
        holderSkipLogged_ = true;
    }
    if (auto* spawn = go->GetComponent<IRuntimeSpawn>()) spawn->OnSpawnSavedItem();
    // A placed item was at rest where it was saved: it comes back asleep, so thousands of
    // them cost the steps nothing until something touches them. Loose ones still fall.
    if (record->isPlacedRight) body->Sleep();
}

void ItemsSavingManager::AddPurchasedItem(ItemSavingPropsPtr _item, bool _defaultPosition) {
    if (!isDataInitialized || !_item || Contains(_item)) return;
    if (_defaultPosition) {
        _item->itemPosition = DeliveryPosition();
        _item->itemRotation = DeliveryRotation();
    }
    saveData.savedItems.push_back(std::move(_item));
}

void ItemsSavingManager::OnRemoveItem(const ItemSavingPropsPtr& _item) {
    if (!isDataInitialized) return;
    auto it = std::find(saveData.savedItems.begin(), saveData.savedItems.end(), _item);
    if (it == saveData.savedItems.end()) return;
    saveData.savedItems.erase(it);
    engine::Debug::Log("Item Removed");
}

bool ItemsSavingManager::SaveGameData() {
    if (!isDataInitialized) return true;
    const bool saved = SerializationManager::SaveEncodedLater(PurchasedItemsData::kRecordName,
                                                              [snapshot = SnapshotOfItems(saveData)] {
                                                                  return engine::nrbf::Serialize(snapshot.Records());
                                                              });
    // A can emptied into the paint brush left this list; its paint is written with it.
    FloorPaintManager* paint = FloorPaintManager::instance;
    const bool paintSaved = !paint || paint->SavePaint();
    return saved && paintSaved;
}

engine::Transform* ItemsSavingManager::GetItemById(const std::vector<std::string>& _ids) {
    if (_ids.size() < 3) return nullptr;
    const auto ids = ParseCatalogueIds(_ids);
    if (!ids) return nullptr;
    for (const SpawnedItem& item : spawnedItems) {
        engine::GameObject* go = item.object.Get();
        if (!go || go->isDestroying()) continue;
        const ItemSavingProps& r = *item.record;
        if (r.mainCatId == static_cast<int>(ids->category) && r.subCatId == ids->subCatId && r.itemId == ids->itemId) {
            LogSkipped("OutlineHighlight", "enabled", "no outline on bought items yet");
            return &go->transform();
        }
    }
    if (WarehouseManager* warehouse = WarehouseManager::instance) {
        if (engine::GameObject* machine = warehouse->GetBankMachine(ids->category, ids->subCatId, ids->itemId))
            return &machine->transform();
    } else {
        LogSkipped("WarehouseManager", "GetBankMachine", CatalogueItemKey(ids->category, ids->subCatId, ids->itemId));
    }
    return nullptr;
}

}  // namespace game
