#pragma once
// The game world (build index 1): a test room (floor, walls, aimable props), the player
// with its view and hands, the game controller, the bought-item owner with its delivery
// point, the refund calculator, the level-up panel, the HUD with the guided tutorial and
// the game sound. The warehouse joins as it is built.
namespace engine {
class Scene;
}

namespace content {

inline constexpr int kGameWorldSceneIndex = 1;
inline constexpr const char* kGameWorldSceneName = "GameWorld";

void BuildGameWorld(engine::Scene& scene);

}  // namespace content
