// What the window front-end reads of the world each frame: the main camera's render list
// of the game world, built into a kept list with culling to the view, beside a fresh list
// of every renderer on the camera's mask (how it was built before) and a raw walk of the
// same renderers' poses. The driver's own share needs a window: see the window's
// frame-time overlay.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchWorld.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/RenderList.h"
#include "engine/media/RenderSystem.h"
#include "engine/media/Renderer.h"

namespace {

// The game world's main camera once the world has settled; none (and the run marked) without one.
engine::Camera* SettledCamera(benchworld::BenchWorld& world, benchmark::State& state) {
    world.Run(60);
    engine::Camera* camera = engine::RenderSystem::Get().mainCamera();
    if (!camera) state.SkipWithError("no main camera");
    return camera;
}

void BM_WorldRenderListKept(benchmark::State& state) {
    benchworld::BenchWorld world("render-list-bench");
    engine::Camera* camera = SettledCamera(world, state);
    if (!camera) return;
    std::vector<engine::RenderItem> items;
    for (auto _ : state) {
        engine::BuildRenderList(*camera, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_WorldRenderListKept)->Unit(benchmark::kMicrosecond);

void BM_WorldRenderListAllOnMask(benchmark::State& state) {
    benchworld::BenchWorld world("render-list-bench");
    engine::Camera* camera = SettledCamera(world, state);
    if (!camera) return;
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<engine::Renderer*> all = engine::RenderSystem::VisibleRenderers(camera->cullingMask());
        n = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["renderers"] = static_cast<double>(n);
}
BENCHMARK(BM_WorldRenderListAllOnMask)->Unit(benchmark::kMicrosecond);

void BM_RawRendererPoses(benchmark::State& state) {
    benchworld::BenchWorld world("render-list-bench");
    world.Run(60);
    const std::vector<engine::Renderer*> all = engine::RenderSystem::VisibleRenderers();
    for (auto _ : state) {
        float sum = 0;
        for (const engine::Renderer* r : all) sum += r->transform().position().x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["renderers"] = static_cast<double>(all.size());
}
BENCHMARK(BM_RawRendererPoses)->Unit(benchmark::kMicrosecond);

}  // namespace
