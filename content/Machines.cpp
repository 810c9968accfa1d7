#include "content/Machines.h"

#include "content/ConveyorBelts.h"
#include "content/VanBay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace content {

using engine::Vector3;

constexpr Vector3 kVanParking{31.0f, 0.0f, -5.5f};

void BuildWarehouseMachines(game::WarehouseManager& warehouse, const game::ParcelManager& parcels) {
    RegisterBeltTemplates();

    // Parked in the hall's south-east corner, against the storage partition and facing south:
    // clear of the doorway, the walk to the storage door, the gates, the stations and the
    // trash. It drives up to the south wall and back.
    VanBaySpec van;
    van.path = {kVanParking, Vector3(kVanParking.x, 0.0f, -9.5f)};
    van.heading = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    van.route = game::ValidAreaType::ByRoad;  // every weekday has road deliveries
    van.capacity = 5;
    van.parcelPrefabs = parcels.parcelBoxes;
    game::VanParcelTrigger* trigger = BuildVanBay(van);
    warehouse.vanTrigger.Reset(&trigger->gameObject());
    // Where a player stands to load the bed: behind its tailgate.
    engine::GameObject::Create("Delivery Van Front")->transform().SetPosition(kVanParking + Vector3(0.0f, 0.0f, 2.9f));
}

}  // namespace content
