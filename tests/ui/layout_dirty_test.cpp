// Layout groups look at their inputs only after a change marked them: every kind of
// change lays the group out again exactly as a full rebuild would, and an unchanged
// tree does no layout work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Three groups side by side: a list that only places its children (they keep their
// size), a list that sizes them from their text and LayoutElement (holding a nested
// row), and a grid.
class LayoutDirtyTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        placed = Group<VerticalLayoutGroup>("Placed", Vector2(-600, 0));
        for (int i = 0; i < 3; ++i) placedRows.push_back(UiFactory::CreateRect("P" + std::to_string(i), Box(placed), Vector2(40, 20)));

        sized = Group<VerticalLayoutGroup>("Sized", Vector2(0, 0));
        sized->SetChildControlWidth(true);
        sized->SetChildControlHeight(true);
        sized->SetChildForceExpandHeight(false);
        label = UiFactory::CreateText("Label", Box(sized), "ab");
        element = UiFactory::CreateRect("Fixed", Box(sized), Vector2(10, 10))->gameObject().AddComponent<LayoutElement>();
        element->SetPreferredHeight(30);
        RectTransform* rowRect = UiFactory::CreateRect("Row", Box(sized), Vector2(10, 10));
        row = rowRect->gameObject().AddComponent<HorizontalLayoutGroup>();
        row->SetChildControlWidth(true);
        row->SetChildControlHeight(true);
        UiFactory::CreateText("Cell", rowRect, "cell");

        // The grid's height follows the canvas.
        grid = Group<GridLayoutGroup>("Grid", Vector2(600, 0));
        Box(grid)->SetAnchors(Vector2(0.5f, 0.0f), Vector2(0.5f, 1.0f));
        Box(grid)->SetSizeDelta(Vector2(300, -100));
        grid->SetCellSize(Vector2(50, 50));
        for (int i = 0; i < 4; ++i) gridCells.push_back(UiFactory::CreateRect("G" + std::to_string(i), Box(grid), Vector2(7, 7)));
        gridLabel = UiFactory::CreateText("GL", Box(grid), "x");

        Step(2);
    }

    template <class T>
    T* Group(const std::string& name, Vector2 at) {
        RectTransform* box = UiFactory::CreateRect(name, root, Vector2(300, 400));
        box->SetAnchoredPosition(at);
        return box->gameObject().AddComponent<T>();
    }
    static RectTransform* Box(Component* c) { return &RectOf(c); }
    RectTransform* canvasRoot() const { return root; }
    Canvas* theCanvas() const { return canvas; }

    std::vector<LayoutGroup*> groups() const { return {placed, sized, row, grid}; }

    // Every rectangle below the canvas, in tree order.
    std::vector<engine::Rect> Snapshot() const {
        std::vector<engine::Rect> out;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (auto* rt = RectTransform::From(&t)) out.push_back(rt->screenRect());
            for (Transform* c : t.children()) walk(*c);
        };
        walk(*root);
        return out;
    }

    VerticalLayoutGroup* placed = nullptr;
    std::vector<RectTransform*> placedRows;
    VerticalLayoutGroup* sized = nullptr;
    Text* label = nullptr;
    LayoutElement* element = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> gridCells;
    Text* gridLabel = nullptr;
};

TEST_F(LayoutDirtyTest, AnUnchangedTreeReadsNoInputsAndLaysOutNothing) {
    std::vector<std::uint64_t> reads, runs;
    for (LayoutGroup* g : groups()) {
        reads.push_back(g->inputReads());
        runs.push_back(g->arrangements());
        EXPECT_GE(g->arrangements(), 1u) << g->name();
        EXPECT_FALSE(g->isLayoutDirty()) << g->name();
    }
    const std::uint64_t marks = LayoutGroup::marks();
    // Setters given the values already there change nothing either.
    label->SetText("ab");
    element->SetPreferredHeight(30);
    placedRows[0]->SetSizeDelta(placedRows[0]->sizeDelta());
    Step(5);
    EXPECT_EQ(LayoutGroup::marks(), marks);
    for (size_t i = 0; i < groups().size(); ++i) {
        EXPECT_EQ(groups()[i]->inputReads(), reads[i]) << groups()[i]->name();
        EXPECT_EQ(groups()[i]->arrangements(), runs[i]) << groups()[i]->name();
    }
}

struct ChangeCase {
    const char* name;
    const char* group;  // the group that must lay out again: "placed", "sized", "row", "grid"
    std::function<void(LayoutDirtyTest&)> change;
};

class LayoutChange : public LayoutDirtyTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    LayoutGroup* Named(const std::string& n) {
        if (n == "placed") return placed;
        if (n == "sized") return sized;
        if (n == "row") return row;
        return grid;
    }
};

TEST_P(LayoutChange, LaysTheGroupOutAgainAsAFullRebuildWould) {
    LayoutGroup* target = Named(GetParam().group);
    const std::uint64_t before = target->arrangements();
    GetParam().change(*this);
    Step();
    EXPECT_GT(target->arrangements(), before);
    EXPECT_FALSE(target->isLayoutDirty());

    // A full rebuild from scratch finds nothing left to move.
    const auto incremental = Snapshot();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    const auto full = Snapshot();
    ASSERT_EQ(incremental.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_NEAR(incremental[i].x, full[i].x, 1e-3f) << i;
        EXPECT_NEAR(incremental[i].y, full[i].y, 1e-3f) << i;
        EXPECT_NEAR(incremental[i].width, full[i].width, 1e-3f) << i;
        EXPECT_NEAR(incremental[i].height, full[i].height, 1e-3f) << i;
    }
    // And the frames after it stay idle.
    const std::uint64_t reads = target->inputReads();
    Step(2);
    EXPECT_EQ(target->inputReads(), reads);
}

using T = LayoutDirtyTest;
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChange,
    ::testing::Values(
        ChangeCase{"ChildSizeDelta", "placed", [](T& t) { t.placedRows[0]->SetSizeDelta(Vector2(40, 60)); }},
        ChangeCase{"ChildAnchors", "placed",
                   [](T& t) { t.placedRows[1]->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f)); }},
        ChangeCase{"ChildPivot", "placed", [](T& t) { t.placedRows[1]->SetPivot(Vector2(0.0f, 0.0f)); }},
        ChangeCase{"ChildAdded", "placed", [](T& t) { UiFactory::CreateRect("New", T::Box(t.placed), Vector2(40, 25)); }},
        ChangeCase{"ChildDestroyed", "placed", [](T& t) { engine::Destroy(&t.placedRows[0]->gameObject()); }},
        ChangeCase{"ChildMovedAway", "placed", [](T& t) { t.placedRows[0]->SetParent(t.canvasRoot(), false); }},
        ChangeCase{"ChildReordered", "placed", [](T& t) { t.placedRows[2]->SetAsFirstSibling(); }},
        ChangeCase{"ChildDeactivated", "placed", [](T& t) { t.placedRows[1]->gameObject().SetActive(false); }},
        ChangeCase{"ChildIgnoresLayout", "placed",
                   [](T& t) { t.placedRows[0]->gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true); }},
        ChangeCase{"OwnSize", "placed", [](T& t) { T::Box(t.placed)->SetSizeDelta(Vector2(200, 300)); }},
        ChangeCase{"Setting", "placed", [](T& t) { t.placed->SetSpacing(12); }},
        ChangeCase{"ChildText", "sized", [](T& t) { t.label->SetText("a longer label\non two lines"); }},
        ChangeCase{"ChildFontSize", "sized", [](T& t) { t.label->SetFontSize(30); }},
        ChangeCase{"ChildTextDisabled", "sized", [](T& t) { t.label->SetEnabled(false); }},
        ChangeCase{"ChildElementSize", "sized", [](T& t) { t.element->SetPreferredHeight(70); }},
        ChangeCase{"ChildElementDisabled", "sized", [](T& t) { t.element->SetEnabled(false); }},
        ChangeCase{"GrandchildText", "sized",
                   [](T& t) { T::Box(t.row)->GetChild(0)->gameObject().GetComponent<Text>()->SetText("a much wider cell"); }},
        ChangeCase{"NestedChildAdded", "sized", [](T& t) { UiFactory::CreateText("Cell2", T::Box(t.row), "more"); }},
        ChangeCase{"ParentResized", "row", [](T& t) { T::Box(t.sized)->SetSizeDelta(Vector2(500, 400)); }},
        ChangeCase{"CanvasResized", "grid", [](T& t) { t.theCanvas()->SetScreenSize(Vector2(1280, 720)); }},
        ChangeCase{"GridChildDeactivated", "grid", [](T& t) { t.gridCells[3]->gameObject().SetActive(false); }},
        ChangeCase{"GridChildSizeDelta", "grid", [](T& t) { t.gridCells[2]->SetSizeDelta(Vector2(9, 9)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutDirtyTest, ATextChangeInAGridCellIsNoWorkForTheGrid) {
    // Cells have the grid's size whatever their text.
    const std::uint64_t reads = grid->inputReads();
    gridLabel->SetText("a label far wider than its cell");
    Step();
    EXPECT_EQ(grid->inputReads(), reads);
}

TEST_F(LayoutDirtyTest, AGroupChangedWhileInactiveLaysOutWhenShownAgain) {
    RectTransform* box = Box(placed);
    box->gameObject().SetActive(false);
    Step();
    UiFactory::CreateRect("Late", box, Vector2(40, 50));
    Step();
    const std::uint64_t runs = placed->arrangements();
    box->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(placed->arrangements(), runs + 1);
    EXPECT_FALSE(placed->isLayoutDirty());
}

}  // namespace
