#include "content/TestProps.h"

#include "content/LevelGeometry.h"
#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"

namespace content {

using engine::Vector3;

void HoverProp::Start() {
    if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
}

void HoverProp::OnHoverItems() {
    if (game::UIController* ui = game::UIController::instance) {
        ui->DisplayHoverObjectName(caption, true, game::HoverInstructionType::General);
        const game::GameController* gc = game::GameController::instance;
        ui->OnChangeInteraction(gc && gc->currentPicketItem.Get() ? 1 : 0, true);
    }
    if (engine::Outline* o = outline.Get()) o->SetEnabled(true);
}

void HoverProp::OnInteract() {
    ++interactCount;
    engine::Debug::Log(gameObject().name() + " Interacted");
}

void HoverProp::TurnOffOutline() {
    if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
    if (game::UIController* ui = game::UIController::instance) ui->OnChangeInteraction(0, false);
}

HoverProp* BuildHoverProp(const std::string& name, const Vector3& at, const Vector3& size, const engine::Color& color) {
    engine::GameObject* go = BuildSolid(
        {.name = name, .position = at, .size = size, .layer = Layer::Interactable, .tag = "TestProp", .color = color});
    auto* prop = go->AddComponent<HoverProp>();
    prop->caption = name;
    prop->outline = go->AddComponent<engine::Outline>();
    return prop;
}

namespace {

constexpr float kPropsRoomHalf = 15.0f;
constexpr float kPropsWallHeight = 3.0f;

}  // namespace

void BuildTestRoom() {
    const engine::Color floor(0.55f, 0.55f, 0.5f), wall(0.8f, 0.78f, 0.7f);
    BuildSolid({.name = "Floor",
                .position = Vector3(0, -0.1f, 0),
                .size = Vector3(2 * kPropsRoomHalf, 0.2f, 2 * kPropsRoomHalf),
                .layer = Layer::Ground,
                .tag = "Floor",
                .color = floor});
    const float y = kPropsWallHeight * 0.5f;
    BuildSolid({.name = "WallNorth", .position = Vector3(0, y, kPropsRoomHalf), .size = Vector3(2 * kPropsRoomHalf, kPropsWallHeight, 0.2f),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "WallSouth", .position = Vector3(0, y, -kPropsRoomHalf), .size = Vector3(2 * kPropsRoomHalf, kPropsWallHeight, 0.2f),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    // The east wall has the warehouse doorway at z 6..10.
    BuildSolid({.name = "WallEast", .position = Vector3(kPropsRoomHalf, y, -4.5f), .size = Vector3(0.2f, kPropsWallHeight, 21.0f),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "WallEastNorth", .position = Vector3(kPropsRoomHalf, y, 12.5f), .size = Vector3(0.2f, kPropsWallHeight, 5.0f),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "WallEastLintel", .position = Vector3(kPropsRoomHalf, 2.7f, 8.0f), .size = Vector3(0.2f, 0.6f, 4.0f),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "WallWest", .position = Vector3(-kPropsRoomHalf, y, 0), .size = Vector3(0.2f, kPropsWallHeight, 2 * kPropsRoomHalf),
                .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildHoverProp("Test Crate", Vector3(3, 0.5f, 6), Vector3(1, 1, 1), engine::Color(0.7f, 0.5f, 0.3f));
    BuildHoverProp("Test Barrel", Vector3(-5, 0.6f, 3), Vector3(0.8f, 1.2f, 0.8f), engine::Color(0.2f, 0.4f, 0.8f));
    BuildHoverProp("Test Cabinet", Vector3(-6, 1.0f, 8), Vector3(1.2f, 2.0f, 0.6f), engine::Color(0.4f, 0.6f, 0.4f));
}

}  // namespace content
