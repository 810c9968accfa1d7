/*
 * Builds the two upgrade categories from templates and tracks which category page and sub-category
 * page are on show. InitializeUpgradePanels runs BuildCategory twice in turn to fill
 * upgradeCategories, and the button handlers then work with positions in that list. Pressing a
 * category swaps the pages and hands over to the sub-category handler, which opens page 0 and has
 * its grid sized a frame later. currentUpgrdCat and currentSubCat hold the selection, -1 meaning
 * none, and SelectedSub turns the pair into the page whose rows get styled.
 */
#include "hud/UpgradesUIManager.h"

#include "core/LocalizeText.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/GridSizing.h"
#include "hud/HudTree.h"

namespace game {

UpgradesUIManager* UpgradesUIManager::instance = nullptr;

namespace {

using namespace hud_tree;

// Gives null for an index past the end, which callers take as leaving that look alone: with one
// picture in the list, look 1 changes no picture. The pointer leads into the list, so use it
// before the list changes.
template <class T>
const T* LookAt(const std::vector<T>& looks, size_t i) {
    return i < looks.size() ? &looks[i] : nullptr;
}

// A category or sub-category button's look: its picture and its label's colour.
void Restyle(engine::GameObject* button, const std::vector<std::string>& pictures, const std::vector<engine::Color>& colours,
             size_t look) {
    if (!button) return;
    if (const std::string* picture = LookAt(pictures, look))
        if (auto* img = button->GetComponent<engine::Image>()) img->SetSprite(*picture);
    if (const engine::Color* colour = LookAt(colours, look))
        if (engine::Text* label = LabelOf(button)) label->SetColor(*colour);
}

// The rows' parent sits two levels down, as the first child of the page's first child. The
// sub-page template must keep that nesting.
engine::GameObject* GridOfUpgradePage(engine::GameObject* subPage) { return ChildOf(ChildOf(subPage, 0), 0); }

}  // namespace

void UpgradesUIManager::Awake() { instance = this; }

void UpgradesUIManager::OnDestroy() {
    // Another manager's Awake may have taken over the pointer since; clearing it without the test
    // would wipe out that one.
    if (instance == this) instance = nullptr;
}

engine::Routine UpgradesUIManager::InitializeUpgradePanels() {
    upgradeCategories.clear();
    // Build order fixes the positions that OnUpgradeCatBtnPressed takes: Motel gets 0 and Gas
    // Station 1.
    co_await BuildCategory("Motel", "Motel_Panel", "Rooms");
    co_await engine::NextFrame();
    co_await BuildCategory("Gas Station", "GasStation_Panel", "Filling Machines");
    co_await engine::NextFrame();
}

// The strings come by value so that the coroutine owns them across its waits; a reference could
// outlive its argument.
engine::Routine UpgradesUIManager::BuildCategory(std::string label, std::string pageName, std::string subLabel) {
    co_await engine::NextFrame();
    engine::Transform* buttons = upgradeCatBtnsCntnr.Get();
    engine::Transform* pages = upgradePanelCntnr.Get();
    CategoryPanel category;
    // Read after the first wait, with no other wait before push_back, so the number matches the
    // place the category ends up in.
    const int position = static_cast<int>(upgradeCategories.size());
    engine::GameObject* button = MakeFrom(upgrdCatBtnRef, buttons ? &buttons->gameObject() : nullptr);
    // Captures the number and not a pointer to the category, since push_back may move the list's
    // elements as it grows.
    OnClick(button, [this, position] { OnUpgradeCatBtnPressed(position); });
    calls::SetLocalized(LabelOf(button), label);
    engine::GameObject* page = MakeFrom(upgrdCatPnlRef, pages ? &pages->gameObject() : nullptr);
    if (page) {
        page->SetName(pageName);
        page->SetActive(false);
    }
    category.panelRefs = {engine::Ref<engine::GameObject>(button), engine::Ref<engine::GameObject>(page)};
    // Building carries on after the error, so the category still takes its place in the list and
    // later positions do not shift.
    if (!button || !page) engine::Debug::LogError("Upgrades: the category templates are missing; " + label + " has no button or page");

    engine::GameObject* subButton = MakeFrom(upgrdSubCatBtnRef, ChildOf(page, 0));
    OnClick(subButton, [this] { OnUpgradeSubCatBtnPressed(0); });
    calls::SetLocalized(LabelOf(subButton), subLabel);
    if (subButton) subButton->SetName(subLabel);
    engine::GameObject* subPage = MakeFrom(upgrdSubCatPnlRef, ChildOf(page, 1));
    if (subPage) {
        subPage->SetName(subLabel + "_Panel");
        subPage->SetActive(false);
    }
    // Key 0 is the sub-category that OnUpgradeCatBtnPressed opens by itself, so each category
    // needs it.
    category.subPanelRefs[0] = {engine::Ref<engine::GameObject>(subButton), engine::Ref<engine::GameObject>(subPage)};
    upgradeCategories.push_back(std::move(category));
    co_await engine::Frames(2);
}

// Null when no category is chosen, the index is out of range or the sub-category key is absent.
// The result points into upgradeCategories, so do not keep it while categories are added or
// cleared.
const StorePanelReference* UpgradesUIManager::SelectedSub() const {
    if (currentUpgrdCat < 0 || static_cast<size_t>(currentUpgrdCat) >= upgradeCategories.size()) return nullptr;
    const auto& subs = upgradeCategories[static_cast<size_t>(currentUpgrdCat)].subPanelRefs;
    auto it = subs.find(currentSubCat);
    return it == subs.end() ? nullptr : &it->second;
}

void UpgradesUIManager::OnUpgradeCatBtnPressed(int _upgrdIndex) {
    // Pressing the open category again restyles its rows, with no click sound and no page change.
    if (_upgrdIndex == currentUpgrdCat) {
        UpdateLockStatus();
        return;
    }
    if (_upgrdIndex < 0 || static_cast<size_t>(_upgrdIndex) >= upgradeCategories.size()) {
        engine::Debug::LogWarning("Upgrades: no category " + std::to_string(_upgrdIndex));
        return;
    }
    calls::ClickSound(uiButtonSound);
    // Skipped on the first press, when the index is -1. The sign test has to come first, because
    // -1 cast to size_t becomes a huge number.
    if (currentUpgrdCat >= 0 && static_cast<size_t>(currentUpgrdCat) < upgradeCategories.size()) {
        CategoryPanel& old = upgradeCategories[static_cast<size_t>(currentUpgrdCat)];
        Restyle(old.panelRefs.storeBtn.Get(), upgrdCatBtnImgs, upgrdCatBtnTxts, 0);
        Show(old.panelRefs.storePanel, false);
        // The old sub-page must be closed while currentSubCat still refers to the old category.
        if (auto sub = old.subPanelRefs.find(currentSubCat); sub != old.subPanelRefs.end()) {
            Show(sub->second.storePanel, false);
            Restyle(sub->second.storeBtn.Get(), upgrdSubCatBtnImgs, upgrdSubCatBtnTxts, 0);
            SetInteractable(sub->second.storeBtn, true);
        }
    }
    currentUpgrdCat = _upgrdIndex;
    CategoryPanel& now = upgradeCategories[static_cast<size_t>(currentUpgrdCat)];
    Restyle(now.panelRefs.storeBtn.Get(), upgrdCatBtnImgs, upgrdCatBtnTxts, 1);
    Show(now.panelRefs.storePanel, true);
    // Without this reset, going from Motel page 0 to Gas Station would find 0 already selected,
    // and the call below would return before showing the new sub-page.
    currentSubCat = -1;
    OnUpgradeSubCatBtnPressed(0);
}

void UpgradesUIManager::OnUpgradeSubCatBtnPressed(int _subUpgrdIndex) {
    if (_subUpgrdIndex == currentSubCat) return;
    calls::ClickSound(uiButtonSound);
    // Null straight after a category change, because currentSubCat is then -1 and the category
    // handler has already closed the old page.
    if (const StorePanelReference* old = SelectedSub()) {
        Show(old->storePanel, false);
        Restyle(old->storeBtn.Get(), upgrdSubCatBtnImgs, upgrdSubCatBtnTxts, 0);
        SetInteractable(old->storeBtn, true);
    }
    if (currentUpgrdCat < 0 || static_cast<size_t>(currentUpgrdCat) >= upgradeCategories.size()) return;
    const auto& subs = upgradeCategories[static_cast<size_t>(currentUpgrdCat)].subPanelRefs;
    auto it = subs.find(_subUpgrdIndex);
    if (it == subs.end()) return;
    // The open page's button stays unpressable until another selection turns it back on.
    SetInteractable(it->second.storeBtn, false);
    Show(it->second.storePanel, true);
    Restyle(it->second.storeBtn.Get(), upgrdSubCatBtnImgs, upgrdSubCatBtnTxts, 1);
    currentSubCat = _subUpgrdIndex;
    StartCoroutine(UpdateItemsScrollerPanel(engine::Ref<engine::GameObject>(GridOfUpgradePage(it->second.storePanel.Get()))));
    UpdateLockStatus();
}

// Expects the button as child 1 of the row's child 1, with the part to show as child 0 of that
// same holder. Entry 0 of the picture and colour lists is used; an empty list leaves the row's own
// look.
void UpgradesUIManager::StyleRow(engine::GameObject* row, const std::string& label) {
    engine::GameObject* holder = ChildOf(row, 1);
    engine::GameObject* button = ChildOf(holder, 1);
    if (button) {
        if (const std::string* picture = LookAt(upgrdBtnImgs, 0))
            if (auto* img = button->GetComponent<engine::Image>()) img->SetSprite(*picture);
        if (engine::Text* text = LabelOf(button)) {
            if (const engine::Color* colour = LookAt(upgrdBtnTxtClrs, 0)) text->SetColor(*colour);
            calls::SetLocalized(text, label);
        }
    }
    Show(ChildOf(holder, 0), true);
}

void UpgradesUIManager::UpdateLockStatus() {
    const StorePanelReference* sub = SelectedSub();
    engine::GameObject* grid = sub ? GridOfUpgradePage(sub->storePanel.Get()) : nullptr;
    if (!grid) return;
    for (engine::Transform* row : grid->transform().children())
        if (row) StyleRow(&row->gameObject(), "");
}

// _index is the row's place among the grid's children. The press changes the row's look and label
// and keeps no record.
void UpgradesUIManager::OnUpgradeBtnPressed(int _index) {
    const StorePanelReference* sub = SelectedSub();
    engine::GameObject* grid = sub ? GridOfUpgradePage(sub->storePanel.Get()) : nullptr;
    if (grid) StyleRow(ChildOf(grid, _index), "Purchase");
}

// Holds a Ref and resolves it after the wait, since the grid may be gone by then. Being static, it
// depends on no manager state.
engine::Routine UpgradesUIManager::UpdateItemsScrollerPanel(engine::Ref<engine::GameObject> _scrollPanel) {
    co_await engine::NextFrame();
    SizeGridToRows(_scrollPanel.Get());
}

}  // namespace game
