#pragma once
// The HUD's laptop panel (UIController.pcClickPanel): its tab row and pages, the item
// store's containers and templates, and its cart with the clear and buy buttons.
namespace engine {
class Transform;
}
namespace game {
class UIController;
}

namespace content {

// Tab indices the game addresses (the pages of tabs other than the store are empty
// until their owners are built).
inline constexpr const char* kLaptopTabNames[] = {"Rules", "Store", "Cash", "Staff", "Management", "Upgrades"};

void BuildLaptop(game::UIController& ui, engine::Transform& root);

}  // namespace content
