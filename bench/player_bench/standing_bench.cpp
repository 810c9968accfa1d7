// Baseline: a game-world frame with the player standing still, aiming at nothing.
#include <benchmark/benchmark.h>

#include "PlayerWorld.h"

namespace {

void BM_GameWorldFrameStanding(benchmark::State& state) {
    playerbench::PlayerWorld world;
    if (!world.started()) {
        state.SkipWithError("the game world did not start");
        return;
    }
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_GameWorldFrameStanding)->Unit(benchmark::kMicrosecond);

}  // namespace
