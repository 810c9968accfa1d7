#pragma once
// The game world (build index 1): the player's camera, the game controller with its
// hands, the bought-item owner with its delivery point, the refund calculator and the
// level-up panel, the HUD and the game sound. The warehouse joins as it is built.
namespace engine {
class Scene;
}

namespace content {

inline constexpr int kGameWorldSceneIndex = 1;
inline constexpr const char* kGameWorldSceneName = "GameWorld";

void BuildGameWorld(engine::Scene& scene);

}  // namespace content
