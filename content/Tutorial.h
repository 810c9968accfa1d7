#pragma once
// The guided tutorial of the game world: its manager with the authored catalogue
// (data/tutorial/catalogue.json) and its guidance objects on the HUD canvas (overlay
// with the cut-out, instruction box, tap panel, hand) and in the world (the 3D pointer).
namespace game {
class GameTutorialManager;
class UIController;
}  // namespace game

namespace content {

game::GameTutorialManager* BuildTutorial(game::UIController* hud);

}  // namespace content
