#pragma once
// The HUD's laptop panel (UIController.pcClickPanel): its tab row and pages, the item
// store's containers and templates, its cart with the clear and buy buttons, and the
// rules page whose sub-tabs show how a parcel is judged.
namespace engine {
class Transform;
}
namespace game {
class UIController;
}

namespace content {

// Tab indices the game addresses: the office computer opens Home, the inspection
// counter's laptop opens Rules. The cash and staff pages are empty until their owners are
// built.
inline constexpr const char* kLaptopTabNames[] = {"Home", "Store", "Cash", "Staff", "Rules", "Upgrades"};

void BuildLaptop(game::UIController& ui, engine::Transform& root);

}  // namespace content
