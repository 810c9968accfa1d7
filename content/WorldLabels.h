#pragma once
// World labels: signs that face the player, a floating price, and the locked areas the
// game does not open (the motel lot and the gas station's pumps).
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace content {

// A world-space sign canvas turning to face the camera, with one line of text.
engine::Transform* FacingSign(const std::string& name, engine::Transform* parent, const engine::Vector3& localAt,
                              const std::string& text);

// A price that rises from where it appears and is gone a second later: it appears when its
// parent is first shown.
void FloatingPrice(engine::Transform* parent, const engine::Vector3& localAt, const std::string& text);

// The motel lot (coming at level 22) and the fuel pumps, against the test room's west wall.
void BuildLockedAreas();

}  // namespace content
