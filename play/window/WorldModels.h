#pragma once
// The window's models of the named meshes: each a few built-in shapes laid out in the
// named mesh's unit box (centred, size 1), coloured from the renderer's material or in a
// colour of their own (rubber, glass, hazard stripes). Built in code; nothing loaded.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/media/Renderer.h"

namespace play {

struct ModelPart {
    engine::PrimitiveShape shape = engine::PrimitiveShape::Cube;
    engine::Matrix4x4 local = engine::Matrix4x4::identity();  // the shape's unit form into the mesh's unit box
    bool ownColour = false;                                   // false: the material's colour times shade
    engine::Color colour = engine::Color::white();            // the part's own colour, or the shade
};

// The model of a named mesh; null for a name without one (drawn as its box).
const std::vector<ModelPart>* FindWorldModel(std::string_view meshName);

}  // namespace play
