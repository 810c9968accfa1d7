#pragma once
// Builds the play panel's controls (see PlayControls in Hud.h).
namespace engine {
class Transform;
}

namespace content {

void BuildPlayControls(engine::Transform& panel);

}  // namespace content
