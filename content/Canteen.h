#pragma once
// The canteen corner of the test room: its computer, the food spots on its counter, the
// foods on the menu, and the ordering panel on the HUD.
namespace game {
class UIController;
}

namespace content {

inline constexpr const char* kCanteenComputerName = "Canteen Computer";

void BuildCanteen(game::UIController& hud);

}  // namespace content
