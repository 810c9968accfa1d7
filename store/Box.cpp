#include "store/Box.h"

#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "interaction/PlayerInteraction.h"
#include "store/BoxManager.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehousePlacement.h"

namespace game {

namespace {

using engine::Vector3;

void ShowBoxPanel(bool on) {
    if (UIController* ui = UIController::instance) hud_tree::Show(ui->boxClickPanel, on);
}

}  // namespace

void Box::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void Box::RideTrolley() {
    const TriggerArea* area = LastAreaTrigger(*this);
    if (area && area->triggerAreaType == AreaType::Trolley) transform().SetParent(&area->transform(), true);
}

void Box::RefrenceBoxItemData(const ItemData& _ItemData) {
    itemData = _ItemData;
    for (const auto& image : boxItemImages)
        if (engine::SpriteRenderer* s = image.Get()) s->SetSprite(itemData.itemSprite);
    if (canPlaceDynamically) {
        SetDefaultValues();
        SetChildBoxColliders(transform(), true);
    }
    if (BoxManager* boxes = BoxManager::instance)
        boxes->OnAddBox(this);
    else
        LogSkipped("BoxManager", "OnAddBox", CatalogueItemKey(itemData));
}

void Box::OnHoverItems() {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", kHoverText)) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(true);
}

void Box::TurnOffOutline() { SetOutline(false); }

void Box::OnInteract() {
    GameController* gc = GameController::instance;
    if (HandsFull() || (gc && gc->isMountedOnTrolley)) {
        Toast(kHandsFullText);
        return;
    }
    if (canPlaceDynamically) {
        // A new preview: its first frame sets the box up wherever it starts.
        previewSpot = PreviewSpot::None;
        OnStartItemPlacement();
    } else {
        SetObjectToCam();
    }
    isAtTrolley = false;
    isPlayerInteractingBox = true;
    if (itemsSavingProps && itemsSavingProps->itemUniqueId >= 0) AddItemToSavingList();
    calls::TutorialAction("Box_Interact");
    const std::string key = CatalogueItemKey(itemData);
    if (!calls::IsGatePassed("Bank_Item", "B1BoxPick_" + key, "B1Box_" + key))
        calls::ReportSubTask("B1BoxPick_" + key, "B1Box_" + key, "Bank_Item");
    ShowBoxPanel(true);
    BecomeHeldItem(*this);
}

void Box::Update() {
    if (canPlaceDynamically && isObjectInteracting)
        PlaceDynamically();
    else
        previewSpot = PreviewSpot::None;
    HandleObjectPlacement();
    if (isAtTrolley && itemsSavingProps) itemsSavingProps->itemPosition = transform().position();
}

void Box::LeaveHandsForPreview() {
    engine::GameObject& self = gameObject();
    self.transform().SetParent(nullptr, true);
    for (engine::Collider* c : self.GetComponents<engine::Collider>()) {
        c->SetEnabled(true);
        c->SetIsTrigger(true);
    }
    if (auto* body = self.GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(Vector3());
        body->SetAngularVelocity(Vector3());
    }
    for (engine::Transform* child : self.transform().children())
        for (engine::Collider* c : child->gameObject().GetComponentsInChildren<engine::Collider>(true))
            c->SetEnabled(false);
}

void Box::PlaceDynamically() {
    PlayerInteraction* hand = PlayerInteraction::instance;
    if (!hand) return;
    const std::vector<PlacementRayHitData> hits = hand->GetItemPlacementColliders();
    const PlacementRayHitData* hit = nullptr;
    for (const PlacementRayHitData& h : hits) {
        const engine::Collider* c = h.hitCollider.Get();
        if (!c) continue;
        if (std::find(placableTags.begin(), placableTags.end(), c->gameObject().tag()) != placableTags.end()) {
            hit = &h;
            break;
        }
    }
    if (UIController* ui = UIController::instance) ui->EnableDynamicPlacingBtns(hit != nullptr);
    canPlaceObject = hit && invalidTriggeredColliders.empty();
    // Parent, colliders and body change only when the box moves between the hands and a
    // surface; the pose is kept every frame.
    const PreviewSpot spot = hit ? PreviewSpot::OnSurface : PreviewSpot::InHands;
    const bool moved = spot != previewSpot;
    previewSpot = spot;
    engine::Transform& self = transform();
    if (!hit) {
        invalidTriggeredColliders.clear();
        placableTriggerColliders.clear();
        if (moved) {
            SetToHandPose();
        } else {
            // A turn of the preview must not stay on the box in the hands.
            self.SetLocalPosition(pickedPosition);
            self.SetLocalRotation(engine::Quaternion::Euler(pickedAngle));
            self.SetLocalScale(Vector3(camChildScale, camChildScale, camChildScale));
        }
        UpdateItemVisibility(true);
        return;
    }
    if (moved) LeaveHandsForPreview();
    self.SetPosition(hit->hitPoint);
    targetScale = Vector3(normalScale, normalScale, normalScale);
    self.SetLocalScale(targetScale);
    UpdateItemVisibility(canPlaceObject);
    UpdatePreviewObjectRotation();
}

void Box::OnPlaceItemDynamically() {
    if (!CanPlaceHere(*this)) return;
    SettleWherePlaced(*this);
    ClearHeldItem();
    isPlayerInteractingBox = false;
    RideTrolley();
    ShowBoxPanel(false);
    if (itemsSavingProps) itemsSavingProps->isPlacedRight = true;
    OnEndPlacement();
}

void Box::ThrowPickedObjects() {
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        return;
    }
    ThrowFromHands(*this, false);
    ShowBoxPanel(false);
    isPlayerInteractingBox = false;
}

void Box::SpawnFurnitureItems() {
    ClearHeldItem();
    ShowBoxPanel(false);
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(itemData.itemPrefab);
    engine::GameObject* item = prefab ? engine::Instantiate(*prefab) : nullptr;
    if (!item) {
        engine::Debug::LogError("Box: no item template \"" + itemData.itemPrefab + "\" for " +
                                CatalogueItemKey(itemData));
    } else {
        item->SetActive(true);
        const ItemSavingPropsPtr record = MakeItemRecord(itemData);
        if (auto* placeable = item->GetComponent<ItemPickandPlace>()) {
            placeable->itemId = itemData.itemID;
            placeable->itemName = itemData.itemName;
            placeable->UpdateItemSavingData(record);
            placeable->AddItemToSavingList();
        } else {
            if (auto* holder = item->GetComponent<ISavedItemHolder>()) holder->UpdateItemSavingData(record);
            if (ItemsSavingManager* items = ItemsSavingManager::instance) items->AddPurchasedItem(record, true);
        }
        if (auto* spawn = item->GetComponent<IRuntimeSpawn>()) spawn->OnNewSpawnItem();
    }
    const std::string key = CatalogueItemKey(itemData);
    if (!calls::IsGatePassed("Bank_Item", "B1BoxPick_" + key, "B1Open_" + key)) {
        if (!calls::IsGatePassed("Bank_Item", "B1Place_" + key, "B1_" + key))
            calls::ReportSubTask("B1Place_" + key, "B1_" + key, "Bank_Item");
        calls::SetSubTaskToComplete("Bank_Item", "B1BoxPick_" + key, true);
    }
    engine::Destroy(&gameObject());
}

void Box::OnPlaceInRack(int _rackId, int _shlefIndex, engine::Transform* _placerPoint) {
    if (!_placerPoint) return;
    storageRackShelfIndex = _shlefIndex;
    transform().SetPositionAndRotation(_placerPoint->position(), _placerPoint->rotation());
    transform().SetLocalScale(_placerPoint->lossyScale());
    ResetDynamicItemColliders(true, true);
    gameObject().SetLayer(defaultLayer);
    ClearHeldItem();
    isPlayerInteractingBox = false;
    if (itemsSavingProps) {
        itemsSavingProps->itemUniqueId = _rackId;
        RemoveItemFromSavingList();
    }
    RideTrolley();
    ShowBoxPanel(false);
    OnEndPlacement();
}

void Box::OnSpawnSavedItem(const engine::Vector3& _defaultPosition) {
    if (!canPlaceDynamically) return;
    if (itemsSavingProps && (itemsSavingProps->isPlacedRight || itemsSavingProps->positionSaved))
        transform().SetPositionAndRotation(itemsSavingProps->itemPosition, itemsSavingProps->itemRotation);
    else
        transform().SetPosition(_defaultPosition);
}

}  // namespace game
