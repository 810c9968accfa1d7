// A headless frame of the game world with the HUD live, after start-up has settled:
// what every second of play costs sixty times over.
#include <benchmark/benchmark.h>

#include "bench/support/BenchWorld.h"
#include "engine/core/Scene.h"

namespace {

void BM_GameWorldFrame(benchmark::State& state) {
    benchworld::BenchWorld world("world-bench");
    if (!world.started()) {
        state.SkipWithError("the game world did not start");
        return;
    }
    world.Run(600);  // ten seconds: start-up's routines over, the HUD up
    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(engine::SceneManager::GetActiveScene().objectCount());
}
BENCHMARK(BM_GameWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
