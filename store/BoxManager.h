#pragma once
// Deliveries of the laptop store: the checkout's order books one bought-item record per
// box at once, then the boxes drop one after another at the delivery point outside the
// office. Keeps the boxes in the world (delivered or restored, not yet opened), opens
// the held one from the HUD's box panel, and finds a box for the tutorial. The latest
// manager created is the instance.
#include <deque>
#include <string>
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "store/ItemData.h"
#include "tutorial/TutorialTargets.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Box;

// One order line: an item and a number of boxes.
struct BoxDataToSpawn {
    ItemData item;
    int count = 0;
};

class BoxManager : public engine::Behaviour, public ITutorialBoxes {
public:
    static constexpr const char* kDeliveredText = "Box Delivered Outside Office";
    static constexpr float kDropRadius = 1.5f;

    // One queued order line, with the records made for its boxes, one per box, in order.
    struct SpawnItemData {
        int itemCount = 0;
        ItemData item;
        std::vector<ItemSavingPropsPtr> savingProps;
    };

    static inline BoxManager* instance = nullptr;

    engine::Ref<engine::Transform> spawnPoint;
    float spawnInterval = 300.0f;  // game seconds between two drops
    engine::Ref<engine::GameObject> CurrentPickedBox;
    int boxesToSpawn = 0, boxesSpawned = 0;
    engine::AudioClipPtr boxDeliverSound;
    bool isSpawningBoxes = false;
    std::deque<SpawnItemData> boxQueue;
    std::vector<engine::Ref<Box>> spawnedBoxes;

    void Awake() override;
    void OnDestroy() override;

    // Books the records and queues the lines; the first box drops during this call
    // unless a delivery is already running.
    void StartSpawnBoxes(const std::vector<BoxDataToSpawn>& _items);
    void SpawnBox(const ItemData& _spawnData, const ItemSavingPropsPtr& _props);
    // The box panel's open button: opens the held box into its item.
    void OnPressOpenBoxPickedPanel();
    void OnAddBox(Box* _box);
    void OnRemoveBox(Box* _box);
    // Category name, sub-category id and optionally item id (-1 or absent: any item).
    engine::Transform* GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline) override;

private:
    engine::Routine SpawnBoxesRoutine();
};

}  // namespace game
