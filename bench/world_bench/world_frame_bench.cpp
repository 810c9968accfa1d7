// A headless frame of the game world with the HUD live, after start-up has settled:
// what every second of play costs sixty times over.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/GameWorld.h"
#include "content/MenuScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/storage/Application.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_GameWorldFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "sortline-world-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string previous = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.string() + "/");
    engine::Debug::SetSink(nullptr);
    {
        engine::Engine eng;
        engine::sdk::LocalSdk sdk;
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        eng.RunFrames(600, kFrame);  // ten seconds: loading done, the HUD up
        for (auto _ : state) eng.Step(kFrame);
        state.counters["objects"] = static_cast<double>(engine::SceneManager::GetActiveScene().objectCount());
    }
    engine::Application::SetPersistentDataPath(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GameWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
