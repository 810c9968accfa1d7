// The busy warehouse frame with the parcel-collection counter's queue full: four walk-in
// customers holding the four slots while the spawner keeps trying for a fifth (second
// argument 0), or the queue kept moving (1): the head is served as soon as it stands at
// the counter (its box cleared), so customers keep walking up the queue and in from the
// street on their navigation agents. Compare with BM_BusyWarehouseFrame/500 of the same run.
#include <benchmark/benchmark.h>

#include "BusyWarehouse.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "warehouse/CounterManager.h"
#include "warehouse/WarehouseCustomer.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace {

// Serves the customer at the counter the moment it stands there.
class CounterServer : public engine::Behaviour {
public:
    long served = 0;

    void Update() override {
        game::WarehouseCustomerManager* customers = game::WarehouseCustomerManager::instance;
        game::WarehouseCustomer* head = customers ? customers->GetCustomerAtCounter() : nullptr;
        if (!head) return;
        if (game::CounterManager* desk = game::CounterManager::instance) desk->DeleteParcelFromTable();
        head->OnAcceptParcelRequest();
        ++served;
    }
};

bool QueueStandsFull(const game::WarehouseCustomerManager& customers) {
    if (customers.customersList.size() != customers.counterQueue.size()) return false;
    for (const auto& ref : customers.customersList) {
        const auto* c = ref.Get() ? ref->GetComponent<game::WarehouseCustomer>() : nullptr;
        if (!c || (c->customerStatus != game::warehouseCustomerStatus::AtCounter &&
                   c->customerStatus != game::warehouseCustomerStatus::InQueue))
            return false;
    }
    return true;
}

void BM_BusyWarehouseWithCustomerQueue(benchmark::State& state) {
    warehousebench::BusyWarehouse world(static_cast<int>(state.range(0)));
    game::WarehouseCustomerManager* customers = game::WarehouseCustomerManager::instance;
    if (!world.started() || !customers) {
        state.SkipWithError("the game world did not start");
        return;
    }
    const bool moving = state.range(1) != 0;
    customers->appproxCustomerSpawnDelay = 0.0f;  // a new customer whenever a slot is free
    customers->OnOpenBusiness(true);
    if (!world.engine().RunUntil(6000, [customers] { return QueueStandsFull(*customers); }, warehousebench::kFrame)) {
        state.SkipWithError("the queue did not fill");
        return;
    }
    CounterServer* server =
        moving ? engine::GameObject::Create("BenchCounterServer")->AddComponent<CounterServer>() : nullptr;
    if (moving) world.Run(600);  // customers walking up and in
    const long servedBefore = server ? server->served : 0;
    for (auto _ : state) world.Step();
    state.counters["customers"] = static_cast<double>(customers->customersList.size());
    state.counters["served_per_s"] = static_cast<double>((server ? server->served : 0) - servedBefore) /
                                     (static_cast<double>(state.iterations()) * warehousebench::kFrame);
}
BENCHMARK(BM_BusyWarehouseWithCustomerQueue)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
