#include "content/InspectionCounter.h"

#include <string>

#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "content/ParcelLooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/CounterUI.h"
#include "hud/UIController.h"
#include "warehouse/CounterCamera.h"
#include "warehouse/CounterComputer.h"
#include "warehouse/StickerMachine.h"
#include "warehouse/WeightMachine.h"

namespace content {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Scale: a waist-high block; a parcel (0.4 high) rests on its plate.
constexpr Vector3 kScaleSize{0.8f, 0.9f, 0.8f};
constexpr Vector3 kScalePlatePoint{0.0f, 1.1f, 0.0f};
// Counter: a desk the player faces from -z; the parcel lies on its left, the printer
// and the laptop on its right.
constexpr Vector3 kDeskSize{2.0f, 1.0f, 0.8f};
constexpr Vector3 kCounterParcelPoint{-0.5f, 1.2f, 0.0f};
constexpr Vector3 kPrinterAt{0.6f, 1.15f, 0.15f};
constexpr Vector3 kPrinterSize{0.4f, 0.3f, 0.3f};
constexpr Vector3 kStickerSpawn{0.6f, 1.1f, -0.05f};
constexpr Vector3 kStickerRest{0.6f, 1.02f, -0.3f};
constexpr Vector3 kLaptopAt{0.05f, 1.1f, 0.15f};
constexpr Vector3 kLaptopSize{0.45f, 0.2f, 0.3f};
// The counter view: above the player's side of the desk, looking down at it.
constexpr Vector3 kViewFrom{0.0f, 2.0f, -0.8f};
constexpr Vector3 kViewAt{0.0f, 1.0f, 0.05f};
constexpr float kPlayerFieldOfView = 60.0f;
constexpr float kCounterFieldOfView = 55.0f;
constexpr Vector2 kStickerSize{0.18f, 0.18f};

engine::Transform* InspectionPoint(const std::string& name, engine::Transform& parent, const Vector3& local) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(local);
    return &go->transform();
}

// A world-space label facing the player's side.
engine::Text* Display(const std::string& name, engine::Transform& parent, const Vector3& local) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name + "Canvas");
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::Transform& t = canvas->transform();
    t.SetParent(&parent, false);
    t.SetLocalPosition(local);
    t.SetLocalScale(Vector3(0.005f, 0.005f, 0.005f));
    engine::Text* text = engine::UiFactory::CreateText(name, canvas->rectTransform(), "0 KG", Vector2(120, 50));
    text->SetRaycastTarget(false);
    return text;
}

engine::GameObject* StationBlock(const char* name, const Vector3& at, float yaw, const Vector3& size,
                                 const engine::Color& color) {
    engine::GameObject* go = BuildSolid({.name = name,
                                         .position = at + Vector3(0.0f, size.y * 0.5f, 0.0f),
                                         .size = size,
                                         .rotation = Quaternion::Euler(0.0f, yaw, 0.0f),
                                         .layer = Layer::Interactable,
                                         .tag = "Station",
                                         .color = color});
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    return go;
}

// A local point of the station given from its foot, not its centre.
Vector3 FromFoot(const Vector3& local, const Vector3& size) { return local - Vector3(0.0f, size.y * 0.5f, 0.0f); }

void BuildCounterPanel(game::UIController& hud, game::CounterComputer& counter) {
    engine::Transform* root = &hud.transform();
    auto* ui = engine::GameObject::Create("CounterUI", root)->AddComponent<game::CounterUI>();
    // No backdrop: the counter view stays visible and tappable around the buttons.
    engine::RectTransform* panel = engine::UiFactory::CreateRect("BankReceptionPanel", root, Vector2(1920, 1080));
    const engine::Ref<game::CounterComputer> target(&counter);
    auto button = [&](const char* name, const char* label, Vector2 at, void (game::CounterComputer::*press)()) {
        engine::Button* b = engine::UiFactory::CreateButton(name, panel, label, Vector2(220, 90));
        if (auto* rt = engine::RectTransform::From(&b->transform())) rt->SetAnchoredPosition(at);
        b->onClick.Add([target, press] {
            if (game::CounterComputer* c = target.Get()) (c->*press)();
        });
        return &b->gameObject();
    };
    ui->approvedButton = button(kApproveButtonName, "APPROVE", Vector2(-600, -380), &game::CounterComputer::onPressApproved);
    ui->deniedButton = button(kDenyButtonName, "DENY", Vector2(-340, -380), &game::CounterComputer::onPressDenied);
    button(kLeaveCounterButtonName, "LEAVE", Vector2(760, -380), &game::CounterComputer::LeaveCounterBtnClicked);
    // The printer brings them up.
    ui->approvedButton.Get()->SetActive(false);
    ui->deniedButton.Get()->SetActive(false);
    ui->bankReceptionPanel = &panel->gameObject();
    panel->gameObject().SetActive(false);
}

}  // namespace

engine::Prefab StickerTemplate(const char* name, const char* sprite) {
    return engine::Prefab{name, [name, sprite](engine::Scene&, const engine::PrefabArgs& args) {
                              engine::GameObject* go = engine::GameObject::Create(name, args.parent);
                              go->transform().SetPositionAndRotation(args.position, args.rotation);
                              auto* picture = go->AddComponent<engine::SpriteRenderer>();
                              picture->SetSprite(sprite);
                              picture->SetSize(kStickerSize);
                              // Only taps find it; parcels and the player pass through.
                              auto* box = go->AddComponent<engine::BoxCollider>();
                              box->SetSize(Vector3(kStickerSize.x, kStickerSize.y, 0.02f));
                              box->SetIsTrigger(true);
                              box->navigationStatic = false;
                              go->AddComponent<game::Sticker>();
                              return go;
                          }};
}

game::WeightMachine* BuildWeightMachine(const Vector3& at, float yaw) {
    engine::ConstructionScope construction;
    engine::GameObject* go = DrawnAs(StationBlock(kWeightMachineName, at, yaw, kScaleSize, engine::Color(0.35f, 0.4f, 0.45f)),
                                     mesh_names::kScale);
    auto* scale = go->AddComponent<game::WeightMachine>();
    scale->parcelPoint = InspectionPoint("ParcelPoint", go->transform(), FromFoot(kScalePlatePoint, kScaleSize));
    // The plate's own display on the front, the meter on a post behind the plate.
    scale->weightText = Display("WeightText", go->transform(), Vector3(0.0f, 0.1f, -kScaleSize.z * 0.5f - 0.01f));
    scale->weightMeterText = Display("WeightMeterText", go->transform(), Vector3(0.0f, 1.1f, kScaleSize.z * 0.5f));
    return scale;
}

game::CounterComputer* BuildInspectionCounter(game::UIController& hud, const Vector3& at, float yaw) {
    engine::ConstructionScope construction;  // the counter records its camera's pose when it wakes
    engine::GameObject* desk = DrawnAs(
        StationBlock(kInspectionCounterName, at, yaw, kDeskSize, engine::Color(0.55f, 0.4f, 0.3f)), mesh_names::kCounter);
    engine::Transform& t = desk->transform();
    auto* counter = desk->AddComponent<game::CounterComputer>();
    counter->parcelPoint = InspectionPoint("ParcelPoint", t, FromFoot(kCounterParcelPoint, kDeskSize));

    // The printer and the laptop sit on the desk: aimed at, they are the counter.
    engine::GameObject* printerBlock = BuildSolid({.name = kStickerPrinterName,
                                                   .position = FromFoot(kPrinterAt, kDeskSize),
                                                   .size = kPrinterSize,
                                                   .color = engine::Color(0.2f, 0.2f, 0.25f),
                                                   .parent = &t});
    auto* printer = printerBlock->AddComponent<game::StickerMachine>();
    printer->approvedSticker = StickerTemplate(kApprovedStickerName, parcel_looks::kApprovedSticker);
    printer->deniedSticker = StickerTemplate(kDeniedStickerName, parcel_looks::kDeniedSticker);
    printer->spawnPoint = InspectionPoint("StickerSpawnPoint", t, FromFoot(kStickerSpawn, kDeskSize));
    printer->spawnPoint.Get()->SetRotation(Quaternion::Euler(90.0f, 120.0f, 0.0f));
    printer->targetPoint = InspectionPoint("StickerTargetPoint", t, FromFoot(kStickerRest, kDeskSize));
    counter->stickerMachine = printerBlock;
    BuildSolid({.name = kCounterLaptopName,
                .position = FromFoot(kLaptopAt, kDeskSize),
                .size = kLaptopSize,
                .color = engine::Color(0.15f, 0.15f, 0.15f),
                .parent = &t})
        ->AddComponent<game::Laptop>();

    // The counter camera: its own view of the desk, shown only in the counter view.
    engine::GameObject* view = engine::GameObject::Create(kCounterCameraName);
    view->SetTag("CounterCamera");
    const Vector3 from = t.TransformPoint(FromFoot(kViewFrom, kDeskSize));
    const Vector3 lookAt = t.TransformPoint(FromFoot(kViewAt, kDeskSize));
    view->transform().SetPositionAndRotation(from, Quaternion::LookRotation(lookAt - from));
    auto* camera = view->AddComponent<engine::Camera>();
    camera->SetFieldOfView(kPlayerFieldOfView);
    camera->SetDepth(1.0f);  // drawn over the player's view
    camera->SetCullingMask(~LayerMask({Layer::Player}));  // the player's own body would block the desk
    auto* glide = view->AddComponent<game::CounterCamera>();
    glide->ReceptionComputer = counter;
    counter->receptionCamScript = glide;
    counter->ReceptionCounterCam = view;
    counter->initialFieldOfView = kPlayerFieldOfView;
    counter->focusCoustomerFieldOfView = kCounterFieldOfView;
    view->SetActive(false);

    BuildCounterPanel(hud, *counter);
    return counter;
}

}  // namespace content
