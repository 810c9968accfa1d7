#pragma once
// The rows of the laptop store and of its cart. A store row shows one catalogue item and
// puts a chosen number of boxes of it into the cart (or, in direct-buy mode, buys one);
// a cart row is one item's boxes in the cart. The cart's total is shared by all rows.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"
#include "store/ItemData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// 0 buys through the cart, 1 buys a row's item at once; 0 without a game manager.
int DeliveryMode();

class StoreItemsValuse : public engine::Behaviour {
public:
    static constexpr const char* kAddLabel = "Add To Cart";
    static constexpr const char* kBuyLabel = "Buy";

    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemPrice;
    engine::Ref<engine::Text> itemQuantaity;  // the chosen number of boxes
    engine::Ref<engine::Text> totalPrice;
    engine::Ref<engine::Text> quantaityText;  // units per box
    engine::Ref<engine::Text> reqLevelText;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::GameObject> lockImage;  // covers the row's buttons while locked
    engine::Ref<engine::Button> minusButton, plusButton, addToCartButton;  // the add button's first child is its label
    int selectedUnits = 1;
    int cartUnitCount = 0;
    // The cart total in cash: raised by the rows, lowered by the cart rows, zeroed by the
    // clear and the checkout, and by the HUD at the start of every game scene.
    static inline int totalBill = 0;
    int reqLevel = 0;
    ItemData itemProps;
    engine::Ref<engine::GameObject> cartItemBar;
    engine::AudioClipPtr uiButtonSound;

    void SetItemUI(const ItemData& _itemInfo);
    void UpdateItemUI();
    void IncrementQuantity();
    void DecrementQuantity();
    void OnAddToCartBtnPress();
    engine::GameObject* GetAddToCartButton() const;
    void ResetValuesOnRemove() { cartUnitCount = 0; }

private:
    void ShowSelection();
    int indexInParentList = 0;  // never set: every add reports 0 as its last part
};

class CartItemValues : public engine::Behaviour {
public:
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> cartTotalUnits;
    engine::Ref<engine::Text> cartItemPrice;
    engine::AudioClipPtr uiBtnSound;
    int itemCount = 0;  // boxes
    ItemData itemData;

    void SetCartItemData(const ItemData& _item, int _itemCount);
    void UpdateCartItemData(int _countToAdd);
    void OnRemoveItemFromCart();
    void OnDeleteAllItems() { itemCount = 0; }

private:
    void ShowCount();
};

// A cart line as a plain record; nothing uses it.
struct CartItemFields {
    CategoryName itemCatId = CategoryName::Products;
    int itemSubCatId = 0;
    int itemId = 0;
    int itemPrice = 0;
    int itemQuantity = 0;
    std::string itemName;
};

}  // namespace game
