#include "content/Tools.h"

#include <memory>
#include <string>

#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "interaction/HandTools.h"
#include "interaction/ToolsManager.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// How each tool looks in the hand and on the rack.
struct ToolLook {
    const char* name;
    engine::PrimitiveShape shape;
    Vector3 size;
    Color color;
    float reach;  // added to the aim ray while held
};

constexpr ToolLook kTools[] = {
    {game::kDustBinToolName, engine::PrimitiveShape::Cylinder, {0.25f, 0.3f, 0.25f}, Color(0.2f, 0.45f, 0.25f), 1.0f},
    // The mop reaches furthest: stains are cleared from standing height.
    {game::kMopToolName, engine::PrimitiveShape::Capsule, {0.06f, 1.1f, 0.06f}, Color(0.35f, 0.55f, 0.85f), 1.5f},
    {game::kHammerToolName, engine::PrimitiveShape::Cube, {0.08f, 0.35f, 0.08f}, Color(0.45f, 0.3f, 0.2f), 0.5f},
    {game::kPaintBrushToolName, engine::PrimitiveShape::Cube, {0.1f, 0.3f, 0.04f}, Color(0.85f, 0.8f, 0.7f), 1.0f},
};

std::shared_ptr<const engine::AnimatorController> ToolAnimations() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("HandTools");
        c->AddTrigger("DustBinHit").AddTrigger("PlayBrush").AddTrigger("PlayHammer").AddBool("PaintHit");
        c->AddState("Idle", 0.5f);
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

engine::GameObject* ToolModel(const ToolLook& look, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(look.name, parent);
    go->SetLayer(static_cast<int>(Layer::IgnoreRaycast));
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->SetShape(look.shape);
    mesh->SetSize(look.size);
    mesh->SetSharedMaterial(engine::Material::Create(look.name, look.color));
    return go;
}

void AddAction(engine::GameObject* tool) {
    const std::string name = tool->name();
    if (name == game::kDustBinToolName) {
        tool->AddComponent<game::DustBinTool>()->toolSound = engine::AudioClip::Create("DustBinSweep", 0.4f);
    } else if (name == game::kMopToolName) {
        tool->AddComponent<game::BrushTool>()->brushToolSound = engine::AudioClip::Create("MopWipe", 0.5f);
    } else if (name == game::kHammerToolName) {
        tool->AddComponent<game::HammerTool>()->toolSound = engine::AudioClip::Create("HammerHit", 0.3f);
    } else {
        // The bristles are the brush's second material: they take the paint's look.
        auto* brush = tool->AddComponent<game::PaintBrushTool>();
        auto* mesh = tool->GetComponent<engine::MeshRenderer>();
        brush->defaultMaterial = engine::Material::Create("PaintBrushBristles", Color(0.9f, 0.9f, 0.88f));
        mesh->SetSharedMaterials({mesh->sharedMaterial(), brush->defaultMaterial});
        brush->brushMesh.Reset(tool);
        brush->toolSound = engine::AudioClip::Create("PaintStroke", 0.3f);
    }
}

}  // namespace

void BuildHandTools(engine::GameObject* toolParent) {
    auto* manager = engine::GameObject::Create("ToolsManager")->AddComponent<game::ToolsManager>();
    for (const ToolLook& look : kTools) {
        manager->toolsDistance.push_back({look.name, look.reach});
        engine::GameObject* tool = ToolModel(look, toolParent ? &toolParent->transform() : nullptr);
        tool->SetTag(game::kToolTag);
        tool->AddComponent<engine::Animator>()->SetController(ToolAnimations());
        AddAction(tool);
        tool->SetActive(false);
    }
}

void BuildToolRack(const Vector3& position, float yawDegrees) {
    engine::GameObject* rack = BuildSolid({.name = "Tool Rack",
                                           .position = position,
                                           .size = Vector3(1.6f, 1.2f, 0.08f),
                                           .rotation = engine::Quaternion::Euler(0, yawDegrees, 0),
                                           .layer = Layer::Wall,
                                           .tag = "Wall",
                                           .color = Color(0.55f, 0.4f, 0.25f)});
    float x = -0.6f;
    for (const ToolLook& look : kTools) {
        engine::GameObject* shown = ToolModel(look, &rack->transform());
        shown->SetName(std::string(look.name) + " On Rack");
        shown->transform().SetLocalPosition(Vector3(x, 0, -0.12f));
        x += 0.4f;
    }
}

}  // namespace content
