#pragma once
// The laptop's cash page: the rewarded cash offer's card with its success and failure
// panels.
namespace engine {
class Transform;
}
namespace game {
class UIController;
}

namespace content {

void BuildCashPage(game::UIController& ui, engine::Transform* page);

}  // namespace content
