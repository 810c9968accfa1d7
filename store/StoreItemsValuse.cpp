#include "store/StoreItemsValuse.h"

#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"

namespace game {

namespace {

using namespace hud_tree;

std::string Cash(long long amount) { return "$ " + std::to_string(amount); }

void ShowTotal() {
    if (UIController* ui = UIController::InstanceFor("totalBillPriceText"))
        SetText(ui->totalBillPriceText.Get(), Cash(StoreItemsValuse::totalBill));
}

}  // namespace

int DeliveryMode() { return GameManager::instance ? GameManager::instance->selectedDeliveryMode : 0; }

// ---- store row -----------------------------------------------------------------

void StoreItemsValuse::SetItemUI(const ItemData& _itemInfo) {
    itemProps = _itemInfo;
    SetText(itemName.Get(), itemProps.itemName);
    SetText(itemPrice.Get(), "$" + std::to_string(itemProps.itemPrice));
    if (engine::Image* img = itemImage.Get()) img->SetSprite(itemProps.itemSprite);
    SetText(quantaityText.Get(), std::to_string(itemProps.itemquantity));
    selectedUnits = 1;
    SetText(totalPrice.Get(), Cash(itemProps.itemPrice));
    if (engine::Button* add = addToCartButton.Get()) {
        add->onClick.Add([this] { OnAddToCartBtnPress(); });
        if (engine::GameObject* label = ChildOf(&add->gameObject(), 0))
            SetText(label->GetComponent<engine::Text>(), DeliveryMode() != 0 ? kBuyLabel : kAddLabel);
    }
    const GameManager* gm = GameManager::instance;
    const SubCategoryUIData* entry = gm ? gm->catalogue.GetSubCategoryUIData(itemProps.mainCatID, itemProps.subCatID)
                                        : nullptr;
    reqLevel = entry ? entry->reqLevel : 0;
    Show(lockImage, calls::PlayerLevel() < reqLevel);
    SetText(reqLevelText.Get(), "Unlock At Level " + std::to_string(reqLevel));
}

void StoreItemsValuse::UpdateItemUI() {
    if (engine::Button* add = addToCartButton.Get())
        if (engine::GameObject* label = ChildOf(&add->gameObject(), 0))
            calls::SetLocalized(label->GetComponent<engine::Text>(), DeliveryMode() != 0 ? kBuyLabel : kAddLabel);
    Show(lockImage, calls::PlayerLevel() < reqLevel);
}

void StoreItemsValuse::ShowSelection() {
    SetText(itemQuantaity.Get(), std::to_string(selectedUnits));
    SetText(totalPrice.Get(), Cash(static_cast<long long>(selectedUnits) * itemProps.itemPrice));
}

void StoreItemsValuse::IncrementQuantity() {
    calls::ClickSound(uiButtonSound);
    ++selectedUnits;
    ShowSelection();
}

void StoreItemsValuse::DecrementQuantity() {
    calls::ClickSound(uiButtonSound);
    if (selectedUnits <= 1) return;
    --selectedUnits;
    ShowSelection();
}

void StoreItemsValuse::OnAddToCartBtnPress() {
    const std::string action = CatalogueItemKey(itemProps.mainCatID, itemProps.subCatID, indexInParentList);
    calls::TutorialAction(action);
    engine::Debug::Log(action);
    UIController* ui = UIController::InstanceFor("OnAddToCartBtnPress", action);
    if (DeliveryMode() == 1) {
        if (ui) ui->OnPurchaseItem(itemProps);
        return;
    }
    calls::ClickSound(uiButtonSound);
    cartUnitCount += selectedUnits;
    if (!ui) return;
    engine::GameObject* bar = cartItemBar.Get();
    CartItemValues* row = bar && !bar->isDestroying() ? bar->GetComponent<CartItemValues>() : nullptr;
    if (!row || !bar->activeSelf()) {
        ui->AdjustParentHeight(1);
        engine::GameObject* list = ui->parentItemUnitPriceBar.Get();
        engine::GameObject* made = list ? engine::Instantiate(ui->itemPriceUnitBar, &list->transform()) : nullptr;
        row = made ? made->GetComponent<CartItemValues>() : nullptr;
        if (!row) {
            engine::Debug::LogError("Store: the cart row template makes no cart row; " + itemProps.itemName +
                                    " is not added");
            return;
        }
        row->SetCartItemData(itemProps, selectedUnits);
        cartItemBar = made;
    } else {
        row->UpdateCartItemData(selectedUnits);
        bar->SetActive(true);
    }
    totalBill += itemProps.itemPrice * selectedUnits;
    ShowTotal();
}

engine::GameObject* StoreItemsValuse::GetAddToCartButton() const {
    engine::Button* add = addToCartButton.Get();
    return add ? &add->gameObject() : nullptr;
}

// ---- cart row -------------------------------------------------------------------

void CartItemValues::ShowCount() {
    SetText(cartTotalUnits.Get(), std::to_string(itemCount));
    SetText(cartItemPrice.Get(), Cash(static_cast<long long>(itemCount) * itemData.itemPrice));
}

void CartItemValues::SetCartItemData(const ItemData& _item, int _itemCount) {
    itemData = _item;
    itemCount = _itemCount;
    calls::SetLocalized(itemName.Get(), itemData.itemName);
    ShowCount();
}

void CartItemValues::UpdateCartItemData(int _countToAdd) {
    itemCount += _countToAdd;
    ShowCount();
}

void CartItemValues::OnRemoveItemFromCart() {
    StoreItemsValuse::totalBill = std::max(0, StoreItemsValuse::totalBill - itemData.itemPrice * itemCount);
    if (UIController* ui = UIController::InstanceFor("AdjustParentHeight")) ui->AdjustParentHeight(-1);
    ShowTotal();
    engine::Destroy(&gameObject());
    calls::ClickSound(uiBtnSound);
}

}  // namespace game
