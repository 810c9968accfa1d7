#pragma once
// The canteen's ordering panel, opened by the canteen computer: the menu of foods, the
// open cart (each unit reserves a canteen spot), the bill, and the purchase that places
// the bought food on the spots. Bought food not eaten yet is the list "SavedCart" keeps,
// written with the profile and placed again at the next start. The latest panel created
// is the instance.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "canteen/CanteenItems.h"
#include "core/ServiceSeams.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CanteenCartItemValues;

class CanteenCounterUI : public engine::Behaviour, public ICanteenCart {
public:
    static constexpr const char* kSaveKey = "SavedCart";
    // Where a "SavedCart" that does not read is kept for a look later.
    static constexpr const char* kDamagedKey = "SavedCart.corrupt";
    static constexpr const char* kCartFullText = "Cart is Full";
    static constexpr const char* kNoItemText = "No store item found with ID: ";

    static inline CanteenCounterUI* instance = nullptr;

    engine::Ref<engine::GameObject> CanteenPanel;
    engine::Prefab kitchenCart;  // menu row: carries a CanteenItemValues
    engine::Ref<engine::Transform> ParentkitchenBar;
    std::vector<std::int32_t> CartItemsIds;
    std::vector<std::int32_t> savingCartItemsIds;
    std::vector<CanteenFood> storeItems;
    engine::Ref<engine::Transform> parentItemUnitPriceBar;
    engine::Prefab itemPriceUnitBar;  // cart row: carries a CanteenCartItemValues
    engine::Ref<engine::Text> totalBillPriceText, MaxCartText;
    std::int32_t totalBillPrice = 0;
    engine::Ref<engine::Button> CloseBtn, BuyItemsBtn, ClearCartBtn;
    std::map<std::int32_t, engine::Ref<CanteenCartItemValues>> activeCartBars;

    engine::Routine Initialization();
    void EnableReceptionUIPanel(bool set);
    void DisableReceptionUIPanel();
    void OnPressAddToCart(std::int32_t id);
    void OnPressBuy();
    void ClearCart();
    void RemoveFromCartIds(std::int32_t id);
    void RemovesSingleFromCartIds(std::int32_t id);
    void UpdateTotalBill(std::int32_t price);
    // false when the preference file could not be written. Nothing is written before
    // the saved list was read, so an early save cannot wipe it.
    bool SaveCart() override;
    void LoadCart();
    void SpawnedFood();

    // The first menu food with that id, or nothing.
    const CanteenFood* FindStoreItem(std::int32_t id) const;
    bool IsCartLoaded() const { return cartLoaded_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The food's template at the next unoccupied spot, named "<template>_Bought"; false
    // when no spot is free.
    bool PlaceBoughtFood(const CanteenFood& food);
    void UpdateCartCountText(int count);
    void UpdateCartCountText();  // bought list plus the cart's units

    bool cartLoaded_ = false;
};

// Food can be ordered: the canteen is in the scene and its computer's lesson is reached.
bool CanteenTakesOrders();

}  // namespace game
