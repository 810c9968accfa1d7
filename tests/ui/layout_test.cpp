#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "UiFixture.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

class LayoutTest : public test::UiTest {
protected:
    // A container whose top-left corner is at canvas (0, 0), i.e. screen (960, 540).
    RectTransform* Container(float width, float height) {
        RectTransform* box = UiFactory::CreateRect("Grid", root, Vector2(width, height));
        box->SetPivot(Vector2(0, 1));
        box->SetAnchoredPosition(Vector2(0, 0));
        return box;
    }
    std::vector<RectTransform*> Children(RectTransform* parent, int n) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) out.push_back(UiFactory::CreateRect("Item" + std::to_string(i), parent, Vector2(7, 7)));
        return out;
    }
    // Top-left corner of a child relative to its container's top-left corner (y down).
    static Vector2 Cell(const RectTransform& child) {
        const Rect r = child.screenRect();
        return Vector2(r.xMin() - 960.0f, 540.0f - r.yMax());
    }
};

struct GridCase {
    float width;
    int columns;
};

class GridColumns : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridColumns, PlaceTenChildrenInRowsOfTheColumnsThatFit) {
    // Cells 100 wide, 25 apart: a last cell needs no trailing spacing.
    RectTransform* box = Container(GetParam().width, 400);
    auto* grid = box->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetSpacing(Vector2(25, 10));
    const auto items = Children(box, 10);
    Step();

    const int cols = GetParam().columns;
    EXPECT_EQ(grid->columnCount(), cols);
    EXPECT_EQ(grid->rowCount(), (10 + cols - 1) / cols);
    for (int i = 0; i < 10; ++i) {
        const Vector2 at = Cell(*items[static_cast<size_t>(i)]);
        EXPECT_NEAR(at.x, 125.0f * static_cast<float>(i % cols), 1e-3f) << i;
        EXPECT_NEAR(at.y, 60.0f * static_cast<float>(i / cols), 1e-3f) << i;
        EXPECT_NEAR(items[static_cast<size_t>(i)]->size().x, 100.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, GridColumns,
                         ::testing::Values(GridCase{500, 4}, GridCase{600, 5}, GridCase{599, 4}, GridCase{99, 1},
                                           GridCase{2000, 10}),
                         [](const auto& info) { return testsupport::CaseName("width", info.param.width); });

struct CornerCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    std::vector<Vector2> cells;  // top-left corners of children 0..3
};

class GridOrder : public LayoutTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(GridOrder, FillsFromTheStartCornerAlongTheStartAxis) {
    // Room for two 100x50 cells across and two down.
    RectTransform* box = Container(200, 100);
    auto* grid = box->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetStartCorner(GetParam().corner);
    grid->SetStartAxis(GetParam().axis);
    grid->SetConstraint(GetParam().constraint);
    grid->SetConstraintCount(3);
    const auto items = Children(box, 4);
    Step();
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(Cell(*items[i]).x, GetParam().cells[i].x, 1e-3f) << i;
        EXPECT_NEAR(Cell(*items[i]).y, GetParam().cells[i].y, 1e-3f) << i;
    }
}

using C = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
using K = GridLayoutGroup::Constraint;
INSTANTIATE_TEST_SUITE_P(
    Corners, GridOrder,
    ::testing::Values(
        CornerCase{"UpperLeftRows", C::UpperLeft, A::Horizontal, K::Flexible, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
        CornerCase{"UpperRightRows", C::UpperRight, A::Horizontal, K::Flexible, {{100, 0}, {0, 0}, {100, 50}, {0, 50}}},
        CornerCase{"LowerLeftRows", C::LowerLeft, A::Horizontal, K::Flexible, {{0, 50}, {100, 50}, {0, 0}, {100, 0}}},
        CornerCase{"UpperLeftColumns", C::UpperLeft, A::Vertical, K::Flexible, {{0, 0}, {0, 50}, {100, 0}, {100, 50}}},
        CornerCase{"ThreeFixedColumns", C::UpperLeft, A::Horizontal, K::FixedColumnCount,
                   {{0, 0}, {100, 0}, {200, 0}, {0, 50}}}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, GridSkipsInactiveChildrenAndLaysOutOnlyWhenSomethingChanged) {
    RectTransform* box = Container(250, 400);
    auto* grid = box->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetPadding(RectOffset(10, 10, 5, 0));
    const auto items = Children(box, 3);
    Step();
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_NEAR(Cell(*items[2]).y, 55.0f, 1e-3f);

    // Moved by hand, a child stays put while nothing else changes...
    items[1]->SetAnchoredPosition(Vector2(400, 400));
    Step();
    EXPECT_NEAR(items[1]->anchoredPosition().x, 400.0f, 1e-3f);

    // ...and a child switched off frees its cell on the next frame.
    items[0]->gameObject().SetActive(false);
    Step();
    EXPECT_NEAR(Cell(*items[1]).x, 10.0f, 1e-3f);
    EXPECT_NEAR(Cell(*items[2]).x, 110.0f, 1e-3f);
    EXPECT_NEAR(Cell(*items[2]).y, 5.0f, 1e-3f);
}

TEST_F(LayoutTest, FitterSizesTheGridToItsRows) {
    RectTransform* box = Container(500, 10);
    auto* grid = box->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetSpacing(Vector2(25, 10));
    grid->SetPadding(RectOffset(0, 0, 8, 2));
    auto* fitter = box->gameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Children(box, 11);
    Step();
    // 11 cells at 4 columns: 3 rows.
    EXPECT_NEAR(box->size().y, 8 + 3 * 60 - 10 + 2, 1e-3f);
    EXPECT_NEAR(box->size().x, 500.0f, 1e-4f);
}

TEST_F(LayoutTest, VerticalListStacksActiveChildrenAndCanBeRebuiltAtOnce) {
    RectTransform* list = Container(300, 400);
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(5);
    v->SetChildForceExpandHeight(false);
    v->SetChildControlWidth(true);
    v->SetPadding(RectOffset(10, 10, 20, 0));
    std::vector<RectTransform*> rows;
    for (float h : {30.0f, 40.0f, 50.0f}) rows.push_back(UiFactory::CreateRect("Row", list, Vector2(50, h)));
    rows[1]->gameObject().SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);  // no frame needed
    EXPECT_NEAR(Cell(*rows[0]).y, 20.0f, 1e-3f);
    EXPECT_NEAR(Cell(*rows[2]).y, 20.0f + 30.0f + 5.0f, 1e-3f);
    // Width is controlled and stretched to the inner width.
    EXPECT_NEAR(rows[0]->size().x, 280.0f, 1e-3f);
    EXPECT_NEAR(Cell(*rows[0]).x, 10.0f, 1e-3f);
    EXPECT_NEAR(v->preferredSize(1), 20.0f + 30 + 5 + 50, 1e-3f);

    rows[1]->gameObject().SetActive(true);
    Step();
    EXPECT_NEAR(Cell(*rows[1]).y, 55.0f, 1e-3f);
    EXPECT_NEAR(Cell(*rows[2]).y, 100.0f, 1e-3f);
}

TEST_F(LayoutTest, HorizontalRowSharesFreeSpaceWhenExpanding) {
    RectTransform* row = Container(320, 40);
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(10);
    h->SetChildControlWidth(true);
    h->SetChildControlHeight(true);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(UiFactory::CreateRect("Cell", row, Vector2(10, 10)));
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[static_cast<size_t>(i)]->size().x, 100.0f, 1e-3f);
        EXPECT_NEAR(Cell(*cells[static_cast<size_t>(i)]).x, 110.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(cells[static_cast<size_t>(i)]->size().y, 40.0f, 1e-3f);
    }
}

TEST_F(LayoutTest, BadGridSettingsAreLoggedAndRefused) {
    RectTransform* box = Container(500, 400);
    auto* grid = box->gameObject().AddComponent<GridLayoutGroup>();
    LogCapture log;
    grid->SetCellSize(Vector2(-10, 50));
    grid->SetConstraintCount(0);
    EXPECT_TRUE(log.Contains(LogType::Error, "cell size must be 0 or more"));
    EXPECT_TRUE(log.Contains(LogType::Error, "constraint count must be at least 1"));
    EXPECT_NEAR(grid->cellSize().x, 100.0f, 1e-5f);
    EXPECT_EQ(grid->constraintCount(), 1);
    // Zero-sized cells with no spacing still lay out without dividing by zero.
    grid->SetCellSize(Vector2(0, 0));
    Children(box, 3);
    Step();
    EXPECT_GE(grid->columnCount(), 1);
}

}  // namespace
