#pragma once
// The hand tools: the tool manager with its reach table, the four tools hanging unseen
// under the game controller's tool parent until one is taken, and the rack in the world
// that shows where they are kept.
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace content {

// The tools' object names are what the HUD's tool buttons pass.
void BuildHandTools(engine::GameObject* toolParent);

// A board on the wall with the four tools hanging from it; scenery only.
void BuildToolRack(const engine::Vector3& position, float yawDegrees);

}  // namespace content
