#pragma once
// The game world loaded and started for frame benchmarks, in a scratch data folder of
// its own that goes with it. Logging is off, so log lines cost nothing measured.
// Header only: every folder with sources under bench/ is a benchmark program.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "content/GameWorld.h"
#include "content/MenuScene.h"
#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"

namespace benchworld {

constexpr double kFrame = 1.0 / 60.0;

class BenchWorld {
public:
    explicit BenchWorld(const std::string& name) {
        engine::Debug::SetSink(nullptr);
        dir_ = std::filesystem::temp_directory_path() / ("sortline-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::Reload();
        engine_ = std::make_unique<engine::Engine>();
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        started_ = engine_->RunUntil(
            2000, [] { return game::GameController::instance && game::GameController::instance->gameStarted; }, kFrame);
    }
    ~BenchWorld() {
        engine_.reset();
        engine::Application::SetPersistentDataPath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool started() const { return started_; }
    engine::Engine& engine() { return *engine_; }
    void Step() { engine_->Step(kFrame); }
    void Run(int frames) { engine_->RunFrames(frames, kFrame); }

private:
    std::filesystem::path dir_;
    engine::sdk::LocalSdk sdk_;  // the local ad and analytics services, as the game has them
    std::unique_ptr<engine::Engine> engine_;
    bool started_ = false;
};

}  // namespace benchworld
