// The HUD's first-person controls. A press on the look area reaches both the look pad
// and the tap handler: they are two components of the same widget.
#include "content/Hud.h"
#include "content/HudPlayControls.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/PlayerInteraction.h"

namespace content {

namespace {
constexpr float kLookSensitivity = 1.0f;
constexpr float kStickDeadZone = 0.1f;
}  // namespace

void BuildPlayControls(engine::Transform& panel) {
    engine::TouchPad* pad = engine::UiFactory::CreateTouchPad(kLookPadName, &panel);
    pad->SetSensitivity(kLookSensitivity);
    pad->gameObject().AddComponent<game::EnvInteract>();

    // Lower left quarter; the base rests near the corner until a thumb lands.
    auto* stick = engine::UiFactory::CreateJoystickAs<game::FloatingJoystick>(
        kMovementStickName, &panel, engine::Vector2(800, 540), 220, 90);
    if (auto* area = engine::RectTransform::From(&stick->transform()))
        area->SetAnchoredPosition(engine::Vector2(-560, -270));
    if (engine::RectTransform* base = stick->background.Get()) base->SetAnchoredPosition(engine::Vector2(-150, -80));
    stick->SetDeadZone(kStickDeadZone);
    // A ring and its knob, see-through over the world.
    for (auto [part, sprite] : {std::pair{stick->background.Get(), "stick_base"}, {stick->handle.Get(), "stick_knob"}})
        if (engine::Image* img = part ? part->gameObject().GetComponent<engine::Image>() : nullptr) {
            img->SetSprite(sprite);
            img->SetColor(engine::Color(1, 1, 1, 0.55f));
        }

    engine::Image* mark = engine::UiFactory::CreateImage(kCrosshairName, &panel, engine::Vector2(16, 16), "crosshair");
    mark->SetRaycastTarget(false);
}

PlayControls FindPlayControls(const game::UIController& hud) {
    PlayControls found;
    engine::GameObject* panel = hud.fpsModePanel.Get();
    if (!panel) return found;
    auto child = [panel](const char* name) -> engine::GameObject* {
        engine::Transform* t = panel->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    if (auto* go = child(kMovementStickName)) found.stick = go->GetComponent<game::FloatingJoystick>();
    if (auto* go = child(kLookPadName)) found.lookPad = go->GetComponent<engine::TouchPad>();
    if (auto* go = child(kCrosshairName)) found.crosshair = go->GetComponent<engine::Image>();
    return found;
}

}  // namespace content
