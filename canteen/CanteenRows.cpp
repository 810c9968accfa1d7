/*
 * Fills the panel's rows and keeps each cart row's units in step with the panel's bill. The
 * counter calls SetCartItemData for a food's first unit and UpdateCartItemData for later ones, and
 * both report the added price to UpdateTotalBill. Removal undoes all of a row's units at once, in
 * the counter's lists, the manager's reservations and the bill.
 */
#include "canteen/CanteenRows.h"

#include "canteen/CanteenCounterUI.h"
#include "canteen/CanteenManager.h"
#include "core/SoundController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

void SetRowText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void CanteenItemValues::SetUIData(const CanteenFood& item) {
    itemId = item.ItemID;
    SetRowText(itemName, item.interactName);
    SetRowText(itemPrice, std::to_string(item.price));
    SetRowText(itemEnergy, std::to_string(item.totalEnergy));
    if (engine::Image* img = itemImage.Get()) img->SetSprite(item.image);
}

void CanteenCartItemValues::ShowUnits() {
    SetRowText(cartTotalUnits, std::to_string(itemCount));
    // Widened before multiplying, so a large count times price cannot overflow 32 bits. Three
    // units at 12 show "$ 36".
    SetRowText(cartItemPrice, "$ " + std::to_string(static_cast<std::int64_t>(itemCount) * price));
}

void CanteenCartItemValues::SetCartItemData(const CanteenFood& _item, std::int32_t _itemCount) {
    price = _item.price;
    // Bills the price once, whatever _itemCount says; the counter passes 1 here.
    if (CanteenCounterUI* ui = CanteenCounterUI::instance) ui->UpdateTotalBill(price);
    id = _item.ItemID;
    itemCount = _itemCount;
    itemData = _item;
    SetRowText(itemName, _item.interactName);
    ShowUnits();
    if (engine::Image* img = itemIcon.Get()) img->SetSprite(_item.image);
}

void CanteenCartItemValues::UpdateCartItemData(std::int32_t addCount) {
    // Only the added units are billed, as the earlier ones are in the total already.
    if (CanteenCounterUI* ui = CanteenCounterUI::instance) ui->UpdateTotalBill(price * addCount);
    itemCount += addCount;
    ShowUnits();
}

void CanteenCartItemValues::OnRemoveItemFromCart() {
    if (CanteenCounterUI* ui = CanteenCounterUI::instance) ui->RemoveFromCartIds(id);
    // Gives back one reservation per unit, matching the one taken at each press of add-to-cart.
    if (CanteenManager* spots = CanteenManager::Instance) spots->MakeCartPointsAvailable(itemCount);
    // The mirror of what was billed: 3 units at 12 take 36 off the total.
    if (CanteenCounterUI* ui = CanteenCounterUI::instance) ui->UpdateTotalBill(-price * itemCount);
    engine::Destroy(&gameObject());
    if (uiBtnSound)
        if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(uiBtnSound);
}

}  // namespace game
