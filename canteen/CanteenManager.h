#pragma once
// The canteen's food spots: each is free, reserved by the open cart, or holding a bought
// food. Cart units plus bought food never outnumber the spots. The first manager of a
// scene stays; a second destroys its object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class CanteenManager : public engine::Behaviour {
public:
    struct SpawnPoint {
        engine::Ref<engine::Transform> point;
        bool isAvailableForCart = true;  // free to be reserved by the open cart
        bool isOccupiedBySpawnedItem = false;
    };

    static inline CanteenManager* Instance = nullptr;

    std::vector<SpawnPoint> spawnPoints;

    int TotalSpawnPoints() const { return static_cast<int>(spawnPoints.size()); }
    int SpawnOccupiedCount() const;
    int GetCartAvailableUnoccupiedCount() const;
    // The first spot free to reserve and unoccupied, now reserved; nothing when none is.
    SpawnPoint* GetCartAvailablePoint();
    void MakeCartPointsAvailable(int count);
    void ResetAllCartAvailability();
    // The first unoccupied spot, now occupied; nothing when every spot holds food.
    engine::Transform* GetFreeSpawnedPoint();
    void FreeSpawnedPoint(const engine::Transform* point);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
