#pragma once
// The game world's doors and its pick-and-place items: the test room's door and shutter,
// a few test items, and the templates that bring a bought decoration or piece of
// furniture back from its record.
#include <string>

#include "engine/math/Color.h"
#include "engine/media/Material.h"
#include "engine/math/Vector3.h"

namespace game {
class DoorOpen;
class PlacableItem;
}  // namespace game

namespace content {

struct PlaceableSpec {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 size{0.5f, 0.5f, 0.5f};
    engine::Color color = engine::Color::white();
    bool placeFreely = false;
};

// The look of a preview that cannot be placed where it is.
engine::MaterialPtr InvalidPlacerMaterial();

// A loose physics body the player can pick, throw and (when placeFreely) place with the preview.
game::PlacableItem* BuildPlacable(const PlaceableSpec& spec);

// A hinged door in a partition wall across the room, with its trigger volume, and a
// window shutter on the east wall; both tapped open and shut.
void BuildDoors();

// The test items lying in the room.
void BuildTestItems();

// "Box_<key>" (the delivered box) for every item of the catalogue, and "Item_<key>" (a
// placeable stand-in block) for those without a template of their own.
void RegisterBoughtItemTemplates();

}  // namespace content
