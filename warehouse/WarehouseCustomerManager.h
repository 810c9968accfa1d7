#pragma once
// Walk-in customers of the parcel-collection counter: created at random intervals while
// a slot of the fixed queue is free, each given the lowest free slot; the queue moves up
// when the customer at its head has left it. Nothing of it is saved.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WarehouseCustomer;

// One slot of a reception queue, slot 0 at the counter.
struct CounterPoint {
    bool isOccupied = false;
    engine::Ref<engine::Transform> queuePoint;
    engine::Ref<engine::GameObject> queCustomerRef;
};

// The queue rules both reception queues (the collection's and the motel's) share.
// The lowest free slot, or -1.
int FirstFreeCounterPoint(const std::vector<CounterPoint>& queue);
// Frees slot 0 and moves every waiting customer to the nearest vacant slot ahead of it;
// moved(customer, new index, new slot's point) tells each one where to go. Answers how
// many slots were handed on.
int ShiftCounterQueue(std::vector<CounterPoint>& queue,
                      const std::function<void(engine::GameObject&, std::int32_t, engine::Transform*)>& moved);
// The interval to the next customer: around the centre, 2 s either way, never negative.
float DrawCustomerSpawnInterval(float centre);

class WarehouseCustomerManager : public engine::Behaviour {
public:
    static constexpr float kFullQueueWait = 5.0f;
    static inline WarehouseCustomerManager* instance = nullptr;  // the first one created

    float appproxCustomerSpawnDelay = 10.0f;
    engine::Ref<engine::Transform> spawnedCustomerParent;
    std::vector<engine::Prefab> availableCustomers;
    std::vector<CounterPoint> counterQueue;
    std::vector<engine::Ref<engine::Transform>> customerSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> customerExitPoints;
    bool gameStarted = false;
    bool startSpawning = false;
    float spawningTimer = 0.0f;
    std::int32_t totalAllotedCustomers = 0;
    std::int32_t totalDeclinedCustomers = 0;
    std::int32_t spawnedCustomerIndex = 0;
    std::int32_t customersInWaiting = 0;
    std::vector<engine::Ref<engine::GameObject>> customersList;

    void OnOpenBusiness(bool _open);
    void UpdateGameStatus(bool _enable) { gameStarted = _enable; }
    // The customer holding slot 0 once it stands there, or none.
    WarehouseCustomer* GetCustomerAtCounter() const;
    void OnRemoveCustomerFromQueue();
    void UpdateCustomersInWait(std::int32_t _delta);
    void OnAcceptCustomer();
    void OnDeclineCustomer();
    void StartSpawningCustomers(float _time);
    bool IsCounterQueueHaveSpace() const;
    int GetEmptyCounterPoint() const;
    // A uniformly random exit point, or none.
    engine::Transform* RandomExitPoint() const;
    // Forgets a customer that leaves (or is gone).
    void RemoveFromList(const engine::GameObject* customer);
    // The interval to the next customer: around appproxCustomerSpawnDelay, 2 s either way.
    float DrawSpawnInterval() const;
    // False once the start-up check found the authored set-up unusable.
    bool CanCreateCustomers() const { return setUpUsable_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CheckSetUp();
    void CreateCustomer();

    bool setUpUsable_ = true;
};

}  // namespace game
