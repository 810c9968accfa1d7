#pragma once
// Automatic layout: groups that place their active children, size fitters, and the
// per-child LayoutElement. Groups lay out again after LateUpdate of any frame in which
// their children (which, how many, their sizes) or their own size or settings changed,
// or at once through Rebuild / LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// Changes mark the groups they concern (LayoutNotify); only marked groups read their
// inputs again, so an unchanged tree costs nothing per frame.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;
class Transform;

// Engine-internal: what a change means to the layout groups around it.
namespace LayoutNotify {
// Which children of `parent` take part in its layout, their order or their rectangles
// changed: the groups on `parent` look again.
void ChildrenChanged(Transform& parent);
// The sizes `child` offers a layout (its text, LayoutElement or own group) changed: the
// groups on its parent that size from their children look again.
void SizesChanged(Transform& child);
// The rectangles of this branch changed size: every group in it looks again.
void Resized(Transform& root);
// This one rectangle changed size: the groups on it look again.
void RectResized(Transform& rect);
}  // namespace LayoutNotify

// Per-child overrides. Values below 0 are "not set".
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
    float minWidth() const { return minWidth_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        Changed();
    }
    void Changed();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f, minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
};

// Sizes an object offers to a layout, from its layout group, text and LayoutElement.
// axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
}  // namespace LayoutUtility

class LayoutGroup : public Behaviour {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    // The children that take part: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> rectChildren() const;

    // Lays out again at the end of this frame.
    void SetDirty() {
        applied_ = 0;
        MarkDirty();
    }
    // Reads its inputs again at the end of this frame and lays out if they differ from
    // the last layout's (what every group did every frame before changes marked them).
    void CheckAtNextPass() { MarkDirty(); }
    // Lays out now.
    void Rebuild();
    // When marked, lays out if its inputs changed since the last layout; true when it did.
    bool RebuildIfDirty();
    // Marked by a change and not yet looked at.
    bool isLayoutDirty() const { return dirty_; }

    virtual float minSize(int axis) const = 0;
    virtual float preferredSize(int axis) const = 0;

    // Test hooks: how often this group read its inputs, and how often it laid out.
    std::uint64_t inputReads() const { return inputReads_; }
    std::uint64_t arrangements() const { return arrangements_; }
    // Bumped whenever any group is marked; the frame's pass is skipped while it stands still.
    static std::uint64_t marks() { return marks_; }

protected:
    void OnEnable() override;
    void OnDisable() override { SetDirty(); }

    virtual void Arrange(const std::vector<RectTransform*>& children) = 0;
    // What of a child this layout depends on, beyond which children there are.
    virtual bool UsesChildSizes() const { return true; }
    std::uint64_t Signature() const;
    void Changed() {
        ++version_;
        MarkDirty();
    }

    // Offset from the top/left edge where content of this size starts (alignment).
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    friend void LayoutNotify::ChildrenChanged(Transform&);
    friend void LayoutNotify::SizesChanged(Transform&);
    friend void LayoutNotify::RectResized(Transform&);
    void MarkDirty();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::uint64_t version_ = 1;
    std::uint64_t applied_ = 0;
    bool dirty_ = true;
    mutable std::uint64_t inputReads_ = 0;
    std::uint64_t arrangements_ = 0;
    static inline std::uint64_t marks_ = 0;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // Negative sizes are refused with a logged error.
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v);
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    // At least 1.
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n);

    // For the current children and size. Flexible: as many columns as fit the inner
    // width (the last cell needs no trailing spacing), at least one.
    int columnCount() const;
    int rowCount() const;

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;

protected:
    void Arrange(const std::vector<RectTransform*>& children) override;
    bool UsesChildSizes() const override { return false; }

private:
    void CellCounts(int childCount, int& columns, int& rows) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float v);
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v);
    // With control on, children are sized from their min/preferred/flexible sizes;
    // otherwise they keep their own size and are only placed.
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v);
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v);
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v);

    bool isVertical() const { return vertical_; }

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(const std::vector<RectTransform*>& children) override;

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    void Totals(const std::vector<RectTransform*>& children, int axis, float& min, float& preferred,
                float& flexible) const;
    void LayOutAxis(const std::vector<RectTransform*>& children, int axis);

    bool vertical_;
    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {false, false};
    bool reverse_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Sizes its own object to the min or preferred size of its content (its layout group
// or text).
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; }

    // Sets the size now; true when it changed.
    bool Apply();

protected:
    void OnEnable() override;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

namespace LayoutRebuilder {
// Lays out every group and fitter in the branch now.
void ForceRebuildLayoutImmediate(RectTransform& root);
// Lays out the groups of the branch again at the end of this frame.
void MarkLayoutForRebuild(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine
