#include "warehouse/StorageRack.h"

#include <string>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "hud/UIController.h"
#include "warehouse/Parcel.h"
#include "warehouse/RackShelf.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehousePlacement.h"

namespace game {
namespace {

WarehouseManager* Warehouse(const char* call, const engine::GameObject& rack) {
    WarehouseManager* wm = WarehouseManager::instance;
    if (!wm) LogSkipped("WarehouseManager", call, rack.name());
    return wm;
}

}  // namespace

void StorageRack::Start() {
    ItemPickandPlace::Start();
    if (auto* r = gameObject().GetComponent<engine::Renderer>()) {
        mat = r->sharedMaterial();
        if (mat) mat->EnableKeyword(kEmissionKeyword);
    }
    if (itemsSavingProps && itemsSavingProps->rackId > 0) {
        rackId = itemsSavingProps->rackId;
        return;
    }
    EnsureRackId();
    if (itemsSavingProps) itemsSavingProps->rackId = rackId;
}

void StorageRack::EnsureRackId() {
    if (rackId > 0) return;
    if (WarehouseManager* wm = Warehouse("AllocateRackId", gameObject())) rackId = wm->AllocateRackId();
}

bool StorageRack::IsInsideArea(AreaType _type) const { return game::IsInsideArea(*this, _type); }

void StorageRack::ResetRackBaseParcelCollider() {
    for (const auto& shelfObject : RackShelf) {
        const game::RackShelf* shelf = shelfObject ? shelfObject->GetComponent<game::RackShelf>() : nullptr;
        if (!shelf) continue;
        for (const StorageRackItemPlacer& slot : shelf->rackItemPlacers) {
            engine::GameObject* parcel = slot.placedItemRef.Get();
            if (!parcel) continue;
            if (auto* c = parcel->GetComponent<engine::Collider>()) c->SetEnabled(!c->enabled());
        }
    }
}

bool StorageRack::HoldsParcels() const {
    for (const auto& shelfObject : RackShelf) {
        const game::RackShelf* shelf = shelfObject ? shelfObject->GetComponent<game::RackShelf>() : nullptr;
        if (shelf && shelf->HasParcel()) return true;
    }
    return false;
}

engine::Routine StorageRack::ResetRackBaseCollider() {
    co_await engine::Frames(3);
    if (isPlacingDynamically) co_return;
    // Placed, the rack's own body lets the player reach its shelves.
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetIsTrigger(true);
}

void StorageRack::SetOutline(bool _on) {
    if (auto* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(_on);
}

void StorageRack::OnHoverItems() {
    if (HoverParcelStation(itemName, kParcelHoverText)) SetOutline(true);
}

void StorageRack::TurnOffOutline() { SetOutline(false); }

void StorageRack::OnInteract() {
    if (HandsFull()) return;
    if (GameController* gc = GameController::instance; gc && gc->isMountedOnTrolley) {
        Toast(kAlreadySelectedText);
        return;
    }
    ResetRackBaseParcelCollider();
    if (canPlaceDynamically) {
        if (itemsSavingProps) itemsSavingProps->positionSaved = false;
        OnStartItemPlacement();
    } else {
        SetObjectToCam();
    }
    BecomeHeldItem(*this);
}

void StorageRack::OnPlaceItemDynamically() {
    if (!CanPlaceHere(*this)) return;
    ResetRackBaseParcelCollider();
    SettleWherePlaced(*this);
    if (PlacedInWarehouse(*this)) {
        if (!itemsSavingProps || !itemsSavingProps->isPlacedRight) {
            RewardXps(0);
            if (GameManager* gm = GameManager::instance; gm && itemsSavingProps)
                gm->CallFireBase(PlacedEventName(kPlacedEventPrefix, *itemsSavingProps));
            if (WarehouseManager* wm = Warehouse("AddNewRack", gameObject())) wm->AddNewRack(&gameObject());
        }
        if (itemsSavingProps) itemsSavingProps->isPlacedRight = true;
    }
    // Placed anywhere, the rack has left the hands.
    ClearHeldItem();
    OnEndPlacement();
    isOccupied = false;
    if (itemsSavingProps && itemsSavingProps->isPlacedRight) {
        isPlacingDynamically = false;
        StartCoroutine(ResetRackBaseCollider());
    }
}

void StorageRack::ThrowPickedObjects() {
    if (IsInsideArea(AreaType::Warehouse) && itemsSavingProps && itemsSavingProps->isPlacedRight) {
        // Cancelled inside the warehouse: back where it stood.
        transform().SetPositionAndRotation(itemsSavingProps->itemPosition, itemsSavingProps->itemRotation);
        isPlacingDynamically = false;
        // Parcels flipped back before the rack's colliders come on, as on placing: after, the
        // flip would switch off the colliders that just came on with the rack's.
        ResetRackBaseParcelCollider();
        ResetDynamicItemColliders(true, true);
        StartCoroutine(ResetRackBaseCollider());
        gameObject().SetLayer(defaultLayer);
        ClearHeldItem();
        OnEndPlacement();
        isOccupied = false;
        itemsSavingProps->positionSaved = true;
        return;
    }
    if (itemsSavingProps) itemsSavingProps->isPlacedRight = false;
    if (HoldsParcels()) {
        Toast(kNotEmptyText);
        return;
    }
    if (WarehouseManager* wm = Warehouse("RemoveRack", gameObject())) wm->RemoveRack(&gameObject());
    ResetRackBaseParcelCollider();
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        return;
    }
    isPlacingDynamically = false;
    ThrowFromHands(*this);
    StartCoroutine(ResetRackBaseCollider());
}

void StorageRack::OnNewSpawnItem() {
    isOccupied = false;
    TakeNewlySpawned(kItemAlreadyPickedText);
}

void StorageRack::OnSpawnSavedItem() {
    if (!canPlaceDynamically) return;
    isOccupied = false;
    if (!RestoreSavedPose(*this)) return;
    if (objectRelatedTo == ObjectRelavance::Warehouse)
        if (WarehouseManager* wm = Warehouse("AddSavedRack", gameObject())) wm->AddSavedRack(&gameObject());
    ResetDynamicItemColliders(true, true);
    StartCoroutine(ResetRackBaseCollider());
}

}  // namespace game
