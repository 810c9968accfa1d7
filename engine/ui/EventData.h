#pragma once
// What a pointer event carries, and the interfaces a component implements to receive
// pointer events. The EventSystem fills one PointerEventData per pointer and hands the
// same object to every handler of that press.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PointerEventData {
    // Touches are 0, 1, ...; the mouse is -1 (left), -2 (right), -3 (middle).
    int pointerId = -1;
    Vector2 position;       // screen pixels, origin lower left
    Vector2 delta;          // since this pointer's previous event
    Vector2 pressPosition;  // where it went down
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // A pointer-down handler may clear this to get drag events from the first movement.
    bool useDragThreshold = true;
    // True for events built by hand (a forced release); false for the EventSystem's own.
    bool synthetic = true;
    // The press ended without a release of its own (cancelled, focus lost).
    bool canceled = false;
    bool used = false;

    Ref<GameObject> pointerCurrentRaycast;  // the widget under the pointer
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the widget hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes drag events

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// Keyboard focus (input fields take typed text while selected).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Decides whether a screen point may hit this object and the widgets below it in the
// tree (masks, the cut-out overlay).
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine
