#pragma once
// A motel guest: gets out of its parked car, walks on its navigation agent to its slot of
// the reception queue, moves up as the queue does, and walks back to its car when it is
// turned away or leaves; a guest who gets a room takes the key and walks to the room.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class Vehicle;

class CustomerMovement : public engine::Behaviour, public InteractableObjects {
public:
    enum class CustomerStatus { Idle = 0, MovingToCounter = 1, InQueue = 2, AtCounter = 3, MovingToRoom = 4, InRoom = 5, Leaving = 6 };

    static constexpr double kGetOutSeconds = 1.0;
    static constexpr double kQueueShiftDelay = 1.0;
    static constexpr double kKeySeconds = 3.1;
    static constexpr double kRoomShiftDelay = 1.0;
    static constexpr float kQueueArrival = 0.1f;  // on the floor plane
    static constexpr float kCarArrival = 0.5f;
    // A walk that has not arrived by then ends where it was going.
    static constexpr float kWalkTimeout = 30.0f;
    static constexpr const char* kArrivedText = "New Customer At Motel Counter";
    static constexpr const char* kQueueShiftMethod = "UpdateQueueDelay";

    std::string customerName = "Customer";
    float customerSpeed = 2.0f;
    engine::AudioClipPtr cashSound;
    engine::Ref<Vehicle> customerVehicle;
    std::vector<engine::Ref<engine::Transform>> roamPoints;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> targetPoint;
    std::int32_t traverseCount = 0;
    CustomerStatus customerStatus = CustomerStatus::Idle;
    std::int32_t queueIndex = 0;
    bool isLeavningArea = false;
    bool customerReachedToQueue = false;
    std::int32_t checkInXP = 10;

    void SpawnNewCustomer(std::int32_t _queueIndex, Vehicle* _vehicle, engine::Transform* _spawnPoint,
                          engine::Transform* _targetPoint);
    void SpawnSavedCustomer(Vehicle* _vehicle, engine::Transform* _spawnPoint, bool _isOnTopFloor,
                            const std::vector<engine::Ref<engine::Transform>>& _roamPoints);
    void UpdateEnqueueCustomerTarget(std::int32_t _queueIndex, engine::Transform* _target);
    void OnLeavingArea(std::int32_t _roomNummber);
    void OnRejectRoomRequest();
    void OnRejectRoomRequestReceptionist() { OnRejectRoomRequest(); }
    // The check-in: the key, the walk to the room, the queue moving up.
    void OnRoomAssigned();
    void UpdateQueueDelay();
    static int GetAgentId(int _indexId);

    void OnHoverItems() override;
    void OnInteract() override {}
    void TurnOffOutline() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void WalkTo(engine::Transform* target);
    void StopWalking();
    void SetMove(int value);
    void ArriveInQueue();
    engine::Routine GetOutOfCar();
    engine::Routine BackInCar();
    engine::Routine CheckIn();
    engine::Routine RoamStep();

    bool settingUp_ = false;  // in its first second out of the car
    float walkSeconds_ = 0.0f;
    engine::RoutineHandle stateRoutine_;
};

using CustomerStatus = CustomerMovement::CustomerStatus;

}  // namespace game
