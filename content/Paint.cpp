#include "content/Paint.h"

#include <cmath>
#include <map>

#include "content/LevelGeometry.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Floor.h"
#include "interaction/FloorPaintManager.h"
#include "interaction/PaintBox.h"
#include "store/ItemData.h"

namespace content {
namespace {

using engine::Vector3;

// The catalogue's floor paints (sub-category 1), item id = place in this table.
struct PaintLook {
    const char* material;
    engine::Color color;
};
constexpr PaintLook kPaintLooks[] = {
    {"FloorPaint_ConcreteGrey", engine::Color(0.62f, 0.62f, 0.6f)},
    {"FloorPaint_WarehouseWhite", engine::Color(0.93f, 0.93f, 0.9f)},
    {"FloorPaint_SafetyYellow", engine::Color(0.98f, 0.82f, 0.1f)},
    {"FloorPaint_DockBlue", engine::Color(0.15f, 0.35f, 0.75f)},
    {"FloorPaint_ForestGreen", engine::Color(0.13f, 0.45f, 0.2f)},
    {"FloorPaint_SignalRed", engine::Color(0.8f, 0.1f, 0.1f)},
    {"FloorPaint_SunsetOrange", engine::Color(0.95f, 0.5f, 0.15f)},
    {"FloorPaint_RoyalPurple", engine::Color(0.4f, 0.2f, 0.6f)},
};
constexpr int kPaintCanSubCat = game::Floor::kFloorPaintSubCat;
constexpr Vector3 kCanSize{0.3f, 0.4f, 0.3f};

const std::map<std::string, engine::MaterialPtr>& PaintMaterialTable() {
    static const std::map<std::string, engine::MaterialPtr> table = [] {
        std::map<std::string, engine::MaterialPtr> t;
        for (const PaintLook& look : kPaintLooks) t[look.material] = engine::Material::Create(look.material, look.color);
        return t;
    }();
    return table;
}

engine::GameObject* BuildPaintCan(const std::string& name, int id, const engine::PrefabArgs& a) {
    const std::string key = game::CatalogueItemKey(game::CategoryName::Products, kPaintCanSubCat, id);
    const game::GameManager* gm = game::GameManager::instance;
    const game::ItemData* entry = gm ? gm->GetItem(game::CategoryName::Products, kPaintCanSubCat, id) : nullptr;
    const engine::MaterialPtr paint = FloorPaintMaterial(entry ? entry->PaintMaterial : kPaintLooks[id].material);

    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->SetTag("PickItem");
    go->transform().SetPosition(a.position);
    go->transform().SetRotation(a.rotation);
    if (a.parent) go->transform().SetParent(a.parent, true);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(kCanSize);
    box->navigationStatic = false;
    // A metal can with a band of its paint round it and its paint on the lid.
    auto* metal = go->AddComponent<engine::MeshRenderer>();
    metal->SetShape(engine::PrimitiveShape::Cylinder);
    metal->SetSize(kCanSize);
    metal->SetSharedMaterial(engine::Material::Create("PaintCanMetal", engine::Color(0.72f, 0.74f, 0.78f)));
    auto paintPart = [&](const char* part, Vector3 at, Vector3 size) {
        engine::GameObject* piece = engine::GameObject::Create(part, &go->transform());
        piece->transform().SetLocalPosition(at);
        auto* r = piece->AddComponent<engine::MeshRenderer>();
        r->SetShape(engine::PrimitiveShape::Cylinder);
        r->SetSize(size);
        r->SetSharedMaterial(paint);
    };
    paintPart("PaintCanLabel", Vector3::zero(), Vector3(kCanSize.x * 1.02f, kCanSize.y * 0.5f, kCanSize.z * 1.02f));
    paintPart("PaintCanLid", Vector3(0, kCanSize.y * 0.5f, 0), Vector3(kCanSize.x * 0.8f, 0.02f, kCanSize.z * 0.8f));
    go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::Outline>()->SetEnabled(false);

    auto* can = go->AddComponent<game::PaintBox>();
    can->paintMaterial = paint;
    can->mainCat = game::CategoryName::Products;
    can->SubCatId = kPaintCanSubCat;
    can->itemId = id;
    can->itemName = entry ? entry->itemName : key;
    can->pickedPosition = Vector3(0.25f, -0.05f, 0.2f);
    can->pickedAngle = Vector3(0.0f, 20.0f, 0.0f);
    can->camChildScale = 0.6f;
    can->normalScale = 1.0f;
    can->throwForceMul = 1.0f;  // a gentle toss: the can lands within reach
    can->defaultLayer = static_cast<int>(Layer::Interactable);
    can->placableTags = {"Floor"};
    can->ignoredTags = {"DoorTrigger", "Player"};
    return go;
}

}  // namespace

engine::MaterialPtr FloorPaintMaterial(const std::string& name) {
    const auto& table = PaintMaterialTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

void RegisterPaintTemplates() {
    for (int id = 0; id < static_cast<int>(std::size(kPaintLooks)); ++id) {
        const std::string name = "Item_" + game::CatalogueItemKey(game::CategoryName::Products, kPaintCanSubCat, id);
        engine::PrefabRegistry::Register(
            {name, [name, id](engine::Scene&, const engine::PrefabArgs& a) { return BuildPaintCan(name, id, a); }});
    }
}

engine::GameObject* BuildPaintableFloor(const std::string& name, const Vector3& min, const Vector3& max, float tileSize,
                                        const engine::Color& color) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* paint = root->AddComponent<game::FloorPaintManager>();
    paint->paintMaterials = PaintMaterialTable();
    const engine::MaterialPtr bare = engine::Material::Create(name, color);
    const int columns = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / tileSize - 1e-3f)));
    const int rows = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / tileSize - 1e-3f)));
    const float w = (max.x - min.x) / static_cast<float>(columns), d = (max.z - min.z) / static_cast<float>(rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const Vector3 centre(min.x + w * (static_cast<float>(c) + 0.5f), -0.1f,
                                 max.z - d * (static_cast<float>(r) + 0.5f));
            engine::GameObject* tile = BuildSolid({.name = name + " Tile " + std::to_string(c + 1) + "-" + std::to_string(r + 1),
                                                   .position = centre,
                                                   .size = Vector3(w, 0.2f, d),
                                                   .layer = Layer::Ground,
                                                   .tag = "Floor",
                                                   .color = color,
                                                   .parent = &root->transform()});
            tile->GetComponent<engine::Renderer>()->SetSharedMaterial(bare);
            tile->AddComponent<engine::Outline>()->SetEnabled(false);
            auto* floor = tile->AddComponent<game::Floor>();
            floor->itemName = "Floor";
            floor->itemId = game::Floor::kNoPaint;
            floor->mainCat = game::CategoryName::Products;
            floor->SubCatId = kPaintCanSubCat;
            paint->floors.emplace_back(floor);
        }
    }
    return root;
}

}  // namespace content
