/*
 * Carries an order from menu to eaten food with two id lists: CartItemsIds holds units picked but
 * not paid for, savingCartItemsIds units paid for and not yet eaten. Initialization builds the
 * menu from storeItems, which must be filled first, then LoadCart places the saved food. A press
 * on a menu row reserves a spot in CanteenManager, and the cart row it creates or raises reports
 * its price back through UpdateTotalBill. OnPressBuy charges that bill, places the food and moves
 * the ids to the second list, which SaveCart writes.
 */
#include "canteen/CanteenCounterUI.h"

#include <algorithm>

#include "canteen/CanteenManager.h"
#include "canteen/CanteenRows.h"
#include "canteen/CartSaveWrapper.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"

namespace game {
namespace {

void ShowCanteenText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void ShowCanteenPanel(const engine::Ref<engine::GameObject>& panel, bool show) {
    if (engine::GameObject* go = panel.Get()) go->SetActive(show);
}

// Forgets the rows before destroying them, so the map is empty even when the container is gone.
// Only children carrying a CanteenCartItemValues are destroyed; anything else laid out in the
// container stays.
void DestroyCartRows(std::map<std::int32_t, engine::Ref<CanteenCartItemValues>>& rows,
                     const engine::Ref<engine::Transform>& container) {
    rows.clear();
    engine::Transform* parent = container.Get();
    if (!parent) return;
    for (engine::Transform* child : parent->children())
        if (child->gameObject().GetComponent<CanteenCartItemValues>()) engine::Destroy(&child->gameObject());
}

}  // namespace

void CanteenCounterUI::Awake() {
    instance = this;
    CanteenCartSlot::Plug(this);
}

void CanteenCounterUI::OnDestroy() {
    // A newer panel may have taken over the instance already; an older one going away must not
    // clear it.
    if (instance == this) instance = nullptr;
    CanteenCartSlot::Unplug(this);
}

engine::Routine CanteenCounterUI::Initialization() {
    ShowCanteenText(totalBillPriceText, "0$");
    ShowCanteenPanel(CanteenPanel, false);
    for (const CanteenFood& food : storeItems) {
        if (food.empty()) continue;
        engine::GameObject* row = kitchenCart.build ? engine::Instantiate(kitchenCart, ParentkitchenBar.Get()) : nullptr;
        if (!row) continue;
        row->SetName("KitchenCart_" + food.name);
        if (auto* values = row->GetComponent<CanteenItemValues>()) {
            values->SetUIData(food);
            if (engine::Button* add = values->addToCartButton.Get()) {
                const std::int32_t id = values->itemId;
                // The handler keeps the id by value and looks the panel up at each click, so it
                // holds no pointer to this panel and does nothing once no panel exists.
                add->onClick.Add([id] {
                    if (CanteenCounterUI* ui = CanteenCounterUI::instance) ui->OnPressAddToCart(id);
                });
            }
        }
    }
    // Comes after the menu loop but depends only on storeItems: saved ids are turned back into
    // foods through FindStoreItem.
    LoadCart();
    co_await engine::NextFrame();
}

const CanteenFood* CanteenCounterUI::FindStoreItem(std::int32_t id) const {
    for (const CanteenFood& food : storeItems)
        if (!food.empty() && food.ItemID == id) return &food;
    return nullptr;
}

void CanteenCounterUI::UpdateCartCountText(int count) {
    const int spots = CanteenManager::Instance ? CanteenManager::Instance->TotalSpawnPoints() : 0;
    ShowCanteenText(MaxCartText, "(" + std::to_string(count) + "/" + std::to_string(spots) + ")");
}

// With 2 foods bought, 3 units in the cart and 8 spots this shows "(5/8)".
void CanteenCounterUI::UpdateCartCountText() {
    UpdateCartCountText(static_cast<int>(savingCartItemsIds.size() + CartItemsIds.size()));
}

void CanteenCounterUI::EnableReceptionUIPanel(bool set) {
    UpdateCartCountText(static_cast<int>(savingCartItemsIds.size()));
    ShowCanteenPanel(CanteenPanel, set);
}

// Closing this way abandons the open cart and returns its reservations, whereas
// EnableReceptionUIPanel(false) only hides the panel and keeps them.
void CanteenCounterUI::DisableReceptionUIPanel() {
    ClearCart();
    ShowCanteenPanel(CanteenPanel, false);
}

void CanteenCounterUI::OnPressAddToCart(std::int32_t id) {
    CanteenManager* spots = CanteenManager::Instance;
    if (!spots || spots->GetCartAvailableUnoccupiedCount() <= 0) {
        if (UIController* ui = UIController::InstanceFor("DisplayInstructions", kCartFullText))
            ui->DisplayInstructions(kCartFullText);
        return;
    }
    // The returned spot is not kept: a reservation is only a count of spots held back, and
    // GetFreeSpawnedPoint chooses the actual spot at purchase.
    spots->GetCartAvailablePoint();
    CartItemsIds.push_back(id);
    // There is one row per food id, so a repeated press raises the units of the existing row. Both
    // row calls add to the bill themselves; adding the price here as well would charge it twice.
    // Two presses on a food costing 12 give 12, then 24.
    if (auto row = activeCartBars.find(id); row != activeCartBars.end() && row->second) {
        row->second->UpdateCartItemData(1);
    } else {
        const CanteenFood* food = FindStoreItem(id);
        if (!food) {
            engine::Debug::LogWarning(kNoItemText + std::to_string(id));
            return;
        }
        engine::GameObject* go =
            itemPriceUnitBar.build ? engine::Instantiate(itemPriceUnitBar, parentItemUnitPriceBar.Get()) : nullptr;
        if (CanteenCartItemValues* values = go ? go->GetComponent<CanteenCartItemValues>() : nullptr) {
            values->SetCartItemData(*food, 1);
            activeCartBars[id] = values;
        } else {
            // Without a row the unit still counts towards the bill.
            UpdateTotalBill(food->price);
        }
    }
    UpdateCartCountText();
}

// Sets the bill to zero directly, because DestroyCartRows removes rows without subtracting their
// prices. Bought food keeps its spots and its place in savingCartItemsIds.
void CanteenCounterUI::ClearCart() {
    CartItemsIds.clear();
    if (CanteenManager* spots = CanteenManager::Instance) spots->ResetAllCartAvailability();
    DestroyCartRows(activeCartBars, parentItemUnitPriceBar);
    totalBillPrice = 0;
    ShowCanteenText(totalBillPriceText, "$ 0");
    UpdateCartCountText();
}

void CanteenCounterUI::OnPressBuy() {
    if (CartItemsIds.empty()) return;
    PlayerDataManager* profile = PlayerDataManager::instance;
    UIController* ui = UIController::instance;
    // Cash equal to the bill is enough: 24 in cash pays a bill of 24, while 23 closes the panel,
    // empties the cart and shows the no-cash panel.
    if (!profile || profile->playerData.playerCash < totalBillPrice) {
        DisableReceptionUIPanel();
        if (ui) ui->EnableNoCashPanel();
        return;
    }
    // The charge must come before totalBillPrice is reset below, since both the profile and the
    // HUD take their amount from it.
    profile->UpdateCash(-totalBillPrice);
    if (ui) ui->UpdateCurrency(-static_cast<std::int64_t>(totalBillPrice));
    for (const std::int32_t id : CartItemsIds) {
        if (const CanteenFood* food = FindStoreItem(id))
            PlaceBoughtFood(*food);
        else
            engine::Debug::LogWarning(kNoItemText + std::to_string(id));
    }
    // Copied before CartItemsIds is cleared. Each id joins the list whether or not its food could
    // be placed, and this only changes memory; SaveCart does the writing.
    savingCartItemsIds.insert(savingCartItemsIds.end(), CartItemsIds.begin(), CartItemsIds.end());
    CartItemsIds.clear();
    DestroyCartRows(activeCartBars, parentItemUnitPriceBar);
    ShowCanteenText(totalBillPriceText, "0");
    totalBillPrice = 0;
    UpdateCartCountText(static_cast<int>(savingCartItemsIds.size()));
}

// Takes the spot first and gives it back if the template builds nothing, so a failed placement
// leaves no spot occupied. False therefore covers both that case and having no free spot.
bool CanteenCounterUI::PlaceBoughtFood(const CanteenFood& food) {
    CanteenManager* spots = CanteenManager::Instance;
    engine::Transform* spot = spots ? spots->GetFreeSpawnedPoint() : nullptr;
    if (!spot) return false;
    engine::GameObject* go = engine::Instantiate(food.prefab, spot->position(), spot->rotation());
    if (!go) {
        spots->FreeSpawnedPoint(spot);
        return false;
    }
    go->SetName(food.name + "_Bought");
    if (CanteenItems* item = go->GetComponent<CanteenItems>()) {
        item->interactName = food.interactName;
        item->image = food.image;
        item->ItemID = food.ItemID;
        item->price = food.price;
        item->totalEnergy = food.totalEnergy;
        // Eating the food later frees this exact spot, so it has to be recorded on the item.
        item->parent = spot;
    }
    return true;
}

void CanteenCounterUI::RemoveFromCartIds(std::int32_t id) {
    // Drops every unit of the food, because one cart row stands for all of them: [3, 5, 3] without
    // 3 becomes [5]. The calling row returns the reservations and corrects the bill itself.
    std::erase(CartItemsIds, id);
    UpdateCartCountText();
    activeCartBars.erase(id);
}

void CanteenCounterUI::RemovesSingleFromCartIds(std::int32_t id) {
    // One food was eaten, so one copy goes and its duplicates stay: [3, 3, 5] becomes [3, 5]. An
    // id not in the list changes nothing.
    if (auto it = std::find(savingCartItemsIds.begin(), savingCartItemsIds.end(), id); it != savingCartItemsIds.end())
        savingCartItemsIds.erase(it);
    activeCartBars.erase(id);
}

// Takes a difference, not a new total; a removed row passes a negative amount.
void CanteenCounterUI::UpdateTotalBill(std::int32_t price) {
    engine::Debug::Log("UPDATED++++");
    totalBillPrice += price;
    ShowCanteenText(totalBillPriceText, "$ " + std::to_string(totalBillPrice));
}

bool CanteenCounterUI::SaveCart() {
    // Reports success although nothing is written, since skipping a save before loading is not a
    // write failure.
    if (!cartLoaded_) return true;
    engine::PlayerPrefs::SetString(kSaveKey, CartSaveWrapper(savingCartItemsIds).ToJson());
    return engine::PlayerPrefs::Save();
}

void CanteenCounterUI::LoadCart() {
    // Set before any early return, so a first start with no saved cart, or one with a damaged
    // cart, can still save afterwards.
    cartLoaded_ = true;
    if (!engine::PlayerPrefs::HasKey(kSaveKey)) return;
    const std::string text = engine::PlayerPrefs::GetString(kSaveKey);
    std::string reason;
    std::optional<CartSaveWrapper> saved = CartSaveWrapper::Parse(text, &reason);
    if (!saved) {
        // Kept aside for a look later; the canteen starts empty and the next save
        // writes a cart that reads.
        engine::PlayerPrefs::SetString(kDamagedKey, text);
        // Removed only after the text was copied to the other key; the Save that follows writes
        // both changes together.
        engine::PlayerPrefs::DeleteKey(kSaveKey);
        engine::PlayerPrefs::Save();
        engine::Debug::LogError(std::string("CanteenCounterUI: \"") + kSaveKey + "\" is damaged (" + reason +
                                "); kept it as \"" + kDamagedKey + "\", the canteen starts empty");
        savingCartItemsIds.clear();
        return;
    }
    savingCartItemsIds = std::move(saved->items);
    SpawnedFood();
}

void CanteenCounterUI::SpawnedFood() {
    for (const std::int32_t id : savingCartItemsIds) {
        const CanteenFood* food = FindStoreItem(id);
        // An id no longer on the menu is passed over but stays in the list, so it is saved again
        // and can be placed once the menu has it.
        if (!food) continue;
        if (!PlaceBoughtFood(*food)) break;  // the spots ran out: the rest stay in the list
    }
}

// Applies the same tutorial condition as CanteenComputer::OnInteract, and also needs at least one
// spot, as a cart without spots refuses every unit.
bool CanteenTakesOrders() {
    const GameTutorialManager* tutorial = GameTutorialManager::instance;
    return CanteenCounterUI::instance && CanteenManager::Instance && CanteenManager::Instance->TotalSpawnPoints() > 0 &&
           tutorial && tutorial->IsAreaTutorialComplete("PS_InValid");
}

}  // namespace game
