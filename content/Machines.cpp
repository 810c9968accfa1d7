#include "content/Machines.h"

#include "content/ConveyorBelts.h"
#include "content/LevelGeometry.h"
#include "content/VanBay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace content {

using engine::Vector3;

namespace {

// The east side of the room, north of the partition, is the warehouse floor: the van's
// bay and the floor belts go on.
void BuildWarehouseArea() {
    engine::GameObject* go = engine::GameObject::Create("WarehouseFloorArea");
    go->SetTag("AreaTrigger");
    go->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    go->transform().SetPosition(Vector3(10.0f, 1.5f, 3.5f));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(9.6f, 3.0f, 22.6f));
    box->SetIsTrigger(true);
    box->navigationStatic = false;
    auto* area = go->AddComponent<game::TriggerArea>();
    area->triggerAreaType = game::AreaType::Warehouse;
    area->relatedTo = game::ObjectRelavance::Warehouse;
}

}  // namespace

void BuildWarehouseMachines() {
    RegisterBeltTemplates();
    BuildWarehouseArea();
    BuildBeltDispenser(Vector3(6.0f, 0.4f, 2.0f));

    // Parked along the east wall, facing south; it drives down to the partition and back.
    VanBaySpec van;
    van.path = {Vector3(12.0f, 0.0f, 9.0f), Vector3(12.0f, 0.0f, -4.0f)};
    van.heading = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    van.route = game::ValidAreaType::ByRoad;  // every weekday has road deliveries
    van.capacity = 5;
    // Found rather than through their instances: those are set once the scene wakes.
    if (const auto* parcels = engine::FindObjectOfType<game::ParcelManager>(true)) van.parcelPrefabs = parcels->parcelBoxes;
    game::VanParcelTrigger* trigger = BuildVanBay(van);
    if (auto* wm = engine::FindObjectOfType<game::WarehouseManager>(true)) wm->vanTrigger.Reset(&trigger->gameObject());
}

}  // namespace content
