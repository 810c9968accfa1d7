#pragma once
// What the player can see in the world, for scenario conditions: the object the view
// points at, the pictures and texts shown on an object, and objects by name near the
// player. Read only; nothing here touches the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {
class GameObject;
}

namespace play {

class PlayerRig;

// How far the player's sight reaches along the view (metres).
inline constexpr float kSightDistance = 20.0f;

// Whether an object is the player's own body or view, or inside one (what they hold).
bool IsPlayers(const PlayerRig& rig, const engine::GameObject& go);

// Where to aim at an object: the middle of its solid colliders, else its position.
engine::Vector3 AimPoint(const engine::GameObject& go);

// Where an object is on screen as the topmost active camera (highest depth) shows it:
// its aim point, when that lies in the camera's picture and nothing solid is in front of
// it. Otherwise no point and why not.
struct ScreenSpot {
    std::optional<engine::Vector2> point;
    std::string camera;  // the camera's object
    std::string problem;
};
ScreenSpot ScreenSpotOf(const engine::GameObject& go);

// The first solid object along the view, the player's own body and view (and what they
// hold) left out; a collider on a rigid body stands for the body's object. Null for none.
engine::GameObject* AimedObject(const PlayerRig& rig);

// The sprite names and texts shown on an object and its children, depth first: sprites
// of shown sprite renderers and images, and the visible text of shown texts.
std::vector<std::string> ShownOn(const engine::GameObject& go);

// What an object shows: its first shown text (on it or a child), else its first shown
// sprite; "" when it shows nothing or is hidden.
std::string ReadShown(const engine::GameObject& go);

// The box around an area's trigger volumes (its own and its children's); none when it
// has no trigger collider.
std::optional<engine::Bounds> AreaBounds(const engine::GameObject& area);

// The active object nearest the player whose name starts with `prefix`, its position
// inside the named area's trigger volumes when an area is given (for a rack or a shelf:
// held in its slots, under it). An object inside
// another match counts as part of it; the area itself and the player's own body and view
// are never chosen. No object when there is none now; a problem when the area is unusable.
struct Nearest {
    engine::GameObject* object = nullptr;
    std::string problem;
};
Nearest NearestNamed(const PlayerRig& rig, std::string_view prefix, const std::string& area);

// How many objects `NearestNamed` could choose now; a problem when the area is unusable.
struct Counted {
    int count = 0;
    std::string problem;
};
Counted CountNamed(const PlayerRig& rig, std::string_view prefix, const std::string& area);

}  // namespace play
