// The first day played headless, as `sortline --scenario scenarios/first-day` plays it:
// game seconds per wall second and the process's peak memory, beside the raw floor of
// the same number of frames of a bare day loop.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "content/MenuScene.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "raw_day.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSeed = 1;
long g_frames = 0;  // of the last day played, for the raw floor

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_FirstDayHeadless(benchmark::State& state) {
    const auto text = engine::Files::ReadAll(std::string(SORTLINE_SOURCE_DIR) + "/scenarios/first-day");
    const auto parsed = text ? play::ParseScenario(*text, "first-day") : play::ParseResult{};
    if (!parsed.scenario) {
        state.SkipWithError("scenarios/first-day cannot be read");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "sortline-first-day-bench";
    const std::string previous = engine::Application::persistentDataPath();
    engine::Debug::SetSink(nullptr);
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string() + "/");
        play::WriteStartingProfile(parsed.scenario->profile);
        state.ResumeTiming();
        play::RunResult result;
        {
            play::HeadlessSession session(kSeed);
            play::GameRig rig;
            play::ScenarioDriver driver(session.engine(), rig, nullptr, kFrame);
            if (play::EnterGameWorld(driver).empty()) result = driver.Run(*parsed.scenario);
            gameSeconds += driver.now();
            g_frames = driver.frames();
        }
        engine::SceneManager::ClearRegisteredScenes();
        if (!result.passed) {
            state.SkipWithError(("the first day failed: " + result.message).c_str());
            break;
        }
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(g_frames);
    state.counters["peak_MB"] = PeakMegabytes();
    engine::Application::SetPersistentDataPath(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FirstDayHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same frames of a bare day loop: the floor the game's frames stand on.
void BM_RawDayLoop(benchmark::State& state) {
    const long frames = g_frames > 0 ? g_frames : 30000;
    void* day = rawday::Make();
    double gameSeconds = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawday::Play(day, frames, kFrame));
        gameSeconds += static_cast<double>(frames) * kFrame;
    }
    rawday::Free(day);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RawDayLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
