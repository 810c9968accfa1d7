// A busy warehouse frame: parcels lying about, 20 belts carrying parcels, the van loading.
// Compare with BM_EmptyGameWorldFrame of the same run; the argument is the parcel count.
#include <benchmark/benchmark.h>

#include "BusyWarehouse.h"

namespace {

void BM_BusyWarehouseFrame(benchmark::State& state) {
    warehousebench::BusyWarehouse world(static_cast<int>(state.range(0)));
    if (!world.started()) state.SkipWithError("the game world did not start");
    const long fedBefore = world.Fed();
    for (auto _ : state) world.Step();
    // Rides completed per second of play: the belts kept carrying throughout.
    state.counters["rides_per_s"] = static_cast<double>(world.Fed() - fedBefore) /
                                    (static_cast<double>(state.iterations()) * warehousebench::kFrame);
}
BENCHMARK(BM_BusyWarehouseFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
