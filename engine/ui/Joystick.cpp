#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Joystick::SetHandleRange(float v) {
    if (!std::isfinite(v) || v < 0.0f) {
        Debug::LogError("Joystick " + name() + ": handleRange must be 0 or more; kept " + std::to_string(handleRange_));
        return;
    }
    handleRange_ = v;
}

void Joystick::SetDeadZone(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("Joystick " + name() + ": deadZone must be a number");
        return;
    }
    deadZone_ = std::clamp(v, 0.0f, 1.0f);
}

void Joystick::SetRestPosition(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Debug::LogError("Joystick " + name() + ": the rest position must be finite");
        return;
    }
    restPosition_ = p;
    restSet_ = true;
}

void Joystick::SetOpacity(float idle, float pressed) {
    if (!std::isfinite(idle) || !std::isfinite(pressed)) {
        Debug::LogError("Joystick " + name() + ": opacities must be numbers");
        return;
    }
    idleAlpha_ = std::clamp(idle, 0.0f, 1.0f);
    pressedAlpha_ = std::clamp(pressed, 0.0f, 1.0f);
    ApplyOpacity(isPressed());
}

void Joystick::ClearOpacity() {
    idleAlpha_.reset();
    pressedAlpha_.reset();
}

void Joystick::Start() {
    if (!restSet_)
        if (RectTransform* b = background.Get()) {
            restPosition_ = b->anchoredPosition();
            restSet_ = true;
        }
    ApplyOpacity(false);
}

void Joystick::ApplyOpacity(bool pressed) {
    const std::optional<float>& alpha = pressed ? pressedAlpha_ : idleAlpha_;
    if (!alpha) return;
    for (RectTransform* rt : {background.Get(), handle.Get()})
        if (rt)
            if (auto* img = rt->gameObject().GetComponent<Image>()) img->SetAlpha(*alpha);
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (isPressed()) return;  // one thumb at a time
    eventData.useDragThreshold = false;
    pointerId_ = eventData.pointerId;
    if (floating_)
        if (RectTransform* b = background.Get()) {
            if (!restSet_) {
                restPosition_ = b->anchoredPosition();
                restSet_ = true;
            }
            Vector2 anchored;
            if (b->ScreenToAnchoredPosition(eventData.position, anchored)) b->SetAnchoredPosition(anchored);
        }
    ApplyOpacity(true);
    OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (!isPressed() || eventData.pointerId != pointerId_) return;
    RectTransform* b = background.Get();
    if (!b) return;
    Vector2 local;
    if (!b->ScreenToLocal(eventData.position, local)) return;
    const Rect r = b->rect();
    const Vector2 radius(r.width * 0.5f, r.height * 0.5f);
    if (radius.x <= 0.0f || radius.y <= 0.0f) {
        input_ = Vector2::zero();
        return;
    }
    const Vector2 offset = local - r.center();
    Vector2 in(offset.x / radius.x, offset.y / radius.y);
    if (axisOptions_ == AxisOptions::Horizontal) in.y = 0.0f;
    if (axisOptions_ == AxisOptions::Vertical) in.x = 0.0f;
    const float m = in.magnitude();
    if (m <= deadZone_)
        in = Vector2::zero();
    else if (m > 1.0f)
        in = in / m;
    input_ = in;
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Vector2(in.x * radius.x * handleRange_, in.y * radius.y * handleRange_));
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    // A real lift of another finger is not ours; a hand-built release always is.
    if (!eventData.synthetic && eventData.pointerId != pointerId_) return;
    Release();
}

void Joystick::ForceRelease() { Release(); }

void Joystick::Release() {
    pointerId_ = kNoPointer;
    input_ = Vector2::zero();
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero());
    if (floating_ && restSet_)
        if (RectTransform* b = background.Get()) b->SetAnchoredPosition(restPosition_);
    ApplyOpacity(false);
}

}  // namespace engine
