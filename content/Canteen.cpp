/*
 * Builds the canteen into the running scene from constants and a small food table. BuildCanteen
 * creates the manager and has the corner built, which gives that manager its counter spots; it
 * then creates the counter UI, copies the food table into its storeItems and has the HUD panel
 * built around it. Foods, menu rows and cart rows are not created here but handed over as prefabs,
 * closures that build one object each time they are run. The panel's buttons call back into the
 * counter UI, which also receives pointers to the texts, lists and buttons it has to update.
 */
#include "content/Canteen.h"

#include <string>
#include <vector>

#include "canteen/CanteenComputer.h"
#include "canteen/CanteenCounterUI.h"
#include "canteen/CanteenItems.h"
#include "canteen/CanteenManager.h"
#include "canteen/CanteenRows.h"
#include "content/LevelGeometry.h"
#include "core/LocalizeText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"

namespace content {
namespace {

using engine::Transform;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

// The canteen stands in the test room's north-west corner, away from the office, the
// stands and the way to the warehouse.
constexpr Vector3 kCanteenCounterAt{-11.5f, 0.4f, 13.0f};
// Position is the block's centre, so it spans x -14 to -9 and z 12.4 to 13.6. The computer and the
// food spots are placed with their own literals and do not follow if the counter is moved.
constexpr Vector3 kCanteenCounterSize{5.0f, 0.8f, 1.2f};
// Must equal the counter's centre height plus half its size: 0.4 + 0.8 / 2 = 0.8. Nothing derives
// it, so change it together with the two constants above, or the computer and the foods will float
// or sink.
constexpr float kCanteenCounterTop = 0.8f;
constexpr int kCanteenSpots = 6;

// The menu: a food's energy is the health it gives back; prices make a meal cost about
// what a few judged parcels pay (5 each), energies follow price with a small bonus for
// the dearer foods.
struct AuthoredFood {
    // Names the prefab, the spawned object and its material, and completes the picture key:
    // "PizzaSlice" gives "Sprite_Food_PizzaSlice". Renaming a food therefore needs a matching
    // sprite.
    const char* name;
    const char* interactName;
    // Saved carts list foods by id, so giving an existing food another number changes what an old
    // save means.
    int id, price, energy;
    engine::Color color;
    Vector3 size;
};
constexpr AuthoredFood kCanteenFoods[] = {
    {"Sandwich", "Sandwich", 1, 15, 20, engine::Color(0.9f, 0.8f, 0.5f), {0.3f, 0.12f, 0.2f}},
    {"PizzaSlice", "Pizza Slice", 2, 20, 25, engine::Color(0.95f, 0.6f, 0.2f), {0.3f, 0.05f, 0.3f}},
    {"Burger", "Burger", 3, 25, 35, engine::Color(0.6f, 0.35f, 0.15f), {0.25f, 0.2f, 0.25f}},
    {"NoodleBowl", "Noodle Bowl", 4, 30, 45, engine::Color(0.95f, 0.95f, 0.9f), {0.3f, 0.18f, 0.3f}},
};

// The fields are copied into the closure, so the prefab does not depend on the `food` reference
// still being valid when it is run. Unlike the row templates it ignores the parent in its
// arguments and places the object by position and rotation.
engine::Prefab CanteenFoodTemplate(const AuthoredFood& food) {
    const std::string name = food.name;
    const engine::Color color = food.color;
    const Vector3 size = food.size;
    return {name, [name, color, size](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = engine::GameObject::Create(name);
                go->SetLayer(static_cast<int>(Layer::Interactable));
                go->transform().SetPosition(a.position);
                go->transform().SetRotation(a.rotation);
                auto* box = go->AddComponent<engine::BoxCollider>();
                box->SetSize(size);
                // Raising the centre by half the height puts the object's origin at its underside.
                // A burger 0.2 high spawned at y 0.8 fills 0.8 to 1.0 and so stands on the
                // counter; the mesh below needs the same offset to match its collider.
                box->SetCenter(Vector3(0, size.y * 0.5f, 0));
                box->navigationStatic = false;
                auto* mesh = go->AddComponent<engine::MeshRenderer>();
                mesh->SetSize(size);
                mesh->SetCenter(Vector3(0, size.y * 0.5f, 0));
                mesh->SetSharedMaterial(engine::Material::Create(name, color));
                // Starts switched off, so a fresh food shows no outline until other code enables
                // it.
                go->AddComponent<engine::Outline>()->SetEnabled(false);
                go->AddComponent<game::CanteenItems>();
                return go;
            }};
}

// Does nothing when the component's transform is not a RectTransform.
void PlaceCanteenRect(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

engine::Text* CanteenText(const std::string& name, Transform* parent, const std::string& text, Vector2 size, Vector2 at) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    // A label that took raycasts would catch the clicks meant for the button or row under it.
    t->SetRaycastTarget(false);
    PlaceCanteenRect(t, at);
    return t;
}

// An empty `onClick` adds no handler. The menu row relies on this: it passes {} and exposes its
// button through addToCartButton, leaving the action to be attached elsewhere.
engine::Button* CanteenButton(const std::string& name, Transform* parent, const std::string& label, Vector2 size,
                              Vector2 at, std::function<void()> onClick) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    PlaceCanteenRect(b, at);
    if (onClick) b->onClick.Add(std::move(onClick));
    return b;
}

// Anchors and pivot sit at the top centre, so `at` is measured from the parent's top edge and the
// list's top stays put as rows are added. `width` is a full size whose y the callers leave at 0,
// since the rows make up the height.
engine::RectTransform* CanteenList(const std::string& name, Transform* parent, Vector2 width, Vector2 at) {
    engine::RectTransform* list = UiFactory::CreateRect(name, parent, width);
    list->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
    list->SetPivot(Vector2(0.5f, 1.0f));
    list->SetAnchoredPosition(at);
    auto* layout = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // Without these two switches the layout group would stretch the rows to share out spare room;
    // they are meant to keep the sizes given by their templates.
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    return list;
}

// The x of each row size is also its list's width. In the 1200 wide panel the menu at -270 covers
// -580 to 40 and the cart at 350 covers 140 to 560, so widening a row means checking that gap.
constexpr Vector2 kCanteenMenuRow{620, 60};
constexpr Vector2 kCanteenCartRow{420, 50};

// Children are placed as offsets from the row's middle and must fit within 310 either side: the
// icon covers -295 to -245, the name -230 to -30, the price -20 to 60, the energy 70 to 150 and
// the button 185 to 295. The texts start empty, to be filled through the CanteenItemValues
// pointers.
engine::Prefab CanteenMenuRowTemplate() {
    return {"KitchenCart", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Image* bg = UiFactory::CreateImage("KitchenCart", a.parent, kCanteenMenuRow);
                bg->SetColor(engine::Color(0.95f, 0.93f, 0.88f, 1));
                Transform* t = &bg->transform();
                auto* row = bg->gameObject().AddComponent<game::CanteenItemValues>();
                engine::Image* icon = UiFactory::CreateImage("ItemImage", t, Vector2(50, 50));
                icon->SetRaycastTarget(false);
                PlaceCanteenRect(icon, Vector2(-270, 0));
                row->itemImage = icon;
                engine::Text* name = CanteenText("ItemName", t, "", Vector2(200, 40), Vector2(-130, 0));
                // The name alone gets the localizing component; price and energy stay plain texts.
                name->gameObject().AddComponent<game::LocalizeText>();
                row->itemName = name;
                row->itemPrice = CanteenText("ItemPrice", t, "", Vector2(80, 40), Vector2(20, 0));
                row->itemEnergy = CanteenText("ItemEnergy", t, "", Vector2(80, 40), Vector2(110, 0));
                row->addToCartButton = CanteenButton("AddToCartButton", t, "Add", Vector2(110, 46), Vector2(240, 0), {});
                return &bg->gameObject();
            }};
}

// The closure holds its own copy of the clip pointer, so each row spawned later gets the sound
// passed in at build time.
engine::Prefab CanteenCartRowTemplate(const engine::AudioClipPtr& sound) {
    return {"CanteenCartRow", [sound](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Image* bg = UiFactory::CreateImage("CanteenCartRow", a.parent, kCanteenCartRow);
                bg->SetColor(engine::Color(0.2f, 0.2f, 0.24f, 1));
                Transform* t = &bg->transform();
                auto* row = bg->gameObject().AddComponent<game::CanteenCartItemValues>();
                row->uiBtnSound = sound;
                engine::Image* icon = UiFactory::CreateImage("ItemIcon", t, Vector2(40, 40));
                icon->SetRaycastTarget(false);
                PlaceCanteenRect(icon, Vector2(-180, 0));
                row->itemIcon = icon;
                engine::Text* name = CanteenText("ItemName", t, "", Vector2(150, 40), Vector2(-70, 0));
                name->gameObject().AddComponent<game::LocalizeText>();
                row->itemName = name;
                row->cartTotalUnits = CanteenText("CartTotalUnits", t, "", Vector2(40, 40), Vector2(30, 0));
                row->cartItemPrice = CanteenText("CartItemPrice", t, "", Vector2(90, 40), Vector2(110, 0));
                // The handler keeps a plain pointer to `row`, a component of the object this
                // button is a child of. Moving the button out of the row would break that tie
                // between their lifetimes.
                CanteenButton("RemoveButton", t, "X", Vector2(36, 36), Vector2(185, 0), [row] { row->OnRemoveItemFromCart(); });
                return &bg->gameObject();
            }};
}

void BuildCanteenCorner(game::CanteenManager& spots) {
    BuildSolid({.name = "Canteen Counter", .position = kCanteenCounterAt, .size = kCanteenCounterSize, .layer = Layer::Wall,
                .tag = "Table", .color = engine::Color(0.55f, 0.4f, 0.3f)});
    // The block is 0.5 high, so a centre 0.25 above the counter's top makes it rest there. Its
    // name is the constant shared through the header, not a literal.
    engine::GameObject* computer =
        BuildSolid({.name = kCanteenComputerName, .position = Vector3(-14.0f, kCanteenCounterTop + 0.25f, 13.0f),
                    .size = Vector3(0.5f, 0.5f, 0.4f), .layer = Layer::Interactable, .tag = "Computer",
                    .color = engine::Color(0.2f, 0.25f, 0.2f)});
    computer->AddComponent<engine::Outline>()->SetEnabled(false);
    computer->AddComponent<game::CanteenComputer>();
    // The spots along the counter's top, west to east beside the computer.
    for (int i = 0; i < kCanteenSpots; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Canteen Spot " + std::to_string(i + 1), &spots.transform());
        // Spots run from x -13.2 to -10.2 in steps of 0.6. The widest food is 0.3, which leaves
        // 0.3 free between neighbours. More spots, or a wider step, must still end before the
        // counter's east edge at -9.
        point->transform().SetPosition(Vector3(-13.2f + 0.6f * static_cast<float>(i), kCanteenCounterTop, 12.8f));
        point->transform().SetRotation(engine::Quaternion::Euler(0, 180.0f, 0));
        spots.spawnPoints.push_back({.point = &point->transform()});
    }
}

// Expects storeItems to be someone else's job: it wires widgets, row prefabs and handlers into
// `counter` and creates no rows itself.
void BuildCanteenPanel(game::UIController& hud, game::CanteenCounterUI& counter) {
    Transform* root = &hud.transform();
    // Below the toast line, so that "Cart is Full" shows over the open panel.
    engine::Image* panel = UiFactory::CreateImage("CanteenPanel", root, Vector2(1200, 640));
    panel->SetColor(engine::Color(0.12f, 0.12f, 0.14f, 0.95f));
    PlaceCanteenRect(panel, Vector2(0, -90));
    Transform* p = &panel->transform();
    CanteenText("CanteenTitle", p, "Canteen", Vector2(400, 50), Vector2(-280, 280))
        ->gameObject().AddComponent<game::LocalizeText>();
    counter.MaxCartText = CanteenText("CanteenCartCount", p, "", Vector2(160, 40), Vector2(400, 280));
    engine::RectTransform* menu = CanteenList("KitchenBar", p, Vector2(kCanteenMenuRow.x, 0), Vector2(-270, -80));
    // The list's top is 240 above the panel's middle. Four cart rows take 4 * 50 + 3 * 6 = 218,
    // ending at 22, well above the total bill at -180; a much longer menu could reach it.
    engine::RectTransform* cart = CanteenList("CanteenCartList", p, Vector2(kCanteenCartRow.x, 0), Vector2(350, -80));
    counter.ParentkitchenBar = menu;
    counter.parentItemUnitPriceBar = cart;
    counter.kitchenCart = CanteenMenuRowTemplate();
    // The sound is read from the HUD here, once, so it has to be assigned before BuildCanteen
    // runs.
    counter.itemPriceUnitBar = CanteenCartRowTemplate(hud.uiButtonSound);
    counter.totalBillPriceText = CanteenText("CanteenTotalBill", p, "0$", Vector2(240, 50), Vector2(350, -180));
    // The handlers copy this pointer, so the counter UI must live as long as the panel's buttons
    // can be pressed.
    game::CanteenCounterUI* c = &counter;
    counter.ClearCartBtn = CanteenButton("CanteenClearCartButton", p, "Clear", Vector2(160, 56), Vector2(260, -260),
                                         [c] { c->ClearCart(); });
    counter.BuyItemsBtn = CanteenButton("CanteenBuyButton", p, "Buy", Vector2(160, 56), Vector2(440, -260),
                                        [c] { c->OnPressBuy(); });
    counter.CloseBtn = CanteenButton("CanteenCloseButton", p, "X", Vector2(56, 56), Vector2(560, 280),
                                     [c] { c->DisableReceptionUIPanel(); });
    counter.CanteenPanel = &panel->gameObject();
    // Hidden last, after everything is wired. The counter UI sits on an object of its own, so
    // hiding the panel does not deactivate it, and it can show the panel again through
    // CanteenPanel.
    panel->gameObject().SetActive(false);
}

}  // namespace

// The manager has to exist before the corner is built, because the spots become its children and
// entries in its spawnPoints. Each call creates a complete new canteen, so call it once per scene.
void BuildCanteen(game::UIController& hud) {
    auto* spots = engine::GameObject::Create("CanteenManager")->AddComponent<game::CanteenManager>();
    BuildCanteenCorner(*spots);
    auto* counter = engine::GameObject::Create("CanteenCounterUI")->AddComponent<game::CanteenCounterUI>();
    for (const AuthoredFood& food : kCanteenFoods)
        counter->storeItems.push_back({.name = food.name,
                                       .interactName = food.interactName,
                                       .image = std::string("Sprite_Food_") + food.name,
                                       .ItemID = food.id,
                                       .price = food.price,
                                       .totalEnergy = food.energy,
                                       .prefab = CanteenFoodTemplate(food)});
    BuildCanteenPanel(hud, *counter);
}

}  // namespace content
