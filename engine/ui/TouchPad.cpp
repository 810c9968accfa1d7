#include "engine/ui/TouchPad.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace engine {

void TouchPad::Awake() { Input::RegisterAxis2D(axisName_); }

void TouchPad::SetSensitivity(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("TouchPad " + name() + ": sensitivity must be a number; kept " + std::to_string(sensitivity_));
        return;
    }
    sensitivity_ = v;
}

void TouchPad::SetAxisName(std::string name) {
    if (name.empty()) {
        Debug::LogError("TouchPad " + this->name() + ": the axis needs a name");
        return;
    }
    Input::ClearAxis2D(axisName_);
    axisName_ = std::move(name);
    Input::RegisterAxis2D(axisName_);
}

void TouchPad::OnPointerDown(PointerEventData& eventData) {
    if (isPressed()) return;
    eventData.useDragThreshold = false;
    pointerId_ = eventData.pointerId;
    last_ = eventData.position;
}

void TouchPad::OnDrag(PointerEventData& eventData) {
    if (!isPressed() || eventData.pointerId != pointerId_) return;
    const Vector2 delta = eventData.position - last_;
    last_ = eventData.position;
    Input::AddAxisDelta(axisName_, delta * sensitivity_);
}

void TouchPad::OnPointerUp(PointerEventData& eventData) {
    if (!eventData.synthetic && eventData.pointerId != pointerId_) return;
    pointerId_ = kNoPointer;
}

void TouchPad::ForceRelease() {
    pointerId_ = kNoPointer;
    Input::ClearAxis2D(axisName_);
}

}  // namespace engine
