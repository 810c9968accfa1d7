#pragma once
// One call per block of level geometry: a box collider, its renderer, tag and layer.
// Layers are named here so every builder of the game world uses the same numbers.
#include <initializer_list>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

enum class Layer : int {
    Default = 0,
    IgnoreRaycast = 2,  // never hit by rays
    Interactable = 8,   // what the aim ray looks for
    Ground = 9,         // floors: walkable, and where held items are placed
    Wall = 10,          // blocks the aim ray and the player
    Player = 11,        // the player's capsule, never aimed at
};

int LayerMask(std::initializer_list<Layer> layers);

struct Solid {
    std::string name;
    engine::Vector3 position;  // centre, in the parent's space
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
    engine::Quaternion rotation = engine::Quaternion::identity();
    Layer layer = Layer::Default;
    std::string tag = "Untagged";
    engine::Color color = engine::Color::white();
    engine::Transform* parent = nullptr;
};

// A static box (collider and cube renderer of the same size).
engine::GameObject* BuildSolid(const Solid& solid);

// The object's mesh drawn as the named model (content/MeshNames.h) at the same size; its
// collider stays as it is. Returns the object.
engine::GameObject* DrawnAs(engine::GameObject* go, const char* meshName);

}  // namespace content
