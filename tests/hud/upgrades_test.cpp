// The laptop's upgrade section as the HUD builds it, and the grid sizing it shares with
// the store.
#include <ostream>
#include <string>

#include "HudFixture.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "hud/GridSizing.h"
#include "hud/HudTree.h"
#include "hud/UpgradesUIManager.h"

namespace test {
namespace {

using game::UpgradesUIManager;
using game::hud_tree::ChildOf;
using game::hud_tree::LabelOf;

// Runs the upgrade section's build before each test and offers short accessors into its category
// list. The build is a coroutine spread over frames, so SetUp steps 12 frames to let its nine
// finish; with fewer, the tests would find half-built lists.
class UpgradesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        upgrades = UpgradesUIManager::instance;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(upgrades, nullptr);
        upgrades->StartCoroutine(upgrades->InitializeUpgradePanels());
        Step(12);
    }
    engine::GameObject* CatButton(int i) { return upgrades->upgradeCategories[static_cast<size_t>(i)].panelRefs.storeBtn.Get(); }
    engine::GameObject* CatPage(int i) { return upgrades->upgradeCategories[static_cast<size_t>(i)].panelRefs.storePanel.Get(); }
    // Each category has a single sub-category here, so index 0 is enough; at() throws instead of
    // reading past an empty list.
    game::StorePanelReference& Sub(int i) { return upgrades->upgradeCategories[static_cast<size_t>(i)].subPanelRefs.at(0); }
    std::string Sprite(engine::GameObject* go) { return go->GetComponent<engine::Image>()->sprite(); }
    bool Pressable(engine::GameObject* go) { return go->GetComponent<engine::Selectable>()->interactable(); }

    UpgradesUIManager* upgrades = nullptr;
};

TEST_F(UpgradesTest, BuildsTheMotelAndTheGasStationInOrder) {
    ASSERT_EQ(upgrades->upgradeCategories.size(), 2u);
    // Category pages drop the space from the label ("GasStation_Panel"), while sub-category pages
    // keep it ("Filling Machines_Panel").
    const char* labels[] = {"Motel", "Gas Station"};
    const char* pages[] = {"Motel_Panel", "GasStation_Panel"};
    const char* subs[] = {"Rooms", "Filling Machines"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LabelOf(CatButton(i))->text(), labels[i]);
        EXPECT_EQ(CatPage(i)->name(), pages[i]);
        EXPECT_FALSE(CatPage(i)->activeSelf());
        ASSERT_EQ(upgrades->upgradeCategories[static_cast<size_t>(i)].subPanelRefs.size(), 1u);
        EXPECT_EQ(Sub(i).storeBtn.Get()->name(), subs[i]);
        EXPECT_EQ(LabelOf(Sub(i).storeBtn.Get())->text(), subs[i]);
        EXPECT_EQ(Sub(i).storePanel.Get()->name(), std::string(subs[i]) + "_Panel");
        EXPECT_FALSE(Sub(i).storePanel.Get()->activeSelf());
    }
    // -1 means nothing is selected: building the section opens no page by itself.
    EXPECT_EQ(upgrades->currentUpgrdCat, -1);
    EXPECT_EQ(upgrades->currentSubCat, -1);
}

TEST_F(UpgradesTest, PressingAnotherCategorySwapsPagesAndLooksAndRepressingOnlyRestyles) {
    ui->pcClickPanel.Get()->SetActive(true);
    ui->OnPcTabPressed(5);
    // Choosing a category also opens its first sub-category, whose button then stops being
    // pressable. In the picture lists index 1 is the selected look and index 0 the normal one.
    CatButton(0)->GetComponent<engine::Button>()->onClick.Invoke();
    Step(2);
    EXPECT_TRUE(CatPage(0)->activeSelf());
    EXPECT_TRUE(Sub(0).storePanel.Get()->activeSelf());
    EXPECT_FALSE(Pressable(Sub(0).storeBtn.Get()));
    EXPECT_EQ(Sprite(CatButton(0)), upgrades->upgrdCatBtnImgs[1]);

    CatButton(1)->GetComponent<engine::Button>()->onClick.Invoke();
    Step(2);
    EXPECT_FALSE(CatPage(0)->activeSelf());
    EXPECT_FALSE(Sub(0).storePanel.Get()->activeSelf());
    EXPECT_TRUE(Pressable(Sub(0).storeBtn.Get())) << "the rooms button is pressable again";
    EXPECT_EQ(Sprite(Sub(0).storeBtn.Get()), upgrades->upgrdSubCatBtnImgs[0]);
    EXPECT_EQ(Sprite(CatButton(0)), upgrades->upgrdCatBtnImgs[0]);
    EXPECT_TRUE(CatPage(1)->activeSelf());
    EXPECT_TRUE(Sub(1).storePanel.Get()->activeSelf());
    EXPECT_EQ(Sprite(Sub(1).storeBtn.Get()), upgrades->upgrdSubCatBtnImgs[1]);
    EXPECT_EQ(upgrades->currentUpgrdCat, 1);
    EXPECT_EQ(upgrades->currentSubCat, 0);

    // Pressing the open category again must not act as a toggle: its page and selection stay as
    // they were.
    CatButton(1)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(upgrades->currentUpgrdCat, 1);
    EXPECT_EQ(upgrades->currentSubCat, 0);
    EXPECT_TRUE(Sub(1).storePanel.Get()->activeSelf());
}

// A row as the restyling expects it: child 1 holds its marker (0) and its button (1).
engine::GameObject* AddRow(engine::GameObject* grid) {
    engine::RectTransform* row = engine::UiFactory::CreateRect("UpgradeRow", &grid->transform(), engine::Vector2(300, 240));
    engine::RectTransform* holder = engine::UiFactory::CreateRect("Holder", row, engine::Vector2(300, 240));
    // Created after Holder but moved to the front, which pushes Holder to child 1, where the
    // restyling looks for it.
    engine::UiFactory::CreateRect("Holder0", row, engine::Vector2(1, 1))->transform().SetSiblingIndex(0);
    engine::RectTransform* marker = engine::UiFactory::CreateRect("Marker", holder, engine::Vector2(10, 10));
    // The marker starts hidden and the button starts with the text "Old", so the test can tell a
    // restyled row from an untouched one.
    marker->gameObject().SetActive(false);
    engine::UiFactory::CreateButton("RowButton", holder, "Old", engine::Vector2(100, 40));
    return &row->gameObject();
}

TEST_F(UpgradesTest, RowsAreRestyledOnLevelUpAndAPressedRowReadsPurchase) {
    ui->pcClickPanel.Get()->SetActive(true);
    ui->OnPcTabPressed(5);
    CatButton(0)->GetComponent<engine::Button>()->onClick.Invoke();
    // Rows live two levels down, in the first child of the sub-page's first child. They have to be
    // added there before the level update, which restyles the rows it finds.
    engine::GameObject* grid = ChildOf(ChildOf(Sub(0).storePanel.Get(), 0), 0);
    engine::GameObject* first = AddRow(grid);
    engine::GameObject* second = AddRow(grid);
    ui->OnUpdateLevel();
    for (engine::GameObject* row : {first, second}) {
        engine::GameObject* holder = ChildOf(row, 1);
        EXPECT_TRUE(ChildOf(holder, 0)->activeSelf());
        EXPECT_EQ(LabelOf(ChildOf(holder, 1))->text(), "");
        EXPECT_EQ(Sprite(ChildOf(holder, 1)), upgrades->upgrdBtnImgs[0]);
    }
    // The index counts rows from 0, so 1 is the second row; the first must keep its empty label.
    upgrades->OnUpgradeBtnPressed(1);
    EXPECT_EQ(LabelOf(ChildOf(ChildOf(second, 1), 1))->text(), "Purchase");
    EXPECT_EQ(LabelOf(ChildOf(ChildOf(first, 1), 1))->text(), "");
    // Only two rows exist. There is nothing to compare afterwards; the call just has to return
    // without reaching for a missing child.
    upgrades->OnUpgradeBtnPressed(7);  // no such row: nothing
}

// ---- grid sizing --------------------------------------------------------------------

struct GridCase {
    const char* label;
    // The width includes the padding on both sides, which the test takes off before asking for the
    // columns.
    float width, cellWidth, spacing;
    int padding;
    int children;
    int columns, rows;
};
// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// GridCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.label; }

class GridSizingTest : public HudTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridSizingTest, ColumnsFromTheWidthAndHeightFromTheRows) {
    const GridCase& c = GetParam();
    // With 990 wide and 20 padding, 950 is left. Three cells and two gaps need 3 * 300 + 2 * 20 =
    // 940 and fit; four would need 1260.
    EXPECT_EQ(game::GridColumns(c.width - 2.0f * static_cast<float>(c.padding), c.cellWidth, c.spacing), c.columns);
    engine::RectTransform* grid = engine::UiFactory::CreateRect("Grid", &ui->transform(),
                                                                engine::Vector2(c.width, 10));
    auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(engine::Vector2(c.cellWidth, 100));
    layout->SetSpacing(engine::Vector2(c.spacing, 10));
    layout->SetPadding(engine::RectOffset(c.padding, c.padding, 5, 0));
    for (int i = 0; i < c.children; ++i) engine::UiFactory::CreateRect("Cell", grid, engine::Vector2(1, 1));
    game::SizeGridToRows(&grid->gameObject());
    // Each row counts 100 for the cell and 10 for spacing, the last row included, plus 5 of
    // vertical padding. Nine cells in three columns give 3 * 110 + 5 = 335, a tenth opens a fourth
    // row for 445, and an empty grid keeps just the 5. The width must not change.
    EXPECT_FLOAT_EQ(grid->sizeDelta().y, static_cast<float>(c.rows) * 110.0f + 5.0f);
    EXPECT_FLOAT_EQ(grid->sizeDelta().x, c.width);
}

// The last two cases hold the lower limit of one column: 200 - 40 = 160 is less than one cell, and
// 10 - 40 is negative with cell and spacing both 0, where a plain division would be by zero.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridSizingTest,
    ::testing::Values(GridCase{"three_columns_nine", 990, 300, 20, 20, 9, 3, 3},
                      GridCase{"three_columns_ten", 990, 300, 20, 20, 10, 3, 4},
                      GridCase{"empty_grid_gets_the_margin", 990, 300, 20, 20, 0, 3, 0},
                      GridCase{"narrower_than_a_cell", 200, 300, 20, 20, 3, 1, 3},
                      GridCase{"no_width_at_all", 10, 0, 0, 20, 2, 1, 2}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace test
