// `tap on NAME`: a short press on the screen where the drawing camera shows the object,
// for views that cast taps from their own camera (a counter's view) rather than the aim.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "play/Gestures.h"
#include "play/PlayerRig.h"
#include "play/ScenarioDriver.h"

namespace play {
namespace {

// The camera drawn last, whose picture the player sees on top.
const engine::Camera* DrawingCamera() {
    const engine::Camera* best = nullptr;
    for (const engine::Camera* c : engine::Camera::allCameras())
        if (c->isActiveAndEnabled() && (!best || c->depth() >= best->depth())) best = c;
    return best;
}

}  // namespace

ScenarioDriver::StepEnd ScenarioDriver::TapOn(const Step& step) {
    std::optional<engine::Vector2> at;
    std::string why;
    RunUntil(LimitOf(step), [&] {
        const engine::GameObject* go = rig_.FindObject(step.target);
        const engine::Camera* camera = DrawingCamera();
        if (!go || !go->activeInHierarchy() || !camera) {
            why = !camera ? "no camera draws the world" : "there is no shown object named \"" + step.target + "\"";
            return false;
        }
        const engine::Vector3 p = camera->WorldToScreenPoint(AimPoint(*go));
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > engine::Screen::width() || p.y > engine::Screen::height()) {
            why = "\"" + step.target + "\" is not on the screen";
            return false;
        }
        at = engine::Vector2(p.x, p.y);
        return true;
    });
    if (!at) return {false, why};
    tap_.Down(*at, now_);
    Frame();
    tap_.Up();
    Frame();
    return {};
}

}  // namespace play
