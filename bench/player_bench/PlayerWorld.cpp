#include "PlayerWorld.h"

#include <string>

#include "content/GameWorld.h"
#include "content/MenuScene.h"
#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"

namespace playerbench {

PlayerWorld::PlayerWorld() {
    engine::Debug::SetSink(nullptr);
    dir_ = std::filesystem::temp_directory_path() / ("sortline-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::PlayerPrefs::Reload();
    engine_ = std::make_unique<engine::Engine>();
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
    started_ = engine_->RunUntil(
        2000, [] { return game::GameController::instance && game::GameController::instance->gameStarted; }, kFrame);
    for (int i = 0; i < 30; ++i) Step();  // controls on, the body settled
}

PlayerWorld::~PlayerWorld() {
    engine_.reset();
    engine::Application::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace playerbench
