#pragma once
// A Transform with a rectangle laid out inside its parent's rectangle.
//
// The local position stays the single source of truth: anchoredPosition is read from it
// and written into it, so reparenting with worldPositionStays and plain Transform calls
// keep working on UI objects. When a rectangle changes size, its descendants keep their
// anchored positions (their local positions follow).
//
// Create UI objects with GameObject::CreateWith<RectTransform>(name, parent).
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    // The transform as a RectTransform, or null (cheap for plain RectTransforms).
    static RectTransform* From(Transform* t) {
        if (t && typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
        return dynamic_cast<RectTransform*>(t);
    }
    static const RectTransform* From(const Transform* t) { return From(const_cast<Transform*>(t)); }

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Position of the pivot relative to the anchor reference point, in parent units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Copies anchors, pivot, size, local rotation and anchored position (in that order),
    // so this rectangle covers the other one when both share a parent.
    void CopyRectFrom(const RectTransform& other);

    // The rectangle in local space (the pivot at the origin). Negative sizes are kept as
    // computed; such a rectangle contains no point.
    Rect rect() const;
    Vector2 size() const;

    // Screen pixels, origin at the lower left. For world-space canvases these are world
    // x/y of the canvas plane.
    Vector2 LocalToScreen(Vector2 local) const;
    // False when the point cannot be mapped (world-space canvas, zero scale).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Corners lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vector2 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the corners on screen.
    Rect screenRect() const;
    // The anchored position that puts this rectangle's pivot at a screen point.
    bool ScreenToAnchoredPosition(Vector2 screen, Vector2& anchored) const;

    // Nearest canvas at or above this object; the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const;
    // Depth below the scene root (0 for a root object).
    int depth() const;

protected:
    void OnChildrenChanged() override;
    void OnParentChanged() override;

private:
    friend class Canvas;

    Vector2 AnchorReference() const;
    Canvas* DrivingCanvas() const;  // a root screen-space canvas on this object
    void WriteAnchored(Vector2 anchored);
    // Runs a change of this rectangle's geometry, keeping the anchored positions of this
    // object and its descendants.
    void Reshape(const std::function<void()>& change);
    void CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out);
    bool CheckFinite(Vector2 v, const char* what) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Canvas* canvasHere_ = nullptr;
};

// A point in the parent's space mapped into t's local space; false when t flattens x or
// y to nothing (a zero z scale maps z to 0).
bool PointFromParent(const Transform& t, const Vector3& p, Vector3& out);

}  // namespace engine
