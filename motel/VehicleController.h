#pragma once
// The room-rent guests' car loop: a car drives its path to the stop, its guest gets out
// and walks to the office, and once the guest is back the car drives the path backwards
// and is gone. A loop waits before its car comes and after it has gone.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Customer;

struct CarPath {
    std::vector<engine::Ref<engine::Transform>> pathPositions;  // the last one is the stop
};

// Makes the guest at the stop.
class CustomerController : public engine::Behaviour {
public:
    std::vector<engine::Prefab> characterPrefabs;
    engine::Ref<engine::GameObject> currentSpawnCharacter;

    // The guest made at the point, or none.
    Customer* SpawningCharacter(engine::Transform* _position);
    // The last guest made, while it waits in the office.
    Customer* WaitingGuest() const;
};

class VehicleController : public engine::Behaviour {
public:
    static constexpr float kReach = 0.1f;
    static inline VehicleController* instance = nullptr;

    engine::Ref<CustomerController> customerController;
    std::vector<engine::Prefab> carPrefabs;
    std::vector<engine::Ref<engine::Transform>> startPositions;
    std::vector<CarPath> carPaths;
    float spawnInterval = 120.0f;
    float speed = 5.0f;
    float parkingTime = 10.0f;
    float rotationSpeed = 10.0f;
    std::vector<bool> shouldLeaveParking;
    std::vector<bool> isCarReached;

    // Starts the car loop; refused while a loop is still waiting for its car.
    void SpawnCar();
    // SpawnCar after a while, kept here so that it outlives whoever asked.
    void SpawnCarAfter(double seconds);
    void ShouldLeaveparking(bool _enable, int _index);
    // The car of index 0 while it is on its trip, or none.
    engine::GameObject* CarOnTrip() const { return car_.Get(); }
    bool LoopWaiting() const { return loopWaiting_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool CanDrive(int k) const;
    engine::Routine CarLoop();
    engine::Routine Trip(int k);
    engine::Routine Drive(engine::Ref<engine::GameObject> car, std::vector<engine::Ref<engine::Transform>> points);
    engine::Routine SpawnLater(double seconds);

    engine::Ref<engine::GameObject> car_;
    bool loopWaiting_ = false;  // a loop counts down to its car
    bool tripRunning_ = false;
};

}  // namespace game
