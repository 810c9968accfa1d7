#pragma once
// What a camera sees, as plain records in drawing order: the solid meshes first, then the
// sprites and lines by sorting order. A front-end draws these; tests read them to check
// what the player would see without a window.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/media/Renderer.h"

namespace engine {

class Camera;

struct RenderItem {
    enum class Kind { Mesh, Sprite, Line };
    Kind kind = Kind::Mesh;
    const Renderer* renderer = nullptr;
    std::string name;  // the object's name
    // Meshes: the shape's unit form (centred, size 1) to world. Sprites: the unit quad.
    PrimitiveShape shape = PrimitiveShape::Cube;
    Matrix4x4 model = Matrix4x4::identity();
    Color color = Color::white();
    Color emission = Color::black();  // black unless the material emits
    std::string texture;              // the main texture's name, "" for none
    std::string sprite;               // sprites: the picture's name
    // The highlight around an aimed object.
    bool outlined = false;
    Color outlineColor = Color::white();
    float outlineWidth = 0.0f;
    // Lines, in world space.
    std::vector<Vector3> points;
    float startWidth = 0.0f;
    float endWidth = 0.0f;
    Color endColor = Color::white();  // color is the start colour
    int sortingOrder = 0;
};

// Visible renderers on the camera's culling mask that may show in its view.
std::vector<RenderItem> BuildRenderList(const Camera& camera);
// The same into a list the caller keeps from frame to frame: a steady view allocates nothing.
void BuildRenderList(const Camera& camera, std::vector<RenderItem>& out);

}  // namespace engine
