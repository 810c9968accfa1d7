#include "content/WarehouseTrash.h"

#include <string>

#include "content/LevelGeometry.h"
#include "content/Tools.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseTrash.h"

// Authored values: three trash objects and three stains, the ids the tutorial's per-object
// sub-tasks name ("B1_Trash_S_1".."3", "B1_Dust_S_1".."3"), spread over the open floor of
// the warehouse annex (x 15..39, z -12..12) clear of the gates on the north wall, the
// storage room in the east and the bed in the south-west corner.
namespace content {
namespace {

using engine::Color;
using engine::Vector3;

constexpr Vector3 kContainerPosition{27.0f, 0.0f, 0.0f};
constexpr Vector3 kTrashPositions[] = {{19.5f, 0.2f, 3.0f}, {23.0f, 0.2f, -4.0f}, {27.5f, 0.2f, 5.0f}};
constexpr Vector3 kStainPositions[] = {{21.0f, 0.01f, -7.0f}, {25.0f, 0.01f, 1.0f}, {29.0f, 0.01f, -2.0f}};
// On the floor, where the cleaner walks to: a spawned piece lands just above its point.
constexpr Vector3 kSpawnPoints[] = {{18.0f, 0.0f, -3.0f}, {20.0f, 0.0f, -1.0f}, {24.0f, 0.0f, -8.0f},
                                    {26.0f, 0.0f, 3.0f},  {28.0f, 0.0f, -6.0f}, {30.0f, 0.0f, 1.0f}};
constexpr float kSpawnLift = 0.3f;
// On the south wall, facing into the warehouse.
constexpr Vector3 kToolRackPosition{22.0f, 1.5f, -11.85f};
constexpr const char* kSpawnedTrashTemplate = "WarehouseSpawnedTrash";

const Color kTrashColor(0.3f, 0.3f, 0.25f), kStainColor(0.35f, 0.28f, 0.2f);

// Aimed at, but walked through: the aim ray hits triggers.
engine::GameObject* Cleanable(const std::string& name, const Vector3& at, const Vector3& size, const Color& color,
                              engine::GameObject* container) {
    engine::GameObject* go = BuildSolid({.name = name,
                                         .position = at,
                                         .size = size,
                                         .layer = Layer::Interactable,
                                         .tag = "Trash",
                                         .color = color});
    auto* box = go->GetComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->navigationStatic = false;
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    if (container) go->transform().SetParent(&container->transform(), true);
    return go;
}

engine::GameObject* Container(engine::Ref<engine::GameObject>& slot, const char* name) {
    if (!slot.Get()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(kContainerPosition);
        slot.Reset(go);
    }
    return slot.Get();
}

// Falls from its point as a trigger and turns solid on what it lands on.
engine::Prefab SpawnedTrashTemplate() {
    return {kSpawnedTrashTemplate, [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = Cleanable(kSpawnedTrashTemplate, a.position + Vector3(0, kSpawnLift, 0),
                                                   Vector3(0.35f, 0.35f, 0.35f),
                                                   kTrashColor, nullptr);
                go->transform().SetRotation(a.rotation);
                if (a.parent) go->transform().SetParent(a.parent, true);
                go->AddComponent<engine::Rigidbody>();
                go->AddComponent<game::TrashTriggers>();
                go->AddComponent<game::BankDustBinTrash>();
                return go;
            }};
}

void BuildTrashSpawner() {
    engine::GameObject* go = engine::GameObject::Create("BankTrashManager");
    auto* spawner = go->AddComponent<game::BankTrashManager>();
    int n = 1;
    for (const Vector3& at : kSpawnPoints) {
        engine::GameObject* point = engine::GameObject::Create("Trash Spawn Point " + std::to_string(n++), &go->transform());
        point->transform().SetPosition(at);
        spawner->trashSpawnPoints.push_back({engine::Ref<engine::Transform>(&point->transform()), false});
    }
    spawner->trashPrefabs = {SpawnedTrashTemplate()};
}

}  // namespace

void BuildWarehouseTrash(game::WarehouseManager& warehouse) {
    game::WarehouseProperties& props = warehouse.warehouseProperties;
    engine::GameObject* trash = Container(props.warehouseTrashContainer, "Warehouse Trash");
    engine::GameObject* dust = Container(props.warehouseDustContainer, "Warehouse Dust");
    int id = 1;
    for (const Vector3& at : kTrashPositions) {
        engine::GameObject* go =
            Cleanable("Warehouse Trash " + std::to_string(id), at, Vector3(0.4f, 0.4f, 0.4f), kTrashColor, trash);
        go->AddComponent<game::BankDustBinTrash>()->trashId = id++;
    }
    id = 1;
    for (const Vector3& at : kStainPositions) {
        engine::GameObject* go =
            Cleanable("Warehouse Stain " + std::to_string(id), at, Vector3(1.0f, 0.02f, 1.0f), kStainColor, dust);
        go->AddComponent<game::BankMopTrash>()->mopTrashId = id++;
    }
    BuildTrashSpawner();
    BuildToolRack(kToolRackPosition, 180.0f);
}

}  // namespace content
