#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {
bool FiniteRectVector(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Local point of a child mapped into its parent's space.
Vector3 ToParent(const Transform& t, const Vector3& p) {
    return t.localRotation() * Mul(t.localScale(), p) + t.localPosition();
}
}  // namespace

bool PointFromParent(const Transform& t, const Vector3& p, Vector3& out) {
    const Vector3 s = t.localScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const Vector3 r = Quaternion::Inverse(t.localRotation()) * (p - t.localPosition());
    out = Vector3(r.x / s.x, r.y / s.y, s.z == 0.0f ? 0.0f : r.z / s.z);
    return true;
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

bool RectTransform::CheckFinite(Vector2 v, const char* what) const {
    if (FiniteRectVector(v)) return true;
    Debug::LogError("RectTransform " + name() + ": " + what + " must be finite; kept the previous value");
    return false;
}

RectTransform* RectTransform::parentRect() const { return RectTransform::From(parent()); }

int RectTransform::depth() const {
    int d = 0;
    for (const Transform* t = parent(); t; t = t->parent()) ++d;
    return d;
}

Canvas* RectTransform::DrivingCanvas() const {
    if (canvasHere_ && canvasHere_->isScreenSpace() && canvasHere_->isRootCanvas()) return canvasHere_;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t; t = t->parent())
        if (auto* rt = RectTransform::From(t); rt && rt->canvasHere_) return rt->canvasHere_;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (auto* rt = RectTransform::From(t); rt && rt->canvasHere_) found = rt->canvasHere_;
    return found;
}

Vector2 RectTransform::size() const {
    if (Canvas* c = DrivingCanvas()) return c->size();
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2::zero();
    return Vector2(ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                   ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return Vector2::zero();
    const Vector2 ps = p->size();
    const Vector2 pp = p->pivot_;
    const Vector2 parentMin(-pp.x * ps.x, -pp.y * ps.y);
    const Vector2 frac(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                       anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    return Vector2(parentMin.x + ps.x * frac.x, parentMin.y + ps.y * frac.y);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& lp = localPosition();
    const Vector2 ref = AnchorReference();
    return Vector2(lp.x - ref.x, lp.y - ref.y);
}

void RectTransform::WriteAnchored(Vector2 anchored) {
    if (DrivingCanvas()) return;  // the canvas places itself
    const Vector2 ref = AnchorReference();
    const Vector3& lp = localPosition();
    const Vector3 target(anchored.x + ref.x, anchored.y + ref.y, lp.z);
    if (target.x != lp.x || target.y != lp.y) SetLocalPosition(target);
}

void RectTransform::CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(this, anchoredPosition());
    for (Transform* c : children())
        if (auto* rt = RectTransform::From(c)) rt->CollectAnchored(out);
}

void RectTransform::Reshape(const std::function<void()>& change) {
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectAnchored(kept);
    change();
    // The whole rect branch: groups need a rect to lay out, and one below a plain
    // Transform does not size from this one.
    for (auto& [rt, anchored] : kept) {
        rt->WriteAnchored(anchored);
        LayoutNotify::RectResized(*rt);
    }
    if (Transform* p = parent()) LayoutNotify::ChildrenChanged(*p);
}

void RectTransform::OnChildrenChanged() { LayoutNotify::ChildrenChanged(*this); }

void RectTransform::OnParentChanged() { LayoutNotify::Resized(*this); }

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!CheckFinite(v, "anchorMin") || Same(v, anchorMin_)) return;
    Reshape([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!CheckFinite(v, "anchorMax") || Same(v, anchorMax_)) return;
    Reshape([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!CheckFinite(min, "anchorMin") || !CheckFinite(max, "anchorMax")) return;
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    Reshape([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (!CheckFinite(v, "pivot") || Same(v, pivot_)) return;
    if (DrivingCanvas()) return;
    Reshape([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (!CheckFinite(v, "sizeDelta") || Same(v, sizeDelta_)) return;
    Reshape([&] { sizeDelta_ = v; });
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!CheckFinite(v, "anchoredPosition")) return;
    WriteAnchored(v);
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 a = anchoredPosition();
    return Vector2(a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y);
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 a = anchoredPosition();
    return Vector2(a.x + sizeDelta_.x * (1.0f - pivot_.x), a.y + sizeDelta_.y * (1.0f - pivot_.y));
}

void RectTransform::SetOffsetMin(Vector2 v) {
    if (!CheckFinite(v, "offsetMin")) return;
    const Vector2 offset = v - offsetMin();
    const Vector2 a = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(Vector2(a.x + offset.x * (1.0f - pivot_.x), a.y + offset.y * (1.0f - pivot_.y)));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!CheckFinite(v, "offsetMax")) return;
    const Vector2 offset = v - offsetMax();
    const Vector2 a = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(Vector2(a.x + offset.x * pivot_.x, a.y + offset.y * pivot_.y));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("RectTransform " + name() + ": size must be finite; kept the previous value");
        return;
    }
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2::zero();
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = value - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = value - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::CopyRectFrom(const RectTransform& other) {
    SetAnchors(other.anchorMin_, other.anchorMax_);
    SetPivot(other.pivot_);
    SetSizeDelta(other.sizeDelta_);
    SetLocalRotation(other.localRotation());
    SetAnchoredPosition(other.anchoredPosition());
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector3 p(local.x, local.y, 0.0f);
    for (const Transform* t = this; t; t = t->parent()) {
        auto* rt = RectTransform::From(t);
        if (rt && rt->canvasHere_ && rt->canvasHere_->isRootCanvas()) {
            if (rt->canvasHere_->isScreenSpace()) return rt->canvasHere_->CanvasToScreen(Vector2(p.x, p.y));
            const Vector3 w = t->TransformPoint(p);
            return Vector2(w.x, w.y);
        }
        p = ToParent(*t, p);
    }
    return Vector2(p.x, p.y);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    if (!FiniteRectVector(screen)) return false;
    // The chain from this object up to its root canvas (or the scene root).
    std::vector<const Transform*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = this; t; t = t->parent()) {
        auto* rt = RectTransform::From(t);
        if (rt && rt->canvasHere_ && rt->canvasHere_->isRootCanvas()) {
            root = rt->canvasHere_;
            break;
        }
        chain.push_back(t);
    }
    Vector3 p(screen.x, screen.y, 0.0f);
    if (root) {
        if (!root->isScreenSpace()) return false;
        if (root->scaleFactor() <= 0.0f) return false;
        const Vector2 c = root->ScreenToCanvas(screen);
        p = Vector3(c.x, c.y, 0.0f);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Vector3 q;
        if (!PointFromParent(**it, p, q)) return false;
        p = q;
    }
    local = Vector2(p.x, p.y);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Rect r = rect();
    out[0] = LocalToScreen(Vector2(r.xMin(), r.yMin()));
    out[1] = LocalToScreen(Vector2(r.xMin(), r.yMax()));
    out[2] = LocalToScreen(Vector2(r.xMax(), r.yMax()));
    out[3] = LocalToScreen(Vector2(r.xMax(), r.yMin()));
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    out[0] = TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f));
    out[1] = TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f));
    out[2] = TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f));
    out[3] = TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f));
}

Rect RectTransform::screenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenToAnchoredPosition(Vector2 screen, Vector2& anchored) const {
    const RectTransform* p = parentRect();
    if (!p) return false;
    Vector2 inParent;
    if (!p->ScreenToLocal(screen, inParent)) return false;
    const Vector2 ref = AnchorReference();
    anchored = Vector2(inParent.x - ref.x, inParent.y - ref.y);
    return true;
}

}  // namespace engine
