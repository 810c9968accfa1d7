#include "content/CollectionArea.h"

#include <memory>
#include <string>
#include <vector>

#include "content/InspectionCounter.h"
#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "content/Warehouse.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "interaction/DoorOpen.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/CounterManager.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/WarehouseComputer.h"
#include "warehouse/WarehouseCounterUI.h"
#include "warehouse/WarehouseCustomer.h"
#include "warehouse/WarehouseCustomerManager.h"

// The collection area is an annex south of the warehouse hall (x 19..33, z -21..-12), entered
// from the hall through a doorway in its south wall between the tool rack and the boards, so
// that nothing of the hall moves. Customers come in from a street east of it through two
// doors and queue south of the counter row; the player serves them from its north side. Authored values, chosen for a fair game:
// - $2500 at level 3: after the warehouse ($1500 at level 1), a second business a player
//   saves up for over the first days; a served customer pays $5..14 and 4 XP, so the
//   area pays for itself after a few hundred customers, its boxes pay as parcels too;
// - a customer about every 12 s (10..14 s) while a slot is free; four slots: a full queue
//   waits about as long as serving one customer takes;
// - customers walk at 2 units/s, and 1.5 within the queue.
namespace content {
// Inner names first: the warehouse's and the inspection counter's builders have helpers and
// constants of the same names in their files.
namespace collection_area {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr int kCollectionPrice = 2500;
constexpr int kCollectionLevel = 3;
constexpr float kCustomerInterval = 12.0f;
constexpr float kCustomerSpeed = 2.0f;

constexpr float kFenceHeight = 1.2f;
constexpr float kWallHeight = 3.0f;
// The annex: x 19..33, z -21..-12 (the hall's south wall), with a strip of street east of it.
constexpr float kWestX = 19.0f, kEastX = 33.0f, kSouthZ = -21.0f, kNorthZ = -12.0f;
constexpr float kStreetEastX = 36.0f;
// The counter row: the desk and a fence either side of it, the player's side north of it.
constexpr float kCounterZ = -14.5f;
constexpr Vector3 kDeskCentre{26.5f, 0.5f, kCounterZ};
constexpr Vector3 kDeskSize{3.0f, 1.0f, 0.8f};
// On the desk: the item where the customer leaves it, the box beside it, the printer on the
// player's right and the sticker's rest in front of it.
constexpr Vector3 kItemPoint{25.7f, 1.05f, -14.65f};
constexpr Vector3 kBoxPoint{26.6f, 1.2f, -14.55f};
constexpr Vector3 kPrinterAt{27.5f, 1.15f, -14.65f};
constexpr Vector3 kPrinterSize{0.4f, 0.3f, 0.3f};
constexpr Vector3 kStickerSpawn{27.5f, 1.1f, -14.4f};
constexpr Vector3 kStickerRest{27.45f, 1.02f, -14.22f};
// The counter view: above the player's side, looking down at the desk.
constexpr Vector3 kViewFrom{26.5f, 2.0f, -13.65f};
constexpr Vector3 kViewAt{26.5f, 1.0f, -14.6f};
constexpr float kPlayerFieldOfView = 60.0f;
constexpr float kCounterFieldOfView = 55.0f;
// The queue, slot 0 at the desk, the others behind it, facing the desk.
constexpr float kQueueX = 26.5f;
constexpr float kQueueZ[] = {-15.4f, -16.6f, -17.8f, -19.0f};
// Where customers come from and go to: the street east of the annex.
constexpr Vector3 kSpawnPoints[] = {{34.6f, 0.0f, -19.0f}, {34.6f, 0.0f, -16.0f}};
constexpr Vector3 kExitPoints[] = {{35.0f, 0.0f, -18.2f}, {35.0f, 0.0f, -15.2f}};
// The street doors in the east wall (their gaps' centres along z, 1.5 wide).
constexpr float kEntranceDoorZ = -18.6f, kExitDoorZ = -15.6f, kDoorWidth = 1.5f;

const engine::Color kFence(0.6f, 0.55f, 0.45f), kDesk(0.3f, 0.45f, 0.6f), kLock(0.55f, 0.36f, 0.2f),
    kSign(0.9f, 0.8f, 0.2f);

engine::GameObject* Empty(const std::string& name, const Vector3& at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    return go;
}

// A shape to look at, without a collider.
engine::GameObject* Look(const std::string& name, engine::Transform* parent, const Vector3& local, const Vector3& size,
                         const engine::Color& color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Cube);
    renderer->SetSize(size);
    renderer->SetSharedMaterial(engine::Material::Create(name, color));
    return go;
}

void Fence(const std::string& name, float x0, float z0, float x1, float z1) {
    const Vector3 centre((x0 + x1) * 0.5f, kFenceHeight * 0.5f, (z0 + z1) * 0.5f);
    const Vector3 size(x1 - x0 > 0.01f ? x1 - x0 : 0.15f, kFenceHeight, z1 - z0 > 0.01f ? z1 - z0 : 0.15f);
    BuildSolid({.name = name, .position = centre, .size = size, .layer = Layer::Wall, .tag = "Wall", .color = kFence});
}

// ---- templates ---------------------------------------------------------------------------

struct ItemLook {
    const char* name;
    Vector3 size;
    engine::Color color;
};
constexpr ItemLook kItems[] = {{"CustomerItemBooks", {0.3f, 0.12f, 0.22f}, {0.7f, 0.2f, 0.2f}},
                               {"CustomerItemShoes", {0.32f, 0.14f, 0.2f}, {0.3f, 0.3f, 0.35f}},
                               {"CustomerItemVase", {0.14f, 0.26f, 0.14f}, {0.2f, 0.6f, 0.7f}}};

engine::Prefab ItemTemplate(const ItemLook& look) {
    return engine::Prefab{look.name, [look](engine::Scene&, const engine::PrefabArgs& a) {
                              engine::GameObject* go = engine::GameObject::Create(look.name, a.parent);
                              go->transform().SetPositionAndRotation(a.position, a.rotation);
                              go->SetLayer(static_cast<int>(Layer::Interactable));
                              auto* renderer = go->AddComponent<engine::MeshRenderer>();
                              renderer->SetShape(engine::PrimitiveShape::Cube);
                              renderer->SetSize(look.size);
                              renderer->SetSharedMaterial(engine::Material::Create(look.name, look.color));
                              // Only the counter view's taps find it; nobody bumps into it.
                              auto* box = go->AddComponent<engine::BoxCollider>();
                              box->SetSize(look.size);
                              box->SetIsTrigger(true);
                              box->navigationStatic = false;
                              go->AddComponent<game::CustomerSpawnedItems>();
                              return go;
                          }};
}

std::shared_ptr<const engine::AnimatorController> CustomerMoves() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("WalkInCustomer");
        c->AddBool("isPickWalk").AddBool("isPickIdle").AddBool("isWalking").AddInt("Move");
        c->AddState("Idle", 1.0f, true).AddState("PickWalk", 1.0f, true).AddState("Walk", 1.0f, true);
        return c;
    }();
    return controller;
}

engine::Prefab CustomerTemplate(const char* name, const engine::Color& color, std::vector<engine::Prefab> items) {
    return engine::Prefab{name, [name, color, items](engine::Scene&, const engine::PrefabArgs& a) {
                              engine::GameObject* go = engine::GameObject::Create(name, a.parent);
                              go->transform().SetPositionAndRotation(a.position, a.rotation);
                              go->SetTag("Customer");
                              // Never in the way of the player's aim or the counter view's taps.
                              go->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
                              engine::Transform* t = &go->transform();
                              Look("Body", t, Vector3(0.0f, 0.85f, 0.0f), Vector3(0.5f, 1.7f, 0.35f), color);
                              Look("Head", t, Vector3(0.0f, 1.55f, 0.05f), Vector3(0.3f, 0.3f, 0.3f),
                                   engine::Color(0.9f, 0.75f, 0.6f));
                              // Seen by the doors' trigger volumes.
                              auto* box = go->AddComponent<engine::BoxCollider>();
                              box->SetSize(Vector3(0.5f, 1.7f, 0.4f));
                              box->SetCenter(Vector3(0.0f, 0.85f, 0.0f));
                              box->SetIsTrigger(true);
                              box->navigationStatic = false;
                              go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                              auto* agent = go->AddComponent<engine::NavMeshAgent>();
                              agent->SetRadius(0.3f);
                              agent->SetSpeed(kCustomerSpeed);
                              go->AddComponent<engine::Animator>()->SetController(CustomerMoves());
                              go->AddComponent<engine::Outline>()->SetEnabled(false);
                              auto* customer = go->AddComponent<game::WarehouseCustomer>();
                              customer->customerName = name;
                              customer->customerSpeed = kCustomerSpeed;
                              customer->gameItems = items;
                              engine::GameObject* hands = engine::GameObject::Create("Hands", t);
                              hands->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.35f));
                              customer->SpawnPoint.Reset(&hands->transform());
                              return go;
                          }};
}

// The delivery parcel's box, open on top, with the customer's details and two flaps.
engine::Prefab BoxTemplate() {
    return engine::Prefab{kCustomerBoxName, [](engine::Scene&, const engine::PrefabArgs& a) {
                              engine::GameObject* go = BuildParcelBox(a);
                              go->SetName(kCustomerBoxName);
                              auto* parcel = go->GetComponent<game::Parcel>();
                              parcel->parcelType = game::ParcelType::SpawnOnCounter;
                              // It lies on the desk until picked; a throw lets it fall.
                              go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
                              auto* flaps = go->AddComponent<game::ParcelOpenAndClose>();
                              engine::Transform* t = &go->transform();
                              engine::GameObject* item = engine::GameObject::Create("ItemPoint", t);
                              item->transform().SetLocalPosition(Vector3(0.0f, 0.05f, 0.0f));
                              flaps->ItemPoint.Reset(&item->transform());
                              const engine::Color flap(0.6f, 0.45f, 0.3f);
                              for (float side : {-1.0f, 1.0f}) {
                                  engine::GameObject* hinge = engine::GameObject::Create(
                                      side < 0 ? "LeftFlapHinge" : "RightFlapHinge", t);
                                  hinge->transform().SetLocalPosition(Vector3(0.0f, 0.2f, side * 0.25f));
                                  Look(side < 0 ? "LeftFlap" : "RightFlap", &hinge->transform(),
                                       Vector3(0.0f, 0.0f, -side * 0.125f), Vector3(0.5f, 0.02f, 0.25f), flap);
                                  (side < 0 ? flaps->leftDoor : flaps->rightDoor).Reset(&hinge->transform());
                              }
                              return go;
                          }};
}

// ---- the area ----------------------------------------------------------------------------

// A street door in the annex's east wall that customers open walking into its volume; its volume is one
// of the area's door triggers, shown once the area is bought.
engine::GameObject* BuildCustomerDoor(const std::string& name, float z) {
    const float half = kDoorWidth * 0.5f;
    engine::GameObject* hinge = Empty(name, Vector3(kEastX, 0.0f, z - half));
    hinge->AddComponent<engine::Outline>()->SetEnabled(false);
    engine::GameObject* leaf = BuildSolid({.name = name + " Leaf",
                                           .position = Vector3(0.0f, kFenceHeight * 0.5f, half),
                                           .size = Vector3(0.06f, kFenceHeight, kDoorWidth),
                                           .layer = Layer::Wall,
                                           .tag = "Door",
                                           .color = kLock,
                                           .parent = &hinge->transform()});
    leaf->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    auto* door = hinge->AddComponent<game::DoorOpen>();
    door->interactName = "Door";
    door->doorOpenAngle = -90.0f;  // into the annex, away from the street
    door->doorCloseAngle = 0.0f;
    door->smooth = 3.0f;
    engine::GameObject* volume = Empty(name + " Trigger", Vector3(kEastX, 1.0f, z));
    volume->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    volume->SetTag("DoorTrigger");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(3.0f, 2.0f, kDoorWidth));
    box->SetIsTrigger(true);
    box->navigationStatic = false;
    volume->AddComponent<game::TriggerDetecter>()->door.Reset(hinge);
    volume->SetActive(false);
    return volume;
}

void Wall(const std::string& name, float x0, float z0, float x1, float z1) {
    const Vector3 centre((x0 + x1) * 0.5f, kWallHeight * 0.5f, (z0 + z1) * 0.5f);
    const Vector3 size(x1 - x0 > 0.01f ? x1 - x0 : 0.2f, kWallHeight, z1 - z0 > 0.01f ? z1 - z0 : 0.2f);
    BuildSolid({.name = name, .position = centre, .size = size, .layer = Layer::Wall, .tag = "Wall",
                .color = engine::Color(0.75f, 0.74f, 0.7f)});
}

// The annex south of the hall, the street east of it, and the counter row that parts the
// player's side from the customers'.
void BuildAnnex() {
    const float cx = (kWestX + kStreetEastX) * 0.5f, cz = (kSouthZ + kNorthZ) * 0.5f;
    BuildSolid({.name = "CollectionFloor", .position = Vector3(cx, -0.1f, cz),
                .size = Vector3(kStreetEastX - kWestX, 0.2f, kNorthZ - kSouthZ), .layer = Layer::Ground,
                .tag = "Floor", .color = engine::Color(0.5f, 0.52f, 0.5f)});
    Wall("Collection Wall South", kWestX, kSouthZ, kStreetEastX, kSouthZ);
    Wall("Collection Wall West", kWestX, kSouthZ, kWestX, kNorthZ);
    Wall("Collection Street Wall", kStreetEastX, kSouthZ, kStreetEastX, kNorthZ);
    Wall("Collection Street North", kEastX, kNorthZ, kStreetEastX, kNorthZ);
    const float half = kDoorWidth * 0.5f;
    Wall("Collection Wall East 1", kEastX, kSouthZ, kEastX, kEntranceDoorZ - half);
    Wall("Collection Wall East 2", kEastX, kEntranceDoorZ + half, kEastX, kExitDoorZ - half);
    Wall("Collection Wall East 3", kEastX, kExitDoorZ + half, kEastX, kNorthZ);
    const float deskWest = kDeskCentre.x - kDeskSize.x * 0.5f, deskEast = kDeskCentre.x + kDeskSize.x * 0.5f;
    Fence("Collection Fence West", kWestX, kCounterZ, deskWest, kCounterZ);
    Fence("Collection Fence East", deskEast, kCounterZ, kEastX, kCounterZ);
}

engine::Transform* WorldCanvas(const std::string& name, engine::Transform* parent, const Vector3& local, float yaw) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name, 0);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::Transform& t = canvas->transform();
    t.SetParent(parent, false);
    t.SetLocalPosition(local);
    t.SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    t.SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    return canvas->rectTransform();
}

// An unlock sign with its price label and button picture; `yaw` turns its face.
void BuildUnlockSign(const std::string& name, engine::Transform* parent, const Vector3& local, const Vector3& size,
                     float yaw, engine::Ref<engine::Image>& image, engine::Ref<engine::Text>& label) {
    engine::GameObject* sign = BuildSolid({.name = name,
                                           .position = local,
                                           .size = size,
                                           .rotation = Quaternion::Euler(0.0f, yaw, 0.0f),
                                           .layer = Layer::Interactable,
                                           .color = kSign,
                                           .parent = parent});
    sign->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    sign->AddComponent<game::ParcelCollectionUnlockCollider>();
    engine::Transform* canvas = WorldCanvas(name + " Canvas", &sign->transform(), Vector3(0.0f, 0.0f, size.z * 0.5f + 0.02f),
                                            180.0f);
    image = engine::UiFactory::CreateImage(name + "BtnImg", canvas, Vector2(120, 60));
    engine::Text* text = engine::UiFactory::CreateText(name + "PriceText", canvas, "", Vector2(200, 40));
    text->SetRaycastTarget(false);
    label = text;
}

void BuildLock(game::ParcelCollectionManager& business) {
    game::ParcelCollectionProperties& props = business.businessProperties;
    props.price = kCollectionPrice;
    props.requiredLevel = kCollectionLevel;
    // Across the doorway from the hall until the area is bought.
    const float doorway = kCollectionDoorwayEastX - kCollectionDoorwayWestX;
    engine::GameObject* barrier = BuildSolid({.name = "Collection Lock Barrier",
                                              .position = Vector3(kCollectionDoorwayWestX + doorway * 0.5f, 1.2f,
                                                                  kNorthZ + 0.3f),
                                              .size = Vector3(doorway, 2.4f, 0.15f),
                                              .layer = Layer::Wall,
                                              .tag = "Wall",
                                              .color = kLock});
    barrier->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    props.lockParent = barrier;
    BuildUnlockSign("ParcelCollectionUnlock", &barrier->transform(), Vector3(0.0f, -0.1f, 0.12f),
                    Vector3(0.8f, 0.5f, 0.1f), 0.0f, business.purchaseButtonImage, business.purchasePriceText);
    // The second on the hall's wall beside the doorway, above the tool rack's end.
    engine::GameObject* post = Empty("Collection Lock Post", Vector3(kCollectionDoorwayEastX + 0.5f, 0.0f, kNorthZ + 0.15f));
    post->transform().SetParent(&barrier->transform(), true);
    BuildUnlockSign("ParcelCollectionUnlock2", &post->transform(), Vector3(0.0f, 2.2f, 0.0f), Vector3(0.6f, 0.4f, 0.1f),
                    0.0f, business.purchase2ButtonImage, business.purchase2PriceText);
    Empty("Collection Lock Front", Vector3(kCollectionDoorwayWestX + doorway * 0.5f, 0.0f, kNorthZ + 1.8f));
}

game::WarehouseComputer* BuildCounter(engine::Transform* playerEye) {
    engine::GameObject* desk = BuildSolid({.name = kCollectionCounterName,
                                           .position = kDeskCentre,
                                           .size = kDeskSize,
                                           .layer = Layer::Interactable,
                                           .tag = "Station",
                                           .color = kDesk});
    DrawnAs(desk, mesh_names::kCounter);
    desk->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* computer = desk->AddComponent<game::WarehouseComputer>();
    computer->playerEye.Reset(playerEye);
    // Where the player stands to work it: clear of the counter camera's view of the desk.
    Empty("Collection Counter Front", Vector3(kDeskCentre.x, 0.0f, kCounterZ + 1.5f));

    engine::GameObject* printerBlock = BuildSolid({.name = kCollectionPrinterName,
                                                   .position = kPrinterAt,
                                                   .size = kPrinterSize,
                                                   .color = engine::Color(0.2f, 0.2f, 0.25f)});
    printerBlock->GetComponent<engine::BoxCollider>()->navigationStatic = false;
    auto* printer = printerBlock->AddComponent<game::ApprovedStickerMachine>();
    printer->approvedSticker = StickerTemplate("CollectionApprovedSticker", "sticker_approved");
    printer->deniedSticker = StickerTemplate("CollectionDeniedSticker", "sticker_denied");
    printer->spawnPoint.Reset(&Empty("CollectionStickerSpawnPoint", kStickerSpawn)->transform());
    printer->spawnPoint.Get()->SetRotation(Quaternion::Euler(90.0f, 120.0f, 0.0f));
    printer->targetPoint.Reset(&Empty("CollectionStickerTargetPoint", kStickerRest)->transform());

    auto* desk2 = engine::GameObject::Create("CounterManager")->AddComponent<game::CounterManager>();
    desk2->PosCounter.Reset(desk);
    desk2->CounterPlacerPoint.Reset(&Empty("CounterPlacerPoint", kItemPoint)->transform());
    desk2->SpawnPoint.Reset(&Empty("Collection Box Point", kBoxPoint)->transform());
    desk2->ParcelOnTable = BoxTemplate();
    desk2->stickerMachine.Reset(printerBlock);

    // The counter camera: its own view of the desk, shown only in the counter view.
    engine::GameObject* view = engine::GameObject::Create(kCollectionCameraName);
    view->SetTag("CounterCamera");
    view->transform().SetPositionAndRotation(kViewFrom, Quaternion::LookRotation(kViewAt - kViewFrom));
    auto* camera = view->AddComponent<engine::Camera>();
    camera->SetFieldOfView(kPlayerFieldOfView);
    camera->SetDepth(1.0f);
    camera->SetCullingMask(~LayerMask({Layer::Player}));
    auto* glide = view->AddComponent<game::WarehouseCounterCamera>();
    glide->ReceptionComputer.Reset(computer);
    computer->receptionCamScript.Reset(glide);
    computer->ReceptionCounterCam.Reset(view);
    computer->initialFieldOfView = kPlayerFieldOfView;
    computer->focusCoustomerFieldOfView = kCounterFieldOfView;
    view->SetActive(false);
    return computer;
}

void BuildCustomers() {
    auto* manager = engine::GameObject::Create("WarehouseCustomerManager")->AddComponent<game::WarehouseCustomerManager>();
    manager->appproxCustomerSpawnDelay = kCustomerInterval;
    manager->spawnedCustomerParent.Reset(&engine::GameObject::Create("Walk-in Customers")->transform());
    std::vector<engine::Prefab> items;
    for (const ItemLook& look : kItems) items.push_back(ItemTemplate(look));
    manager->availableCustomers = {CustomerTemplate("WalkInCustomerA", engine::Color(0.3f, 0.5f, 0.8f), items),
                                   CustomerTemplate("WalkInCustomerB", engine::Color(0.7f, 0.4f, 0.6f), items)};
    const Quaternion facingDesk = Quaternion::LookRotation(Vector3(0.0f, 0.0f, 1.0f));
    for (size_t i = 0; i < std::size(kQueueZ); ++i) {
        engine::GameObject* point = Empty("Collection Queue Point " + std::to_string(i), Vector3(kQueueX, 0.0f, kQueueZ[i]));
        point->transform().SetRotation(facingDesk);
        manager->counterQueue.push_back({false, engine::Ref<engine::Transform>(&point->transform()), {}});
    }
    for (size_t i = 0; i < std::size(kSpawnPoints); ++i)
        manager->customerSpawnPoints.emplace_back(&Empty("Collection Customer Spawn " + std::to_string(i), kSpawnPoints[i])->transform());
    for (size_t i = 0; i < std::size(kExitPoints); ++i)
        manager->customerExitPoints.emplace_back(&Empty("Collection Customer Exit " + std::to_string(i), kExitPoints[i])->transform());
}

// Opens the tutorial's rack panel once the collection lesson has reached it: nothing of the
// game shows it, and that step completes the lesson.
class RackPanelOpener : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rackPanel;

protected:
    void Update() override {
        waited_ += engine::Time::deltaTime();
        if (waited_ < kCheckEvery) return;
        waited_ = 0.0f;
        const game::GameTutorialManager* tutorial = game::GameTutorialManager::instance;
        engine::GameObject* panel = rackPanel.Get();
        if (!tutorial || !panel || panel->activeSelf()) return;
        if (tutorial->IsAreaTutorialComplete("Parcel_Collection", "POS_Area", "Van_Rack") &&
            !tutorial->IsAreaTutorialComplete("Parcel_Collection", "POS_Area", "Rack_Panel"))
            panel->SetActive(true);
    }

private:
    static constexpr float kCheckEvery = 0.25f;
    float waited_ = 0.0f;
};

}  // namespace

BuiltCollectionArea BuildArea(engine::Transform* playerEye) {
    auto* business = engine::GameObject::Create("ParcelCollectionManager")->AddComponent<game::ParcelCollectionManager>();
    BuildAnnex();
    BuildLock(*business);
    business->businessDoorTrigger.Reset(BuildCustomerDoor("Collection Entrance Door", kEntranceDoorZ));
    business->businessDoor2Trigger.Reset(BuildCustomerDoor("Collection Exit Door", kExitDoorZ));
    game::WarehouseComputer* counter = BuildCounter(playerEye);
    BuildCustomers();
    return {*business, *counter};
}

void BuildHud(game::UIController& hud, game::WarehouseComputer& counter) {
    engine::Transform* root = &hud.transform();
    auto* ui = engine::GameObject::Create("WarehouseCounterUI", root)->AddComponent<game::WarehouseCounterUI>();
    // No backdrop: the desk stays visible and tappable around the buttons.
    engine::RectTransform* panel = engine::UiFactory::CreateRect("CollectionCounterPanel", root, Vector2(1920, 1080));
    const engine::Ref<game::WarehouseCounterUI> target(ui);
    auto button = [&](const char* name, const char* label, Vector2 at, auto press) {
        engine::Button* b = engine::UiFactory::CreateButton(name, panel, label, Vector2(220, 90));
        if (auto* rt = engine::RectTransform::From(&b->transform())) rt->SetAnchoredPosition(at);
        b->onClick.Add([target, press] { press(target.Get()); });
        return &b->gameObject();
    };
    ui->ConfirmButton = button("CollectionConfirmButton", "CONFIRM", Vector2(-600, -380), [](game::WarehouseCounterUI* u) {
        if (u) u->AcceptCustomerBtnClick();
    });
    ui->RejectButton = button("CollectionRejectButton", "REJECT", Vector2(-340, -380), [](game::WarehouseCounterUI* u) {
        if (u) u->RejectCustomerBtnClick();
    });
    button("CollectionDenyButton", "DENY", Vector2(-80, -380), [](game::WarehouseCounterUI* u) {
        if (u) u->onPressDenied();
    });
    button("CollectionApproveButton", "APPROVE", Vector2(180, -380), [](game::WarehouseCounterUI* u) {
        if (u) u->onPressApproved();
    });
    const engine::Ref<game::WarehouseComputer> computer(&counter);
    button("CollectionLeaveButton", "LEAVE", Vector2(760, -380), [computer](game::WarehouseCounterUI*) {
        if (game::WarehouseComputer* c = computer.Get()) c->LeaveCounterBtnClicked();
    });
    ui->ConfirmButton.Get()->SetActive(false);
    ui->bankReceptionPanel = &panel->gameObject();
    panel->gameObject().SetActive(false);

    auto* opener = engine::GameObject::Create("RackPanelOpener")->AddComponent<RackPanelOpener>();
    opener->rackPanel = hud.rackPanel;
}

}  // namespace collection_area

BuiltCollectionArea BuildCollectionArea(engine::Transform* playerEye) { return collection_area::BuildArea(playerEye); }

void BuildCollectionHud(game::UIController& hud, game::WarehouseComputer& counter) {
    collection_area::BuildHud(hud, counter);
}

}  // namespace content
