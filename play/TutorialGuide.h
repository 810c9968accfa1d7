#pragma once
// What the tutorial points the player to, as a player sees it: the world object its
// pointer stands on and the button the hole in its dimming overlay uncovers. Read only.
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace play {

class PlayerRig;

// The solid object the tutorial's pointer marks: of the active objects with a collider,
// the one whose box holds the pointer, else the nearest to it (within 2 m). Null with
// the reason when the pointer is hidden or marks nothing.
engine::GameObject* MarkedObject(const PlayerRig& rig, std::string& why);

// The button a press at the centre of the overlay's hole lands on, and that centre; null
// with the reason when no hole is shown or nothing under it takes a press.
struct Highlighted {
    engine::GameObject* button = nullptr;
    engine::Vector2 at;
};
Highlighted HighlightedWidget(const PlayerRig& rig, std::string& why);

}  // namespace play
