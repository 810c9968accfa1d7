#pragma once
// What a bought warehouse must be cleared of before it opens (trash for the dust bin,
// dust stains for the mop, as children of the warehouse's two containers), the trash
// spawner with its points and template, and the tool rack on the warehouse wall.
namespace game {
class WarehouseManager;
}  // namespace game

namespace content {

// After BuildWarehouse: the warehouse counts the containers' children when it loads.
void BuildWarehouseTrash(game::WarehouseManager& warehouse);

}  // namespace content
