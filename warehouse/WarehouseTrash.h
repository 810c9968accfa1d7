#pragma once
// The bought warehouse's own trash and dust stains. They clear like the hand tools'
// trash and stains, and in addition each cleared one is counted for the warehouse's
// preparation and reported to the tutorial. Beside them, the trash spawner scatters
// trash over free spawn points; each spawned object frees its point when it goes.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BankDustBinTrash : public engine::Behaviour, public InteractableObjects {
public:
    std::int32_t trashId = 0;  // names the object's tutorial sub-task
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class BankMopTrash : public engine::Behaviour, public InteractableObjects {
public:
    std::int32_t mopTrashId = 0;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

struct TrashSpawnPoint {
    engine::Ref<engine::Transform> spawnPoint;  // a spawned trash object becomes its child
    bool isOccupied = false;
};

class BankTrashManager : public engine::Behaviour {
public:
    static constexpr const char* kNoPointsText = "No available spawn points for trash!";
    static constexpr const char* kMissingText = "Could not spawn all trash objects. Missing: ";

    // The latest one created wins.
    static inline BankTrashManager* instance = nullptr;

    std::vector<TrashSpawnPoint> trashSpawnPoints;
    std::vector<engine::Prefab> trashPrefabs;

    void SpawnTrash(int amount);
    void MarkPointOccupied(int index);
    void FreePoint(int index, engine::GameObject* trash);
    void RemoveTrash(engine::GameObject* trashObj);
    // The points that hold trash (the cleaner's query); stale marks are freed on the way.
    std::vector<engine::Ref<engine::Transform>> GetAllAvailableSpawnPoints();
    std::vector<engine::Ref<engine::Transform>> GetAllSpawnPointTransforms() const;
    void ClearAllTrash();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(trashSpawnPoints.size()); }
};

// On a spawned trash object.
class TrashTriggers : public engine::Behaviour {
public:
    static constexpr const char* kPlacedItemTag = "BankSpawnItems";
    static constexpr const char* kFloorTag = "BankFloor";

    std::int32_t assignedSpawnIndex = -1;
    engine::Ref<BankTrashManager> manager;  // unset for trash placed by hand

    void DestroyTrash();
    void OnTriggerEnter(engine::Collider& other) override;
};

// The tutorial's highlight of the trash still to clear, once the dust bin is taken.
void OutlineWarehouseTrash(engine::GameObject* trashContainer);

}  // namespace game
