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
    if (_item.areaTriggers.empty()) return nullptr;
    const engine::Collider* c = _item.areaTriggers.back().Get();
    return c ? c->gameObject().GetComponent<TriggerArea>() : nullptr;
}

bool HoverParcelStation(const std::string& _itemName, const char* _parcelCaption) {
    const GameController* gc = GameController::instance;
    UIController* ui = UIController::instance;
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

void HoldAtOnce(ItemPickandPlace& _item, bool _everyChildCollider) {
    engine::GameObject& self = _item.gameObject();
    GameController* gc = GameController::instance;
    if (engine::GameObject* hands = gc ? gc->parentOFPickedObj.Get() : nullptr)
        self.transform().SetParent(&hands->transform(), true);
    else
        LogSkipped("GameController", "parentOFPickedObj", self.name());
    for (engine::Transform* child : self.transform().children()) {
        if (_everyChildCollider) {
            for (engine::Collider* c : child->gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
        } else if (auto* box = child->gameObject().GetComponent<engine::BoxCollider>()) {
            box->SetEnabled(false);
        }
    }
    for (engine::Collider* c : self.GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (auto* body = self.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    self.transform().SetLocalPosition(_item.pickedPosition);
    self.transform().SetLocalRotation(engine::Quaternion::Euler(_item.pickedAngle));
    const float s = _item.camChildScale;
    self.transform().SetLocalScale(engine::Vector3(s, s, s));
}

void ThrowFromHands(ItemPickandPlace& _item) {
    HoldAtOnce(_item, true);
    _item.StartThrowRoutine(true);
    const TriggerArea* last = LastAreaTrigger(_item);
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

bool HandsFull() {
    const GameController* gc = GameController::instance;
    return gc && (gc->currentPicketItem.Get() || gc->currentPickedTool.Get());
}

void BecomeHeldItem(ItemPickandPlace& _item) {
    if (GameController* gc = GameController::instance) gc->currentPicketItem.Reset(&_item.gameObject());
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, -1);
}

void ClearHeldItem() {
    if (GameController* gc = GameController::instance) gc->currentPicketItem.Reset();
}

void Toast(const char* _text) {
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(_text);
}

bool TakeOutOfBox(ItemPickandPlace& _item) {
    _item.SetDefaultValues();
    _item.saveInitialParent = false;
    if (HandsFull()) {
        Toast(kItemAlreadyPickedText);
        return false;
    }
    _item.gameObject().SetActive(true);
    if (_item.canPlaceDynamically) {
        _item.OnStartItemPlacement();
    } else {
        HoldAtOnce(_item, false);
        _item.itemCondition = ItemPickandPlace::ItemState::ready;
        if (UIController* ui = UIController::instance) ui->OnChangeInteraction(1, true);
    }
    BecomeHeldItem(_item);
    return true;
}

bool RestoreSavedPose(ItemPickandPlace& _item) {
    _item.SetDefaultValues();
    if (!_item.itemsSavingProps) return false;
    const ItemSavingProps& r = *_item.itemsSavingProps;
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
            return;
    }
    if (_item.itemsSavingProps) _item.itemsSavingProps->positionSaved = true;
}

std::string PlacedEventName(const char* _prefix, const ItemSavingProps& _record) {
    return _prefix + std::to_string(_record.mainCatId) + "_" + std::to_string(_record.subCatId) + "_" +
           std::to_string(_record.itemId);
}

}  // namespace game
