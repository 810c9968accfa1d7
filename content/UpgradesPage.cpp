#include "content/UpgradesPage.h"

#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "hud/UpgradesUIManager.h"

namespace content {
namespace {

using engine::UiFactory;
using engine::Vector2;

// 1920 x 1080 reference, as the store's pages.
constexpr Vector2 kCategoryButton{260, 64};
constexpr Vector2 kSubCategoryButton{280, 60};
constexpr float kGridWidth = 1000;
constexpr float kPageHeight = 700;

engine::RectTransform* RectOf(engine::GameObject* go) { return engine::RectTransform::From(&go->transform()); }

engine::GameObject* LabelledButton(const std::string& name, engine::Transform* parent, Vector2 size) {
    engine::Button* b = UiFactory::CreateButton(name, parent, "", size);
    b->transform().GetChild(0)->gameObject().AddComponent<game::LocalizeText>();
    return &b->gameObject();
}

// Category buttons stand in a row, each placed by the order it is made.
engine::Prefab CategoryButton() {
    return {"UpgradeCategoryButton", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = LabelledButton("UpgradeCategoryButton", a.parent, kCategoryButton);
                const int before = a.parent ? a.parent->childCount() - 1 : 0;
                RectOf(go)->SetAnchoredPosition(Vector2(-140.0f + 280.0f * static_cast<float>(before), 0));
                return go;
            }};
}

// A category page: the sub-category buttons first, the sub-category pages second.
engine::Prefab CategoryPage() {
    return {"UpgradeCategoryPage", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::RectTransform* page = UiFactory::CreateRect("UpgradeCategoryPage", a.parent, Vector2(1400, kPageHeight));
                UiFactory::CreateRect("SubCategoryButtons", page, Vector2(300, kPageHeight))->SetAnchoredPosition(Vector2(-520, 0));
                UiFactory::CreateRect("SubCategoryPages", page, Vector2(kGridWidth, kPageHeight))->SetAnchoredPosition(Vector2(160, 0));
                return &page->gameObject();
            }};
}

engine::Prefab SubCategoryButton() {
    return {"UpgradeSubCategoryButton", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = LabelledButton("UpgradeSubCategoryButton", a.parent, kSubCategoryButton);
                RectOf(go)->SetAnchoredPosition(Vector2(0, kPageHeight * 0.5f - 40.0f));
                return go;
            }};
}

// A sub-category page: a viewport holding the grid, empty but for its note.
engine::Prefab SubCategoryPage() {
    return {"UpgradeSubCategoryPage", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::RectTransform* page = UiFactory::CreateRect("UpgradeSubCategoryPage", a.parent, Vector2(kGridWidth, kPageHeight));
                engine::RectTransform* view = UiFactory::CreateRect("Viewport", page, Vector2(kGridWidth, kPageHeight));
                engine::RectTransform* grid = UiFactory::CreateRect("Grid", view, Vector2(kGridWidth, kPageHeight));
                grid->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
                grid->SetPivot(Vector2(0.5f, 1.0f));
                auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
                layout->SetCellSize(Vector2(300, 240));
                layout->SetSpacing(Vector2(20, 20));
                layout->SetPadding(engine::RectOffset(20, 20, 20, 20));
                engine::Text* note = UiFactory::CreateText("NoUpgradesText", page, "No upgrades here yet.", Vector2(800, 60));
                note->SetRaycastTarget(false);
                note->SetAlignment(engine::TextAnchor::MiddleCenter);
                return &page->gameObject();
            }};
}

}  // namespace

void BuildUpgradesPage(game::UIController& ui, engine::Transform* page, engine::Transform& host) {
    // On an object that is active from the start, so the page manager is there before the
    // laptop first opens.
    auto* upgrades = host.gameObject().AddComponent<game::UpgradesUIManager>();
    engine::RectTransform* buttons = UiFactory::CreateRect("UpgradeCategoryButtons", page, Vector2(1400, kCategoryButton.y));
    buttons->SetAnchoredPosition(Vector2(-500, 380));
    engine::RectTransform* pages = UiFactory::CreateRect("UpgradeCategoryPages", page, Vector2(1400, kPageHeight));
    pages->SetAnchoredPosition(Vector2(0, -40));
    upgrades->upgradeCatBtnsCntnr.Reset(buttons);
    upgrades->upgradePanelCntnr.Reset(pages);
    upgrades->upgrdCatBtnRef = CategoryButton();
    upgrades->upgrdCatPnlRef = CategoryPage();
    upgrades->upgrdSubCatBtnRef = SubCategoryButton();
    upgrades->upgrdSubCatPnlRef = SubCategoryPage();
    upgrades->upgrdCatBtnImgs = {"tab_normal", "tab_selected"};
    upgrades->upgrdCatBtnTxts = {engine::Color(1.0f, 0.68f, 0.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
    upgrades->upgrdSubCatBtnImgs = {"cargo_tab_normal", "cargo_tab_selected"};
    upgrades->upgrdSubCatBtnTxts = {engine::Color(1.0f, 0.68f, 0.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
    upgrades->upgrdBtnImgs = {"upgrade_button"};
    upgrades->upgrdBtnTxtClrs = {engine::Color(1.0f, 1.0f, 1.0f, 1.0f)};
    upgrades->uiButtonSound = ui.uiButtonSound;
}

}  // namespace content
