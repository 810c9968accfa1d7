#pragma once
// The game scene's HUD canvas with the UIController and every widget it drives, wired to
// its buttons. The game-world builder calls this inside its construction scope.
namespace engine {
class Scene;
}
namespace engine {
class Image;
class TouchPad;
}  // namespace engine
namespace game {
class FloatingJoystick;
class UIController;
}  // namespace game

namespace content {

game::UIController* BuildHud(engine::Scene& scene);

// The play panel's controls (under the HUD's fpsModePanel): the full-screen look pad,
// which also takes taps, the movement stick over it and the crosshair.
inline constexpr const char* kLookPadName = "LookPad";
inline constexpr const char* kMovementStickName = "MovementStick";
inline constexpr const char* kCrosshairName = "Crosshair";

struct PlayControls {
    game::FloatingJoystick* stick = nullptr;
    engine::TouchPad* lookPad = nullptr;
    engine::Image* crosshair = nullptr;
};

// Null members when the HUD has no such control.
PlayControls FindPlayControls(const game::UIController& hud);

}  // namespace content
