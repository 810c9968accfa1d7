#pragma once
// The in-world offers paid for with rewarded videos: the rental hoverboards (shown after
// start unless the player owns a hoverboard, hidden while one is taken, back after a
// cool-down once the player steps off) and the delivery drone, which nothing starts.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MonetizationManager : public engine::Behaviour {
public:
    struct MonetizingRewards {
        engine::Ref<engine::Transform> spawnPoint;
        bool isOccupied = false;
    };
    struct DroneWavePoints {
        std::vector<engine::Ref<engine::Transform>> wavepoints;
        bool isPathUsed = false;
    };

    static constexpr float kShortCoolDown = 15.0f;
    static constexpr float kDroneCoolDown = 40.0f;
    static constexpr std::int32_t kRidesBeforeLongCoolDown = 3;

    static inline MonetizationManager* instance = nullptr;

    std::vector<MonetizingRewards> monetizingRewardsList;
    std::vector<engine::Ref<engine::GameObject>> hoverboardlist;
    float reSpawnTimerVehicle = 60.0f;
    float reSpawnTimerVehicleInitial = 0.0f;
    bool startResponeVehicleTimer = false;
    std::int32_t totalHoverBoardsAdsWatched = 0;
    engine::Ref<engine::GameObject> moneyBag;
    std::int32_t totalMoneyBoxesAdsWatched = 0;
    engine::Ref<engine::GameObject> deliveryDrone;
    std::vector<DroneWavePoints> droneSpawnPoints;
    std::int32_t droneDeliveryIndex = -1;
    std::int32_t totalDroneArrived = 0;
    std::int32_t moneyItemToSpawn = 0;
    engine::Ref<engine::GameObject> briefcase, safe;
    float RVincremental = 150.0f;
    bool startResponeDroneTimer = false;
    float reSpawnDroneTimer = 40.0f;
    float reSpawnDroneTimerInitial = 0.0f;

    void InitilizeMonetizationManager();
    void DisableAllHoverBoardsVehicle();
    void StartResponeTimer();
    engine::Routine EnableAllVehicle(bool _status, float time);
    void EnableAllVehicle();
    void RepositionVehicle();
    void EnableOutLine();
    void VehicleCoolDownTimer();
    engine::Routine AddColliderToIgnoreList(engine::Ref<engine::Collider> collider);

    // The drone.
    engine::Routine StartDroneDelivery();
    std::int32_t GetEmptySpotForSpawning() const;
    void StartNextDroneDeliveryTimer();
    void DroneCoolDownTimer();
    void CheckForDronCoolDown();
    void ResetDroneMechanism();
    void SpawnMoneyBox(engine::Transform* /*spawnPoint*/) {}

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowBoards(bool show);
};

}  // namespace game
