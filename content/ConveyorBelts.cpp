#include "content/ConveyorBelts.h"
#include "content/SoundBank.h"

#include <memory>

#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "content/Placeables.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "store/ItemData.h"
#include "warehouse/ConveyorBelt.h"

namespace content {

using engine::Vector3;

namespace {

// A parcel rides with its centre this far above the bed (the parcel boxes are about 0.5 high).
constexpr float kRideHeight = 0.3f;
// The last point lies past the front edge, so the parcel tips off when it drops.
constexpr float kOverhang = 0.35f;
constexpr float kZoneDepth = 0.9f;

engine::Transform* BeltPoint(const std::string& name, engine::Transform& belt, const Vector3& local) {
    engine::GameObject* go = engine::GameObject::Create(name, &belt);
    go->transform().SetLocalPosition(local);
    return &go->transform();
}

// The template of a bought belt, as its catalogue entry names it.
std::string BeltTemplateName(int id) { return "Item_" + game::CatalogueItemKey(game::CategoryName::Products, 0, id); }

}  // namespace

game::ConveyorBelt* BuildConveyorBelt(const std::string& name, float length, const Vector3& position,
                                      const engine::Quaternion& rotation) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->SetTag("Machine");
    go->transform().SetPositionAndRotation(position, rotation);
    const Vector3 size(kBeltWidth, kBeltTopHeight, length);
    const Vector3 centre(0.0f, kBeltTopHeight * 0.5f, 0.0f);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->navigationStatic = false;
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->SetMesh(mesh_names::kConveyorBelt, size);
    mesh->SetCenter(centre);
    mesh->SetSharedMaterial(engine::Material::Create("ConveyorBelt", engine::Color(0.25f, 0.27f, 0.3f)));
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::Outline>()->SetEnabled(false);

    auto* belt = go->AddComponent<game::ConveyorBelt>();  // after the renderer: it takes its own material
    GiveHandlingSounds(*belt);
    belt->itemName = name;
    belt->mainCat = game::CategoryName::Products;
    belt->canPlaceDynamically = true;
    belt->objectRelatedTo = game::ObjectRelavance::Warehouse;
    belt->pickedPosition = Vector3(0.3f, -0.2f, 0.9f);
    belt->pickedAngle = Vector3(0.0f, 30.0f, 0.0f);
    belt->camChildScale = 0.25f;
    belt->normalScale = 1.0f;
    belt->throwForceMul = 3.0f;
    belt->placableTags = {"Floor"};
    belt->validTags = {"Wall"};
    belt->ignoredTags = {"AreaTrigger", "DoorTrigger", "Player"};

    const float rideY = kBeltTopHeight + kRideHeight;
    const float back = -length * 0.5f;
    belt->placingPoint.Reset(BeltPoint("PlacingPoint", go->transform(), Vector3(0.0f, rideY, back + kZoneDepth * 0.5f)));
    belt->targetPoints = {
        engine::Ref<engine::Transform>(BeltPoint("MidPoint", go->transform(), Vector3(0.0f, rideY, 0.0f))),
        engine::Ref<engine::Transform>(BeltPoint("EndPoint", go->transform(), Vector3(0.0f, rideY, -back + kOverhang)))};

    // The loading zone: its own kinematic body, so that what it sees stays its own.
    engine::GameObject* zone = engine::GameObject::Create("LoadingZone", &go->transform());
    zone->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    // Clear of the bed, so that the zone and its own belt never overlap.
    constexpr float kZoneHeight = 0.6f;
    zone->transform().SetLocalPosition(Vector3(0.0f, kBeltTopHeight + 0.05f + kZoneHeight * 0.5f, back + kZoneDepth * 0.5f));
    auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
    zoneBox->SetSize(Vector3(kBeltWidth + 0.1f, kZoneHeight, kZoneDepth));
    zoneBox->SetIsTrigger(true);
    zoneBox->navigationStatic = false;
    zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    zone->AddComponent<game::ConveyorTrigger>()->belt.Reset(belt);
    return belt;
}

void RegisterBeltTemplates() {
    for (int id = 0; id < static_cast<int>(std::size(kBeltLengths)); ++id) {
        const std::string name = BeltTemplateName(id);
        engine::PrefabRegistry::Register({name, [name, id](engine::Scene&, const engine::PrefabArgs& a) {
                                              game::ConveyorBelt* belt =
                                                  BuildConveyorBelt(name, kBeltLengths[id], a.position, a.rotation);
                                              if (a.parent) belt->transform().SetParent(a.parent, true);
                                              belt->itemId = id;
                                              const game::GameManager* gm = game::GameManager::instance;
                                              if (const game::ItemData* entry =
                                                      gm ? gm->GetItem(game::CategoryName::Products, 0, id) : nullptr)
                                                  belt->itemName = entry->itemName;
                                              // Built before the controller hands out the look, in tests.
                                              belt->SetDefaultValues();
                                              for (engine::MaterialPtr& m : belt->invalidPlacerMaterials)
                                                  if (!m) m = InvalidPlacerMaterial();
                                              return &belt->gameObject();
                                          }});
    }
}

}  // namespace content
