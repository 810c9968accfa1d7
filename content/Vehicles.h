#pragma once
// The vehicles of the game world: the player's riding rig, the owned vehicles' kinds and
// parking spots, the rental hoverboards with their offers, the trolley ramp, and the
// HUD's offer, riding and timer panels.
namespace game {
class UIController;
}

namespace content {

struct PlayerRig;

inline constexpr const char* kTrolleyTemplateName = "Trolley";
inline constexpr const char* kOwnedBoardTemplateName = "Hoverboard";

void BuildVehicles(const PlayerRig& player);
void BuildVehicleHud(game::UIController& hud);

}  // namespace content
