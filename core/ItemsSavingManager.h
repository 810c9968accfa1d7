#pragma once
// Owner of the bought items: the list of their records (save record "PurchasedItems"),
// recreating them in the world at the start of every game-scene visit, adding and
// removing records as items are bought and used up, and finding one for the tutorial.
#include <string>
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ItemsSavingManager : public engine::Behaviour {
public:
    static constexpr float kSpawnRadius = 1.5f;
    // Items come back in list order, as many a frame as fit in this much of the main
    // thread's work; the next frame goes on with the rest.
    static constexpr double kLoadBudgetSeconds = 0.004;
    // Less when the rest of the frame (the physics taking the new items in, their starts)
    // leaves less of this whole frame's work, but always some.
    static constexpr double kLoadFrameSeconds = 0.006;
    static constexpr double kMinLoadBudgetSeconds = 0.00025;

    struct SpawnedItem {
        engine::Ref<engine::GameObject> object;
        ItemSavingPropsPtr record;
    };

    static inline ItemsSavingManager* instance = nullptr;

    engine::Ref<engine::Transform> itemsSpawnPoint;
    PurchasedItemsData saveData;
    std::vector<SpawnedItem> spawnedItems;
    bool isDataInitialized = false;

    void Awake() override;
    void OnDestroy() override;

    // Recreates every recorded item, a frame's budget at a time, then registers the saving action.
    engine::Routine LoadAndSpawnItems();
    // Ignored before initialization and for a record already listed.
    void AddPurchasedItem(ItemSavingPropsPtr _item, bool _defaultPosition);
    void OnRemoveItem(const ItemSavingPropsPtr& _item);
    // The saving action; false when the write failed. Nothing before initialization.
    bool SaveGameData();
    // The parts after "Item_" of a tutorial id: category name, sub-category id, item id.
    engine::Transform* GetItemById(const std::vector<std::string>& _ids);

    bool Contains(const ItemSavingPropsPtr& _item) const;
    // From the start of LoadAndSpawnItems (the record being read) until its end.
    bool IsLoading() const { return loadStarted_ && !isDataInitialized; }

private:
    // A point within 1.5 of the spawn point horizontally, at its height.
    engine::Vector3 DeliveryPosition() const;
    engine::Quaternion DeliveryRotation() const;
    void SpawnRecord(const ItemSavingPropsPtr& record);

    bool holderSkipLogged_ = false;
    bool loadStarted_ = false;
};

}  // namespace game
