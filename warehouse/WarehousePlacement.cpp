/*
 * Works out which area volume a placeable item is in and acts on that when the item is placed,
 * thrown or re-created. The area comes from the item's areaTriggers list, searched from its end
 * when the latest one matters. The outcome goes into the item's ItemSavingProps: pose and
 * positionSaved flag are written here and read back by RestoreSavedPose. An item without that
 * record still settles or flies, but nothing is kept for it.
 */
#include "warehouse/WarehousePlacement.h"

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/UIController.h"
#include "warehouse/Parcel.h"

namespace game {

const TriggerArea* LastAreaTrigger(const ItemPickandPlace& _item) {
    // Entries whose collider is gone are skipped, not removed. The first living one decides: if it
    // carries no TriggerArea the result is null, even when an older entry has one.
    for (auto it = _item.areaTriggers.rbegin(); it != _item.areaTriggers.rend(); ++it)
        if (const engine::Collider* c = it->Get()) return c->gameObject().GetComponent<TriggerArea>();
    return nullptr;
}

bool HoverParcelStation(const std::string& _itemName, const char* _parcelCaption) {
    const GameController* gc = GameController::instance;
    UIController* ui = UIController::instance;
    // A missing GameController counts as free hands. A held object that is no Parcel shows no
    // caption here and still returns false.
    if (const engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr) {
        if (ui && held->GetComponent<Parcel>())
            ui->DisplayHoverObjectName(_parcelCaption, true, HoverInstructionType::General);
        return false;
    }
    if (gc && gc->currentPickedTool.Get()) return false;
    if (ui) {
        ui->DisplayHoverObjectName("Tap To Pick " + _itemName, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    return true;
}

bool IsInsideArea(const ItemPickandPlace& _item, AreaType _type) {
    for (const auto& ref : _item.areaTriggers) {
        const engine::Collider* c = ref.Get();
        const TriggerArea* area = c ? c->gameObject().GetComponent<TriggerArea>() : nullptr;
        if (area && area->triggerAreaType == _type) return true;
    }
    return false;
}

void ThrowFromHands(ItemPickandPlace& _item, bool _everyChildCollider) {
    _item.SetToHandPose(_everyChildCollider);
    _item.StartThrowRoutine(true);
    const TriggerArea* last = LastAreaTrigger(_item);
    // Only the latest area counts, so an item that entered a storage room and then a trolley
    // volume it is still in records no pose here.
    if (last && last->triggerAreaType == AreaType::StorageRoom && _item.itemsSavingProps) {
        _item.itemsSavingProps->itemPosition = _item.transform().position();
        _item.itemsSavingProps->itemRotation = _item.transform().rotation();
        _item.itemsSavingProps->positionSaved = true;
    }
    _item.OnEndPlacement();
}

bool CanPlaceHere(ItemPickandPlace& _item) {
    if (!_item.isObjectInteracting || !_item.canPlaceDynamically) return false;
    if (_item.canPlaceObject) return true;
    Toast(ItemPickandPlace::kOccupiedText);
    return false;
}

void SettleWherePlaced(ItemPickandPlace& _item) {
    _item.ResetDynamicItemColliders(true, true);
    _item.gameObject().SetLayer(_item.defaultLayer);
    // Writes the pose but neither flag: RestoreSavedPose moves the item there only if
    // isPlacedRight or positionSaved is set as well.
    if (!_item.itemsSavingProps) return;
    _item.itemsSavingProps->itemPosition = _item.transform().position();
    _item.itemsSavingProps->itemRotation = _item.transform().rotation();
}

bool PlacedInWarehouse(ItemPickandPlace& _item) {
    const TriggerArea* last = LastAreaTrigger(_item);
    if (!last || _item.objectRelatedTo != ObjectRelavance::Warehouse) return false;
    if (last->triggerAreaType == AreaType::Warehouse) return true;
    PlaceInOtherArea(_item, *last);
    return false;
}

void Toast(const char* _text) {
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(_text);
}

bool RestoreSavedPose(ItemPickandPlace& _item) {
    _item.SetDefaultValues();
    if (!_item.itemsSavingProps) return false;
    const ItemSavingProps& r = *_item.itemsSavingProps;
    // With neither flag set the stored pose is not used, and the item stays where it was created.
    if (r.isPlacedRight || r.positionSaved) _item.transform().SetPositionAndRotation(r.itemPosition, r.itemRotation);
    if (!r.isPlacedRight) _item.ResetDynamicItemColliders(false, true);
    return r.isPlacedRight;
}

void PlaceInOtherArea(ItemPickandPlace& _item, const TriggerArea& _area) {
    switch (_area.triggerAreaType) {
        case AreaType::StorageRoom:
            // Stays where it was put: under the hands it would follow the player.
            break;
        case AreaType::Trolley:
            _item.transform().SetParent(&_area.transform(), true);
            break;
        default:
            // Returns before the flag below, so a SuperStore area, for example, leaves
            // positionSaved as it was.
            return;
    }
    if (_item.itemsSavingProps) _item.itemsSavingProps->positionSaved = true;
}

std::string PlacedEventName(const char* _prefix, const ItemSavingProps& _record) {
    // The underscores keep the ids apart: with prefix "P_", ids 1, 12, 3 give "P_1_12_3" while 11,
    // 2, 3 give "P_11_2_3".
    return _prefix + std::to_string(_record.mainCatId) + "_" + std::to_string(_record.subCatId) + "_" +
           std::to_string(_record.itemId);
}

}  // namespace game
