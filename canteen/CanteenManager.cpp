/*
 * Tracks each food spot with two flags, one for cart reservations and one for placed food. The
 * cart reserves through GetCartAvailablePoint and returns spots by count or all at once; placing
 * food goes through GetFreeSpawnedPoint, which ignores reservations, and FreeSpawnedPoint clears
 * both states. Searches run in list order, so the first matching spot is used.
 */
#include "canteen/CanteenManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void CanteenManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void CanteenManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here and must leave the first manager's Instance
    // alone.
    if (Instance == this) Instance = nullptr;
}

int CanteenManager::SpawnOccupiedCount() const {
    int n = 0;
    for (const SpawnPoint& p : spawnPoints) n += p.isOccupiedBySpawnedItem;
    return n;
}

int CanteenManager::GetCartAvailableUnoccupiedCount() const {
    int n = 0;
    for (const SpawnPoint& p : spawnPoints) n += p.isAvailableForCart && !p.isOccupiedBySpawnedItem;
    return n;
}

// The pointer leads into spawnPoints itself and becomes invalid if that list grows or is replaced.
CanteenManager::SpawnPoint* CanteenManager::GetCartAvailablePoint() {
    for (SpawnPoint& p : spawnPoints)
        if (p.isAvailableForCart && !p.isOccupiedBySpawnedItem) {
            p.isAvailableForCart = false;
            return &p;
        }
    return nullptr;
}

void CanteenManager::MakeCartPointsAvailable(int count) {
    int freed = 0;
    for (SpawnPoint& p : spawnPoints) {
        if (freed >= count) break;
        // Reservations belong to no particular food, so any reserved spot will do. With spots
        // reserved, occupied, reserved and a count of 1, only the first is freed; the occupied one
        // is never touched.
        if (!p.isAvailableForCart && !p.isOccupiedBySpawnedItem) {
            p.isAvailableForCart = true;
            ++freed;
        }
    }
    engine::Debug::Log("Made " + std::to_string(freed) + " cart points available again.");
}

void CanteenManager::ResetAllCartAvailability() {
    // Spots holding food get the flag too, yet are still not offered, because the cart searches
    // also require them to be unoccupied.
    for (SpawnPoint& p : spawnPoints) p.isAvailableForCart = true;
}

engine::Transform* CanteenManager::GetFreeSpawnedPoint() {
    for (SpawnPoint& p : spawnPoints)
        if (!p.isOccupiedBySpawnedItem && p.point) {
            p.isOccupiedBySpawnedItem = true;
            return p.point.Get();
        }
    return nullptr;
}

void CanteenManager::FreeSpawnedPoint(const engine::Transform* point) {
    for (SpawnPoint& p : spawnPoints)
        if (p.point.Get() == point) {
            p.isAvailableForCart = true;
            p.isOccupiedBySpawnedItem = false;
            return;
        }
}

}  // namespace game
