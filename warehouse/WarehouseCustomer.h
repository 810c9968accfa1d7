#pragma once
// A walk-in customer of the parcel-collection counter: walks on its navigation agent to
// its queue slot, at the head of the queue puts its item on the counter, and leaves,
// paid (without the item) or rejected (with it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class WarehouseCustomer : public engine::Behaviour {
public:
    enum class warehouseCustomerStatus { Idle = 0, MovingToCounter = 1, InQueue = 2, AtCounter = 3, MoveTowardLeave = 4, Leaving = 5 };

    static constexpr double kSetUpSeconds = 1.0;
    static constexpr double kQueueShiftDelay = 1.0;
    static constexpr double kAllowedShiftDelay = 1.3;
    static constexpr float kQueueArrival = 0.1f;  // on the floor plane
    static constexpr float kExitArrival = 0.5f;
    static constexpr float kQueueSpeed = 1.5f;    // kept from the first arrival on
    // A walk that has not arrived by then ends where it was going.
    static constexpr float kWalkTimeout = 30.0f;
    static constexpr std::int32_t kServedXp = 4;
    static constexpr int kMinPay = 5, kMaxPay = 14;
    static constexpr const char* kArrivedText = "New Customer At Warehouse Counter";
    static constexpr const char* kQueueShiftMethod = "UpdateQueueDelay";

    std::string customerName = "Customer";
    std::string customerSurname = "Customer";
    float customerSpeed = 2.0f;
    bool isContestCustomer = false;
    engine::Ref<engine::Animator> anim;
    warehouseCustomerStatus customerStatus = warehouseCustomerStatus::Idle;
    std::int32_t queueIndex = 0;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::NavMeshAgent> agent;
    bool customerReachedToQueue = false;
    std::vector<engine::Prefab> gameItems;
    engine::Ref<engine::Transform> SpawnPoint;
    engine::Ref<engine::GameObject> spawnedItem;
    engine::Ref<engine::GameObject> SpawnedParcelOnTable;

    // Whether this customer can bring an item at all.
    bool CarriesItems() const { return !gameItems.empty() && SpawnPoint.Get() != nullptr; }

    void SetValuesForCustomerOnSpawn(std::int32_t _queueIndex, engine::Transform* _targetPoint);
    void UpdateEnqueueCustomerTarget(std::int32_t _index, engine::Transform* _target);
    void OnAcceptParcelRequest();
    void OnRejectParcelRequest();
    void UpdateQueueDelay();
    void OnHoverItems();
    void TurnOffOutline();
    // A reception's calls that nothing in the game makes.
    void OnRejectGymRequestReceptionist();
    void OnAllowCustomerFromReception();
    void OnAllowCustomerReceptionist();

protected:
    void Awake() override;
    void Update() override;

private:
    void BringItem();
    void ArriveInQueue();
    void WalkTo(engine::Transform* target, float speed);
    void Leave(const char* walkFlag);
    void SetFlag(const char* name, bool on);
    engine::Routine SetUpSecond();

    float walkSeconds_ = 0.0f;
};

using warehouseCustomerStatus = WarehouseCustomer::warehouseCustomerStatus;

}  // namespace game
