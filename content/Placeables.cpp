#include "content/Placeables.h"
#include "content/SoundBank.h"

#include <optional>

#include "content/LevelGeometry.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/DoorOpen.h"
#include "interaction/PlacableItem.h"
#include "store/Box.h"
#include "store/ItemData.h"

namespace content {

using engine::Vector3;

namespace {

// The partition runs across the room south of the spawn; its doorway is centred on x = 0.
constexpr float kPartitionZ = -8.0f;
constexpr float kPartitionDoorWidth = 2.0f;
constexpr float kDoorHeight = 2.4f;
constexpr float kPlaceablesRoomHalf = 15.0f;
constexpr float kPlaceablesWallHeight = 3.0f;

// The size and colour of a placeable stand-in block.
struct BlockLook {
    Vector3 size;
    engine::Color color;
};

// Every item of the catalogue, by category and sub-category: the item count and, for
// items without a template of their own, the stand-in block they come out of their box
// as. The belts, bank machines and racks register their own templates.
struct BoughtKind {
    game::CategoryName category;
    int subCat;
    int count;
    std::optional<BlockLook> standIn;
};
constexpr BoughtKind kBoughtKinds[] = {
    {game::CategoryName::Products, 0, 3, std::nullopt},
    {game::CategoryName::Products, 1, 8, std::nullopt},  // paint cans: content/Paint.cpp
    {game::CategoryName::Products, 2, 2, std::nullopt},
    {game::CategoryName::Products, 3, 5, BlockLook{{0.8f, 0.9f, 0.8f}, engine::Color(0.55f, 0.35f, 0.2f)}},
    {game::CategoryName::Products, 4, 6, BlockLook{{0.5f, 0.7f, 0.5f}, engine::Color(0.3f, 0.6f, 0.35f)}},
    {game::CategoryName::Racks, 0, 2, std::nullopt},
    {game::CategoryName::Racks, 1, 2, std::nullopt},
    {game::CategoryName::Racks, 2, 2, std::nullopt},
};

constexpr Vector3 kBoxSize{0.6f, 0.5f, 0.6f};

// A delivered cardboard box: picked into the hands, thrown, opened from the HUD.
engine::GameObject* BuildBox(const std::string& name, const engine::PrefabArgs& a) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->SetTag("PickItem");
    go->transform().SetPosition(a.position);
    go->transform().SetRotation(a.rotation);
    if (a.parent) go->transform().SetParent(a.parent, true);
    go->AddComponent<engine::BoxCollider>()->SetSize(kBoxSize);
    go->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("Cardboard", engine::Color(0.72f, 0.55f, 0.35f)));
    go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* box = go->AddComponent<game::Box>();
    GiveHandlingSounds(*box);
    engine::GameObject* label = engine::GameObject::Create("BoxPicture", &go->transform());
    label->transform().SetLocalPosition(Vector3(0.0f, kBoxSize.y * 0.5f + 0.01f, 0.0f));
    box->boxItemImages.emplace_back(label->AddComponent<engine::SpriteRenderer>());
    box->pickedPosition = Vector3(0.0f, -0.1f, 0.3f);
    box->pickedAngle = Vector3(0.0f, 0.0f, 0.0f);
    box->camChildScale = 0.6f;
    box->normalScale = 1.0f;
    box->throwForceMul = 1.0f;  // a gentle toss: the box lands within reach
    box->defaultLayer = static_cast<int>(Layer::Interactable);  // aimed at again once thrown
    box->placableTags = {"Floor"};
    box->ignoredTags = {"DoorTrigger", "Player"};
    return go;
}

void RegisterStandIn(const BoughtKind& kind, const BlockLook& look, int id) {
    const std::string name = "Item_" + game::CatalogueItemKey(kind.category, kind.subCat, id);
    engine::PrefabRegistry::Register({name, [name, kind, look, id](engine::Scene&, const engine::PrefabArgs& a) {
                                          const game::GameManager* gm = game::GameManager::instance;
                                          const game::ItemData* entry =
                                              gm ? gm->GetItem(kind.category, kind.subCat, id) : nullptr;
                                          game::PlacableItem* item = BuildPlacable({.name = name,
                                                                                    .position = a.position,
                                                                                    .size = look.size,
                                                                                    .color = look.color,
                                                                                    .placeFreely = true});
                                          item->transform().SetRotation(a.rotation);
                                          if (a.parent) item->transform().SetParent(a.parent, true);
                                          item->mainCat = kind.category;
                                          item->SubCatId = kind.subCat;
                                          item->itemId = id;
                                          if (entry) item->itemName = entry->itemName;
                                          return &item->gameObject();
                                      }});
}

}  // namespace

engine::MaterialPtr InvalidPlacerMaterial() {
    static const engine::MaterialPtr look =
        engine::Material::Create("InvalidPlacer", engine::Color(0.9f, 0.15f, 0.1f, 0.5f));
    return look;
}

game::PlacableItem* BuildPlacable(const PlaceableSpec& spec) {
    engine::GameObject* go = engine::GameObject::Create(spec.name);
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->SetTag("PickItem");
    go->transform().SetPosition(spec.position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(spec.size);
    box->navigationStatic = false;
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create(spec.name, spec.color));
    // Resting where it was put until picked: thrown, it falls as a physics body.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* item = go->AddComponent<game::PlacableItem>();
    GiveHandlingSounds(*item);
    item->itemName = spec.name;
    item->canPlaceDynamically = spec.placeFreely;
    // Held low and to the right, at a size that does not block the view.
    item->pickedPosition = Vector3(0.25f, 0.0f, 0.2f);
    item->pickedAngle = Vector3(0.0f, 20.0f, 0.0f);
    item->camChildScale = 0.5f;
    item->normalScale = 1.0f;
    item->throwForceMul = 3.0f;
    item->placableTags = {"Floor"};
    item->validTags = {"Wall"};
    item->ignoredTags = {"DoorTrigger", "Player"};
    if (spec.placeFreely) {
        item->SetDefaultValues();
        // Built with the scene, before the controller that hands out the look is awake.
        for (engine::MaterialPtr& m : item->invalidPlacerMaterials)
            if (!m) m = InvalidPlacerMaterial();
    }
    return item;
}

void BuildDoors() {
    const engine::Color wall(0.8f, 0.78f, 0.7f), wood(0.5f, 0.32f, 0.18f), steel(0.6f, 0.62f, 0.66f);
    const float y = kPlaceablesWallHeight * 0.5f;
    const float side = kPlaceablesRoomHalf - kPartitionDoorWidth * 0.5f;
    for (float sign : {-1.0f, 1.0f})
        BuildSolid({.name = sign < 0 ? "PartitionWest" : "PartitionEast",
                    .position = Vector3(sign * (kPartitionDoorWidth * 0.5f + side * 0.5f), y, kPartitionZ),
                    .size = Vector3(side, kPlaceablesWallHeight, 0.2f),
                    .layer = Layer::Wall,
                    .tag = "Wall",
                    .color = wall});
    BuildSolid({.name = "PartitionLintel",
                .position = Vector3(0, kDoorHeight + (kPlaceablesWallHeight - kDoorHeight) * 0.5f, kPartitionZ),
                .size = Vector3(kPartitionDoorWidth, kPlaceablesWallHeight - kDoorHeight, 0.2f),
                .layer = Layer::Wall,
                .tag = "Wall",
                .color = wall});

    // The hinge on the west jamb; the leaf swings south, away from the spawn.
    engine::GameObject* hinge = engine::GameObject::Create("Test Door");
    hinge->transform().SetPosition(Vector3(-kPartitionDoorWidth * 0.5f, 0, kPartitionZ));
    hinge->AddComponent<engine::Outline>()->SetEnabled(false);
    engine::GameObject* leaf = BuildSolid({.name = "Test Door Leaf",
                                           .position = Vector3(kPartitionDoorWidth * 0.5f, kDoorHeight * 0.5f, 0),
                                           .size = Vector3(kPartitionDoorWidth, kDoorHeight, 0.08f),
                                           .layer = Layer::Interactable,
                                           .tag = "Door",
                                           .color = wood,
                                           .parent = &hinge->transform()});
    leaf->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    auto* door = hinge->AddComponent<game::DoorOpen>();
    door->doortypes = game::Doortypes::OthersDoor;
    door->interactName = "Door";
    door->tapOpenOnly = true;
    door->doorOpenAngle = 90.0f;
    door->doorCloseAngle = 0.0f;
    door->smooth = 3.0f;

    // Deep enough on both sides that a walking player finds it open.
    engine::GameObject* volume = engine::GameObject::Create("Test Door Trigger");
    volume->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    volume->SetTag("DoorTrigger");
    volume->transform().SetPosition(Vector3(0, 1.0f, kPartitionZ));
    auto* trigger = volume->AddComponent<engine::BoxCollider>();
    trigger->SetSize(Vector3(kPartitionDoorWidth, 2.0f, 7.0f));
    trigger->SetIsTrigger(true);
    trigger->navigationStatic = false;
    volume->AddComponent<game::TriggerDetecter>()->door.Reset(hinge);
    // Where a walk through the door ends.
    engine::GameObject::Create("Test Door Far Side")->transform().SetPosition(Vector3(0, 0, kPartitionZ - 4.0f));

    // A roller shutter over a window in the east wall: tapping rolls its leaf up.
    engine::GameObject* shutter = engine::GameObject::Create("Test Shutter");
    shutter->transform().SetPosition(Vector3(kPlaceablesRoomHalf - 0.15f, 2.6f, -3.0f));
    shutter->AddComponent<engine::Outline>()->SetEnabled(false);
    engine::GameObject* blind = engine::GameObject::Create("Test Shutter Leaf", &shutter->transform());
    blind->SetLayer(static_cast<int>(Layer::Interactable));
    auto* blindBox = blind->AddComponent<engine::BoxCollider>();
    blindBox->SetSize(Vector3(0.08f, 1.6f, 2.0f));
    blindBox->SetCenter(Vector3(0, -0.8f, 0));
    blindBox->navigationStatic = false;
    auto* blindMesh = blind->AddComponent<engine::MeshRenderer>();
    blindMesh->SetCenter(Vector3(0, -0.8f, 0));
    blindMesh->SetSharedMaterial(engine::Material::Create("Test Shutter Leaf", steel));
    blind->transform().SetLocalScale(Vector3(1, 1, 1));
    auto* roller = shutter->AddComponent<game::DoorOpen>();
    roller->isWindow = true;
    roller->interactName = "Shutter";
    roller->tapOpenOnly = true;
    roller->doorOpenAngle = 0.1f;  // the leaf's height scale when rolled up
    roller->doorCloseAngle = 1.0f;
    roller->smooth = 2.0f;
}

void BuildTestItems() {
    // A table brings the small items up to where the view looks without craning.
    BuildSolid({.name = "Test Table",
                .position = Vector3(3.0f, 0.4f, -3.0f),
                .size = Vector3(3.0f, 0.8f, 1.0f),
                .layer = Layer::Wall,
                .tag = "Table",
                .color = engine::Color(0.45f, 0.3f, 0.2f)});
    BuildPlacable({.name = "Test Parcel", .position = Vector3(2.0f, 1.05f, -3.0f), .color = engine::Color(0.8f, 0.65f, 0.4f)});
    BuildPlacable({.name = "Test Toolbox",
                   .position = Vector3(4.0f, 1.0f, -3.0f),
                   .size = Vector3(0.6f, 0.4f, 0.3f),
                   .color = engine::Color(0.8f, 0.1f, 0.1f)});
    BuildPlacable({.name = "Test Lamp",
                   .position = Vector3(-3.0f, 0.6f, -3.0f),
                   .size = Vector3(0.4f, 1.2f, 0.4f),
                   .color = engine::Color(0.9f, 0.85f, 0.5f),
                   .placeFreely = true});
}

void RegisterBoughtItemTemplates() {
    for (const BoughtKind& kind : kBoughtKinds) {
        for (int id = 0; id < kind.count; ++id) {
            const std::string boxName = "Box_" + game::CatalogueItemKey(kind.category, kind.subCat, id);
            engine::PrefabRegistry::Register(
                {boxName, [boxName](engine::Scene&, const engine::PrefabArgs& a) { return BuildBox(boxName, a); }});
            if (kind.standIn) RegisterStandIn(kind, *kind.standIn, id);
        }
    }
}

}  // namespace content
