/*
 * Keeps one tab of the management section open at a time and passes tab changes on to the page
 * behind it. InitializeManagementTabs builds the pages and puts the tabs into their closed look;
 * SelectManagementTab then closes the old tab, opens the new one and has its page refresh itself.
 * Both rely on currentSelectedTab, which is -1 until a first selection.
 */
#include "hud/ManagementTabUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/ManagementTabUI.h"

namespace game {

void ManagementTabs::ResetTab() {
    if (engine::Text* t = tabNameText.Get()) {
        t->SetText(tabName);
        if (!tabNameColors.empty()) t->SetColor(tabNameColors[0]);
    }
    // A tab without sprites keeps its authored picture; SelectTab likewise needs a second entry
    // before it changes anything.
    if (engine::Image* b = tabBtn.Get(); b && !tabSprites.empty()) b->SetSprite(tabSprites[0]);
    if (engine::GameObject* p = tabPanel.Get()) p->SetActive(false);
}

void ManagementTabs::SelectTab() {
    if (engine::Image* b = tabBtn.Get(); b && tabSprites.size() > 1) b->SetSprite(tabSprites[1]);
    if (engine::Text* t = tabNameText.Get(); t && tabNameColors.size() > 1) t->SetColor(tabNameColors[1]);
    if (engine::GameObject* p = tabPanel.Get()) p->SetActive(true);
}

ManagementTabUIManager::ManagementTabUIManager() { instance = this; }

ManagementTabUIManager::~ManagementTabUIManager() {
    if (instance == this) instance = nullptr;
}

void ManagementTabUIManager::Awake() { instance = this; }

void ManagementTabUIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine ManagementTabUIManager::InitializeManagementTabs() {
    for (size_t i = 0; i < managementTabs.size(); ++i) {
        if (ManagementTabUI* page = managementTabs[i].tabUI.Get()) page->InitializeTab();
        managementTabs[i].ResetTab();
        // True for i = 2, 5, 8, so seven tabs take two pauses.
        if (i % 3 == 2) co_await engine::NextFrame();
    }
}

void ManagementTabUIManager::OnPressManagementTab(int _id) {
    calls::ClickSound(btnSound);
    SelectManagementTab(_id);
}

void ManagementTabUIManager::SelectManagementTab(int _id) {
    if (_id < 0 || static_cast<size_t>(_id) >= managementTabs.size()) return;
    // Choosing the open tab again refreshes its page and keeps its pop-ups and chosen button.
    if (_id == currentSelectedTab) {
        OnLeveUpgrade();
        return;
    }
    // False on the first selection, when the index is still -1 and there is nothing to close.
    if (currentSelectedTab >= 0 && static_cast<size_t>(currentSelectedTab) < managementTabs.size())
        managementTabs[static_cast<size_t>(currentSelectedTab)].ResetTab();
    currentSelectedTab = _id;
    ManagementTabs& tab = managementTabs[static_cast<size_t>(_id)];
    tab.SelectTab();
    if (ManagementTabUI* page = tab.tabUI.Get()) {
        // Pop-ups are cleared first, then the buttons are set, then the page's first button is
        // selected.
        page->ResetPopUpPanels();
        page->SetMangementTabBtns();
        page->OnSelectBtn(0);
    }
}

void ManagementTabUIManager::OnLeveUpgrade() {
    if (currentSelectedTab < 0 || static_cast<size_t>(currentSelectedTab) >= managementTabs.size()) return;
    if (ManagementTabUI* page = managementTabs[static_cast<size_t>(currentSelectedTab)].tabUI.Get()) {
        page->SetMangementTabBtns();
        page->OnSetPanelBtns();
    }
}

}  // namespace game
