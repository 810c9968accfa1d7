// The laptop's item store in the real game world: its pages as the catalogue lays them
// out, the cart, the checkout and the direct purchase, the banner and the interstitials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/Selectable.h"
#include "hud/UIController.h"
#include "store/Box.h"
#include "store/BoxManager.h"
#include "store/StoreItemsValuse.h"
#include "support/CaseName.h"
#include "warehouse/WarehouseManager.h"
#include "tutorial/GameTutorialManager.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {
namespace {

using game::CategoryName;
using game::StoreItemsValuse;
using game::UIController;

class LaptopStoreTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        EnterMenuAndDismissNoInternet();
        ASSERT_TRUE(EnterGameWorld());
        Step(10);  // the store build spreads over a few frames
    }

    UIController& ui() { return *UIController::instance; }
    const game::CategoryPanel& Panel(CategoryName c) { return ui().categoryPanels.at(c); }

    static std::vector<engine::GameObject*> Children(engine::GameObject* go) {
        std::vector<engine::GameObject*> out;
        if (go)
            for (engine::Transform* t : go->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    static engine::GameObject* Grid(engine::GameObject* subPage) {
        return &subPage->transform().GetChild(0)->GetChild(0)->gameObject();
    }
    StoreItemsValuse& Row(CategoryName c, int sub, int index) {
        engine::GameObject* grid = Grid(Panel(c).subPanelRefs.at(sub).storePanel.Get());
        return *grid->transform().GetChild(index)->gameObject().GetComponent<StoreItemsValuse>();
    }
    std::vector<game::CartItemValues*> CartRows() {
        std::vector<game::CartItemValues*> out;
        for (engine::GameObject* go : Children(ui().parentItemUnitPriceBar.Get()))
            if (!go->isDestroying()) out.push_back(go->GetComponent<game::CartItemValues>());
        return out;
    }
    std::string Total() const { return UIController::instance->totalBillPriceText->text(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go.Get() && go.Get()->activeSelf(); }
};

TEST_F(LaptopStoreTest, PagesGridsAndRowsFollowTheCatalogue) {
    ASSERT_EQ(ui().categoryPanels.size(), 2u);
    // Category buttons side by side in catalogue order, named after their category.
    const auto categoryButtons = Children(ui().storeCatBtnsContent.Get());
    ASSERT_EQ(categoryButtons.size(), 2u);
    EXPECT_EQ(categoryButtons[0]->name(), "Products");
    EXPECT_EQ(categoryButtons[1]->name(), "Racks");
    auto* first = engine::RectTransform::From(&categoryButtons[0]->transform());
    auto* second = engine::RectTransform::From(&categoryButtons[1]->transform());
    EXPECT_FLOAT_EQ(second->anchoredPosition().x, first->anchoredPosition().x + first->sizeDelta().x + 5);

    // Every sub-category of the catalogue has its button and page; buttons in order of level.
    for (CategoryName c : game::kCategoryNames) {
        SCOPED_TRACE(game::ToString(c));
        const auto& subs = gm().itemCategories.at(c).subCategories;
        EXPECT_EQ(Panel(c).subPanelRefs.size(), subs.size());
        int lastLevel = 0;
        float lastY = 1e9f;
        engine::Transform* page = &Panel(c).panelRefs.storePanel->transform();
        engine::GameObject* container = &page->GetChild(0)->GetChild(0)->GetChild(0)->GetChild(0)->gameObject();
        for (engine::GameObject* button : Children(container)) {
            int id = -1;
            for (const auto& [subId, ref] : Panel(c).subPanelRefs)
                if (ref.storeBtn.Get() == button) id = subId;
            ASSERT_GE(id, 0) << button->name();
            const auto* entry = gm().catalogue.GetSubCategoryUIData(c, id);
            EXPECT_EQ(button->name(), entry->subName);
            EXPECT_GE(entry->reqLevel, lastLevel);
            lastLevel = entry->reqLevel;
            const float y = engine::RectTransform::From(&button->transform())->anchoredPosition().y;
            EXPECT_LT(y, lastY);
            lastY = y;
            // A new player is level 1: only what opens later carries the lock mark.
            EXPECT_EQ(button->transform().GetChild(1)->gameObject().activeSelf(), entry->reqLevel > 1) << entry->subName;
        }
    }

    // Rows by price, each showing its item; locked rows covered.
    const auto& furniture = gm().itemCategories.at(CategoryName::Products).subCategories.at(3).items;
    engine::GameObject* grid = Grid(Panel(CategoryName::Products).subPanelRefs.at(3).storePanel.Get());
    ASSERT_EQ(grid->transform().childCount(), static_cast<int>(furniture.size()));
    int lastPrice = 0;
    for (int i = 0; i < grid->transform().childCount(); ++i) {
        const StoreItemsValuse& row = Row(CategoryName::Products, 3, i);
        EXPECT_GE(row.itemProps.itemPrice, lastPrice);
        lastPrice = row.itemProps.itemPrice;
        EXPECT_EQ(row.itemName->text(), row.itemProps.itemName);
        EXPECT_EQ(row.itemPrice->text(), "$" + std::to_string(row.itemProps.itemPrice));
        EXPECT_EQ(row.totalPrice->text(), "$ " + std::to_string(row.itemProps.itemPrice));
        EXPECT_EQ(row.reqLevelText->text(), "Unlock At Level 2");
        EXPECT_TRUE(row.lockImage->activeSelf());
        EXPECT_EQ(row.addToCartButton->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(),
                  "Add To Cart");
        const game::ItemData* entry = gm().GetItem(CategoryName::Products, 3, row.itemProps.itemID);
        EXPECT_EQ(entry->uiItemObject.Get(), &row.gameObject());
    }
    EXPECT_FALSE(Row(CategoryName::Products, 2, 0).lockImage->activeSelf());

    // After the build: Products and its first sub-category are selected.
    EXPECT_EQ(ui().currentCategory, CategoryName::Products);
    EXPECT_EQ(ui().currentSubCatId, 0);
    EXPECT_TRUE(Shown(Panel(CategoryName::Products).panelRefs.storePanel));
    EXPECT_FALSE(Shown(Panel(CategoryName::Racks).panelRefs.storePanel));
    EXPECT_FALSE(Panel(CategoryName::Products).panelRefs.storeBtn->GetComponent<engine::Button>()->interactable());

    // A level-up with the laptop closed unlocks the store's rows and marks.
    ui().StoreSubCategorySelected(3);
    profile().playerLevel = 2;
    ui().OnUpdateLevel();
    EXPECT_FALSE(Row(CategoryName::Products, 3, 0).lockImage->activeSelf());
    EXPECT_FALSE(Panel(CategoryName::Products).subPanelRefs.at(3).storeBtn->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(Panel(CategoryName::Products).subPanelRefs.at(4).storeBtn->transform().GetChild(1)->gameObject().activeSelf());
}

TEST_F(LaptopStoreTest, SelectingTheSelectedOnlyClicksOrReports) {
    ui().OnPressPcTutorial();
    ui().StoreCategorySelected(CategoryName::Products);
    EXPECT_EQ(ui().currentSubCatId, 0);
    ui().StoreSubCategorySelected(0);
    EXPECT_EQ(ui().currentSubCatId, 0);
    ui().StoreCategorySelected(CategoryName::Racks);
    EXPECT_EQ(ui().currentSubCatId, 0);
    EXPECT_TRUE(Shown(Panel(CategoryName::Racks).panelRefs.storePanel));
    EXPECT_TRUE(Shown(Panel(CategoryName::Racks).subPanelRefs.at(0).storePanel));
    EXPECT_FALSE(Shown(Panel(CategoryName::Products).panelRefs.storePanel));
    EXPECT_FALSE(Shown(Panel(CategoryName::Products).subPanelRefs.at(0).storePanel));
    EXPECT_TRUE(Panel(CategoryName::Products).panelRefs.storeBtn->GetComponent<engine::Button>()->interactable());
}

TEST_F(LaptopStoreTest, CartRowsAddUpRemoveAndClear) {
    StoreItemsValuse& belt = Row(CategoryName::Products, 0, 0);  // the cheapest belt
    StoreItemsValuse& paint = Row(CategoryName::Products, 1, 0);
    const int price = belt.itemProps.itemPrice;
    belt.IncrementQuantity();
    belt.IncrementQuantity();
    EXPECT_EQ(belt.itemQuantaity->text(), "3");
    EXPECT_EQ(belt.totalPrice->text(), "$ " + std::to_string(3 * price));
    belt.OnAddToCartBtnPress();
    belt.OnAddToCartBtnPress();
    ASSERT_EQ(CartRows().size(), 1u);
    EXPECT_EQ(CartRows()[0]->itemCount, 6);
    EXPECT_EQ(CartRows()[0]->cartItemPrice->text(), "$ " + std::to_string(6 * price));
    EXPECT_EQ(StoreItemsValuse::totalBill, 6 * price);
    EXPECT_EQ(Total(), "$ " + std::to_string(6 * price));

    paint.OnAddToCartBtnPress();
    ASSERT_EQ(CartRows().size(), 2u);
    const float rowPitch = 45.0f + 5.0f;
    Step();  // the removal is done at the end of the frame
    CartRows()[0]->OnRemoveItemFromCart();
    EXPECT_EQ(StoreItemsValuse::totalBill, paint.itemProps.itemPrice);
    // Removing passes -1 while the removed row still counts.
    EXPECT_FLOAT_EQ(engine::RectTransform::From(&ui().parentItemUnitPriceBar->transform())->sizeDelta().y, rowPitch);
    Step();
    belt.DecrementQuantity();
    belt.DecrementQuantity();
    belt.DecrementQuantity();  // stays at 1
    EXPECT_EQ(belt.selectedUnits, 1);
    belt.OnAddToCartBtnPress();
    ASSERT_EQ(CartRows().size(), 2u);
    EXPECT_EQ(CartRows()[1]->itemCount, 1) << "a new cart row";
    EXPECT_EQ(StoreItemsValuse::totalBill, paint.itemProps.itemPrice + price);

    ui().OnPressRemoveAllItems();
    Step();
    EXPECT_TRUE(CartRows().empty());
    EXPECT_EQ(StoreItemsValuse::totalBill, 0);
    EXPECT_EQ(Total(), "$ 0");
    EXPECT_TRUE(analytics->Requested("ItemsCleared"));
}

TEST_F(LaptopStoreTest, CheckoutWithTooLittleCashKeepsTheCart) {
    StoreItemsValuse& atm = Row(CategoryName::Products, 2, 1);  // the dearer machine
    ui().OnPressPcTutorial();
    ads->canShow = true;
    profile().playerCash = atm.itemProps.itemPrice - 1;
    atm.OnAddToCartBtnPress();
    const int before = ads->interstitials;
    ui().OnPressBuyItems();
    EXPECT_TRUE(analytics->Requested("NoCashForCart"));
    EXPECT_TRUE(Shown(ui().notEnoughCashPanel));
    EXPECT_TRUE(Shown(ui().pcClickPanel));
    EXPECT_EQ(CartRows().size(), 1u);
    EXPECT_EQ(StoreItemsValuse::totalBill, atm.itemProps.itemPrice);
    EXPECT_EQ(profile().playerCash, atm.itemProps.itemPrice - 1);
    EXPECT_EQ(ads->interstitials, before + 1) << "the interstitial was asked for first";
    EXPECT_TRUE(game::ItemsSavingManager::instance->saveData.savedItems.empty());
}

TEST_F(LaptopStoreTest, EmptyCartBuyOnlyClicks) {
    const int before = ads->interstitials;
    ui().OnPressPcTutorial();
    ui().OnPressBuyItems();
    EXPECT_EQ(ads->interstitials, before);
    EXPECT_TRUE(Shown(ui().pcClickPanel));
}

TEST_F(LaptopStoreTest, CheckoutBooksOneRecordPerBoxAndDropsTheFirst) {
    StoreItemsValuse& belt = Row(CategoryName::Products, 0, 0);
    StoreItemsValuse& machine = Row(CategoryName::Products, 2, 0);  // the cheaper bank machine
    const int cash = profile().playerCash;
    ui().OnPressPcTutorial();
    const int removals = ads->bannerRemovals;
    const int requests = ads->bannerRequests;
    EXPECT_EQ(removals, 1);
    belt.IncrementQuantity();
    belt.OnAddToCartBtnPress();
    machine.OnAddToCartBtnPress();
    const int bill = 2 * belt.itemProps.itemPrice + machine.itemProps.itemPrice;
    ASSERT_EQ(StoreItemsValuse::totalBill, bill);
    ads->canShow = true;
    const int interstitials = ads->interstitials;
    ui().OnPressBuyItems();

    EXPECT_EQ(ads->interstitials, interstitials + 1);
    EXPECT_EQ(ads->bannerRequests, requests) << "a checkout closes the laptop without asking for the banner";
    EXPECT_FALSE(Shown(ui().pcClickPanel));
    EXPECT_EQ(profile().playerCash, cash - bill);
    EXPECT_EQ(StoreItemsValuse::totalBill, 0);
    EXPECT_EQ(Total(), "$ 0");
    const auto& records = game::ItemsSavingManager::instance->saveData.savedItems;
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(records[i]->isInBox);
        EXPECT_EQ(records[i]->subCatId, i < 2 ? 0 : 2);
        const game::ItemData& item = i < 2 ? belt.itemProps : machine.itemProps;
        EXPECT_EQ(records[i]->itemId, item.itemID);
        EXPECT_EQ(records[i]->itemCount, item.itemquantity);
        EXPECT_EQ(records[i]->itemUniqueId, -1);
    }
    for (const std::string& e : {std::string("ItemBuy_0_0_0"), "ItemBuy_" + game::CatalogueAnalyticsKey(machine.itemProps),
                                 std::string("CartItemOrdered"), std::string("ItemsCleared")})
        EXPECT_TRUE(analytics->Requested(e)) << e;
    // The first box is outside already; the toast that follows replaces the delivery one.
    ASSERT_EQ(game::BoxManager::instance->spawnedBoxes.size(), 1u);
    EXPECT_EQ(ui().instructionsText->text(), "Order Placed!");
}
// The refusal comes up in front of the laptop, takes the press, and closing it leaves the
// player on the store page they were buying from.
TEST_F(LaptopStoreTest, NotEnoughCashComesInFrontOfTheLaptopAndClosesBackToTheStore) {
    StoreItemsValuse& atm = Row(CategoryName::Products, 2, 1);
    ui().OnPressPcTutorial();
    ui().OnPcTabPressed(1);
    profile().playerCash = atm.itemProps.itemPrice - 1;
    atm.OnAddToCartBtnPress();
    ui().OnPressBuyItems();
    ASSERT_TRUE(Shown(ui().notEnoughCashPanel));
    // The tutorial's overlay stays over everything; without it, as for a returning player:
    engine::GameObject* overlay = engine::UiProbe::Find("HUD/Tutorial");
    ASSERT_NE(overlay, nullptr);
    overlay->SetActive(false);
    Step();
    const engine::ProbeClick click = engine::UiProbe::Click("NoCashClose");
    EXPECT_TRUE(click.reached) << click.message;
    EXPECT_FALSE(Shown(ui().notEnoughCashPanel));
    EXPECT_TRUE(Shown(ui().pcClickPanel));
    EXPECT_TRUE(Shown(ui().pcTabs[1].tabPanel)) << "still on the store page";
    EXPECT_FALSE(Shown(ui().pcTabs[2].tabPanel)) << "not sent to the cash tab";
    EXPECT_EQ(profile().playerCash, atm.itemProps.itemPrice - 1);
}

TEST_F(LaptopStoreTest, ClosingTheLaptopAsksForTheBanner) {
    ui().OnPressPcTutorial();
    EXPECT_EQ(ads->bannerRemovals, 1);
    ui().OnClosePCPanel();
    EXPECT_FALSE(Shown(ui().pcClickPanel));
    EXPECT_EQ(ads->bannerRequests, 1);
}

TEST_F(LaptopStoreTest, TheComputerAndTheCashCounterWaitForTheTutorial) {
    ui().OnPressPC();
    EXPECT_FALSE(Shown(ui().pcClickPanel));
    EXPECT_EQ(ui().instructionsText->text(), "Follow Tutorial Instrucions!");
    ui().EnableNoCashPanel();
    ui().OnCloseNoCashPanel();  // leads to the cash tab, which is refused too
    EXPECT_FALSE(Shown(ui().notEnoughCashPanel));
    EXPECT_FALSE(Shown(ui().pcClickPanel));
    EXPECT_EQ(ads->bannerRemovals, 0);
}

TEST_F(LaptopStoreTest, TabsShowOnePageAndEmptyPagesSaySoOnce) {
    ui().OnPressPcTutorial();
    for (size_t i = 0; i < ui().pcTabs.size(); ++i) EXPECT_EQ(Shown(ui().pcTabs[i].tabPanel), i == 0);
    engine::LogCapture log;
    ui().OnPcTabPressed(1);
    EXPECT_TRUE(Shown(ui().pcTabs[1].tabPanel));
    EXPECT_FALSE(Shown(ui().pcTabs[0].tabPanel));
    EXPECT_EQ(ui().pcTabs[1].tabBtn->sprite(), ui().tabBtnsSprites[1]);
    EXPECT_EQ(ui().pcTabs[0].tabBtn->sprite(), ui().tabBtnsSprites[0]);
    EXPECT_TRUE(analytics->Requested("TabBtnPressed_1"));
    ui().OnPcTabPressed(2);
    ui().OnPcTabPressed(2);
    EXPECT_TRUE(Shown(ui().pcTabs[2].tabPanel));
    // Every tab of the laptop has its page now; one without contents says so once.
    engine::GameObject* blank = engine::GameObject::Create("BlankPage", &ui().pcClickPanel->transform());
    game::PCTabObjects blankTabObjects;
    blankTabObjects.tabName = "Blank";
    blankTabObjects.tabPanel = blank;
    ui().pcTabs.push_back(blankTabObjects);
    const int blankTab = static_cast<int>(ui().pcTabs.size()) - 1;
    ui().OnPcTabPressed(blankTab);
    ui().OnPcTabPressed(blankTab);
    ui().OnPcTabPressed(static_cast<int>(ui().pcTabs.size()));  // nothing
    EXPECT_TRUE(Shown(ui().pcTabs[static_cast<size_t>(blankTab)].tabPanel));
    int emptyLines = 0;
    for (const auto& e : log.entries()) emptyLines += e.message.find("has an empty page") != std::string::npos;
    EXPECT_EQ(emptyLines, 1);
}

TEST_F(LaptopStoreTest, DirectBuyChargesOneItemWhateverTheQuantity) {
    gm().selectedDeliveryMode = 1;
    StoreItemsValuse& belt = Row(CategoryName::Products, 0, 0);
    belt.UpdateItemUI();
    EXPECT_EQ(belt.addToCartButton->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(), "Buy");
    const int cash = profile().playerCash;
    belt.IncrementQuantity();
    ads->canShow = true;
    belt.OnAddToCartBtnPress();
    EXPECT_EQ(profile().playerCash, cash - belt.itemProps.itemPrice);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(analytics->Requested("ItemInHand_0_0_0"));
    EXPECT_TRUE(CartRows().empty());

    profile().playerCash = 0;
    belt.OnAddToCartBtnPress();
    EXPECT_TRUE(analytics->Requested("NoCashSinglePur"));
    EXPECT_TRUE(Shown(ui().notEnoughCashPanel));
    EXPECT_EQ(profile().playerCash, 0);
    gm().selectedDeliveryMode = 0;
}

TEST_F(LaptopStoreTest, DirectBuyWhileTheHeldItemStaysInHandChargesNothing) {
    gm().selectedDeliveryMode = 1;
    // A freely placeable item in placement is thrown two frames after the throw call.
    engine::GameObject* lamp = engine::GameObject::Find("Test Lamp");
    ASSERT_NE(lamp, nullptr);
    lamp->GetComponent<game::InteractableObjects>()->OnInteract();
    ASSERT_EQ(gc().currentPicketItem.Get(), lamp);
    const int cash = profile().playerCash;
    Row(CategoryName::Products, 0, 0).OnAddToCartBtnPress();
    EXPECT_EQ(profile().playerCash, cash);
    gm().selectedDeliveryMode = 0;
}

TEST_F(LaptopStoreTest, TutorialTargetsResolveToStoreButtons) {
    const auto& products = Panel(CategoryName::Products);
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products"}), products.panelRefs.storeBtn.Get());
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products", "2"}), products.subPanelRefs.at(2).storeBtn.Get());
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products", "2", "0"}), Row(CategoryName::Products, 2, 0).GetAddToCartButton());
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products", "2", "2"}), nullptr);
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products", "9"}), nullptr);
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Products", "x"}), nullptr);
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Shelves"}), nullptr);
    EXPECT_EQ(ui().FetchStoreDynamicBtns({}), nullptr);

    // A category button far to the right brings its row into view.
    auto* racks = engine::RectTransform::From(&Panel(CategoryName::Racks).panelRefs.storeBtn->transform());
    racks->SetAnchoredPosition(engine::Vector2(1200, 0));
    EXPECT_EQ(ui().FetchStoreDynamicBtns({"Racks"}), &racks->gameObject());
    EXPECT_FLOAT_EQ(engine::RectTransform::From(&ui().storeCatBtnsContent->transform())->anchoredPosition().x, -450.0f);
}

// ---- rules page and its cargo sub-tabs -----------------------------------------

TEST_F(LaptopStoreTest, TheWarehouseLaptopOpensTheRulesOnTheFlags) {
    game::GameTutorialManager::instance->isTutorialComplete = true;
    game::WarehouseManager::instance->isAroundWarehouse = true;
    ui().OnPressPC();
    ASSERT_TRUE(Shown(ui().pcClickPanel));
    for (size_t i = 0; i < ui().pcTabs.size(); ++i) EXPECT_EQ(Shown(ui().pcTabs[i].tabPanel), i == 4) << i;
    EXPECT_EQ(ui().pcTabs[4].tabName, "Rules");
    ASSERT_EQ(ui().tabs.size(), 3u);
    EXPECT_TRUE(Shown(ui().tabs[0].panel));
    EXPECT_FALSE(Shown(ui().tabs[1].panel));
    EXPECT_EQ(ui().currentActiveButton.Get(), ui().tabs[0].button.Get());
}

struct CargoTabCase {
    const char* name;
    int index;
    bool anySelected;
};

class CargoTabTest : public LaptopStoreTest, public ::testing::WithParamInterface<CargoTabCase> {};

TEST_P(CargoTabTest, OneSubTabShowsItsPanelInTheSelectedLook) {
    const CargoTabCase& c = GetParam();
    ui().OnPressCargoTabButton(c.index);
    for (size_t i = 0; i < ui().tabs.size(); ++i) {
        const bool selected = static_cast<int>(i) == c.index;
        const game::Tab& tab = ui().tabs[i];
        EXPECT_EQ(Shown(tab.panel), selected) << i;
        EXPECT_EQ(tab.button->GetComponent<engine::Image>()->sprite(), ui().subBtn[selected ? 1 : 0]) << i;
        EXPECT_EQ(tab.logoImage->sprite(), selected ? ui().pressedlogos[i] : ui().unpressedlogos[i]) << i;
        EXPECT_EQ(tab.text->color(), selected ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0.678f, 0, 1)) << i;
    }
    if (c.anySelected)
        EXPECT_EQ(ui().currentActiveButton.Get(), ui().tabs[static_cast<size_t>(c.index)].button.Get());
    else
        EXPECT_EQ(ui().currentActiveButton.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Indexes, CargoTabTest,
                         ::testing::Values(CargoTabCase{"flags", 0, true}, CargoTabCase{"routes", 1, true},
                                           CargoTabCase{"weights", 2, true}, CargoTabCase{"none", 3, false},
                                           CargoTabCase{"negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaptopStoreTest, TheSubTabRingsGoOnThePressAfterTheirLesson) {
    engine::GameObject* routes = ui().countryTypeTutorialButton.Get();
    engine::GameObject* weights = ui().weightTypeTutorialBtn.Get();
    ASSERT_TRUE(routes && weights);
    EXPECT_TRUE(routes->activeSelf() && weights->activeSelf());
    ui().OnPressCargoTabButton(1);  // reports the route lesson
    EXPECT_TRUE(routes->activeSelf());
    ui().OnPressCargoTabButton(2);
    EXPECT_FALSE(routes->activeSelf());
    EXPECT_TRUE(weights->activeSelf());
    ui().OnPressCargoTabButton(0);
    EXPECT_FALSE(weights->activeSelf());
}

// ---- grid height ---------------------------------------------------------------

struct GridCase {
    const char* name;
    float width;
    int children;
    int columns;
};

class GridHeightTest : public LaptopStoreTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridHeightTest, ColumnsFitALastCellWithoutItsSpacing) {
    const GridCase& c = GetParam();
    ui().OnPressPcTutorial();
    ui().OnPcTabPressed(1);
    engine::GameObject* grid = Grid(Panel(CategoryName::Products).subPanelRefs.at(0).storePanel.Get());
    auto* layout = grid->GetComponent<engine::GridLayoutGroup>();
    layout->SetPadding(engine::RectOffset(0, 0, 7, 0));
    layout->SetCellSize(engine::Vector2(100, 80));
    layout->SetSpacing(engine::Vector2(25, 10));
    while (grid->transform().childCount() < c.children)
        engine::GameObject::CreateWith<engine::RectTransform>("Filler", &grid->transform());
    auto* rect = engine::RectTransform::From(&grid->transform());
    rect->SetSizeDelta(engine::Vector2(c.width, 1));
    ui().StartCoroutine(ui().UpdateItemsScrollerPanel(engine::Ref<engine::GameObject>(grid)));
    Step();
    const int rows = (c.children + c.columns - 1) / c.columns;
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, rows * (80.0f + 10.0f) + 7.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.width);
}

INSTANTIATE_TEST_SUITE_P(Widths, GridHeightTest,
                         ::testing::Values(GridCase{"w500_four_columns", 500, 11, 4},
                                           GridCase{"w600_five_columns", 600, 11, 5},
                                           GridCase{"w599_four_columns", 599, 8, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
