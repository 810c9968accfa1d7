/*
 * Places the children of layout groups and sizes objects to their content. A changed setting,
 * child or size marks the groups concerned through LayoutNotify, and a mark climbs to parent
 * groups that size from their children. RebuildIfDirty then compares a hash of the group's inputs
 * with the one stored after its last layout and, when they differ, calls Rebuild, which hands the
 * participating children to the subclass's Arrange. Sizes travel upward through Sources, which
 * merges an object's group, text and LayoutElement; positions travel downward through
 * SetChildAlongAxis. ForceRebuildLayoutImmediate runs fitters and groups directly, without looking
 * at marks.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
// Takes the vector by value, so the caller's copy stays as it was. This lets a layout write one
// axis while keeping the other.
Vector2 With(Vector2 v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
}

// A running 64-bit hash: every byte is xored in and then multiplied, so the order of the values
// matters as well as the values themselves.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the value, so callers pass single floats, integers and pointers
    // rather than structs, whose padding bytes could differ between equal values.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof(T));
    }
};

// Gives the first enabled LayoutElement that is not being destroyed, or null. The kind bit is
// tested before the cast because the cast itself checks nothing.
LayoutElement* ElementOn(const GameObject& go) {
    for (const auto& c : go.components()) {
        Component* comp = c.get();
        if (comp->isDestroying() || !(ui_detail::KindOf(*comp) & ui_detail::kLayoutElement)) continue;
        auto* e = static_cast<LayoutElement*>(comp);
        if (e->enabled()) return e;
    }
    return nullptr;
}

// The components of an object that offer layout sizes, found in one pass.
struct Sources {
    LayoutGroup* group = nullptr;
    Text* text = nullptr;
    LayoutElement* element = nullptr;

    // The first enabled component of each kind wins and later ones are ignored. The Behaviour bit
    // is tested before the cast that reads enabled().
    explicit Sources(const GameObject& go) {
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (comp->isDestroying()) continue;
            const unsigned kind = ui_detail::KindOf(*comp);
            if (!(kind & ui_detail::kBehaviour) || !static_cast<Behaviour*>(comp)->enabled()) continue;
            if (kind & ui_detail::kLayoutGroup) {
                if (!group) group = static_cast<LayoutGroup*>(comp);
            } else if (kind & ui_detail::kText) {
                if (!text) text = static_cast<Text*>(comp);
            } else if (kind & ui_detail::kLayoutElement) {
                if (!element) element = static_cast<LayoutElement*>(comp);
            }
        }
    }
    // Text contributes no minimum. A value set on the element replaces the group's even when it is
    // smaller: a group minimum of 120 with minWidth 50 gives 50. Zero counts as set; negative does
    // not.
    float Min(int axis) const {
        float v = group ? group->minSize(axis) : 0.0f;
        if (element) {
            const float set = axis == 0 ? element->minWidth() : element->minHeight();
            if (set >= 0.0f) v = set;
        }
        return v;
    }
    // Takes the larger of group and text, lets a set element value replace it, then raises the
    // result to the minimum. Text of 80 with preferredWidth 60 and minWidth 70 goes 80, 60, 70.
    float Preferred(int axis) const {
        float v = group ? group->preferredSize(axis) : 0.0f;
        if (text) v = std::max(v, axis == 0 ? text->preferredWidth() : text->preferredHeight());
        if (element) {
            const float set = axis == 0 ? element->preferredWidth() : element->preferredHeight();
            if (set >= 0.0f) v = set;
        }
        return std::max(v, Min(axis));
    }
    // Groups and text offer no flexibility of their own; it comes from a LayoutElement or, later,
    // from force expand in ChildSizes.
    float Flexible(int axis) const {
        if (element) {
            const float set = axis == 0 ? element->flexibleWidth() : element->flexibleHeight();
            if (set >= 0.0f) return set;
        }
        return 0.0f;
    }
};

// Counts ancestors, so a root has depth 0. LayoutRebuilder sorts by it.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

bool FiniteNonNegative(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x >= 0.0f && v.y >= 0.0f; }

template <class F>
void ForEachGroupOn(const GameObject& go, F&& f) {
    for (const auto& c : go.components())
        if (ui_detail::KindOf(*c) & ui_detail::kLayoutGroup) f(*static_cast<LayoutGroup*>(c.get()));
}
}  // namespace

// --- LayoutNotify ------------------------------------------------------------------

namespace LayoutNotify {

void ChildrenChanged(Transform& parent) {
    ForEachGroupOn(parent.gameObject(), [](LayoutGroup& g) { g.MarkDirty(); });
}

// Looks one level up, but MarkDirty on the parent's group calls this again for that parent. The
// mark therefore climbs until it meets an object with no parent or a parent without a group that
// uses child sizes; a grid stops it.
void SizesChanged(Transform& child) {
    Transform* parent = child.parent();
    if (!parent) return;
    ForEachGroupOn(parent->gameObject(), [](LayoutGroup& g) {
        if (g.UsesChildSizes()) g.MarkDirty();
    });
}

// Walks the whole branch, since a new size at the top can change the size of stretched descendants
// that have groups of their own.
void Resized(Transform& root) {
    RectResized(root);
    for (Transform* c : root.children()) Resized(*c);
}

void RectResized(Transform& rect) {
    ForEachGroupOn(rect.gameObject(), [](LayoutGroup& g) { g.MarkDirty(); });
}

}  // namespace LayoutNotify

// Both which children take part (ignoreLayout) and their sizes may follow.
void LayoutElement::Changed() {
    // ChildrenChanged, unlike SizesChanged, also reaches groups that ignore child sizes, such as a
    // grid, whose child list changes with ignoreLayout.
    if (Transform* parent = transform().parent()) LayoutNotify::ChildrenChanged(*parent);
}

// --- LayoutUtility ---------------------------------------------------------------

namespace LayoutUtility {

float GetMinSize(const RectTransform& rt, int axis) { return Sources(rt.gameObject()).Min(axis); }
float GetPreferredSize(const RectTransform& rt, int axis) { return Sources(rt.gameObject()).Preferred(axis); }
float GetFlexibleSize(const RectTransform& rt, int axis) { return Sources(rt.gameObject()).Flexible(axis); }

}  // namespace LayoutUtility

// --- LayoutGroup ------------------------------------------------------------------

void LayoutGroup::OnEnable() {
    // SetDirty also clears applied_, so the next check lays out even if the inputs equal those
    // from before the group was disabled.
    UiSystem::Get().AddLayout(this);
    SetDirty();
}

// The counter is shared by all groups, so one comparison tells whether any of them was marked.
// Marking does no layout work itself; RebuildIfDirty does that later.
void LayoutGroup::MarkDirty() {
    dirty_ = true;
    ++marks_;
    // What this group offers its parent's layout may change with it.
    LayoutNotify::SizesChanged(transform());
}

void LayoutGroup::SetPadding(RectOffset p) {
    padding_ = p;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    Changed();
}

// Keeps the order of the transform's children, which decides the order of cells. It tests
// activeSelf, so an inactive ancestor does not empty the list. The list is built anew on each
// call.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        auto* rt = RectTransform::From(t);
        if (!rt) continue;
        const GameObject& go = rt->gameObject();
        if (!go.activeSelf() || go.isDestroying()) continue;
        if (LayoutElement* e = ElementOn(go); e && e->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

// Hashes what the layout depends on: the settings through version_, the group's own size and
// pivot, and the children. Anchored positions are left out, so moving a child by hand does not by
// itself cause a new layout.
std::uint64_t LayoutGroup::Signature() const {
    ++inputReads_;
    Hasher h;
    h.Add(version_);
    auto* rt = RectTransform::From(&transform());
    if (!rt) return h.h;
    const Vector2 own = rt->size();
    h.Add(own.x);
    h.Add(own.y);
    h.Add(rt->pivot().x);
    h.Add(rt->pivot().y);
    const bool sizes = UsesChildSizes();
    for (RectTransform* c : rectChildren()) {
        // Hashing the address covers which children take part and in what order, so swapping two
        // siblings of equal size still changes the result.
        h.Add(c);
        // The layout sets the anchors and places by the pivot.
        for (const Vector2 v : {c->sizeDelta(), c->anchorMin(), c->anchorMax(), c->pivot()}) {
            h.Add(v.x);
            h.Add(v.y);
        }
        // A group that does not use child sizes stops here, which spares the component scan and
        // size queries for every child.
        if (!sizes) continue;
        const Vector2 s = c->size();
        h.Add(s.x);
        h.Add(s.y);
        const Sources src(c->gameObject());
        for (int axis = 0; axis < 2; ++axis) {
            h.Add(src.Preferred(axis));
            h.Add(src.Min(axis));
            h.Add(src.Flexible(axis));
        }
    }
    // Zero is reserved in applied_ for "lay out regardless", so a hash that happens to be 0 is
    // moved to 1.
    return h.h == 0 ? 1 : h.h;
}

// The signature is taken after Arrange because Arrange writes child anchors and sizes that are
// part of it; taken earlier, the next check would see the layout's own writes as a change.
// Clearing dirty_ last also drops marks this group received while arranging.
void LayoutGroup::Rebuild() {
    if (!RectTransform::From(&transform())) {
        Debug::LogError("Layout group on " + name() + " needs a RectTransform");
        return;
    }
    Arrange(rectChildren());
    ++arrangements_;
    applied_ = Signature();
    dirty_ = false;
}

// The mark is cleared before the inputs are read, so a group whose inputs turn out unchanged is
// not read again until something marks it.
bool LayoutGroup::RebuildIfDirty() {
    if (!dirty_) return false;
    dirty_ = false;
    if (!RectTransform::From(&transform())) return false;
    if (Signature() == applied_) return false;
    Rebuild();
    return true;
}

// The surplus is shared out by the alignment factor. With a width of 300, padding of 10 left and
// 20 right, content of 200 and a factor of 0.5, the surplus is 70 and the start is 10 + 35 = 45. A
// negative surplus moves the start back, so oversized content spills over according to the same
// factor.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    auto* rt = RectTransform::From(&transform());
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rt ? Get(rt->size(), axis) : 0.0f;
    const float surplus = available - required;
    const float alignment = axis == 0 ? HorizontalAlignment(childAlignment_) : VerticalAlignment(childAlignment_);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * alignment;
}

// Reads the child's current size before the other overload replaces its anchors, so the size it
// had under the old anchors on this axis is what gets kept.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Get(child.size(), axis));
}

// Children are anchored to the top-left corner; pos runs right (x) or down (y).
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on one point the size no longer stretches with the parent, so the size
    // delta written next is the child's full size.
    child.SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
    child.SetSizeDelta(With(child.sizeDelta(), axis, size));
    const Vector2 pivot = child.pivot();
    // Turns the distance to the child's near edge into a pivot position. With pos 10, size 100 and
    // a centred pivot, x becomes 60 and y becomes -60; y is negated because pos counts down while
    // the rectangle's y runs up.
    const float anchored = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child.SetAnchoredPosition(With(child.anchoredPosition(), axis, anchored));
}

// --- GridLayoutGroup ----------------------------------------------------------------

void GridLayoutGroup::SetCellSize(Vector2 v) {
    if (!FiniteNonNegative(v)) {
        Debug::LogError("GridLayoutGroup " + name() + ": the cell size must be 0 or more; kept the previous one");
        return;
    }
    cellSize_ = v;
    Changed();
}

// Negative spacing is accepted and makes cells overlap. NaN and infinity are refused and the
// previous value stays.
void GridLayoutGroup::SetSpacing(Vector2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Debug::LogError("GridLayoutGroup " + name() + ": spacing must be finite");
        return;
    }
    spacing_ = v;
    Changed();
}

void GridLayoutGroup::SetStartCorner(Corner c) {
    startCorner_ = c;
    Changed();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    Changed();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    Changed();
}

void GridLayoutGroup::SetConstraintCount(int n) {
    if (n < 1) {
        Debug::LogError("GridLayoutGroup " + name() + ": the constraint count must be at least 1; got " +
                        std::to_string(n));
        // Raised to 1 rather than refused, since CellCounts and the size methods divide by this
        // count.
        n = 1;
    }
    constraintCount_ = n;
    Changed();
}

// First finds how many cells each direction may hold, from the constraint or the available space,
// then trims that to what the children need. No children gives 0 by 0.
void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    auto* rt = RectTransform::From(&transform());
    const Vector2 size = rt ? rt->size() : Vector2::zero();
    // A row of k cells has k - 1 gaps, so one spacing is added before dividing by the pitch.
    // Extent 330, padding 10, cell 100 and spacing 10 give 330 / 110 = 3. The small addend keeps
    // an exact fit from being floored to one less through rounding.
    auto fit = [](float extent, float padding, float cell, float spacing) {
        const float pitch = cell + spacing;
        // A pitch of zero or less would never fill the space and cannot be divided by; the large
        // count means "no limit" and is clamped to the child count below.
        if (pitch <= 0.0f) return 1 << 20;
        return std::max(1, static_cast<int>(std::floor((extent - padding + spacing + 0.001f) / pitch)));
    };
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        cellsY = n > 0 ? (n + cellsX - 1) / cellsX : 1;
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        cellsX = n > 0 ? (n + cellsY - 1) / cellsY : 1;
    } else {
        cellsX = fit(size.x, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        cellsY = fit(size.y, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    }
    const int count = std::max(n, 1);
    if (startAxis_ == Axis::Horizontal) {
        columns = std::clamp(cellsX, 1, count);
        // The grid can use fewer rows than a fixed count allows: 4 children with 3 fixed rows need
        // 2 columns, and filling row by row then takes 2 rows.
        rows = std::clamp(cellsY, 1, (count + cellsX - 1) / cellsX);
        // A flexible grid gets enough rows for all its children even when they run past the bottom
        // edge.
        if (constraint_ == Constraint::Flexible) rows = (count + columns - 1) / columns;
    } else {
        rows = std::clamp(cellsY, 1, count);
        columns = std::clamp(cellsX, 1, (count + cellsY - 1) / cellsY);
        if (constraint_ == Constraint::Flexible) columns = (count + rows - 1) / rows;
    }
    if (n == 0) columns = rows = 0;
}

int GridLayoutGroup::columnCount() const {
    int c = 0, r = 0;
    CellCounts(static_cast<int>(rectChildren().size()), c, r);
    return c;
}

int GridLayoutGroup::rowCount() const {
    int c = 0, r = 0;
    CellCounts(static_cast<int>(rectChildren().size()), c, r);
    return r;
}

// The minimum width of a flexible grid is a single column. The formula counts one spacing per
// column and takes the last back: padding 20, cell 100, spacing 10 and 3 columns give 20 + 330 -
// 10 = 340. Height has no smaller minimum than the preferred one.
float GridLayoutGroup::minSize(int axis) const {
    const int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int cols = 1;
        if (constraint_ == Constraint::FixedColumnCount) cols = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount) cols = n > 0 ? (n + constraintCount_ - 1) / constraintCount_ : 1;
        return static_cast<float>(padding().horizontal()) + (cellSize_.x + spacing_.x) * static_cast<float>(cols) - spacing_.x;
    }
    return preferredSize(1);
}

float GridLayoutGroup::preferredSize(int axis) const {
    const int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int cols = 1;
        if (constraint_ == Constraint::FixedColumnCount) cols = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount) cols = n > 0 ? (n + constraintCount_ - 1) / constraintCount_ : 1;
        else cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
        return static_cast<float>(padding().horizontal()) + (cellSize_.x + spacing_.x) * static_cast<float>(cols) - spacing_.x;
    }
    int rows = 1;
    if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        // Depends on the group's current size, so the width should be settled before the preferred
        // height is asked for.
        int c = 0, r = 0;
        CellCounts(n, c, r);
        // An empty grid still asks for the height of one row.
        rows = std::max(r, 1);
    }
    return static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // Number of cells filled before moving to the next line. With 3 per line, child 5 lands at x
    // 2, y 1 when filling horizontally and at x 1, y 2 when filling vertically.
    const int perMain = startAxis_ == Axis::Horizontal ? columns : rows;
    const float requiredX = static_cast<float>(columns) * cellSize_.x + static_cast<float>(columns - 1) * spacing_.x;
    const float requiredY = static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
    const float startX = StartOffset(0, requiredX);
    const float startY = StartOffset(1, requiredY);
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors within the used cells, not the whole rectangle; where the block sits stays up to
        // the alignment. With 7 children in 3 columns from the right, the last child stands alone
        // in the rightmost column.
        if (fromRight) x = columns - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
}

// --- HorizontalOrVerticalLayoutGroup -------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("Layout group " + name() + ": spacing must be finite");
        return;
    }
    spacing_ = v;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    forceExpand_[0] = v;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    forceExpand_[1] = v;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    control_[0] = v;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    control_[1] = v;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool v) {
    reverse_ = v;
    Changed();
}

// A child that is not controlled reports its current size as both minimum and preferred, so its
// cell never shrinks below it. Force expand still gives that cell a weight of at least 1: the cell
// grows, the child does not.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   int axis) const {
    Sizes s{};
    if (control_[axis]) {
        const Sources src(child.gameObject());
        s.min = src.Min(axis);
        s.preferred = src.Preferred(axis);
        s.flexible = src.Flexible(axis);
    } else {
        s.min = s.preferred = Get(child.size(), axis);
        s.flexible = 0.0f;
    }
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::Totals(const std::vector<RectTransform*>& children, int axis, float& min,
                                             float& preferred, float& flexible) const {
    // True for the axis the children are lined up along: vertical in a vertical group, horizontal
    // in a horizontal one.
    const bool main = (axis == 1) == vertical_;
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    min = preferred = flexible = 0.0f;
    for (const RectTransform* c : children) {
        const Sizes s = ChildSizes(*c, axis);
        // Along the main axis sizes add up; across it the largest child decides. Preferred sizes
        // 100 and 50 with spacing 10 and padding 20 make 110 + 60 - 10 + 20 = 170 along the axis,
        // and 120 across it.
        if (main) {
            min += s.min + spacing_;
            preferred += s.preferred + spacing_;
            flexible += s.flexible;
        } else {
            min = std::max(min, s.min);
            preferred = std::max(preferred, s.preferred);
            flexible = std::max(flexible, s.flexible);
        }
    }
    if (main && !children.empty()) {
        min -= spacing_;
        preferred -= spacing_;
    }
    preferred = std::max(min, preferred);
    min += pad;
    preferred += pad;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const {
    float mn, pref, flex;
    Totals(rectChildren(), axis, mn, pref, flex);
    return mn;
}

float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const {
    float mn, pref, flex;
    Totals(rectChildren(), axis, mn, pref, flex);
    return pref;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
    // Widths come first because a preferred height may follow from the width just set, as with a
    // nested flexible grid.
    LayOutAxis(children, 0);
    LayOutAxis(children, 1);
}

// Across the main axis children are sized and aligned one by one; along it they share the space
// and are placed one after another. The group's rectangle is used without a null check because
// Rebuild returns early when there is none.
void HorizontalOrVerticalLayoutGroup::LayOutAxis(const std::vector<RectTransform*>& children, int axis) {
    auto* rt = RectTransform::From(&transform());
    const float size = Get(rt->size(), axis);
    const bool main = (axis == 1) == vertical_;
    const float alignment = axis == 0 ? HorizontalAlignment(childAlignment()) : VerticalAlignment(childAlignment());
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const float padStart = static_cast<float>(axis == 0 ? padding().left : padding().top);

    if (!main) {
        const float inner = size - pad;
        for (RectTransform* c : children) {
            const Sizes s = ChildSizes(*c, axis);
            // A flexible child fills the inner space, others stop at their preferred size. With
            // size 300, padding 20 and a child of minimum 50 and preferred 100, the result is 280
            // if flexible and 100 if not.
            const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : std::max(s.min, s.preferred));
            const float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                const float offsetInCell = (required - Get(c->size(), axis)) * alignment;
                SetChildAlongAxis(*c, axis, start + offsetInCell);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    Totals(children, axis, totalMin, totalPreferred, totalFlexible);
    float pos = padStart;
    float perFlexible = 0.0f;
    // The totals already include padding, so this is truly free space. With no flexible child the
    // whole block is aligned in it; otherwise it is split by weight. A surplus of 100 over weights
    // 1 and 3 gives 25 and 75.
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f)
            pos = StartOffset(axis, totalPreferred - pad);
        else
            perFlexible = surplus / totalFlexible;
    }
    float minToPreferred = 0.0f;
    // How far between minimum and preferred the children can go. Totals of 100 and 300 in a size
    // of 200 give 0.5, so a child of 40 to 100 gets 70. Below the total minimum it stays 0 and the
    // children overflow. Equal totals are skipped to avoid dividing by zero.
    if (totalMin != totalPreferred) minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    // A copy, since the caller's list is const and is also used for the other axis. Reversing
    // changes the placing order and not the sizes.
    std::vector<RectTransform*> ordered = children;
    if (reverse_) std::reverse(ordered.begin(), ordered.end());
    for (RectTransform* c : ordered) {
        const Sizes s = ChildSizes(*c, axis);
        const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
        if (control_[axis]) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Get(c->size(), axis)) * alignment;
            SetChildAlongAxis(*c, axis, pos + offsetInCell);
        }
        // Advances by the cell's size rather than the child's, so a child that keeps its own size
        // does not shift the cells after it.
        pos += childSize + spacing_;
    }
}

// --- ContentSizeFitter ----------------------------------------------------------------

void ContentSizeFitter::OnEnable() { UiSystem::Get().AddFitter(this); }

bool ContentSizeFitter::Apply() {
    auto* rt = RectTransform::From(&transform());
    if (!rt) return false;
    bool changed = false;
    // Width is fitted before height, so a preferred height that depends on the width is read after
    // the width was set.
    for (int axis = 0; axis < 2; ++axis) {
        if (fit_[axis] == FitMode::Unconstrained) continue;
        const float want = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                          : LayoutUtility::GetPreferredSize(*rt, axis);
        // The tolerance keeps float rounding from counting as a change and rewriting the size on
        // each call.
        if (std::fabs(want - Get(rt->size(), axis)) <= 1e-4f) continue;
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, want);
        changed = true;
    }
    return changed;
}

// --- LayoutRebuilder ------------------------------------------------------------------

namespace LayoutRebuilder {

// Fitters run deepest first, so an outer one measures content already fitted; groups run from the
// top down, so a parent sizes a nested group before that group places its own children. The second
// round lets fitters react to sizes the groups handed out in the first.
void ForceRebuildLayoutImmediate(RectTransform& root) {
    auto fitters = root.gameObject().GetComponentsInChildren<ContentSizeFitter>();
    auto groups = root.gameObject().GetComponentsInChildren<LayoutGroup>();
    std::stable_sort(fitters.begin(), fitters.end(), [](ContentSizeFitter* a, ContentSizeFitter* b) {
        return Depth(a->transform()) > Depth(b->transform());
    });
    std::stable_sort(groups.begin(), groups.end(),
                     [](LayoutGroup* a, LayoutGroup* b) { return Depth(a->transform()) < Depth(b->transform()); });
    for (int round = 0; round < 2; ++round) {
        for (ContentSizeFitter* f : fitters)
            if (f->enabled()) f->Apply();
        for (LayoutGroup* g : groups)
            if (g->enabled()) g->Rebuild();
    }
}

void MarkLayoutForRebuild(RectTransform& root) {
    // SetDirty clears the stored signature, so these groups lay out again even if no input has
    // changed.
    for (LayoutGroup* g : root.gameObject().GetComponentsInChildren<LayoutGroup>(true)) g->SetDirty();
}

}  // namespace LayoutRebuilder

}  // namespace engine
