// The laptop panel and its item store: tabs, the store pages built from the catalogue,
// the cart, the checkout and the direct purchase.
//
// Layout of the store templates: a category page's first child leads through four
// levels of first children to the container of its sub-category buttons, its second
// child is the parent of its sub-category pages; a sub-category page's first child's
// first child is the grid of item rows (a grid layout); a category or sub-category
// button's first child is its label and its second child its lock mark.
#include <algorithm>
#include <cmath>

#include "canteen/CanteenCounterUI.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/GameCalls.h"
#include "hud/HudSeams.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "hud/GridSizing.h"
#include "hud/UpgradesUIManager.h"
#include "hud/ManagementTabUIManager.h"
#include "interaction/ItemPickandPlace.h"
#include "store/BoxManager.h"
#include "store/StoreItemsValuse.h"
#include "warehouse/WarehouseManager.h"

namespace game {

namespace {

using namespace hud_tree;
using namespace calls;
using engine::Vector2;

constexpr const char* kFollowTutorial = "Follow Tutorial Instrucions!";
constexpr int kCashTab = 2;
constexpr int kStoreTab = 1;
constexpr int kStaffTab = 3;
constexpr int kWarehouseLaptopTab = 4;
constexpr int kUpgradesTab = 5;


const Catalogue* StoreCatalogue() { return GameManager::instance ? &GameManager::instance->catalogue : nullptr; }


engine::GameObject* ButtonContainer(engine::GameObject* categoryPage) {
    engine::GameObject* go = categoryPage;
    for (int level = 0; level < 4 && go; ++level) go = ChildOf(go, 0);
    return go;
}

engine::GameObject* GridOf(engine::GameObject* subPage) { return ChildOf(ChildOf(subPage, 0), 0); }

// The open sub-category's grid, its rows brought up to date (locks, button labels);
// nothing while no sub-category is open.
engine::GameObject* UpdateOpenGridRows(const UIController& ui) {
    auto current = ui.categoryPanels.find(ui.currentCategory);
    if (current == ui.categoryPanels.end()) return nullptr;
    auto sub = current->second.subPanelRefs.find(ui.currentSubCatId);
    if (sub == current->second.subPanelRefs.end()) return nullptr;
    engine::GameObject* grid = GridOf(sub->second.storePanel.Get());
    if (!grid) return nullptr;
    for (engine::Transform* row : grid->transform().children())
        if (auto* values = row ? row->gameObject().GetComponent<StoreItemsValuse>() : nullptr) values->UpdateItemUI();
    return grid;
}


int SubCategoryLevel(CategoryName category, int subCatId) {
    const Catalogue* c = StoreCatalogue();
    const SubCategoryUIData* entry = c ? c->GetSubCategoryUIData(category, subCatId) : nullptr;
    return entry ? entry->reqLevel : 0;
}

// Resets the interstitial countdown when one may be shown, then asks for one in any
// case: the facade keeps its own cooldown.
void PurchaseInterstitial() {
    if (CanShowInterstitial() && hudctl::Exists()) hudctl::ResetAdsTimer();
    ShowInterstitial();
}

void Charge(int amount) {
    if (PlayerDataManager* pdm = PlayerDataManager::instance)
        pdm->UpdateCash(-amount);
    else
        LogSkipped("PlayerDataManager", "UpdateCash", std::to_string(-amount));
}

bool AroundWarehouse() {
    if (const WarehouseManager* warehouse = WarehouseManager::instance) return warehouse->isAroundWarehouse;
    LogSkipped("WarehouseManager", "isAroundWarehouse", "the laptop opens away from the warehouse");
    return false;
}

}  // namespace

// ---- opening and closing ----------------------------------------------------------

void UIController::OnPressPC() {
    if (!IsGatePassed("BS_Open", "Open_Gate", "BS_Interact_Laptop")) {
        DisplayInstructions(kFollowTutorial);
        return;
    }
    Show(pcClickPanel, true);
    RemoveBannerAd();
    if (!AroundWarehouse()) {
        OnPcTabPressed(0);
    } else {
        OnPcTabPressed(kWarehouseLaptopTab);
        StoreCategorySelected(CategoryName::Products);
    }
}

void UIController::OnPressPcTutorial() {
    Show(pcClickPanel, true);
    TutorialAction("PC_Press");
    RemoveBannerAd();
    OnPcTabPressed(0);
}

void UIController::OnPressCashContainer() {
    if (!IsAreaTutorialComplete("PS_InValid")) {
        DisplayInstructions(kFollowTutorial);
        return;
    }
    if (CanteenCounterUI* canteen = CanteenCounterUI::instance) canteen->DisableReceptionUIPanel();
    Show(pcClickPanel, true);
    RemoveBannerAd();
    OnPcTabPressed(kCashTab);
}

void UIController::OnCloseNoCashPanel() {
    // Over the open laptop the player goes back to the page they were on; from the world
    // the laptop's cash tab is offered.
    const engine::GameObject* laptop = pcClickPanel.Get();
    if (!laptop || !laptop->activeSelf()) OnPressCashContainer();
    Show(notEnoughCashPanel, false);
}

void UIController::OnClosePCPanel() {
    ReportSubTask("Open_Gate", "BS_backBtn", "BS_Open");
    Show(pcClickPanel, false);
    ClickSound(uiButtonSound);
    DisplayBanner();
}

void UIController::OpenGameStorePanel(int _tabPressed, int _mainCat, int _subCatId) {
    OnPcTabPressed(_tabPressed);
    if (_mainCat >= 0) StoreCategorySelected(static_cast<CategoryName>(_mainCat));
    if (_subCatId >= 0) StoreSubCategorySelected(_subCatId);
}

void UIController::OnPcTabPressed(int _tabId) {
    if (_tabId < 0 || _tabId >= static_cast<int>(pcTabs.size())) return;
    auto paint = [this](PCTabObjects& tab, size_t look) {
        if (engine::Image* b = tab.tabBtn.Get(); b && look < tabBtnsSprites.size()) b->SetSprite(tabBtnsSprites[look]);
        if (engine::Image* i = tab.tabIconImage.Get(); i && look < tab.tabIcons.size()) i->SetSprite(tab.tabIcons[look]);
        if (engine::Text* t = tab.tabNameText.Get(); t && look < tabTextColors.size()) t->SetColor(tabTextColors[look]);
    };
    for (PCTabObjects& tab : pcTabs) {
        Show(tab.tabPanel, false);
        paint(tab, 0);
        SetLocalized(tab.tabNameText.Get(), tab.tabName);
    }
    TutorialAction("Tab_Press_" + std::to_string(_tabId));
    PCTabObjects& chosen = pcTabs[static_cast<size_t>(_tabId)];
    Show(chosen.tabPanel, true);
    paint(chosen, 1);
    engine::GameObject* page = chosen.tabPanel.Get();
    if ((!page || page->transform().childCount() == 0) &&
        std::find(emptyTabsLogged_.begin(), emptyTabsLogged_.end(), _tabId) == emptyTabsLogged_.end()) {
        emptyTabsLogged_.push_back(_tabId);
        engine::Debug::Log("Laptop tab " + std::to_string(_tabId) + " (" + chosen.tabName +
                           ") has an empty page: its contents are not in this build");
    }
    if (_tabId == kStoreTab) {
        UpdateStoreCartPanelVisibility();
        // A grid sized while the laptop was closed kept its old height; size it now.
        RefreshCurrentGrid();
    } else if (_tabId == kStaffTab) {
        if (ManagementTabUIManager* management = ManagementTabUIManager::instance)
            management->OnPressManagementTab(0);
        else
            LogSkipped("ManagementTabUIManager", "OnPressManagementTab", "0");
    }
    Event("TabBtnPressed_" + std::to_string(_tabId));
    ClickSound(uiButtonSound);
}

// ---- store pages ------------------------------------------------------------------

engine::Routine UIController::SetGameStorePanel() {
    const Catalogue* catalogue = StoreCatalogue();
    if (!catalogue) {
        LogSkipped("GameManager", "itemCategories", "the store has no pages");
        co_return;
    }
    int counter = 0;
    float buttonPosition = 0.0f;
    for (CategoryName category : kCategoryNames) {
        auto found = catalogue->itemCategories.find(category);
        if (found == catalogue->itemCategories.end()) continue;
        CategoryPanel panel;
        engine::GameObject* button = MakeFrom(storeCatBtnPrefab, storeCatBtnsContent.Get());
        if (engine::RectTransform* r = Rect(button)) {
            r->SetAnchoredPosition(Vector2(buttonPosition, 0.0f));
            buttonPosition += r->sizeDelta().x + 5.0f;
        }
        if (button) {
            OnClick(button, [this, category] { StoreCategorySelected(category); });
            const size_t at = static_cast<size_t>(counter);
            if (at < catalogue->categoriesUIData.size())
                SetLocalized(LabelOf(button), catalogue->categoriesUIData[at].catName);
            button->SetName(ToString(category));
        }
        engine::GameObject* page = MakeFrom(storeSubCatsPrefab, storeSubCatsParent.Get());
        if (page) {
            page->SetName(ToString(category) + "_Panel");
            page->SetActive(false);
        }
        panel.panelRefs = {engine::Ref<engine::GameObject>(button), engine::Ref<engine::GameObject>(page)};
        if (!button || !page) engine::Debug::LogError("Store: the category templates are missing; " +
                                                      ToString(category) + " has no button or page");

        std::vector<const ItemSubCategories*> subs;
        for (const auto& [id, sub] : found->second.subCategories) subs.push_back(&sub);
        std::stable_sort(subs.begin(), subs.end(),
                         [](const ItemSubCategories* a, const ItemSubCategories* b) { return a->reqLevel < b->reqLevel; });
        co_await engine::NextFrame();

        float subPosition = -10.0f;
        for (const ItemSubCategories* sub : subs) {
            BuildSubCategory(panel, category, *sub, subPosition);
            co_await engine::NextFrame();
        }
        if (engine::RectTransform* r = Rect(ButtonContainer(panel.panelRefs.storePanel.Get())))
            r->SetSizeDelta(Vector2(r->sizeDelta().x, std::fabs(subPosition)));
        categoryPanels[category] = std::move(panel);
        ++counter;
    }
    if (engine::RectTransform* r = Rect(storeCatBtnsContent.Get()))
        r->SetSizeDelta(Vector2(std::fabs(buttonPosition), r->sizeDelta().y));
    StoreCategorySelected(CategoryName::Products);
    StoreSubCategorySelected(0);
}

void UIController::BuildSubCategory(CategoryPanel& panel, CategoryName category, const ItemSubCategories& sub,
                                    float& position) {
    engine::GameObject* categoryPage = panel.panelRefs.storePanel.Get();
    const Catalogue* catalogue = StoreCatalogue();
    const SubCategoryUIData* entry = catalogue ? catalogue->GetSubCategoryUIData(category, sub.subCatId) : nullptr;
    const std::string label = entry ? entry->subName : std::to_string(sub.subCatId);

    engine::GameObject* button = MakeFrom(storeSubCatBtnPrefab, ButtonContainer(categoryPage));
    if (button) {
        if (engine::RectTransform* r = Rect(button)) {
            r->SetAnchoredPosition(Vector2(0.0f, position));
            position -= r->sizeDelta().y + 5.0f;
        }
        OnClick(button, [this, id = sub.subCatId] { StoreSubCategorySelected(id); });
        SetLocalized(LabelOf(button), label);
        Show(ChildOf(button, 1), PlayerLevel() < sub.reqLevel);
        button->SetName(label);
    }
    engine::GameObject* page = MakeFrom(storeSubCatScrollPrefab, ChildOf(categoryPage, 1));
    if (page) {
        page->SetName(label + "_Panel");
        page->SetActive(false);
    }
    std::vector<const ItemData*> items;
    for (const ItemData& item : sub.items) items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemData* a, const ItemData* b) { return a->itemPrice < b->itemPrice; });
    engine::GameObject* grid = GridOf(page);
    for (const ItemData* item : items) {
        engine::GameObject* row = MakeFrom(storeItemPrefab, grid);
        StoreItemsValuse* values = row ? row->GetComponent<StoreItemsValuse>() : nullptr;
        if (!values) {
            engine::Debug::LogError("Store: no row for " + CatalogueItemKey(*item) + " (no grid or row template)");
            continue;
        }
        item->uiItemObject = row;
        values->SetItemUI(*item);
    }
    panel.subPanelRefs.try_emplace(sub.subCatId,
                                   StorePanelReference{engine::Ref<engine::GameObject>(button),
                                                       engine::Ref<engine::GameObject>(page)});
}

void UIController::StoreCategorySelected(CategoryName _categoryName) {
    ClickSound(uiButtonSound);
    if (_categoryName == currentCategory) return;
    if (auto old = categoryPanels.find(currentCategory); old != categoryPanels.end()) {
        SetInteractable(old->second.panelRefs.storeBtn, true);
        Show(old->second.panelRefs.storePanel, false);
        if (auto sub = old->second.subPanelRefs.find(currentSubCatId); sub != old->second.subPanelRefs.end()) {
            SetInteractable(sub->second.storeBtn, true);
            Show(sub->second.storePanel, false);
        }
    }
    if (auto now = categoryPanels.find(_categoryName); now != categoryPanels.end()) {
        SetInteractable(now->second.panelRefs.storeBtn, false);
        Show(now->second.panelRefs.storePanel, true);
    }
    currentCategory = _categoryName;
    currentSubCatId = -1;
    UpdateSubCategoryLocks();
    StoreSubCategorySelected(0);
}

void UIController::UpdateSubCategoryLocks() {
    auto current = categoryPanels.find(currentCategory);
    if (current == categoryPanels.end()) return;
    const int level = PlayerLevel();
    for (auto& [id, ref] : current->second.subPanelRefs)
        Show(ChildOf(ref.storeBtn.Get(), 1), level < SubCategoryLevel(currentCategory, id));
}

void UIController::RefreshCurrentGrid() {
    engine::GameObject* grid = UpdateOpenGridRows(*this);
    if (!grid) return;
    StartCoroutine(UpdateItemsScrollerPanel(engine::Ref<engine::GameObject>(grid)));
}

void UIController::StoreSubCategorySelected(int _subCatId) {
    TutorialAction(ToString(currentCategory) + "_" + std::to_string(_subCatId));
    if (_subCatId == currentSubCatId) return;
    ClickSound(uiButtonSound);
    if (auto current = categoryPanels.find(currentCategory); current != categoryPanels.end()) {
        auto& subs = current->second.subPanelRefs;
        if (auto old = subs.find(currentSubCatId); old != subs.end()) {
            SetInteractable(old->second.storeBtn, true);
            Show(old->second.storePanel, false);
        }
        if (auto now = subs.find(_subCatId); now != subs.end()) {
            SetInteractable(now->second.storeBtn, false);
            Show(now->second.storePanel, true);
            currentSubCatId = _subCatId;
            RefreshCurrentGrid();
        }
    }
    currentSubCatId = _subCatId;
}

engine::Routine UIController::UpdateItemsScrollerPanel(engine::Ref<engine::GameObject> _scrollPanel) {
    co_await engine::NextFrame();
    SizeGridToRows(_scrollPanel.Get());
}

void UIController::UpdateStoreCartPanelVisibility() { Show(storeCartPanel, DeliveryMode() == 0); }

void UIController::OnUpdateLevel() {
    int open = kStoreTab;
    for (size_t i = 0; i < pcTabs.size(); ++i)
        if (engine::GameObject* page = pcTabs[i].tabPanel.Get(); page && page->activeInHierarchy())
            open = static_cast<int>(i);
    if (open == kUpgradesTab) {
        if (UpgradesUIManager* upgrades = UpgradesUIManager::instance)
            upgrades->UpdateLockStatus();
        else
            LogSkipped("UpgradesUIManager", "UpdateLockStatus");
    } else if (open == kStaffTab) {
        // The management section is the staff tab: its lock marks follow the new level.
        if (ManagementTabUIManager* management = ManagementTabUIManager::instance)
            management->OnLeveUpgrade();
        else
            LogSkipped("ManagementTabUIManager", "OnLeveUpgrade");
    } else if (open == kStoreTab) {
        UpdateSubCategoryLocks();
        UpdateOpenGridRows(*this);
    }
}

engine::GameObject* UIController::FetchStoreDynamicBtns(const std::vector<std::string>& _ids) {
    if (_ids.empty()) return nullptr;
    const auto category = ParseCategoryName(_ids[0]);
    if (!category) return nullptr;
    auto found = categoryPanels.find(*category);
    if (found == categoryPanels.end()) return nullptr;
    CategoryPanel& panel = found->second;
    if (_ids.size() == 1) {
        engine::GameObject* button = panel.panelRefs.storeBtn.Get();
        engine::RectTransform* r = Rect(button);
        const float x = r ? std::fabs(r->anchoredPosition().x) : 0.0f;
        if (engine::RectTransform* row = r ? r->parentRect() : nullptr; row && x > 1000.0f)
            row->SetAnchoredPosition(Vector2(-(x - 750.0f), row->anchoredPosition().y));
        return button;
    }
    const auto subId = ParseCatalogueId(_ids[1]);
    if (!subId) return nullptr;
    auto sub = panel.subPanelRefs.find(*subId);
    if (sub == panel.subPanelRefs.end()) return nullptr;
    if (_ids.size() == 2) {
        engine::GameObject* button = sub->second.storeBtn.Get();
        engine::RectTransform* r = Rect(button);
        const float y = r ? std::fabs(r->anchoredPosition().y) - 30.0f : 0.0f;
        engine::RectTransform* list = r ? r->parentRect() : nullptr;
        if (list && y > 200.0f && list->transform().childCount() > 5)
            list->SetAnchoredPosition(Vector2(list->anchoredPosition().x, y));
        return button;
    }
    const auto rowIndex = ParseCatalogueId(_ids[2]);
    engine::GameObject* grid = GridOf(sub->second.storePanel.Get());
    if (!rowIndex || !grid || *rowIndex < 0 || *rowIndex >= grid->transform().childCount()) return nullptr;
    engine::GameObject* row = ChildOf(grid, *rowIndex);
    auto* values = row ? row->GetComponent<StoreItemsValuse>() : nullptr;
    return values ? values->GetAddToCartButton() : nullptr;
}

// ---- cart and checkout ------------------------------------------------------------

void UIController::AdjustParentHeight(int _childToAdd) {
    engine::GameObject* list = parentItemUnitPriceBar.Get();
    engine::RectTransform* r = Rect(list);
    if (!r) return;
    const auto* layout = list->GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout ? layout->spacing() : 0.0f;
    const int rows = _childToAdd == 0 ? 0 : _childToAdd + list->transform().childCount();
    r->SetSizeDelta(Vector2(r->sizeDelta().x, static_cast<float>(rows) * (static_cast<float>(barheight) + spacing)));
}

void UIController::OnPressRemoveAllItems() {
    ClickSound(uiButtonSound);
    if (engine::GameObject* list = parentItemUnitPriceBar.Get())
        for (engine::Transform* row : list->transform().children())
            if (row) engine::Destroy(&row->gameObject());
    StoreItemsValuse::totalBill = 0;
    SetText(totalBillPriceText.Get(), "$ 0");
    AdjustParentHeight(0);
    Event("ItemsCleared");
}

void UIController::OnPressBuyItems() {
    ClickSound(uiButtonSound);
    const int bill = StoreItemsValuse::totalBill;
    if (bill <= 0) return;
    PurchaseInterstitial();
    if (PlayerCash() < bill) {
        Event("NoCashForCart");
        EnableNoCashPanel();
        return;
    }
    Show(pcClickPanel, false);
    DisplayInstructions("Items Will Be Delivered Shortly!");
    std::vector<BoxDataToSpawn> order;
    if (engine::GameObject* list = parentItemUnitPriceBar.Get()) {
        for (engine::Transform* child : list->transform().children()) {
            engine::GameObject& go = child->gameObject();
            auto* row = go.GetComponent<CartItemValues>();
            if (!row || !go.activeSelf() || go.isDestroying()) continue;
            order.push_back({row->itemData, row->itemCount});
            Event("ItemBuy_" + CatalogueAnalyticsKey(row->itemData));
        }
    }
    if (BoxManager* boxes = boxmanager.Get())
        boxes->StartSpawnBoxes(order);
    else
        LogSkipped("BoxManager", "StartSpawnBoxes", "the order is charged but not delivered");
    Charge(bill);
    UpdateCurrency(-bill);
    DisplayInstructions("Order Placed!");
    Event("CartItemOrdered");
    OnPressRemoveAllItems();
}

void UIController::OnPurchaseItem(const ItemData& _item) {
    if (PlayerCash() < _item.itemPrice) {
        Event("NoCashSinglePur");
        EnableNoCashPanel();
        return;
    }
    auto heldTool = [] {
        const GameController* gc = GameController::instance;
        return gc ? gc->currentPickedTool.Get() : nullptr;
    };
    if (engine::GameObject* held = hudctl::HeldItem())
        if (auto* item = held->GetComponent<ItemPickandPlace>()) item->ThrowPickedObjects();
    if (heldTool()) OnPressDeactivateAllToolsButton();
    if (hudctl::HeldItem() || heldTool()) return;
    PurchaseInterstitial();
    Charge(_item.itemPrice);
    UpdateCurrency(-_item.itemPrice);
    Event("ItemInHand_" + CatalogueAnalyticsKey(_item));
}

}  // namespace game
