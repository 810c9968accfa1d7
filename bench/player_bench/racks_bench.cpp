// A game-world frame with racks placed in rows, every slot of every shelf holding a
// parcel (as the shelves re-create them at start), against the standing frame
// (standing_bench.cpp) of the same run.
#include <benchmark/benchmark.h>

#include "PlayerWorld.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"

namespace {

using engine::Vector3;

// Heavy-duty racks: four shelves of three slots.
constexpr const char* kRackTemplate = "Item_Racks_2_0";

int FillRacks(int racks) {
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(kRackTemplate);
    if (!prefab) return -1;
    int parcels = 0;
    for (int i = 0; i < racks; ++i) {
        const Vector3 at(-12.0f + 2.5f * static_cast<float>(i % 10), 0.0f, -4.0f - 2.0f * static_cast<float>(i / 10));
        engine::GameObject* go = engine::Instantiate(*prefab, at, engine::Quaternion::identity());
        auto* rack = go->GetComponent<game::StorageRack>();
        rack->rackId = 1000 + i;  // no counter, no keys read
        rack->OnSpawnSavedItem();
        for (const auto& shelfObject : rack->RackShelf) {
            auto* shelf = shelfObject->GetComponent<game::RackShelf>();
            for (game::StorageRackItemPlacer& slot : shelf->rackItemPlacers) slot.isOccupied = true;
            shelf->SpawnMissingPlacedItems(0);
            for (const game::StorageRackItemPlacer& slot : shelf->rackItemPlacers) parcels += slot.placedItemRef ? 1 : 0;
        }
    }
    return parcels;
}

void BM_GameWorldFrameWithFullRacks(benchmark::State& state) {
    playerbench::PlayerWorld world;
    if (!world.started()) {
        state.SkipWithError("the game world did not start");
        return;
    }
    const int parcels = FillRacks(static_cast<int>(state.range(0)));
    if (parcels <= 0) {
        state.SkipWithError("no rack template or no parcel template");
        return;
    }
    for (int i = 0; i < 120; ++i) world.Step();  // the parcels' first frames and the shelves' loads are over
    for (auto _ : state) world.Step();
    state.counters["parcels"] = parcels;
}
BENCHMARK(BM_GameWorldFrameWithFullRacks)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
