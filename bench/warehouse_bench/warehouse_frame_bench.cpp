// A game-world frame with the warehouse full: 500 parcels, most lying in the delivery
// areas, a fifth being walked out by the gates; beside it the same world with only its
// first batch, and the raw floor of moving the walking parcels' poses.
#include <benchmark/benchmark.h>

#include "bench/support/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiProbe.h"
#include "raw_parcels.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelGates.h"
#include "warehouse/ParcelManager.h"

namespace {

using benchworld::kFrame;
constexpr int kParcels = 500, kWalking = 100;
constexpr int kSettleFrames = 60 * 60;
const char* const kGates[] = {"Road Gate", "Rail Gate", "Air Gate", "Sea Gate", "InvalidParcelGate"};

// Parcels the simulation still moves: the walked ones are kinematic, the rest should sleep.
int AwakeParcels() {
    int awake = 0;
    for (const auto& ref : game::ParcelManager::instance->spawnedParcels)
        if (const engine::GameObject* go = ref.Get())
            if (const auto* body = go->GetComponent<engine::Rigidbody>())
                awake += !body->isKinematic() && !body->IsSleeping() ? 1 : 0;
    return awake;
}

// Delivered parcels over the three areas, and parcels handed to the five gates, which
// walk them out slowly enough to stay on their paths for the whole run.
void FillWarehouse(int resting, int walking) {
    game::ParcelManager& pm = *game::ParcelManager::instance;
    const engine::Prefab& box = pm.parcelBoxes.front();
    for (int i = 0; i < resting; ++i) {
        const engine::Vector3 at(34.0f + engine::Random::Range(0.0f, 3.0f), 0.3f + 0.45f * static_cast<float>(i % 4),
                                 -8.5f + 7.0f * static_cast<float>(i % 3) + engine::Random::Range(0.0f, 3.0f));
        pm.spawnedParcels.emplace_back(engine::Instantiate(box, at, engine::Quaternion::identity()));
    }
    for (const char* name : kGates) engine::UiProbe::FindByName(name)->GetComponent<game::ParcelGate>()->moveSpeed = 0.01f;
    std::vector<game::Parcel*> handed;
    for (int i = 0; i < walking; ++i) {
        engine::GameObject* go = engine::Instantiate(box, engine::Vector3(20, 0.3f, -10.0f + 0.2f * i),
                                                     engine::Quaternion::identity());
        pm.spawnedParcels.emplace_back(go);
        handed.push_back(go->GetComponent<game::Parcel>());
    }
    engine::Engine::Current()->RunFrames(2, kFrame);  // their draws
    for (size_t i = 0; i < handed.size(); ++i) {
        auto* gate = engine::UiProbe::FindByName(kGates[i % 5])->GetComponent<game::ParcelGate>();
        gate->OnTriggerEnter(*handed[i]->gameObject().GetComponent<engine::Collider>());
    }
}

void RunWarehouse(benchmark::State& state, int resting, int walking) {
    benchworld::BenchWorld world("warehouse-frame-bench");
    if (!world.started()) {
        state.SkipWithError("the game world did not start");
        return;
    }
    world.Run(600);  // the first batch in
    FillWarehouse(resting, walking);
    // The delivered ones come to rest: a tipped-out heap takes a while to stop moving.
    world.engine().RunUntil(kSettleFrames, [] { return AwakeParcels() == 0; }, kFrame);
    for (auto _ : state) world.Step();
    state.counters["parcels"] = static_cast<double>(game::ParcelManager::instance->spawnedParcels.size());
    state.counters["awake"] = AwakeParcels();
}

void BM_WarehouseFrame500Parcels(benchmark::State& state) { RunWarehouse(state, kParcels - kWalking, kWalking); }
BENCHMARK(BM_WarehouseFrame500Parcels)->Unit(benchmark::kMicrosecond);

void BM_WarehouseFrameFirstBatch(benchmark::State& state) { RunWarehouse(state, 0, 0); }
BENCHMARK(BM_WarehouseFrameFirstBatch)->Unit(benchmark::kMicrosecond);

void BM_RawParcelPoses(benchmark::State& state) {
    void* parcels = rawparcels::Make(kParcels - kWalking, kWalking);
    for (auto _ : state) rawparcels::Step(parcels, static_cast<float>(kFrame));
    rawparcels::Free(parcels);
}
BENCHMARK(BM_RawParcelPoses)->Unit(benchmark::kMicrosecond);

}  // namespace
