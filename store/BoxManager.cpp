#include "store/BoxManager.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Outline.h"
#include "engine/physics/Rigidbody.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "store/Box.h"

namespace game {

void BoxManager::Awake() {
    instance = this;
    TutorialBoxesSlot::Plug(this);
}

void BoxManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    TutorialBoxesSlot::Unplug(this);
}

void BoxManager::StartSpawnBoxes(const std::vector<BoxDataToSpawn>& _items) {
    ItemsSavingManager* items = ItemsSavingManager::instance;
    if (!items) LogSkipped("ItemsSavingManager", "AddPurchasedItem", "the boxes are not recorded");
    for (const BoxDataToSpawn& line : _items) {
        SpawnItemData queued;
        queued.item = line.item;
        for (int i = 0; i < line.count; ++i) {
            ItemSavingPropsPtr record = MakeItemRecord(line.item);
            record->isInBox = true;
            if (items) items->AddPurchasedItem(record, true);
            queued.savingProps.push_back(std::move(record));
        }
        queued.itemCount = line.count;
        boxQueue.push_back(std::move(queued));
    }
    if (!isSpawningBoxes) StartCoroutine(SpawnBoxesRoutine());
}

engine::Routine BoxManager::SpawnBoxesRoutine() {
    isSpawningBoxes = true;
    while (!boxQueue.empty()) {
        SpawnItemData line = std::move(boxQueue.front());
        boxQueue.pop_front();
        for (int j = 0; j < line.itemCount; ++j) {
            const size_t at = static_cast<size_t>(j);
            SpawnBox(line.item, at < line.savingProps.size() ? line.savingProps[at] : nullptr);
            co_await engine::Seconds(spawnInterval);
        }
    }
    isSpawningBoxes = false;
}

void BoxManager::SpawnBox(const ItemData& _spawnData, const ItemSavingPropsPtr& _props) {
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(_spawnData.itemBoxPrefab);
    if (!prefab) {
        // The record stays booked; the box cannot be made until the template exists.
        engine::Debug::LogError("BoxManager: no box template \"" + _spawnData.itemBoxPrefab + "\" for " +
                                CatalogueItemKey(_spawnData));
        return;
    }
    const engine::Transform* point = spawnPoint.Get();
    engine::Vector3 at = point ? point->position() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const engine::Vector3 r = engine::Random::insideUnitSphere();
    at.x += kDropRadius * r.x;
    at.z += kDropRadius * r.z;
    engine::GameObject* go =
        engine::Instantiate(*prefab, at, point ? point->rotation() : engine::Quaternion::identity());
    if (!go) return;
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", kDeliveredText))
        ui->DisplayInstructions(kDeliveredText);
    engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
    if (!body) body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    if (Box* box = go->GetComponent<Box>()) {
        box->RefrenceBoxItemData(_spawnData);
        box->UpdateItemSavingData(_props);
    } else {
        engine::Debug::LogError("BoxManager: template \"" + _spawnData.itemBoxPrefab + "\" makes no box");
    }
    if (auto* source = GetComponent<engine::AudioSource>(); source && boxDeliverSound)
        source->PlayOneShot(boxDeliverSound);
    calls::TutorialAction("Cart_Btn");
}

void BoxManager::OnPressOpenBoxPickedPanel() {
    const GameController* gc = GameController::instance;
    engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr;
    Box* box = held ? held->GetComponent<Box>() : nullptr;
    if (!box) return;
    // Opening drops the box's record: without the item's template the purchase would be lost.
    if (!engine::PrefabRegistry::Find(box->itemData.itemPrefab)) {
        engine::Debug::LogError("BoxManager: no item template \"" + box->itemData.itemPrefab + "\" for " +
                                CatalogueItemKey(box->itemData) + "; the box stays closed");
        return;
    }
    OnRemoveBox(box);
    box->RemoveItemFromSavingList();
    box->SpawnFurnitureItems();
    calls::TutorialAction("Box_Open");
}

void BoxManager::OnAddBox(Box* _box) { spawnedBoxes.emplace_back(_box); }

void BoxManager::OnRemoveBox(Box* _box) {
    auto it = std::find_if(spawnedBoxes.begin(), spawnedBoxes.end(), [&](const auto& r) { return r.Get() == _box; });
    if (it != spawnedBoxes.end()) spawnedBoxes.erase(it);
}

engine::Transform* BoxManager::GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline) {
    if (_ids.size() < 2) return nullptr;
    const auto ids = ParseCatalogueIds(_ids);
    if (!ids) return nullptr;
    for (const engine::Ref<Box>& ref : spawnedBoxes) {
        Box* box = ref.Get();
        if (!box || box->gameObject().isDestroying()) continue;
        const ItemData& item = box->itemData;
        if (item.mainCatID != ids->category || item.subCatID != ids->subCatId || (ids->itemId >= 0 && item.itemID != ids->itemId))
            continue;
        if (_enableOutline)
            if (auto* outline = box->gameObject().GetComponent<engine::Outline>()) outline->SetEnabled(true);
        return &box->transform();
    }
    return nullptr;
}

}  // namespace game
