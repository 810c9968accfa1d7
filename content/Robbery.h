#pragma once
// The robbery in the game world: the director with its thief spawn, rob, roam and exit
// points and the thief and cash-pickup templates, the broom in the player's view, and
// the robbery's HUD (timer box, thief-buster and recover buttons, intro panel) and the
// money box panel.
namespace game {
class UIController;
}

namespace content {

struct PlayerRig;

void BuildRobbery(game::UIController& hud, const PlayerRig& player);

}  // namespace content
