#include "content/Warehouse.h"
#include "content/SoundBank.h"

#include <string>
#include <vector>

#include "content/CollectionArea.h"
#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "content/Paint.h"
#include "content/ParcelLooks.h"
#include "content/WorldLabels.h"
#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "interaction/DoorOpen.h"
#include "warehouse/DeliveryRoutes.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelGates.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/ParcelTriggerChecker.h"
#include "warehouse/WarehouseBed.h"
#include "warehouse/WarehouseManager.h"

// The warehouse is an annex east of the test room (x 15..39, z -12..12), entered through a
// doorway in the room's east wall at z 6..10. Authored values, chosen for a fair first day:
// - price $1500 at level 1: a new profile ($7200) and a returning one with a few thousand
//   can buy it on the first visit, and the purchase still costs a fair share of the cash;
// - three tasks a day on weekdays, two at the weekend: with 1..5 parcels per spawn point and
//   three points, a task is 3..15 parcels, so a day is roughly 10..45 parcels, about what a
//   player carries within two or three 4-minute clock rounds;
// - three delivery areas along the east wall, one spawn point in each, so every batch
//   reaches every area and an area never waits empty for parcels that cannot come;
// - no trash or dust yet: the containers are empty, so a bought warehouse is prepared as
//   soon as the player walks in; trash objects join the containers as children.
namespace content {
namespace {

using engine::Vector3;

constexpr float kWarehouseWallHeight = 3.0f;
constexpr float kMinX = 15.0f, kMaxX = 39.0f, kMinZ = -12.0f, kMaxZ = 12.0f;
constexpr float kDoorwayZ = 8.0f, kDoorwayWidth = 4.0f;
constexpr float kGateSpacing = 3.5f;
constexpr float kStorageX = 32.5f, kStorageDoorZ = 4.0f, kStorageDoorWidth = 3.0f;
constexpr int kPrice = 1500;
constexpr int kRequiredLevel = 1;
constexpr int kWeekdayTasks = 3, kWeekendTasks = 2;

const engine::Color kWall(0.75f, 0.74f, 0.7f), kFloor(0.5f, 0.5f, 0.52f), kWood(0.55f, 0.36f, 0.2f),
    kSteel(0.55f, 0.58f, 0.62f), kGateColour(0.25f, 0.6f, 0.3f), kInvalidColour(0.75f, 0.25f, 0.2f);

engine::GameObject* Empty(const std::string& name, const Vector3& at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    return go;
}

engine::BoxCollider* TriggerBox(engine::GameObject* go, const Vector3& size) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    box->navigationStatic = false;
    return box;
}

// An image on a parcel face: the draws put their pictures here. Each face is its own
// small world-space canvas lying on its side of the box (turned so that its picture
// reads from outside), so that its picture shows on the box.
engine::GameObject* Face(const std::string& name, engine::Transform* parent, const Vector3& at, const Vector3& turn,
                         float size = 20) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    // A new canvas starts on the screen; placed on the box once it is a world canvas.
    go->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(engine::Quaternion::Euler(turn.x, turn.y, turn.z));
    go->transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    engine::RectTransform::From(&go->transform())->SetSizeDelta(engine::Vector2(size, size));
    go->AddComponent<engine::Image>();
    return go;
}

}  // namespace

engine::GameObject* BuildParcelBox(const engine::PrefabArgs& a) {
    engine::GameObject* go = engine::GameObject::Create("ParcelBox", a.parent);
    go->transform().SetPositionAndRotation(a.position, a.rotation);
    go->SetTag("Parcel");
    go->SetLayer(static_cast<int>(Layer::Interactable));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(0.5f, 0.4f, 0.5f));
    box->navigationStatic = false;
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Light enough that a throw from the hands carries it about a metre and a half.
    body->SetMass(1.0f);
    // A cardboard box.
    auto* look = go->AddComponent<engine::MeshRenderer>();
    look->SetShape(engine::PrimitiveShape::Cube);
    look->SetSize(Vector3(0.5f, 0.4f, 0.5f));
    look->SetSharedMaterial(engine::Material::Create("Cardboard", engine::Color(0.78f, 0.6f, 0.38f)));
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* parcel = go->AddComponent<game::Parcel>();
    GiveHandlingSounds(*parcel);
    parcel->itemName = "Parcel";
    parcel->pickedPosition = Vector3(0.0f, -0.1f, 0.3f);
    parcel->pickedAngle = Vector3(0.0f, 0.0f, 0.0f);
    parcel->camChildScale = 0.8f;
    namespace looks = parcel_looks;
    parcel->validFlagSprites.assign(looks::kValidFlags.begin(), looks::kValidFlags.end());
    parcel->invalidFlagSprites.assign(looks::kInvalidFlags.begin(), looks::kInvalidFlags.end());
    parcel->roadTagSprites = looks::kRoadTag;
    parcel->railTagSprites = looks::kRailTag;
    parcel->airTagSprites = looks::kAirTag;
    parcel->seaTagSprites = looks::kSeaTag;
    parcel->ValidSticker = looks::kApprovedSticker;
    parcel->InvalidSticker = looks::kDeniedSticker;
    for (const looks::AddressLook& address : looks::kAddresses) parcel->addressSprites.push_back(address.sprite);
    // Overweight parcels lie 2..15 kg above their type's range.
    for (const looks::TypeLook& type : looks::kTypes) parcel->types.push_back({type.sprite, type.minWeight, type.maxWeight});
    engine::Transform* t = &go->transform();
    const Vector3 onTop(90, 0, 0), onEast(0, -90, 0), onWest(0, 90, 0), onNorth(0, 180, 0);
    parcel->finalFlag = Face("Flag", t, Vector3(0.0f, 0.205f, 0.11f), onTop);
    parcel->finalFlag->SetActive(false);
    parcel->finalTag = Face("RouteTag", t, Vector3(0.0f, 0.205f, -0.11f), onTop);
    parcel->finalTag->SetActive(false);
    // The sides' pictures are larger, to be read at arm's length.
    parcel->Address = Face("Address", t, Vector3(0.255f, 0.0f, 0.0f), onEast, 32);
    parcel->finalType = Face("ProductType", t, Vector3(-0.255f, 0.0f, 0.0f), onWest, 32);
    parcel->Sticker = Face("Sticker", t, Vector3(0.0f, 0.0f, 0.255f), onNorth, 32);
    // Blank until a sticker is put on.
    parcel->Sticker->GetComponent<engine::Image>()->SetEnabled(false);
    return go;
}

namespace {

engine::Text* WorldText(const std::string& name, engine::Transform* canvas, const std::string& text, engine::Vector2 at) {
    engine::Text* t = engine::UiFactory::CreateText(name, canvas, text, engine::Vector2(300, 40));
    if (auto* rt = engine::RectTransform::From(&t->transform())) rt->SetAnchoredPosition(at);
    return t;
}

engine::Transform* WorldCanvas(const std::string& name, const Vector3& at, float yaw) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name, 0);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->transform().SetPosition(at);
    canvas->transform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    canvas->transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    return canvas->rectTransform();
}

struct DoorSpec {
    std::string name;
    Vector3 hinge;        // world position of the hinge
    Vector3 leafCentre;   // the leaf's centre from the hinge
    Vector3 leafSize;
    engine::Color colour;
    float openAngle;      // degrees about the hinge's up axis
    bool withButton;      // worked by a button beside it rather than by tapping it
};

// A swinging door: a hinge object with the door's behaviour and its leaf, which the
// navigation mesh ignores so that paths lead through it.
game::DoorOpen* BuildDoor(const DoorSpec& d) {
    engine::GameObject* hinge = Empty(d.name, d.hinge);
    hinge->AddComponent<engine::Outline>()->SetEnabled(false);
    engine::GameObject* leaf = BuildSolid({.name = d.name + " Leaf",
                                           .position = d.leafCentre,
                                           .size = d.leafSize,
                                           .layer = Layer::Wall,
                                           .tag = "Door",
                                           .color = d.colour,
                                           .parent = &hinge->transform()});
    leaf->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    auto* door = hinge->AddComponent<game::DoorOpen>();
    door->isDoorHaveBtn = d.withButton;
    door->tapOpenOnly = d.withButton;
    door->interactName = d.withButton ? d.name : "Door";
    door->doorOpenAngle = d.openAngle;
    door->doorCloseAngle = 0.0f;
    door->smooth = 3.0f;
    return door;
}

// The button that works a door.
void BuildDoorButton(const std::string& name, const Vector3& at, const Vector3& size, game::DoorOpenBtn::DoorType type,
                     game::DoorOpen& door) {
    engine::GameObject* button = BuildSolid({.name = name,
                                             .position = at,
                                             .size = size,
                                             .layer = Layer::Interactable,
                                             .color = engine::Color(0.95f, 0.85f, 0.2f)});
    button->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    button->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* btn = button->AddComponent<game::DoorOpenBtn>();
    btn->doorType = type;
    btn->doorOpenScriptObj = &door.gameObject();
}

void BuildShell() {
    const float cx = (kMinX + kMaxX) * 0.5f, cz = (kMinZ + kMaxZ) * 0.5f;
    const float w = kMaxX - kMinX, d = kMaxZ - kMinZ, y = kWarehouseWallHeight * 0.5f;
    // Paintable tiles of 3 by 3 units.
    BuildPaintableFloor("WarehouseFloor", Vector3(kMinX, 0, kMinZ), Vector3(kMaxX, 0, kMaxZ), 3.0f, kFloor);
    BuildSolid({.name = "WarehouseWallNorth", .position = Vector3(cx, y, kMaxZ), .size = Vector3(w, kWarehouseWallHeight, 0.2f),
                .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    // The south wall has the doorway to the parcel-collection annex.
    const float doorW = kCollectionDoorwayWestX, doorE = kCollectionDoorwayEastX;
    BuildSolid({.name = "WarehouseWallSouth", .position = Vector3((kMinX + doorW) * 0.5f, y, kMinZ),
                .size = Vector3(doorW - kMinX, kWarehouseWallHeight, 0.2f), .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    BuildSolid({.name = "WarehouseWallSouthEast", .position = Vector3((doorE + kMaxX) * 0.5f, y, kMinZ),
                .size = Vector3(kMaxX - doorE, kWarehouseWallHeight, 0.2f), .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    BuildSolid({.name = "WarehouseWallSouthLintel", .position = Vector3((doorW + doorE) * 0.5f, 2.7f, kMinZ),
                .size = Vector3(doorE - doorW, 0.6f, 0.2f), .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    BuildSolid({.name = "WarehouseWallEast", .position = Vector3(kMaxX, y, cz), .size = Vector3(0.2f, kWarehouseWallHeight, d),
                .layer = Layer::Wall, .tag = "Wall", .color = kWall});
}

// The doorway from the test room: a wooden barrier with the lock sign until the purchase,
// then a door that opens for the player walking up to it.
void BuildEntrance(game::WarehouseManager& wm) {
    game::WarehouseProperties& props = wm.warehouseProperties;
    props.warehousePrice = kPrice;
    props.warehouseReqLevel = kRequiredLevel;

    engine::GameObject* barrier = BuildSolid({.name = "Warehouse Wooden Barrier",
                                              .position = Vector3(kMinX - 0.3f, 0.9f, kDoorwayZ),
                                              .size = Vector3(0.2f, 1.8f, kDoorwayWidth),
                                              .layer = Layer::Wall,
                                              .tag = "Wall",
                                              .color = kWood});
    barrier->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    props.warehouseWoodsLockParent = barrier;
    // A sign post in front of the barrier, so the player can step up to it.
    engine::GameObject* sign = BuildSolid({.name = "WarehouseDoor",
                                           .position = Vector3(-1.2f, -0.2f, 0.0f),
                                           .size = Vector3(0.2f, 1.4f, 0.8f),
                                           .layer = Layer::Interactable,
                                           .tag = "Untagged",
                                           .color = engine::Color(0.9f, 0.8f, 0.2f),
                                           .parent = &barrier->transform()});
    sign->AddComponent<game::WarehouseUnlockCollider>();
    Empty("Warehouse Lock Front", Vector3(kMinX - 2.6f, 0.0f, kDoorwayZ));
    engine::Transform* signCanvas = WorldCanvas("Warehouse Lock Sign Canvas", Vector3(kMinX - 0.5f, 1.4f, kDoorwayZ), -90.0f);
    signCanvas->SetParent(&barrier->transform(), true);
    props.warehouseLockBtnImg = engine::UiFactory::CreateImage("WarehouseLockBtnImg", signCanvas, engine::Vector2(120, 60));
    props.warehouseLockPriceText = WorldText("WarehouseLockPriceText", signCanvas, "", engine::Vector2(0, 0));

    // The door: hinge on the south jamb, the leaf swings all the way round against the wall:
    // the navigation mesh ignores it, so open it must stand where no path runs.
    game::DoorOpen* door = BuildDoor({.name = "Warehouse Door",
                                      .hinge = Vector3(kMinX, 0.0f, kDoorwayZ - kDoorwayWidth * 0.5f),
                                      .leafCentre = Vector3(0.0f, 1.1f, kDoorwayWidth * 0.5f),
                                      .leafSize = Vector3(0.08f, 2.2f, kDoorwayWidth),
                                      .colour = kWood,
                                      .openAngle = 180.0f,
                                      .withButton = false});
    engine::GameObject* volume = Empty("Warehouse Door Trigger", Vector3(kMinX, 1.0f, kDoorwayZ));
    volume->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    volume->SetTag("DoorTrigger");
    TriggerBox(volume, Vector3(8.0f, 2.0f, kDoorwayWidth));
    volume->AddComponent<game::TriggerDetecter>()->door.Reset(&door->gameObject());
    // The price paid floats up from the doorway when the door first lets the player in.
    FloatingPrice(&volume->transform(), Vector3(-1.5f, 1.2f, 0.0f), "-$" + std::to_string(kPrice));
    volume->SetActive(false);
    wm.warehouseDoorTrigger = volume;

    // Empty for now: nothing to clear before the warehouse opens.
    props.warehouseTrashContainer = Empty("Warehouse Trash", Vector3(27.0f, 0.0f, 0.0f));
    props.warehouseDustContainer = Empty("Warehouse Dust", Vector3(27.0f, 0.0f, 0.0f));

    // Inside the annex: the player counts as at the warehouse.
    // Tagged so that items placed inside know the area they are in.
    engine::GameObject* area = Empty("Warehouse Area", Vector3(27.0f, 1.5f, 0.0f));
    area->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    area->SetTag("AreaTrigger");
    TriggerBox(area, Vector3(kMaxX - kMinX - 0.4f, 3.0f, kMaxZ - kMinZ - 0.4f));
    auto* trigger = area->AddComponent<game::TriggerArea>();
    trigger->triggerAreaType = game::AreaType::Warehouse;
    trigger->relatedTo = game::ObjectRelavance::Warehouse;
}

// Three delivery areas along the east wall, a spawn point in each.
void BuildDeliveries(game::ParcelManager& pm) {
    const engine::Prefab* parcel = engine::PrefabRegistry::Register(
        {"ParcelBox", [](engine::Scene&, const engine::PrefabArgs& a) { return BuildParcelBox(a); }});
    pm.parcelBoxes = {*parcel};
    const float zs[] = {-7.0f, 0.0f, 7.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        engine::GameObject* area = Empty("Delivery Area " + n, Vector3(35.5f, 1.0f, zs[i]));
        area->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
        TriggerBox(area, Vector3(4.0f, 2.0f, 4.0f));
        auto* checker = area->AddComponent<game::ParcelTriggerChecker>();
        checker->onEmptyTrigger.Add([] {
            if (game::ParcelManager* m = game::ParcelManager::instance) m->SpawnAfterPickedPreviousParcels(false);
        });
        pm.spawnTriggerArea.emplace_back(area);
        engine::GameObject* point = Empty("Delivery Spawn Point " + n, Vector3(35.5f, 0.6f, zs[i]));
        pm.spawnPoints.push_back({engine::Ref<engine::Transform>(&point->transform()), 0});
        // Where a player stands to pick from the area.
        Empty("Delivery Area " + n + " Front", Vector3(kStorageX + 1.1f, 0.0f, zs[i]));
    }
    pm.minSpawn = 1;
    pm.maxSpawn = 5;
    for (int day = 0; day < 7; ++day) pm.dailyTasks.push_back({day, day >= 5 ? kWeekendTasks : kWeekdayTasks});
}

// A gate recess in the north wall with its door and the button beside it.
game::ParcelGate* BuildGate(const std::string& name, float x, bool invalidGate, const game::DeliveryRoute* route,
                            game::ParcelManager& pm) {
    const float z = kMaxZ - 1.2f;
    const engine::Color colour = invalidGate ? kInvalidColour : kGateColour;
    const float depth = kMaxZ - z;
    DrawnAs(BuildSolid({.name = name + " Frame", .position = Vector3(x, 2.6f, z), .size = Vector3(2.7f, 0.4f, 0.2f),
                        .layer = Layer::Wall, .tag = "Wall", .color = colour}),
            mesh_names::kGateFrame);
    for (float side : {-1.25f, 1.25f})
        DrawnAs(BuildSolid({.name = name + (side < 0 ? " West Side" : " East Side"),
                            .position = Vector3(x + side, 1.3f, z + depth * 0.5f), .size = Vector3(0.2f, 2.6f, depth),
                            .layer = Layer::Wall, .tag = "Wall", .color = colour}),
                mesh_names::kGatePost);
    // The whole recess behind the door judges what lands in it.
    engine::GameObject* gateObj = Empty(name, Vector3(x, 1.3f, z + depth * 0.5f));
    gateObj->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    TriggerBox(gateObj, Vector3(2.3f, 2.6f, depth));
    game::ParcelGate* gate = nullptr;
    if (invalidGate) {
        gate = gateObj->AddComponent<game::InvalidParcelGateTrigger>();
    } else {
        auto* valid = gateObj->AddComponent<game::ValidParcelGateTrigger>();
        valid->validArea = route->route;
        gate = valid;
    }
    // The judged parcel rides out through the wall.
    gate->parcelStartPoint = &Empty(name + " Start", Vector3(x, 0.5f, z + 0.7f), &gateObj->transform())->transform();
    gate->pathPoints = {&Empty(name + " Exit", Vector3(x, 0.5f, kMaxZ + 1.5f), &gateObj->transform())->transform()};

    // The door swings into the recess, along its west side, clear of the thrower in front
    // of it; a button beside it opens and closes it.
    game::DoorOpen* door = BuildDoor({.name = name + " Door",
                                      .hinge = Vector3(x - 1.0f, 0.0f, z - 0.1f),
                                      .leafCentre = Vector3(1.0f, 1.2f, 0.0f),
                                      .leafSize = Vector3(2.0f, 2.4f, 0.08f),
                                      .colour = kSteel,
                                      .openAngle = 180.0f,
                                      .withButton = true});
    engine::Transform* hinge = &door->transform();
    door->doortypes = route ? route->door : game::Doortypes::OthersDoor;
    door->DoorLock = BuildSolid({.name = name + " Locked Light", .position = Vector3(2.3f, 2.0f, 0.0f),
                                 .size = Vector3(0.2f, 0.2f, 0.05f), .color = engine::Color(0.9f, 0.1f, 0.1f),
                                 .parent = hinge});
    door->DoorUnlock = BuildSolid({.name = name + " Open Light", .position = Vector3(2.3f, 2.3f, 0.0f),
                                   .size = Vector3(0.2f, 0.2f, 0.05f), .color = engine::Color(0.1f, 0.9f, 0.1f),
                                   .parent = hinge});
    for (const auto* light : {&door->DoorLock, &door->DoorUnlock})
        light->Get()->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    if (route) pm.DeliveryDoors.emplace_back(&door->gameObject());

    BuildDoorButton(name + " Button", Vector3(x + 1.25f, 1.2f, z - 0.15f), Vector3(0.3f, 0.3f, 0.1f),
                    invalidGate ? game::DoorOpenBtn::DoorType::InvalidParcelDoor
                                : game::DoorOpenBtn::DoorType::ValidParcelDoor,
                    *door);
    // Where a player stands to throw into the gate, square in front of its door, and
    // where to look: the recess at eye height.
    Empty(name + " Front", Vector3(x, 0.0f, z - 1.0f));
    Empty(name + " Aim", Vector3(x, 1.5f, z + depth * 0.5f));
    return gate;
}

void BuildGates(game::ParcelManager& pm) {
    float x = 17.0f;
    for (const game::DeliveryRoute& r : game::kDeliveryRoutes) {
        BuildGate(std::string(r.name) + " Gate", x, false, &r, pm);
        x += kGateSpacing;
    }
    BuildGate("InvalidParcelGate", x, true, nullptr, pm);
}

// The storage room along the east wall, where the trucks unload: a partition with a door
// the player opens once a delivery is in.
void BuildStorageRoom() {
    const float y = kWarehouseWallHeight * 0.5f;
    const float half = kStorageDoorWidth * 0.5f;
    const float north = kStorageDoorZ + half, south = kStorageDoorZ - half;
    const float northLen = kMaxZ - north, southLen = south - kMinZ;
    BuildSolid({.name = "StoragePartitionNorth", .position = Vector3(kStorageX, y, north + northLen * 0.5f),
                .size = Vector3(0.2f, kWarehouseWallHeight, northLen), .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    BuildSolid({.name = "StoragePartitionSouth", .position = Vector3(kStorageX, y, south - southLen * 0.5f),
                .size = Vector3(0.2f, kWarehouseWallHeight, southLen), .layer = Layer::Wall, .tag = "Wall", .color = kWall});
    // Hinged on the south jamb, it swings out into the hall, away from the button north of it.
    game::DoorOpen* door = BuildDoor({.name = "Storage Door",
                                      .hinge = Vector3(kStorageX, 0.0f, south),
                                      .leafCentre = Vector3(0.0f, 1.1f, half),
                                      .leafSize = Vector3(0.08f, 2.2f, kStorageDoorWidth),
                                      .colour = kSteel,
                                      .openAngle = 180.0f,
                                      .withButton = true});
    BuildDoorButton("StorageDoor", Vector3(kStorageX - 0.2f, 1.2f, north + 0.6f), Vector3(0.1f, 0.3f, 0.3f),
                    game::DoorOpenBtn::DoorType::StorageDoor, *door);
    Empty("Storage Door Front", Vector3(kStorageX - 1.3f, 0.0f, north + 0.6f));
}

// Boards on the south wall: statistics, tasks, weekday and today's routes; the
// business name over the doorway and on the south wall.
void BuildBoards(game::WarehouseManager& wm) {
    engine::Transform* board = WorldCanvas("Warehouse Boards", Vector3(27.0f, 1.8f, kMinZ + 0.15f), 180.0f);
    const std::pair<engine::Ref<engine::Text>*, const char*> stats[] = {
        {&wm.validSubMissionsToday, "ValidSubmissionsToday"}, {&wm.inValidSubmissionToday, "InvalidSubmissionsToday"},
        {&wm.DailyAccuracy, "DailyAccuracy"},                 {&wm.allTimeValid, "AllTimeValid"},
        {&wm.allTimeInvalid, "AllTimeInvalid"},               {&wm.allTimeAccuracy, "AllTimeAccuracy"},
        {&wm.allTimeStreak, "AllTimeStreak"},                 {&wm.TotalTaskToday, "TotalTaskToday"},
        {&wm.CompletedTaskToday, "CompletedTaskToday"},       {&wm.day, "WeekdayBoard"},
        {&wm.ScreenTier, "ScreenTier"}};
    float y = 200.0f;
    for (const auto& [ref, name] : stats) {
        *ref = WorldText(name, board, "", engine::Vector2(0, y));
        y -= 40.0f;
    }
    wm.roadTagSprites = parcel_looks::kRoadTag;
    wm.railTagSprites = parcel_looks::kRailTag;
    wm.airTagSprites = parcel_looks::kAirTag;
    wm.seaTagSprites = parcel_looks::kSeaTag;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const float bx = -150.0f + 150.0f * static_cast<float>(i);
        auto image = [&](const std::string& name, float by) {
            engine::Image* img = engine::UiFactory::CreateImage(name, board, engine::Vector2(100, 60));
            if (auto* rt = engine::RectTransform::From(&img->transform())) rt->SetAnchoredPosition(engine::Vector2(bx, by));
            return engine::Ref<engine::Image>(img);
        };
        wm.deliveryOptionImages.push_back(image("RouteBoard" + n, -260.0f));
        wm.deliveryOptionImagesValidMainScreen.push_back(image("RouteMainScreen" + n, -330.0f));
        wm.deliveryOptionImagesMiniValidScreen.push_back(image("RouteMiniScreen" + n, -400.0f));
    }
    engine::Transform* over = WorldCanvas("Warehouse Name Sign Canvas", Vector3(kMinX - 0.15f, 2.6f, kDoorwayZ), -90.0f);
    wm.warehouseNameTexts.emplace_back(WorldText("WarehouseNameSign", over, "", engine::Vector2(0, 0)));
    wm.warehouseNameTexts.emplace_back(WorldText("WarehouseNameBoard", board, "", engine::Vector2(0, 260)));
}

void BuildBed() {
    engine::GameObject* bed = BuildSolid({.name = "Warehouse Bed",
                                          .position = Vector3(kMinX + 2.0f, 0.3f, kMinZ + 1.5f),
                                          .size = Vector3(2.0f, 0.6f, 1.0f),
                                          .layer = Layer::Interactable,
                                          .color = engine::Color(0.3f, 0.35f, 0.7f)});
    bed->AddComponent<engine::Outline>()->SetEnabled(false);
    bed->AddComponent<game::WarehouseBed>();
}

}  // namespace

BuiltWarehouse BuildWarehouse() {
    BuildShell();
    auto* wm = engine::GameObject::Create("WarehouseManager")->AddComponent<game::WarehouseManager>();
    auto* pm = engine::GameObject::Create("ParcelManager")->AddComponent<game::ParcelManager>();
    BuildEntrance(*wm);
    BuildDeliveries(*pm);
    BuildStorageRoom();
    BuildGates(*pm);
    BuildBoards(*wm);
    BuildBed();
    return {*wm, *pm};
}

void BuildWarehouseHud(game::UIController& hud, game::ParcelManager* pm) {
    engine::Transform* root = &hud.transform();
    engine::Image* clockBox = engine::UiFactory::CreateImage("ClockBox", root, engine::Vector2(260, 80));
    clockBox->SetColor(engine::Color(0, 0, 0, 0.6f));
    clockBox->SetRaycastTarget(false);
    if (auto* rt = engine::RectTransform::From(&clockBox->transform())) rt->SetAnchoredPosition(engine::Vector2(760, 380));
    engine::Text* time = engine::UiFactory::CreateText("TimeDisplay", &clockBox->transform(), "12:00 AM", engine::Vector2(240, 36));
    engine::Text* day = engine::UiFactory::CreateText("DayDisplay", &clockBox->transform(), "", engine::Vector2(240, 36));
    day->gameObject().AddComponent<game::LocalizeText>();
    if (auto* rt = engine::RectTransform::From(&day->transform())) rt->SetAnchoredPosition(engine::Vector2(0, -30));
    engine::Button* toggle =
        engine::UiFactory::CreateButton("WarehouseToggle", root, "WAREHOUSE", engine::Vector2(240, 60));
    if (auto* rt = engine::RectTransform::From(&toggle->transform())) rt->SetAnchoredPosition(engine::Vector2(780, 200));
    toggle->onClick.Add([] {
        if (game::UIController* ui = game::UIController::instance) ui->OnPressOpenBank();
    });
    hud.warehouseToggleImage = toggle->gameObject().GetComponent<engine::Image>();
    // With the HUD's own counters, under the panels the HUD opens over them.
    if (engine::GameObject* laptop = hud.pcClickPanel.Get()) {
        const int under = laptop->transform().GetSiblingIndex();
        clockBox->transform().SetSiblingIndex(under);
        toggle->transform().SetSiblingIndex(under + 1);
    }
    hud.toggleSprite = {"toggle_closed", "toggle_open"};
    engine::Image* fade = engine::UiFactory::CreateImage("FadeImage", root, engine::Vector2(1920, 1080));
    fade->SetColor(engine::Color(0, 0, 0, 0));
    fade->SetRaycastTarget(false);
    if (pm) {
        pm->timeDisplay = time;
        pm->dayDisplay = day;
        pm->fadeImage = fade;
    }
}

}  // namespace content
