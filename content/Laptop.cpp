#include "content/Laptop.h"

#include <string>
#include <vector>

#include "content/CashPage.h"
#include "content/HudTextSizes.h"
#include "content/ParcelLooks.h"
#include "content/UpgradesPage.h"
#include "content/StaffPages.h"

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
#include "store/StoreItemsValuse.h"

namespace content {
namespace {

using engine::Transform;
using engine::UiFactory;
using engine::Vector2;

// Sizes of the store's templates (1920 x 1080 reference). The grid fits four rows per
// line and two lines, enough for the largest sub-category without scrolling.
constexpr Vector2 kCategoryButton{240, 64};
constexpr Vector2 kSubCategoryButton{260, 60};
constexpr Vector2 kCell{200, 240};
constexpr Vector2 kCellSpacing{15, 15};
constexpr float kGridWidth = 1000;
constexpr float kPageHeight = 760;
constexpr Vector2 kCartRow{340, 45};

engine::RectTransform* RectOf(engine::Component* c) { return engine::RectTransform::From(&c->transform()); }
engine::RectTransform* RectOf(engine::GameObject* go) { return engine::RectTransform::From(&go->transform()); }

void PlaceOnLaptop(engine::Component* c, Vector2 at) { RectOf(c)->SetAnchoredPosition(at); }

// Anchored and pivoted at the top of its parent, so that growing it grows it downward.
void TopAnchored(engine::RectTransform* r) {
    r->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
    r->SetPivot(Vector2(0.5f, 1.0f));
}

engine::Text* Text(const std::string& name, Transform* parent, const std::string& text, Vector2 size, Vector2 at) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->SetRaycastTarget(false);
    PlaceOnLaptop(t, at);
    return t;
}

engine::Button* Button(const std::string& name, Transform* parent, const std::string& label, Vector2 size, Vector2 at,
                       std::function<void()> onClick) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    PlaceOnLaptop(b, at);
    if (onClick) b->onClick.Add(std::move(onClick));
    return b;
}

// A store button: its label first, its lock mark second.
engine::GameObject* StoreButton(const std::string& name, Transform* parent, Vector2 size) {
    engine::Button* b = UiFactory::CreateButton(name, parent, "", size);
    b->transform().GetChild(0)->gameObject().AddComponent<game::LocalizeText>();
    // The label keeps clear of the lock mark at the right end.
    RectOf(&b->transform().GetChild(0)->gameObject())->SetOffsetMax(Vector2(-48, 0));
    engine::Image* lock = UiFactory::CreateImage("LockMark", &b->transform(), Vector2(32, 32), "lock");
    lock->SetRaycastTarget(false);
    PlaceOnLaptop(lock, Vector2(size.x * 0.5f - 24, 0));
    lock->gameObject().SetActive(false);
    return &b->gameObject();
}

engine::Prefab CategoryButtonTemplate() {
    return {"StoreCategoryButton", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = StoreButton("StoreCategoryButton", a.parent, kCategoryButton);
                SizeTextsToBoxes(go->transform());
                engine::RectTransform* r = RectOf(go);
                r->SetAnchors(Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f));
                r->SetPivot(Vector2(0.0f, 0.5f));
                return go;
            }};
}

// A category page: sidebar > viewport > mask > the sub-category buttons; then the
// parent of the sub-category pages.
engine::Prefab CategoryPageTemplate() {
    return {"StoreCategoryPage", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::RectTransform* page = UiFactory::CreateRect("StoreCategoryPage", a.parent, Vector2(1300, kPageHeight));
                engine::RectTransform* side = UiFactory::CreateRect("Sidebar", page, Vector2(280, kPageHeight));
                side->SetAnchoredPosition(Vector2(-510, 0));
                engine::RectTransform* view = UiFactory::CreateRect("Viewport", side, Vector2(280, kPageHeight));
                engine::RectTransform* mask = UiFactory::CreateRect("Mask", view, Vector2(280, kPageHeight));
                engine::RectTransform* buttons = UiFactory::CreateRect("SubCategoryButtons", mask, Vector2(280, 0));
                TopAnchored(buttons);
                engine::RectTransform* pages = UiFactory::CreateRect("SubCategoryPages", page, Vector2(kGridWidth, kPageHeight));
                pages->SetAnchoredPosition(Vector2(140, 0));
                return &page->gameObject();
            }};
}

engine::Prefab SubCategoryButtonTemplate() {
    return {"StoreSubCategoryButton", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = StoreButton("StoreSubCategoryButton", a.parent, kSubCategoryButton);
                SizeTextsToBoxes(go->transform());
                TopAnchored(RectOf(go));
                return go;
            }};
}

// A sub-category page: a viewport holding the grid of rows.
engine::Prefab SubCategoryPageTemplate() {
    return {"StoreSubCategoryPage", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::RectTransform* page = UiFactory::CreateRect("StoreSubCategoryPage", a.parent, Vector2(kGridWidth, kPageHeight));
                engine::RectTransform* view = UiFactory::CreateRect("Viewport", page, Vector2(kGridWidth, kPageHeight));
                engine::RectTransform* grid = UiFactory::CreateRect("Grid", view, Vector2(kGridWidth, kPageHeight));
                TopAnchored(grid);
                auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
                layout->SetCellSize(kCell);
                layout->SetSpacing(kCellSpacing);
                layout->SetPadding(engine::RectOffset(10, 10, 10, 10));
                return &page->gameObject();
            }};
}

engine::Prefab StoreRowTemplate(game::UIController* ui) {
    return {"StoreItemRow", [ui](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Image* bg = UiFactory::CreateImage("StoreItemRow", a.parent, kCell);
                // Dark, as the rest of the laptop, so its light lettering reads.
                bg->SetColor(engine::Color(0.16f, 0.19f, 0.24f, 1));
                Transform* t = &bg->transform();
                auto* row = bg->gameObject().AddComponent<game::StoreItemsValuse>();
                row->uiButtonSound = ui->uiButtonSound;
                row->itemName = Text("ItemName", t, "", Vector2(190, 30), Vector2(0, 100));
                row->itemImage = UiFactory::CreateImage("ItemImage", t, Vector2(80, 80));
                PlaceOnLaptop(row->itemImage.Get(), Vector2(-45, 40));
                row->itemImage->SetRaycastTarget(false);
                row->itemPrice = Text("ItemPrice", t, "", Vector2(90, 30), Vector2(50, 55));
                row->quantaityText = Text("UnitsPerBox", t, "", Vector2(90, 30), Vector2(50, 25));
                engine::Button* minus = Button("MinusButton", t, "-", Vector2(44, 40), Vector2(-70, -25), nullptr);
                row->itemQuantaity = Text("ItemQuantaity", t, "1", Vector2(60, 40), Vector2(0, -25));
                engine::Button* plus = Button("PlusButton", t, "+", Vector2(44, 40), Vector2(70, -25), nullptr);
                minus->onClick.Add([row] { row->DecrementQuantity(); });
                plus->onClick.Add([row] { row->IncrementQuantity(); });
                row->minusButton = minus;
                row->plusButton = plus;
                row->totalPrice = Text("TotalPrice", t, "", Vector2(190, 30), Vector2(0, -60));
                row->addToCartButton = Button("AddToCartButton", t, "", Vector2(180, 44), Vector2(0, -95), nullptr);
                // The cover goes over the buttons while the row is locked.
                engine::Image* lock = UiFactory::CreateImage("LockImage", t, kCell, "lock_cover");
                lock->SetColor(engine::Color(0, 0, 0, 0.7f));
                row->reqLevelText = Text("ReqLevelText", &lock->transform(), "", Vector2(190, 40), Vector2(0, 0));
                row->lockImage = &lock->gameObject();
                SizeTextsToBoxes(*t);
                return &bg->gameObject();
            }};
}

engine::Prefab CartRowTemplate(game::UIController* ui) {
    return {"CartItemRow", [ui](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Image* bg = UiFactory::CreateImage("CartItemRow", a.parent, kCartRow);
                bg->SetColor(engine::Color(0.2f, 0.23f, 0.28f, 1));
                Transform* t = &bg->transform();
                auto* row = bg->gameObject().AddComponent<game::CartItemValues>();
                row->uiBtnSound = ui->uiButtonSound;
                engine::Text* name = Text("ItemName", t, "", Vector2(150, 40), Vector2(-90, 0));
                name->gameObject().AddComponent<game::LocalizeText>();
                row->itemName = name;
                row->cartTotalUnits = Text("CartTotalUnits", t, "", Vector2(40, 40), Vector2(10, 0));
                row->cartItemPrice = Text("CartItemPrice", t, "", Vector2(90, 40), Vector2(80, 0));
                Button("RemoveButton", t, "X", Vector2(36, 36), Vector2(150, 0), [row] { row->OnRemoveItemFromCart(); });
                SizeTextsToBoxes(*t);
                return &bg->gameObject();
            }};
}

void BuildStorePage(game::UIController& ui, Transform* page) {
    game::UIController* hud = &ui;
    engine::RectTransform* categories = UiFactory::CreateRect("StoreCategoryButtons", page, Vector2(1300, kCategoryButton.y));
    categories->SetAnchoredPosition(Vector2(-650, 380));
    categories->SetPivot(Vector2(0.0f, 0.5f));
    ui.storeCatBtnsContent = &categories->gameObject();
    engine::RectTransform* subs = UiFactory::CreateRect("StoreCategoryPages", page, Vector2(1300, kPageHeight));
    subs->SetAnchoredPosition(Vector2(-300, -40));
    ui.storeSubCatsParent = &subs->gameObject();

    ui.storeCatBtnPrefab = CategoryButtonTemplate();
    ui.storeSubCatsPrefab = CategoryPageTemplate();
    ui.storeSubCatBtnPrefab = SubCategoryButtonTemplate();
    ui.storeSubCatScrollPrefab = SubCategoryPageTemplate();
    ui.storeItemPrefab = StoreRowTemplate(hud);
    ui.itemPriceUnitBar = CartRowTemplate(hud);
    ui.barheight = static_cast<int>(kCartRow.y);

    engine::Image* cart = UiFactory::CreateImage("StoreCartPanel", page, Vector2(380, 860));
    cart->SetColor(engine::Color(0.1f, 0.1f, 0.12f, 0.9f));
    PlaceOnLaptop(cart, Vector2(750, -40));
    Transform* c = &cart->transform();
    Text("CartTitle", c, "Cart", Vector2(300, 40), Vector2(0, 400));
    engine::RectTransform* list = UiFactory::CreateRect("CartList", c, Vector2(kCartRow.x, 0));
    TopAnchored(list);
    list->SetAnchoredPosition(Vector2(0, -60));
    auto* layout = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(5);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    ui.parentItemUnitPriceBar = &list->gameObject();
    ui.totalBillPriceText = Text("TotalBillPriceText", c, "$ 0", Vector2(300, 50), Vector2(0, -300));
    Button("ClearCartButton", c, "Clear", Vector2(160, 56), Vector2(-90, -370), [hud] { hud->OnPressRemoveAllItems(); });
    Button("BuyButton", c, "Buy", Vector2(160, 56), Vector2(90, -370), [hud] { hud->OnPressBuyItems(); });
    ui.storeCartPanel = &cart->gameObject();
}

// The home page the office computer opens on: what each tab is for.
void BuildHomePage(Transform* page) {
    Text("HomeTitle", page, "Warehouse Laptop", Vector2(1200, 70), Vector2(0, 300))
        ->SetAlignment(engine::TextAnchor::MiddleCenter);
    const char* lines[] = {"Store: order machines, belts and racks. They arrive as boxes outside the office.",
                           "Rules: how to judge a parcel at the inspection counter.",
                           "Upgrades: the motel's rooms and the gas station's filling machines, none to buy yet.",
                           "Staff: see who works for you and for how long, and hire staff for cash.",
                           "Cash: watch a video for free cash."};
    float y = 180;
    for (const char* line : lines) {
        Text("HomeLine", page, line, Vector2(1400, 50), Vector2(0, y));
        y -= 70;
    }
}

struct RuleCard {
    std::string name, sprite, caption;
};

// A rules panel: its heading, then its pictures in one centred row, each captioned below.
engine::GameObject* RulesPanel(Transform* parent, const std::string& name, const std::string& heading,
                               const std::vector<RuleCard>& cards) {
    engine::RectTransform* panel = UiFactory::CreateRect(name, parent, Vector2(1600, 620));
    panel->SetAnchoredPosition(Vector2(0, -90));
    Text("Heading", panel, heading, Vector2(1500, 90), Vector2(0, 250))->SetAlignment(engine::TextAnchor::MiddleCenter);
    constexpr float kPitch = 280;
    float x = -kPitch * static_cast<float>(cards.size() - 1) * 0.5f;
    for (const RuleCard& card : cards) {
        engine::Image* img = UiFactory::CreateImage(card.name, panel, Vector2(160, 110), card.sprite);
        img->SetRaycastTarget(false);
        PlaceOnLaptop(img, Vector2(x, 80));
        Text(card.name + "Caption", panel, card.caption, Vector2(260, 40), Vector2(x, -5))
            ->SetAlignment(engine::TextAnchor::UpperCenter);
        x += kPitch;
    }
    return &panel->gameObject();
}

// The rules page: three sub-tabs with what to look at on a parcel. The route and weight
// sub-tabs carry the tutorial's highlights.
void BuildRulesPage(game::UIController& ui, Transform* page) {
    namespace looks = parcel_looks;
    game::UIController* hud = &ui;
    ui.subBtn = {"cargo_tab_normal", "cargo_tab_selected"};
    ui.unpressedlogos = {"cargo_flags", "cargo_routes", "cargo_weights"};
    ui.pressedlogos = {"cargo_flags_selected", "cargo_routes_selected", "cargo_weights_selected"};
    engine::RectTransform* row = UiFactory::CreateRect("CargoTabs", page, Vector2(900, 70));
    row->SetAnchoredPosition(Vector2(0, 360));

    std::vector<RuleCard> flags, routes, weights;
    for (const char* flag : looks::kValidFlags) flags.push_back({"ValidFlag", flag, "Valid"});
    for (const char* flag : looks::kInvalidFlags) flags.push_back({"InvalidFlag", flag, "Deny"});
    for (const looks::RouteLook& route : looks::kRoutes) routes.push_back({"RouteTag", route.tag, route.gate});
    for (const looks::TypeLook& type : looks::kTypes)
        weights.push_back({"ProductType", type.sprite,
                           std::string(type.label) + ": " + std::to_string(type.minWeight) + "-" +
                               std::to_string(type.maxWeight) + " KG"});
    const std::vector<engine::GameObject*> panels = {
        RulesPanel(page, "FlagsPanel",
                   "A parcel is valid only with one of the first flags. The others mean a bad declaration: deny it.",
                   flags),
        RulesPanel(page, "RoutesPanel",
                   "Take an approved parcel to the gate its route tag names, a denied one to the invalid-parcel gate.",
                   routes),
        RulesPanel(page, "WeightsPanel",
                   "Weigh every parcel: one whose weight lies outside its type's range gets a denied sticker.", weights)};

    const char* names[] = {"FlagsTab", "RoutesTab", "WeightsTab"};
    const char* labels[] = {"Flags", "Routes", "Weights"};
    for (int i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i);
        const Vector2 where(-300.0f + 300.0f * static_cast<float>(i), 0);
        // A glow behind the route and the weight tabs until the tutorial has had them pressed.
        if (i > 0) {
            engine::Image* ring = UiFactory::CreateImage(std::string(names[at]) + "Ring", row, Vector2(300, 84), "tutorial_ring");
            ring->SetRaycastTarget(false);
            ring->SetColor(engine::Color(1.0f, 0.85f, 0.2f, 0.8f));
            PlaceOnLaptop(ring, where);
            (i == 1 ? ui.countryTypeTutorialButton : ui.weightTypeTutorialBtn) = &ring->gameObject();
        }
        engine::Button* b = Button(names[at], row, labels[at], Vector2(280, 64), where, [hud, i] { hud->OnPressCargoTabButton(i); });
        engine::Image* logo = UiFactory::CreateImage("Logo", &b->transform(), Vector2(40, 40), ui.unpressedlogos[at]);
        logo->SetRaycastTarget(false);
        PlaceOnLaptop(logo, Vector2(-105, 0));
        ui.tabs.push_back({.button = &b->gameObject(),
                           .panel = panels[at],
                           .logoImage = logo,
                           .text = b->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()});
    }
    // The flags open first, as if their tab had been pressed.
    for (size_t i = 0; i < ui.tabs.size(); ++i) {
        const bool first = i == 0;
        ui.tabs[i].button->GetComponent<engine::Image>()->SetSprite(ui.subBtn[first ? 1 : 0]);
        ui.tabs[i].logoImage->SetSprite(first ? ui.pressedlogos[i] : ui.unpressedlogos[i]);
        ui.tabs[i].text->SetColor(first ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0.678f, 0, 1));
        panels[i]->SetActive(first);
    }
    ui.currentActiveButton = ui.tabs[0].button;
}

}  // namespace

void BuildLaptop(game::UIController& ui, Transform& root) {
    game::UIController* hud = &ui;
    engine::Image* panel = UiFactory::CreatePanel("PcClickPanel", &root);
    panel->SetColor(engine::Color(0.05f, 0.07f, 0.1f, 0.96f));
    ui.pcClickPanel = &panel->gameObject();
    Transform* p = &panel->transform();
    ui.tabBtnsSprites = {"tab_normal", "tab_selected"};
    ui.tabTextColors = {engine::Color(1.0f, 0.68f, 0.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
    engine::RectTransform* row = UiFactory::CreateRect("PcTabs", p, Vector2(1400, 70));
    row->SetAnchoredPosition(Vector2(-150, 480));
    int index = 0;
    for (const char* name : kLaptopTabNames) {
        const int tab = index++;
        engine::Button* b = Button("Tab_" + std::to_string(tab), row, "", Vector2(210, 64),
                                   Vector2(-575.0f + 230.0f * static_cast<float>(tab), 0), [hud, tab] { hud->OnPcTabPressed(tab); });
        engine::GameObject* label = &b->transform().GetChild(0)->gameObject();
        label->AddComponent<game::LocalizeText>();
        // The name beside its icon, not under it.
        if (auto* rt = engine::RectTransform::From(&label->transform())) rt->SetOffsetMin(Vector2(50, 0));
        engine::Image* icon = UiFactory::CreateImage("TabIcon", &b->transform(), Vector2(40, 40));
        icon->SetRaycastTarget(false);
        PlaceOnLaptop(icon, Vector2(-80, 0));
        engine::RectTransform* page = UiFactory::CreateRect(std::string(name) + "Page", p, Vector2(1900, 900));
        page->SetAnchoredPosition(Vector2(0, -60));
        page->gameObject().SetActive(false);
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        ui.pcTabs.push_back({.tabName = name,
                             .tabPanel = &page->gameObject(),
                             .tabBtn = b->gameObject().GetComponent<engine::Image>(),
                             .tabIconImage = icon,
                             .tabNameText = label->GetComponent<engine::Text>(),
                             .tabIcons = {"tab_" + lower, "tab_" + lower + "_selected"}});
        const std::string tabName = name;
        if (tabName == "Home") BuildHomePage(page);
        if (tabName == "Store") BuildStorePage(ui, page);
        if (tabName == "Cash") BuildCashPage(ui, page);
        if (tabName == "Rules") BuildRulesPage(ui, page);
        if (tabName == "Upgrades") BuildUpgradesPage(ui, page, root);
        if (tabName == "Staff") BuildManagementSection(ui, page);
    }
    Button("ClosePcButton", p, "X", Vector2(80, 80), Vector2(900, 480), [hud] { hud->OnClosePCPanel(); });
}

}  // namespace content
