// The baseline: a frame of the game world as it starts, nothing placed and nothing carried.
#include <benchmark/benchmark.h>

#include "BusyWarehouse.h"

namespace {

void BM_EmptyGameWorldFrame(benchmark::State& state) {
    warehousebench::BusyWarehouse world(0);
    if (!world.started()) state.SkipWithError("the game world did not start");
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyGameWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
