#pragma once
// Floor paint: the looks of the catalogue's paints ("FloorPaint_<Colour>"), the paint
// cans bought items open into, and floors made of paintable tiles.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/media/Material.h"

namespace engine {
class GameObject;
}

namespace content {

// The look of a catalogue paint by its material name, or nothing for a name the table lacks.
engine::MaterialPtr FloorPaintMaterial(const std::string& name);

// "Item_Products_1_<id>": a can of the paint, ready to load the paint brush.
void RegisterPaintTemplates();

// A floor of square tiles under one object named `name` (tag "Floor", ground layer, the
// top at y = 0): every tile paintable, all of them listed with the paint manager the
// object carries, in rows from the west, north to south.
engine::GameObject* BuildPaintableFloor(const std::string& name, const engine::Vector3& min, const engine::Vector3& max,
                                        float tileSize, const engine::Color& color);

}  // namespace content
