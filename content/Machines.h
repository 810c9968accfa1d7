#pragma once
// The warehouse's machines in the game world: the catalogue's belt templates, a crate
// that hands out belts, the warehouse floor area they register in, and the van bay.
namespace game {
class ParcelManager;
class WarehouseManager;
}  // namespace game

namespace content {

// After the warehouse: the van is its van trigger and takes its parcel templates.
void BuildWarehouseMachines(game::WarehouseManager& warehouse, const game::ParcelManager& parcels);

}  // namespace content
