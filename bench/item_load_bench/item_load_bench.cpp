// Bought items coming back at the start of a game-world visit: decoding the record of
// 2,000 and 20,000 items (per item, the two should be alike), and the whole load in the
// game world: how many seconds of play pass before the items are in and saving is on,
// the longest frame (thread CPU) while they come, and the loading routine's own share
// of its busiest frame. Loading frames are paced at 60 a second of wall time. Beside
// them, the median frame once every item is in: the floor a loading frame stands on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "content/GameWorld.h"
#include "core/GameController.h"
#include "core/ItemSavingProps.h"
#include "core/ItemsSavingManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#if __has_include("engine/core/WorkClock.h")
#include "engine/core/WorkClock.h"
#define ITEM_LOAD_BENCH_WORK_CLOCK 1
#endif
#include "play/HeadlessRunner.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/nrbf/Serialize.h"

namespace {

constexpr double kLoadFrame = 1.0 / 60.0;
constexpr float kPitch = 0.65f;
constexpr int kLoadedFrames = 300;  // five seconds once loaded
constexpr float kBoxHalfHeight = 0.25f;

// Placed potted plants and boxes on a grid over the warehouse floor, layer over layer,
// standing apart as placing leaves them (no two overlap: a box is 0.6 m wide). The plants
// stay where they were placed; boxes are bodies that fall once woken, so they stand on
// the floor, in the first layer only, as a saved box would.
game::PurchasedItemsData MakeItems(int count) {
    game::PurchasedItemsData data;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<game::ItemSavingProps>();
        r->mainCatId = 0;
        r->subCatId = 4;
        r->itemId = 0;
        const int cell = i % 2000, layer = i / 2000;
        r->isInBox = layer == 0 && i % 3 == 0;
        r->itemCount = 1;
        r->positionSaved = true;
        r->isPlacedRight = true;
        const float y = r->isInBox ? kBoxHalfHeight : 0.4f + 0.8f * static_cast<float>(layer);
        r->itemPosition = engine::Vector3(26.0f + kPitch * static_cast<float>(cell % 40), y,
                                          -11.0f + kPitch * static_cast<float>(cell / 40));
        data.savedItems.push_back(std::move(r));
    }
    return data;
}

void BM_DecodePurchasedItems(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = engine::nrbf::Serialize(MakeItems(n));
    for (auto _ : state) {
        engine::nrbf::DecodeReport report;
        auto back = engine::nrbf::Deserialize<game::PurchasedItemsData>(bytes, report);
        if (!back || back->savedItems.size() != static_cast<size_t>(n)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back);
    }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodePurchasedItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Frames only, no wall clock: "play_s" is frames times the frame's length.
void BM_LoadBoughtItems(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    const int n = static_cast<int>(state.range(0));
    double playSeconds = 0, longestFrameMs = 0, routineMs = 0, steadyMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("sortline-item-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::PlayerPrefs::Reload();
        {
            // The menu first, as a player comes: it loads the catalogue the items are found in.
            auto session = std::make_unique<play::HeadlessSession>(1);
            engine::Engine* eng = &session->engine();
            eng->RunFrames(120, kLoadFrame);
            if (!game::SerializationManager::Save(MakeItems(n), game::PurchasedItemsData::kRecordName))
                state.SkipWithError("could not write the record");
            // The routine's own work per frame: the work clock as the routine reads it.
            [[maybe_unused]] double routineFrame = 0, last = 0;
            [[maybe_unused]] bool counting = false;
#if defined(ITEM_LOAD_BENCH_WORK_CLOCK)
            engine::WorkClock::SetSource([&] {
                timespec ts{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
                const double now = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
                if (counting) routineFrame += now - last;
                counting = true;
                last = now;
                return now;
            });
#endif
            state.ResumeTiming();
            engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
            int loadingFrames = 0;
            bool loadingStarted = false;
            for (int frame = 0; frame < 200000; ++frame) {
                auto* items = game::ItemsSavingManager::instance;
                if (items && items->isDataInitialized) break;
                routineFrame = 0;
                counting = false;
                timespec ts0{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts0);
                const double before = static_cast<double>(ts0.tv_sec) + static_cast<double>(ts0.tv_nsec) * 1e-9;
                const auto frameDue = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadFrame);
                eng->Step(kLoadFrame);
                timespec ts{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
                const double after = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
                // From the frame the record is read (and decoded, or handed to a worker).
                if (game::ItemsSavingManager::instance && game::ItemsSavingManager::instance->IsLoading())
                    loadingStarted = true;
                if (loadingStarted) {
                    // Paced like the game's frames: a record decoded on a worker meanwhile
                    // takes the frames its wall time spans, not thousands of empty ones.
                    std::this_thread::sleep_until(frameDue);
                    ++loadingFrames;
                    longestFrameMs = std::max(longestFrameMs, (after - before) * 1e3);
                    routineMs = std::max(routineMs, routineFrame * 1e3);
                }
            }
            playSeconds = loadingFrames * kLoadFrame;
            std::vector<double> steady;
            for (int frame = 0; frame < kLoadedFrames; ++frame) {
                // Paced as the loading frames are: caches cool between frames as in the game.
                const auto frameDue = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadFrame);
                const double before = ThreadSeconds();
                eng->Step(kLoadFrame);
                steady.push_back(ThreadSeconds() - before);
                std::this_thread::sleep_until(frameDue);
            }
            std::nth_element(steady.begin(), steady.begin() + kLoadedFrames / 2, steady.end());
            steadyMs = steady[kLoadedFrames / 2] * 1e3;
            state.PauseTiming();
#if defined(ITEM_LOAD_BENCH_WORK_CLOCK)
            engine::WorkClock::SetSource(nullptr);
#endif
            session.reset();
        }
        engine::Application::SetPersistentDataPath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        state.ResumeTiming();
    }
    state.counters["play_s"] = playSeconds;
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["routine_frame_ms"] = routineMs;
    state.counters["loaded_frame_ms"] = steadyMs;
}
BENCHMARK(BM_LoadBoughtItems)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
