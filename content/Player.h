#pragma once
// The player: a capsule on the character motor with its controller, controls facade
// and input bridge; the look camera, which is also the view object carrying the aim
// ray and the hands; the dust puff.
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {
class UIController;
}

namespace content {

inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kPlayerCameraName = "PlayerCamera";

struct PlayerRig {
    engine::GameObject* body = nullptr;
    engine::Camera* camera = nullptr;  // on the view object
};

PlayerRig BuildPlayer();
// The HUD's stick and look pad drive the player.
void ConnectPlayerControls(const PlayerRig& rig, game::UIController& hud);

}  // namespace content
