#include "content/VanBay.h"

#include <string>

#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "warehouse/VanParcelTrigger.h"

namespace content {

using engine::Vector3;

namespace {

// The van in its own space: it faces +z, the cab in front, the bed behind, wheels at the corners.
constexpr float kWidth = 1.8f;
constexpr float kBedLength = 2.6f;
constexpr float kBedTop = 0.7f;
constexpr float kRailHeight = 0.35f;
constexpr float kCabLength = 1.4f;
constexpr float kCabHeight = 1.9f;
constexpr float kWheelRadius = 0.35f;

engine::GameObject* Part(const std::string& name, engine::Transform& van, const Vector3& centre, const Vector3& size,
                         const engine::Color& color) {
    return BuildSolid({.name = name, .position = centre, .size = size, .layer = Layer::Default, .tag = "Truck",
                       .color = color, .parent = &van});
}

engine::Transform* Wheel(const std::string& name, engine::Transform& van, const Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create(name, &van);
    go->transform().SetLocalPosition(at);
    // The cylinder's axis along the van's right: a wheel turning about its own right axis rolls.
    go->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cylinder);
    r->SetMesh(mesh_names::kVanWheel, Vector3(kWheelRadius * 2, 0.25f, kWheelRadius * 2));
    r->SetSharedMaterial(engine::Material::Create("VanTyre", engine::Color(0.1f, 0.1f, 0.1f)));
    return &go->transform();
}

}  // namespace

game::VanParcelTrigger* BuildVanBay(const VanBaySpec& spec) {
    const Vector3 park = spec.path.empty() ? Vector3() : spec.path.front();
    engine::GameObject* van = engine::GameObject::Create("DeliveryVan");
    van->transform().SetPositionAndRotation(park, spec.heading);
    engine::Transform& body = van->transform();

    const engine::Color paint(0.85f, 0.85f, 0.9f), rail(0.4f, 0.42f, 0.45f);
    const float bedZ = -kCabLength * 0.5f;
    const float halfBed = kBedLength * 0.5f;
    std::vector<engine::GameObject*> solids = {
        DrawnAs(Part("VanCab", body, Vector3(0, kCabHeight * 0.5f + 0.2f, halfBed + 0.1f),
                     Vector3(kWidth, kCabHeight, kCabLength), paint),
                mesh_names::kVanCab),
        DrawnAs(Part("VanBed", body, Vector3(0, kBedTop - 0.15f, bedZ), Vector3(kWidth, 0.3f, kBedLength), paint),
                mesh_names::kVanBed),
        Part("VanRailLeft", body, Vector3(-kWidth * 0.5f + 0.05f, kBedTop + kRailHeight * 0.5f, bedZ),
             Vector3(0.1f, kRailHeight, kBedLength), rail),
        Part("VanRailRight", body, Vector3(kWidth * 0.5f - 0.05f, kBedTop + kRailHeight * 0.5f, bedZ),
             Vector3(0.1f, kRailHeight, kBedLength), rail),
        Part("VanRailBack", body, Vector3(0, kBedTop + kRailHeight * 0.5f, bedZ - halfBed + 0.05f),
             Vector3(kWidth, kRailHeight, 0.1f), rail),
    };

    engine::GameObject* volume = engine::GameObject::Create("VanLoadingVolume", &body);
    volume->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    volume->transform().SetLocalPosition(Vector3(0, kBedTop + 0.6f, bedZ));
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(kWidth - 0.2f, 1.2f, kBedLength - 0.2f));
    box->SetIsTrigger(true);
    box->navigationStatic = false;
    auto* trigger = volume->AddComponent<game::VanParcelTrigger>();
    trigger->vanObject.Reset(van);
    trigger->validRoute = spec.route;
    trigger->MaxLimitOfVan = spec.capacity;
    trigger->parcelPrefabs = spec.parcelPrefabs;
    for (engine::GameObject* go : solids) {
        go->GetComponent<engine::BoxCollider>()->navigationStatic = false;
        trigger->vanColliderObjects.emplace_back(go);
    }
    engine::GameObject* spawn = engine::GameObject::Create("VanParcelSpawnPoint", &body);
    spawn->transform().SetLocalPosition(Vector3(0, kBedTop + 0.5f, bedZ));
    trigger->parcelSpawnPoint.Reset(&spawn->transform());

    const float wheelZ = halfBed + 0.1f;
    int n = 0;
    for (float x : {-kWidth * 0.5f, kWidth * 0.5f})
        for (float z : {wheelZ, bedZ - halfBed + 0.4f})
            trigger->tires.emplace_back(Wheel("VanWheel" + std::to_string(n++), body, Vector3(x, kWheelRadius, z)));

    for (size_t i = 0; i < spec.path.size(); ++i) {
        engine::GameObject* point = engine::GameObject::Create("VanPathPoint" + std::to_string(i));
        point->transform().SetPosition(spec.path[i]);
        trigger->pathPoints.emplace_back(&point->transform());
    }

    // The sign over the cab, facing back at whoever loads the bed.
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("VanSign");
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::RectTransform* sign = canvas->rectTransform();
    sign->SetParent(&body, false);
    sign->SetSizeDelta(engine::Vector2(240, 90));
    sign->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    sign->SetLocalPosition(Vector3(0, kCabHeight + 0.8f, halfBed));
    sign->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    engine::Image* panel = engine::UiFactory::CreatePanel("VanSignPanel", sign);
    panel->SetColor(engine::Color(0.1f, 0.2f, 0.45f, 1.0f));
    engine::Text* total = engine::UiFactory::CreateText("TotalParcels", &panel->transform(), "", engine::Vector2(230, 40));
    total->rectTransform()->SetAnchoredPosition(engine::Vector2(0, 20));
    engine::Text* counting =
        engine::UiFactory::CreateText("ParcelsDelivered", &panel->transform(), "", engine::Vector2(230, 40));
    counting->rectTransform()->SetAnchoredPosition(engine::Vector2(0, -20));
    trigger->textPanel.Reset(&panel->gameObject());
    trigger->totalText.Reset(total);
    trigger->countingText.Reset(counting);
    return trigger;
}

}  // namespace content
