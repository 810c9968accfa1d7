#pragma once
// The motel's arrivals: while the motel is open a car comes at random intervals along one
// of the entering routes to a free parking spot; once parked it lets its guest out, who
// queues at the reception. The queue moves up when its head has left it. Nothing of it is
// saved but the "CustomerServed" preference.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CustomerMovement;

// A parking spot; only isOccupied, parkingPoint and parkingReversePoint are used.
struct VehicleParkingPoint {
    bool isOccupied = false;
    std::vector<engine::Ref<engine::Transform>> parkingReachPoints;
    engine::Ref<engine::Transform> parkingPoint;
    engine::Ref<engine::Transform> parkingReversePoint;
    engine::Ref<engine::Transform> enteringRoute;
    engine::Ref<engine::Transform> exitRoute;
};

// The way a car comes in; it is placed at the first point.
struct VehicleEnteringRoute {
    std::vector<engine::Ref<engine::Transform>> routePoints;
};

class CustomerManager : public engine::Behaviour {
public:
    static constexpr float kNoRoomWait = 5.0f;
    static constexpr const char* kServedKey = "CustomerServed";
    static inline CustomerManager* instance = nullptr;  // the first one stays

    float appproxCustomerSpawnDelay = 20.0f;
    engine::Ref<engine::Transform> spawnedVehicleParent, spawnedCustomerParent;
    std::vector<engine::Prefab> availableCustomers, availableCars;
    std::vector<VehicleEnteringRoute> vehicleRoutePoints;
    std::vector<VehicleEnteringRoute> exitRoutePoints;
    std::vector<VehicleParkingPoint> parkingPoints;
    std::vector<CounterPoint> counterQueue;
    bool gameStarted = false;
    bool startSpawning = false;
    float spawningTimer = 0.0f;
    std::int32_t totalAllotedCustomers = 0, totalDeclinedCustomers = 0;
    std::int32_t spawnedCustomerIndex = 0, spawnedVehicleIndex = 0;
    std::int32_t customersInWaiting = 0;
    std::vector<engine::Ref<engine::GameObject>> customersList;
    engine::Ref<engine::GameObject> receptionist;

    void OpenMotel(bool _open);
    void StartSpawningCustomers(float _time);
    void UpdateGameStatus(bool _enable) { gameStarted = _enable; }
    int GetEmptyCounterPoint() const { return FirstFreeCounterPoint(counterQueue); }
    void OnRemoveCustomerFromQueue();
    void ReleaseParkingSpot(std::int32_t _parkingIndex);
    void OnAllotRoom();
    void OnDeclineRoom();
    bool IsCustomerServed() const;
    void UpdateCustomersInWait(std::int32_t _val);
    CustomerMovement* GetCustomerAtCounter() const;
    engine::GameObject* SpawnSavedCustomer(std::int32_t _customerIndex, std::int32_t _vehicleIndex,
                                           std::int32_t _parkingIndex, bool _isOnTopFloor,
                                           engine::Transform* _customerSpawnPoint,
                                           const std::vector<engine::Ref<engine::Transform>>& _customerMovePoints);

    // A uniformly random entering route, or none.
    const VehicleEnteringRoute* RandomRoute() const;
    void RemoveFromList(const engine::GameObject* customer);
    // False once the start-up check found the authored set-up unusable.
    bool CanSpawn() const { return setUpUsable_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CheckSetUp();
    void SpawnVehicle(int spot);

    bool setUpUsable_ = true;
};

}  // namespace game
