#pragma once
// A motel guest's car: drives its entering route to its parking spot, lets its guest out,
// and once the guest is back reverses out of the spot and drives the route backwards
// until it is gone. Also the wheels that turn on it.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

struct VehicleEnteringRoute;

class Vehicle : public engine::Behaviour {
public:
    enum class VehicleStatus { MovingIn = 0, Parked = 1, Reversed = 2, MovingOut = 3 };

    static constexpr float kReach = 1.0f;
    static constexpr double kGetOutWait = 1.0;
    static constexpr double kNoSlotRetry = 0.5;

    float moveSpeed = 6.0f;
    float rotationSpeed = 90.0f;
    engine::Ref<engine::Transform> customerSpawnPoint;
    std::vector<engine::Ref<engine::Transform>> vehicleRoute;
    std::int32_t customerIndex = 0, parkingIndex = -1, vehicleIndex = 0;
    engine::Ref<engine::Transform> targetPoint;
    std::int32_t traverseCount = 0;
    VehicleStatus vehicleStatus = VehicleStatus::Parked;
    bool isSpawningCustomer = false;

    void OnSpawnNewVehicle(std::int32_t _customerIndex, std::int32_t _parkingIndex, std::int32_t _vehicleIndex,
                           const VehicleEnteringRoute& _route);
    void OnSpawnSavedVehicle(std::int32_t _customerIndex, std::int32_t _parkingIndex, std::int32_t _vehicleIndex,
                             engine::Transform* _spawnPoint, const VehicleEnteringRoute& _route);
    void OnVehicleLeavingArea();
    engine::Transform* GetCustomerSpawnPoint() const { return customerSpawnPoint.Get(); }
    // Whether the car still holds its parking spot.
    bool HoldsSpot() const { return holdsSpot_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnCustomer(double waitTime);
    void DriveTowardTarget(bool turn);
    void NextTargetIn();
    void ReleaseSpot();

    bool holdsSpot_ = false;
    bool targetMissingLogged_ = false;
};

using VehicleStatus = Vehicle::VehicleStatus;

// A car wheel: turns by speed degrees a frame about its right axis.
class Wheels : public engine::Behaviour {
public:
    float speed = 0.0f;
    void UpdateSpeed(float _speed) { speed = _speed; }

protected:
    void Update() override;
};

}  // namespace game
