#pragma once
// The laptop's upgrade page: the page manager with its containers, templates and looks.
namespace engine {
class Transform;
}
namespace game {
class UIController;
}

namespace content {

// The manager goes on `host`, the page's widgets under `page`.
void BuildUpgradesPage(game::UIController& ui, engine::Transform* page, engine::Transform& host);

}  // namespace content
