/*
 * Spawns customers on a countdown, assigns them queue slots and moves the line up when the head
 * leaves. Start checks the set-up once, and Update does nothing until the game has started, the
 * business is open and that check has passed. A slot is reserved in counterQueue at spawn and
 * released by ShiftCounterQueue, which customers trigger through OnRemoveCustomerFromQueue after
 * their verdict. The counter panel finds whom to serve through GetCustomerAtCounter.
 */
#include "warehouse/WarehouseCustomerManager.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hud/GameCalls.h"
#include "warehouse/WarehouseCustomer.h"

namespace game {

namespace {

// A template whose customer brings nothing cannot be served at the counter.
bool TemplateBringsItem(const engine::Prefab& customer) {
    if (!customer.build) return false;
    // The component can be inspected only on a built object, so a throwaway copy is made, and
    // switched off before it is destroyed.
    engine::GameObject* probe = engine::Instantiate(customer);
    if (!probe) return false;
    const WarehouseCustomer* c = probe->GetComponent<WarehouseCustomer>();
    const bool ok = c && c->CarriesItems();
    probe->SetActive(false);
    engine::Destroy(probe);
    return ok;
}

}  // namespace

// The lowest free index, so newcomers stand as near the counter as they can; -1 when the queue is
// full or has no slots.
int FirstFreeCounterPoint(const std::vector<CounterPoint>& queue) {
    for (size_t i = 0; i < queue.size(); ++i)
        if (!queue[i].isOccupied) return static_cast<int>(i);
    return -1;
}

// Drops the head and gives each later customer the slot held by the one before it. With A, B,
// empty, C the result is B, C, empty, empty and the return value is 2. The callback gets the
// customer, its new index and the point to walk to; the return value counts the slots handed on.
int ShiftCounterQueue(std::vector<CounterPoint>& queue,
                      const std::function<void(engine::GameObject&, std::int32_t, engine::Transform*)>& moved) {
    if (queue.empty()) return 0;
    queue[0].isOccupied = false;
    queue[0].queCustomerRef.Reset();
    int handedOn = 0;
    size_t vacant = 0;
    for (size_t i = 1; i < queue.size(); ++i) {
        CounterPoint& slot = queue[i];
        if (!slot.isOccupied) continue;
        CounterPoint& to = queue[vacant];
        to.isOccupied = true;
        to.queCustomerRef = slot.queCustomerRef;
        if (engine::GameObject* go = slot.queCustomerRef.Get())
            if (moved) moved(*go, static_cast<std::int32_t>(vacant), to.queuePoint.Get());
        ++handedOn;
        slot.isOccupied = false;
        slot.queCustomerRef.Reset();
        // The slot just left is where the next customer found goes.
        vacant = i;
    }
    return handedOn;
}

// Draws within 2 s of the centre, never below zero: a centre of 10 gives 8 to 12, and 1 gives 0 to
// 3. A centre below -2 would put the upper end under zero, so 5 is used there and the range is 0
// to 5.
float DrawCustomerSpawnInterval(float centre) {
    const float low = std::max(0.0f, centre - 2.0f);
    const float high = centre + 2.0f < 0.0f ? 5.0f : centre + 2.0f;
    return engine::Random::Range(low, high);
}

void WarehouseCustomerManager::Awake() {
    // The first manager keeps the place; a later one does not replace it.
    if (!instance) instance = this;
}

void WarehouseCustomerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WarehouseCustomerManager::Start() {
    if (GameController* gc = GameController::instance)
        gc->changeGameStatus.Add(this, &WarehouseCustomerManager::UpdateGameStatus);
    CheckSetUp();
}

void WarehouseCustomerManager::CheckSetUp() {
    // Copied because the member list is emptied and refilled with the templates that pass.
    const std::vector<engine::Prefab> authored = availableCustomers;
    availableCustomers.clear();
    for (const engine::Prefab& customer : authored) {
        if (TemplateBringsItem(customer))
            availableCustomers.push_back(customer);
        else
            engine::Debug::LogError("WarehouseCustomerManager: the customer template " + customer.name +
                                    " brings no item; it is left out");
    }
    // Does not return early, so one start logs all the missing parts together. A single one is
    // enough to keep Update from spawning.
    const auto refuse = [this](const char* what) {
        engine::Debug::LogError(std::string("WarehouseCustomerManager: no ") + what + "; no customers will come");
        setUpUsable_ = false;
    };
    if (availableCustomers.empty()) refuse("customer template with an item");
    if (counterQueue.empty()) refuse("queue slots");
    if (customerSpawnPoints.empty()) refuse("spawn points");
    if (customerExitPoints.empty()) refuse("exit points");
}

void WarehouseCustomerManager::OnOpenBusiness(bool _open) {
    startSpawning = _open;
    // The countdown starts at zero, so the first customer comes on the next running frame rather
    // than after a full interval. Closing stops new arrivals but leaves those already here to
    // finish.
    if (_open) spawningTimer = 0.0f;
}

float WarehouseCustomerManager::DrawSpawnInterval() const { return DrawCustomerSpawnInterval(appproxCustomerSpawnDelay); }

void WarehouseCustomerManager::StartSpawningCustomers(float _time) {
    // A negative time asks for a random interval; zero or more is taken as given.
    spawningTimer = _time < 0.0f ? DrawSpawnInterval() : _time;
}

void WarehouseCustomerManager::Update() {
    if (!gameStarted || !startSpawning || !setUpUsable_) return;
    spawningTimer -= engine::Time::deltaTime();
    if (spawningTimer >= 0.0f) return;
    if (!IsCounterQueueHaveSpace()) {
        // With a full queue the check is put off by kFullQueueWait instead of being repeated every
        // frame.
        spawningTimer += kFullQueueWait;
        return;
    }
    CreateCustomer();
    // Templates take turns: with three of them, index 2 is followed by 0. The division is defined
    // because CheckSetUp turns spawning off when the list is empty.
    spawnedCustomerIndex = (spawnedCustomerIndex + 1) % static_cast<std::int32_t>(availableCustomers.size());
    spawningTimer = DrawSpawnInterval();
}

void WarehouseCustomerManager::CreateCustomer() {
    const int slot = GetEmptyCounterPoint();
    if (slot < 0 || availableCustomers.empty() || customerSpawnPoints.empty()) return;
    const auto at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(customerSpawnPoints.size())));
    const engine::Transform* point = customerSpawnPoints[at].Get();
    if (!point) return;
    const size_t which = static_cast<size_t>(spawnedCustomerIndex) % availableCustomers.size();
    engine::GameObject* go =
        engine::Instantiate(availableCustomers[which], point->position(), point->rotation(), spawnedCustomerParent.Get());
    WarehouseCustomer* customer = go ? go->GetComponent<WarehouseCustomer>() : nullptr;
    if (!customer) {
        engine::Debug::LogError("WarehouseCustomerManager: the template " + availableCustomers[which].name +
                                " makes no customer");
        // The slot has not been reserved yet, so a failed spawn leaves the queue unchanged.
        if (go) engine::Destroy(go);
        return;
    }
    CounterPoint& queueSlot = counterQueue[static_cast<size_t>(slot)];
    customer->SetValuesForCustomerOnSpawn(slot, queueSlot.queuePoint.Get());
    // Taken at spawn, not on arrival, so that the next customer is not sent to the same slot while
    // this one is still walking.
    queueSlot.isOccupied = true;
    queueSlot.queCustomerRef.Reset(go);
    customersList.emplace_back(go);
}

WarehouseCustomer* WarehouseCustomerManager::GetCustomerAtCounter() const {
    if (counterQueue.empty()) return nullptr;
    engine::GameObject* head = counterQueue.front().queCustomerRef.Get();
    WarehouseCustomer* customer = head ? head->GetComponent<WarehouseCustomer>() : nullptr;
    // Being in slot 0 is not enough: after a verdict the leaving customer keeps the slot until the
    // shift, and the status check stops it from being served again.
    return customer && customer->customerStatus == warehouseCustomerStatus::AtCounter ? customer : nullptr;
}

void WarehouseCustomerManager::OnRemoveCustomerFromQueue() {
    if (counterQueue.empty()) return;
    const int handedOn = ShiftCounterQueue(counterQueue, [](engine::GameObject& go, std::int32_t to, engine::Transform* point) {
        if (WarehouseCustomer* customer = go.GetComponent<WarehouseCustomer>()) customer->UpdateEnqueueCustomerTarget(to, point);
    });
    // Each customer that moves up delays the next spawn by a second, so two moving up add 2 s.
    spawningTimer += 1.0f * static_cast<float>(handedOn);
    UpdateCustomersInWait(-1);
}

void WarehouseCustomerManager::UpdateCustomersInWait(std::int32_t _delta) {
    // Goes up on a customer's first arrival in line and down on a queue shift; the floor of zero
    // covers a shift with nobody counted.
    customersInWaiting = std::max(0, customersInWaiting + _delta);
}

void WarehouseCustomerManager::OnAcceptCustomer() {
    // Tested before the increment, so the first accepted customer sends the event with 0 and the
    // eleventh sends it with 10.
    if (totalAllotedCustomers % 10 == 0) calls::Event("WarhCusServe_" + std::to_string(totalAllotedCustomers));
    ++totalAllotedCustomers;
}

void WarehouseCustomerManager::OnDeclineCustomer() {
    // Same rhythm as for accepted customers, on a separate count.
    if (totalDeclinedCustomers % 10 == 0) calls::Event("WarhCusDcline_" + std::to_string(totalDeclinedCustomers));
    ++totalDeclinedCustomers;
}

bool WarehouseCustomerManager::IsCounterQueueHaveSpace() const {
    return std::any_of(counterQueue.begin(), counterQueue.end(), [](const CounterPoint& p) { return !p.isOccupied; });
}

int WarehouseCustomerManager::GetEmptyCounterPoint() const { return FirstFreeCounterPoint(counterQueue); }

engine::Transform* WarehouseCustomerManager::RandomExitPoint() const {
    // Null tells Leave there is nowhere to walk to.
    if (customerExitPoints.empty()) return nullptr;
    const auto at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(customerExitPoints.size())));
    return customerExitPoints[at].Get();
}

void WarehouseCustomerManager::RemoveFromList(const engine::GameObject* customer) {
    std::erase_if(customersList, [customer](const engine::Ref<engine::GameObject>& r) {
        // Entries whose object has already gone are cleared out in the same pass.
        return !r.Get() || r.Get() == customer;
    });
}

}  // namespace game
