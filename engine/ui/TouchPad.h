#pragma once
// The look pad: a drag area whose movement, in screen pixels times `sensitivity`, feeds
// the two-part axis named `axisName` ("Touchpad" by default; read it with
// Input::GetAxis2D("Touchpad") or GetAxis("Touchpad X") / ("Touchpad Y")). The axis
// holds this frame's movement only and reads zero on frames without any. It follows one
// pointer at a time; switching it off (or ForceRelease) drops the pointer and zeroes the
// axis.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"

namespace engine {

class TouchPad : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static constexpr int kNoPointer = -1000;

    float sensitivity() const { return sensitivity_; }
    // Non-finite values are refused with a logged error.
    void SetSensitivity(float v);
    const std::string& axisName() const { return axisName_; }
    void SetAxisName(std::string name);

    bool isPressed() const { return pointerId_ != kNoPointer; }
    int pointerId() const { return pointerId_; }
    void ForceRelease();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override { ForceRelease(); }

private:
    float sensitivity_ = 1.0f;
    std::string axisName_ = "Touchpad";
    int pointerId_ = kNoPointer;
    Vector2 last_;
};

}  // namespace engine
