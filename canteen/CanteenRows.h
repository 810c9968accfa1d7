#pragma once
// The canteen panel's rows: a menu row per food with its add-to-cart button, and a cart
// row per food in the open cart with its units, price and remove button.
#include <cstdint>
#include <string>

#include "canteen/CanteenItems.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CanteenItemValues : public engine::Behaviour {
public:
    std::int32_t itemId = 0;
    engine::Ref<engine::Text> itemName, itemPrice, itemEnergy;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Button> addToCartButton;

    void SetUIData(const CanteenFood& item);
};

class CanteenCartItemValues : public engine::Behaviour {
public:
    std::int32_t id = 0;
    engine::Ref<engine::Text> itemName, cartTotalUnits, cartItemPrice;
    engine::Ref<engine::Image> itemIcon;
    engine::AudioClipPtr uiBtnSound;
    std::int32_t price = 0;
    std::int32_t itemCount = 0;
    CanteenFood itemData;

    void SetCartItemData(const CanteenFood& _item, std::int32_t _itemCount);
    void UpdateCartItemData(std::int32_t addCount);
    void OnRemoveItemFromCart();

private:
    void ShowUnits();
};

}  // namespace game
