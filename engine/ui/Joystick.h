#pragma once
// The on-screen movement stick. It sits on the stick area (a widget with a raycast
// target); `background` is the base ring and `handle` the knob, a child of the
// background. Dragging gives an input vector of length up to 1: the thumb's offset
// from the base centre divided by the base radius; inside deadZone it reads zero. The
// knob follows the thumb up to handleRange times the radius.
//
// Floating mode moves the base to where the thumb lands and back to its rest position
// on release. Opacity control (off unless set) fades the base and knob images while
// idle. The stick follows one pointer at a time; a forced release (ForceRelease, or the
// stick being disabled) zeroes it and ignores that pointer until it goes down again.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static constexpr int kNoPointer = -1000;

    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float handleRange() const { return handleRange_; }
    void SetHandleRange(float v);
    // 0..1 of the radius.
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float v);
    AxisOptions axisOptions() const { return axisOptions_; }
    void SetAxisOptions(AxisOptions a) { axisOptions_ = a; }

    bool floating() const { return floating_; }
    void SetFloating(bool v) { floating_ = v; }
    // Where the base rests (anchored position); taken from the base at Start unless set.
    Vector2 restPosition() const { return restPosition_; }
    void SetRestPosition(Vector2 p);

    std::optional<float> idleAlpha() const { return idleAlpha_; }
    std::optional<float> pressedAlpha() const { return pressedAlpha_; }
    // Opacity of the base and knob images while idle and while held (clamped to 0..1).
    void SetOpacity(float idle, float pressed);
    void ClearOpacity();

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool isPressed() const { return pointerId_ != kNoPointer; }
    int pointerId() const { return pointerId_; }

    void ForceRelease();

    // Press, drag and release handling; subclasses may extend them.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDisable() override { ForceRelease(); }
    void ApplyOpacity(bool pressed);

private:
    void Release();

    float handleRange_ = 1.0f;
    float deadZone_ = 0.0f;
    AxisOptions axisOptions_ = AxisOptions::Both;
    bool floating_ = false;
    bool restSet_ = false;
    Vector2 restPosition_;
    std::optional<float> idleAlpha_;
    std::optional<float> pressedAlpha_;
    Vector2 input_;
    int pointerId_ = kNoPointer;
};

}  // namespace engine
