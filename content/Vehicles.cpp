/*
 * Builds the game's trolley, hoverboards, ramp and vehicle HUD in code, out of engine objects and
 * game components. BuildVehicles gives the player's body its riding component, then sets up the
 * owned vehicles, the rental boards and the ramp. Owned vehicles are only described here: the
 * manager receives builder lambdas and parking spots. The rental boards are built at once but left
 * inactive. BuildVehicleHud fills panels that the HUD must already hold, and its dismount button
 * reaches the rider through the Controlsmanager link that BuildRidingRig sets, looked up at each
 * press.
 */
#include "content/Vehicles.h"

#include <functional>
#include <memory>
#include <string>

#include "content/LevelGeometry.h"
#include "content/Player.h"
#include "core/LocalizeText.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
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
#include "interaction/Controls.h"
#include "interaction/PlayerVechicle.h"
#include "interaction/Playervehiclemanager.h"
#include "interaction/PlayervehicleInteraction.h"
#include "interaction/TrolleyCollision.h"
#include "services/MonetizationManager.h"
#include "warehouse/WarehouseManager.h"

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

// The player's eye is 1.6 above the floor; pushing a trolley raises the view by 0.4.
constexpr float kWalkEye = 1.6f;
constexpr float kTrolleyEye = 2.0f;
// Local to the player's body. The trolley is 0.9 deep about its origin, so with its origin on this
// point the near face is 1.25 - 0.45 = 0.8 ahead of the player's centre.
constexpr Vector3 kTrolleyMount{0.0f, 0.0f, 1.25f};
// A rented board is half again as fast as walking (4.5) for one game day (4 minutes).
constexpr float kBoardSpeed = 6.75f;
constexpr float kBoardRideDays = 1.0f;
// Applies to rental boards only; BuildBoard gives an owned board 0.
constexpr int kBoardVideos = 1;
constexpr float kBoardsLongCoolDown = 60.0f;
// An owned trolley comes with level 2: a returning player pushes boxes from then on.
constexpr int kTrolleyUnlockLevel = 2;
constexpr Vector3 kTrolleyParking{-8.0f, 0.0f, -5.0f};
// The two parking spots are 2.5 apart on x. With half widths of 0.4 for the trolley and 0.3 for
// the board, 1.8 stays free between them.
constexpr Vector3 kBoardParking{-5.5f, 0.0f, -5.0f};
// The rental boards stand on the test room's floor (height 0, where a dismounted board
// is put down), in the south-east, clear of the table and the shutter.
constexpr Vector3 kRentalBoards[] = {{5.0f, 0.0f, -6.0f}, {7.0f, 0.0f, -6.0f}, {9.0f, 0.0f, -6.0f}};
// A low hump in the west of the room, with its tilt volume.
constexpr float kRampX = -10.0f;
// Rise and run describe one side of the hump, so the whole ramp is 6 long and 0.3 high at its
// crest.
constexpr float kRampRise = 0.3f;
constexpr float kRampRun = 3.0f;

// Every call makes a fresh controller. The boards on the floor and the one under the player's feet
// get the same two parameters, so "mount" and "unmount" can be set on either kind.
std::shared_ptr<const engine::AnimatorController> HoverboardAnimator() {
    auto c = std::make_shared<engine::AnimatorController>("Hoverboard");
    c->AddBool("mount").AddBool("unmount").AddState("Idle");
    return c;
}

// The look takes the same size and centre as the collider beside it, so what is drawn matches what
// is hit. The centre offset lets an object's origin lie at floor level while its box stands above
// it.
engine::MeshRenderer* VehicleBoxLook(engine::GameObject& go, const Vector3& size, const Vector3& centre,
                              const std::string& material, const engine::Color& colour) {
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Cube);
    r->SetSize(size);
    r->SetCenter(centre);
    r->SetSharedMaterial(engine::Material::Create(material, colour));
    return r;
}

// The trolley: its body (aimed at, stood against when parked), the items it carries
// (child 0, a trolley area) and its contact volume (child 1).
engine::GameObject* BuildTrolley(const engine::PrefabArgs& args) {
    engine::GameObject* go = engine::GameObject::Create(kTrolleyTemplateName, args.parent);
    go->SetTag("trolly");
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->transform().SetPosition(args.position);
    go->transform().SetRotation(args.rotation);
    // A height of 1.0 centred at 0.5 puts the underside exactly at the origin, so the trolley is
    // placed by the floor point it stands on.
    const Vector3 size(0.8f, 1.0f, 0.9f), centre(0.0f, 0.5f, 0.0f);
    auto* body = go->AddComponent<engine::BoxCollider>();
    body->SetSize(size);
    body->SetCenter(centre);
    body->navigationStatic = false;
    VehicleBoxLook(*go, size, centre, "Trolley", engine::Color(0.3f, 0.45f, 0.75f));
    go->AddComponent<engine::Outline>()->SetEnabled(false);

    // Creation order decides the child index. A child added before this one would shift both the
    // items and the contact volume.
    engine::GameObject* items = engine::GameObject::Create("TrolleyItems", &go->transform());
    items->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    // The origin is the top face of the body. The volume below is 0.6 high and centred 0.3 up, so
    // it spans 1.0 to 1.6 above the floor, and it is 0.05 narrower than the body on each side.
    items->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
    auto* area = items->AddComponent<engine::BoxCollider>();
    area->SetIsTrigger(true);
    area->SetSize(Vector3(0.7f, 0.6f, 0.8f));
    area->SetCenter(Vector3(0.0f, 0.3f, 0.0f));
    area->navigationStatic = false;
    items->AddComponent<game::TriggerArea>()->triggerAreaType = game::AreaType::Trolley;

    engine::GameObject* contact = engine::GameObject::Create("TrolleyContact", &go->transform());
    contact->SetTag("trolly");
    contact->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    auto* volume = contact->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    // Clear of the floor it rolls on, a little wider than the body.
    volume->SetSize(Vector3(0.9f, 0.85f, 1.0f));
    // Spans 0.125 to 0.975 in height: off the floor, and just under the items volume that begins
    // at 1.0. It sticks out 0.05 beyond the body on all four sides, so it meets an obstacle before
    // the body does.
    volume->SetCenter(Vector3(0.0f, 0.55f, 0.0f));
    volume->navigationStatic = false;
    auto* rb = contact->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the contact volume is carried by the trolley's transform and
    // neither falls nor gets pushed away from it.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    // The slabs of BuildTrolleyRamp are on the Ground layer too, so this mask covers the ramp as
    // well as the floor.
    contact->AddComponent<game::TrolleyCollision>()->groundLayers = LayerMask({Layer::Ground});

    auto* vehicle = go->AddComponent<game::PlayerVechicle>();
    vehicle->vechicleType = game::VehicleType::Trolly;
    vehicle->vehicleName = "Trolley";
    // The walking speed, so pushing a trolley neither gains nor costs time.
    vehicle->vehicleSpeed = 4.5f;
    vehicle->requiredRVToUnlocked = 2;
    vehicle->icon = "icon_trolley";
    // Must stay equal to the vehicleId of the trolley's VehicleData in BuildOwnedVehicles.
    vehicle->vehicleId = 100;
    vehicle->itemsContainer = &items->transform();
    return go;
}

// A board lies flat on the floor; its volume lets the player stand where it lies.
engine::GameObject* BuildBoard(const std::string& name, engine::Transform* parent, const Vector3& localAt,
                               std::int32_t id, bool rental) {
    // Serves both owned and rental boards. The rental flag changes two things only: the number of
    // videos needed and the label floating above the board.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetTag("HoverBoard");
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->transform().SetLocalPosition(localAt);
    const Vector3 size(0.6f, 0.15f, 1.1f), centre(0.0f, 0.075f, 0.0f);
    auto* volume = go->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(size);
    volume->SetCenter(centre);
    volume->navigationStatic = false;
    VehicleBoxLook(*go, size, centre, "Hoverboard", engine::Color(0.9f, 0.35f, 0.2f));
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    go->AddComponent<engine::Animator>()->SetController(HoverboardAnimator());
    auto* vehicle = go->AddComponent<game::PlayerVechicle>();
    vehicle->vechicleType = game::VehicleType::HoverBoard;
    vehicle->vehicleName = "Hoverboard";
    vehicle->vehicleSpeed = kBoardSpeed;
    // Counted in game days, not in seconds.
    vehicle->acquireTime = kBoardRideDays;
    vehicle->requiredRVToUnlocked = rental ? kBoardVideos : 0;
    vehicle->icon = "icon_hoverboard";
    vehicle->vehicleId = id;
    if (rental) {
        // Above the board: the videos it still needs.
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name + " AdsCanvas");
        // A new canvas starts on the screen, so it becomes a world canvas before it is attached to
        // the board and given a local place.
        canvas->SetRenderMode(engine::RenderMode::WorldSpace);
        engine::Transform& t = canvas->transform();
        t.SetParent(&go->transform(), false);
        t.SetLocalPosition(Vector3(0.0f, 0.6f, 0.0f));
        // At this scale the 120 by 50 label measures 0.6 by 0.25 units, as wide as the board
        // itself.
        t.SetLocalScale(Vector3(0.005f, 0.005f, 0.005f));
        engine::Text* label = engine::UiFactory::CreateText(name + " Ads", canvas->rectTransform(), "", Vector2(120, 50));
        // The label must not catch pointer hits meant for what lies behind it.
        label->SetRaycastTarget(false);
        // The text starts empty and is written through this field. On an owned board the field is
        // left unset.
        vehicle->totalAdsText = label;
    }
    return go;
}

// Needs a finished player body: the input bridge and the Controlsmanager are looked up on it here,
// once, so both must have been added earlier.
void BuildRidingRig(const PlayerRig& player) {
    engine::GameObject* body = player.body;
    auto* ride = body->AddComponent<game::PlayervehicleInteraction>();
    // A separate board under the player's feet, not the one picked up from the floor. It has a
    // look and an animator but no collider, so it cannot block the player who rides it.
    engine::GameObject* board = engine::GameObject::Create("PlayerHoverBoard", &body->transform());
    board->transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
    VehicleBoxLook(*board, Vector3(0.6f, 0.08f, 1.1f), Vector3(0.0f, 0.04f, 0.0f), "PlayerHoverBoard",
            engine::Color(0.9f, 0.35f, 0.2f));
    board->AddComponent<engine::Animator>()->SetController(HoverboardAnimator());
    // Hidden until a ride begins; the riding component holds it through hoverBoard.
    board->SetActive(false);
    ride->hoverBoard = board;
    engine::GameObject* mount = engine::GameObject::Create("TrolleyMountPoint", &body->transform());
    mount->transform().SetLocalPosition(kTrolleyMount);
    ride->trollyParent = &mount->transform();
    auto* source = body->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    ride->audioSource = source;
    ride->hoverbaordSound = engine::AudioClip::Create("HoverboardRide", 1.0f);
    ride->trollySound = engine::AudioClip::Create("TrolleyRide", 1.0f);
    ride->walkViewHeight = kWalkEye;
    ride->trolleyViewHeight = kTrolleyEye;
    ride->inputBridge = body->GetComponentInChildren<game::Controllerinputmanager>();
    // HudRider reads this link. Without a Controlsmanager on the body it is not set, and the
    // dismount button finds no rider.
    if (auto* controls = body->GetComponent<game::Controlsmanager>()) controls->playervehicleInteraction = ride;
}

engine::Transform* VehicleParkingSpot(const std::string& name, const Vector3& at) {
    engine::GameObject* spot = engine::GameObject::Create(name);
    spot->transform().SetPosition(at);
    return &spot->transform();
}

void BuildOwnedVehicles() {
    auto* manager = engine::GameObject::Create("Playervehiclemanager")->AddComponent<game::Playervehiclemanager>();
    manager->handOverTrolleyAtUnlockLevel = true;

    auto trolley = std::make_shared<game::VehicleData>();
    // The same id that BuildTrolley writes on the built object; change both together.
    trolley->vehicleId = 100;
    trolley->vehicleType = game::VehicleType::Trolly;
    trolley->unlockLevel = kTrolleyUnlockLevel;
    trolley->vehiclePrefab = {kTrolleyTemplateName,
                              [](engine::Scene&, const engine::PrefabArgs& args) { return BuildTrolley(args); }};
    manager->vehicles.push_back({game::VehicleType::Trolly, trolley, {{VehicleParkingSpot("TrolleyParkingSpot", kTrolleyParking)}}});

    auto board = std::make_shared<game::VehicleData>();
    board->vehicleId = 200;
    board->vehicleType = game::VehicleType::HoverBoard;
    // The id 200 is written twice, here and in the data above, and the two must agree.
    board->vehiclePrefab = {kOwnedBoardTemplateName, [](engine::Scene&, const engine::PrefabArgs& args) {
                                engine::GameObject* go = BuildBoard(kOwnedBoardTemplateName, args.parent, args.position, 200, false);
                                // BuildBoard takes no rotation, so the requested one is applied
                                // afterwards.
                                go->transform().SetRotation(args.rotation);
                                return go;
                            }};
    manager->vehicles.push_back(
        {game::VehicleType::HoverBoard, board, {{VehicleParkingSpot("HoverboardParkingSpot", kBoardParking)}}});
}

void BuildRentalBoards() {
    engine::GameObject* go = engine::GameObject::Create("MonetizationManager");
    auto* offers = go->AddComponent<game::MonetizationManager>();
    offers->reSpawnTimerVehicle = kBoardsLongCoolDown;
    engine::GameObject* parent = engine::GameObject::Create("RentalHoverboards");
    // Rental ids run 1, 2, 3, well below the owned vehicles' 100 and 200, so no two vehicles built
    // here share an id.
    std::int32_t id = 1;
    for (const Vector3& at : kRentalBoards) {
        engine::GameObject* board = BuildBoard("Rental Hoverboard " + std::to_string(id), &parent->transform(), at, id, true);
        board->SetActive(false);  // shown once the offers start
        // The list keeps the order of kRentalBoards, so entry 0 is the board with id 1.
        offers->hoverboardlist.emplace_back(board);
        ++id;
    }
}

void BuildTrolleyRamp() {
    // A rise of 0.3 over 3.0 gives about 5.7 degrees. The slab is laid along the slope, so its
    // length is 3.0 / cos(5.7°), about 3.015; at the plain run the two slabs would fall short of
    // the crest and the floor.
    const float angle = engine::Mathf::Atan(kRampRise / kRampRun) * engine::Mathf::Rad2Deg;
    const float length = kRampRun / engine::Mathf::Cos(angle * engine::Mathf::Deg2Rad);
    const engine::Color colour(0.5f, 0.5f, 0.45f);
    // Side -1 covers z 4 to 7 and climbs, side 1 covers z 7 to 10 and descends; they meet at the
    // crest at z 7. The centre height is half the rise less half the 0.2 thickness, 0.15 - 0.1 =
    // 0.05, which brings the top surface from floor level up to 0.3.
    for (int side : {-1, 1}) {
        BuildSolid({.name = side < 0 ? "Trolley Ramp Up" : "Trolley Ramp Down",
                    .position = Vector3(kRampX, kRampRise * 0.5f - 0.1f, 7.0f + side * kRampRun * 0.5f),
                    .size = Vector3(2.0f, 0.2f, length),
                    .rotation = engine::Quaternion::Euler(side < 0 ? -angle : angle, 0.0f, 0.0f),
                    .layer = Layer::Ground,
                    .tag = "Floor",
                    .color = colour});
    }
    engine::GameObject* zone = engine::GameObject::Create("Trolley Ramp Zone");
    // The tag comes from TrolleyCollision itself, so the zone and the code that looks for it
    // cannot drift apart.
    zone->SetTag(game::TrolleyCollision::kTiltTag);
    zone->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    zone->transform().SetPosition(Vector3(kRampX, 0.75f, 7.0f));
    auto* volume = zone->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    // Covers both slabs exactly in plan, z 4 to 10, and reaches from the floor up to 1.5. A change
    // to the ramp's run carries over, but the centre z of 7 is written separately here and in the
    // slabs.
    volume->SetSize(Vector3(2.0f, 1.5f, 2.0f * kRampRun));
    volume->navigationStatic = false;
}

// Anchors in the middle make every position an offset from the parent's centre, with x to the
// right and y up. The object must have a rect transform; an image is optional and is only darkened
// when present.
engine::RectTransform* VehiclePanelBox(engine::GameObject* go, Vector2 size, Vector2 at) {
    auto* rt = engine::RectTransform::From(&go->transform());
    rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    if (auto* image = go->GetComponent<engine::Image>()) image->SetColor(engine::Color(0, 0, 0, 0.6f));
    return rt;
}

engine::Text* VehiclePanelLabel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at,
                    const std::string& text = {}) {
    engine::Text* t = engine::UiFactory::CreateText(name, parent, text, size);
    if (auto* rt = engine::RectTransform::From(&t->transform())) rt->SetAnchoredPosition(at);
    return t;
}

// The handler is moved into the button, which keeps it from then on, so whatever it captures must
// live as long as the button.
engine::Button* VehiclePanelButton(const std::string& name, engine::Transform* parent, const std::string& label, Vector2 at,
                       std::function<void()> onClick) {
    engine::Button* b = engine::UiFactory::CreateButton(name, parent, label, Vector2(220, 60));
    if (auto* rt = engine::RectTransform::From(&b->transform())) rt->SetAnchoredPosition(at);
    b->onClick.Add(std::move(onClick));
    return b;
}

// Gives null when there is no Controlsmanager or when its link to the rider is empty, so callers
// must check.
game::PlayervehicleInteraction* HudRider() {
    game::Controlsmanager* controls = game::Controlsmanager::instance;
    return controls ? controls->playervehicleInteraction.Get() : nullptr;
}

}  // namespace

// None of the four steps reads what another has built; only the riding rig needs the player.
void BuildVehicles(const PlayerRig& player) {
    BuildRidingRig(player);
    BuildOwnedVehicles();
    BuildRentalBoards();
    BuildTrolleyRamp();
}

void BuildVehicleHud(game::UIController& hud) {
    // The offer: a box on the right, so the view can still be turned away from the board.
    if (engine::GameObject* offer = hud.vehicleRVPanel.Get()) {
        // Spans x 280 to 840 from the parent's centre, which leaves the middle of the view
        // uncovered. If the HUD has no offer panel, this block is skipped and its text, icon and
        // button fields stay unset.
        VehiclePanelBox(offer, Vector2(560, 320), Vector2(560, 40));
        engine::Transform* t = &offer->transform();
        hud.vehicleRVPanelHeadingText = VehiclePanelLabel("VehicleRVPanelHeadingText", t, Vector2(520, 50), Vector2(0, 120));
        hud.vehicleRVPanelHeadingText.Get()->gameObject().AddComponent<game::LocalizeText>();
        hud.vehicleIcon = engine::UiFactory::CreateImage("VehicleIcon", t, Vector2(80, 80));
        if (auto* rt = engine::RectTransform::From(&hud.vehicleIcon.Get()->transform()))
            rt->SetAnchoredPosition(Vector2(-200, 30));
        // Runs from x -120 to 240, clear of the icon, which ends at -160.
        hud.vehicleBenifit = VehiclePanelLabel("VehicleBenefitText", t, Vector2(360, 80), Vector2(60, 40));
        hud.accuireTextHoverboard = VehiclePanelLabel("AccuireTextHoverboard", t, Vector2(200, 40), Vector2(-100, -50), "ADS NEEDED");
        // The count starts 20 right of the centre, just after the caption that ends at 0, so the
        // two read as one line.
        hud.totalRVNeededVehicleText = VehiclePanelLabel("TotalRVNeededVehicleText", t, Vector2(80, 40), Vector2(60, -50));
        hud.vehicleRvPanelBuyBtn = VehiclePanelButton("VehicleWatchButton", t, "WATCH AD", Vector2(0, -120),
                                          [ui = &hud] { ui->OnPressWatchRVMonetization(); });
    }
    if (engine::GameObject* riding = hud.vehicleInteractionPanel.Get()) {
        VehiclePanelBox(riding, Vector2(240, 80), Vector2(-700, -120));
        // The rider is looked up at the moment of the press rather than captured, so the HUD can
        // be built before the player, and a missing rider is only logged.
        VehiclePanelButton("DismountButton", &riding->transform(), "GET OFF", Vector2(0, 0), [] {
            if (game::PlayervehicleInteraction* ride = HudRider())
                ride->OnExitVehicle();
            else
                game::LogSkipped("PlayervehicleInteraction", "OnExitVehicle");
        });
    }
    // Unlike the two panels above, the timer is not expected from the HUD: it is made here each
    // time, directly under the HUD's root.
    engine::GameObject* timer = &engine::UiFactory::CreateImage("PlayerVehicleTimer", &hud.transform(),
                                                                 Vector2(260, 60))->gameObject();
    // It is only a display, so pointer input passes through it.
    timer->GetComponent<engine::Image>()->SetRaycastTarget(false);
    VehiclePanelBox(timer, Vector2(260, 60), Vector2(0, 420));
    hud.playerVechicleTimerText = VehiclePanelLabel("PlayerVechicleTimerText", &timer->transform(), Vector2(240, 50), Vector2(0, 0));
    hud.playerVehicleTimerContainer = timer;
    // Both fields name the same object, so hiding or showing it through one also changes what the
    // other sees.
    hud.timeContainerVehicle = timer;
    timer->SetActive(false);
}

}  // namespace content
