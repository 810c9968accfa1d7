#pragma once
// The catalogue's conveyor belts: short, standard and long, each a bed that carries along
// its own +z from a loading zone at the back to just past its front edge.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {
class ConveyorBelt;
}

namespace content {

inline constexpr float kBeltTopHeight = 0.5f;
inline constexpr float kBeltWidth = 0.8f;
// Lengths of sub-category 0's items 0, 1, 2.
inline constexpr float kBeltLengths[] = {2.0f, 3.0f, 4.5f};

// A belt standing on the floor at `position` (the middle of its underside).
game::ConveyorBelt* BuildConveyorBelt(const std::string& name, float length, const engine::Vector3& position,
                                      const engine::Quaternion& rotation = engine::Quaternion::identity());

// "Item_Products_0_<id>" for every belt of the catalogue.
void RegisterBeltTemplates();

}  // namespace content
