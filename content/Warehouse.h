#pragma once
// The parcel warehouse of the game world, an annex east of the test room: its purchase
// point and door, delivery areas and spawn points, one gate per route and the
// invalid-parcel gate with their doors, the bed, the boards and the signs; and the HUD's
// clock, weekday, fade and warehouse toggle.
namespace engine {
class GameObject;
struct PrefabArgs;
}  // namespace engine

namespace game {
class ParcelManager;
class UIController;
class WarehouseManager;
}  // namespace game

namespace content {

// The managers it made, for what is built around them next.
struct BuiltWarehouse {
    game::WarehouseManager& warehouse;
    game::ParcelManager& parcels;
};

BuiltWarehouse BuildWarehouse();
// The delivery parcel's box with its faces; the collection counter's box is one too.
engine::GameObject* BuildParcelBox(const engine::PrefabArgs& a);
// After the HUD: its clock, weekday, fade and the warehouse toggle.
void BuildWarehouseHud(game::UIController& hud, game::ParcelManager* day);

}  // namespace content
