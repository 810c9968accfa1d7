#include "content/WorldLabels.h"

#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "hud/WorldLabels.h"

namespace content {
namespace {

using engine::Vector3;

engine::Transform* SignCanvas(const std::string& name, engine::Transform* parent, const Vector3& localAt) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name, 0);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    if (parent) canvas->transform().SetParent(parent, false);
    canvas->transform().SetLocalPosition(localAt);
    canvas->transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    return canvas->rectTransform();
}

engine::Text* SignLine(const std::string& name, engine::Transform* canvas, const std::string& text) {
    engine::Text* t = engine::UiFactory::CreateText(name, canvas, text, engine::Vector2(320, 60));
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// A board standing against the west wall that answers the aim with its caption.
template <class Collider>
Collider* LockedBoard(const std::string& name, float z, const engine::Color& colour, const std::string& sign) {
    engine::GameObject* board = BuildSolid({.name = name,
                                            .position = Vector3(-14.7f, 1.0f, z),
                                            .size = Vector3(0.3f, 2.0f, 2.4f),
                                            .layer = Layer::Interactable,
                                            .tag = "Untagged",
                                            .color = colour});
    FacingSign(name + " Sign", &board->transform(), Vector3(0.4f, 1.4f, 0.0f), sign);
    return board->AddComponent<Collider>();
}

}  // namespace

engine::Transform* FacingSign(const std::string& name, engine::Transform* parent, const Vector3& localAt,
                              const std::string& text) {
    engine::Transform* canvas = SignCanvas(name, parent, localAt);
    SignLine(name + " Text", canvas, text);
    canvas->gameObject().AddComponent<game::BillBoard>();
    return canvas;
}

void FloatingPrice(engine::Transform* parent, const Vector3& localAt, const std::string& text) {
    engine::Transform* canvas = SignCanvas("FloatingPrice", parent, localAt);
    SignLine("FloatingPriceText", canvas, text)->SetColor(engine::Color(0.95f, 0.25f, 0.2f, 1.0f));
    canvas->gameObject().AddComponent<game::BillBoard>();
    canvas->gameObject().AddComponent<game::Moveup>();
}

void BuildLockedAreas() {
    LockedBoard<game::UpcomingCollider>("Motel Lot Barrier", -1.5f, engine::Color(0.55f, 0.35f, 0.6f), "Motel");
    LockedBoard<game::FuelUnlockCollider>("Fuel Pump Lot", -5.0f, engine::Color(0.85f, 0.3f, 0.2f), "Gas Station");
}

}  // namespace content
