#include "bank/BankMachines.h"

#include <string>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "store/ItemData.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehousePlacement.h"

namespace game {
namespace {

// "<category name>_<sub-category>_<item>" of the machine's record, as its tutorial ids end.
std::string TutorialKey(const ItemSavingProps& r) {
    return CatalogueItemKey(static_cast<CategoryName>(r.mainCatId), r.subCatId, r.itemId);
}

}  // namespace

void BankMachines::Update() {
    ItemPickandPlace::Update();
    if (itemsSavingProps) itemsSavingProps->machineBalance = totalBalance;
    if (machineType == MachineType::AtmMachine) ApplyBalanceRule();
}

void BankMachines::balanceSaved() {
    if (itemsSavingProps) itemsSavingProps->machineBalance = totalBalance;
}

void BankMachines::balanceSavedUpdate() {
    if (itemsSavingProps) totalBalance = itemsSavingProps->machineBalance;
}

engine::Routine BankMachines::ResetRackBaseCollider() {
    co_await engine::Frames(3);
    const auto own = gameObject().GetComponents<engine::Collider>();
    if (!isPlacingDynamically)
        for (engine::Collider* c : own) c->SetIsTrigger(false);
    // The second collider is the machine's reach volume.
    if (own.size() >= 2) own[1]->SetIsTrigger(true);
}

void BankMachines::SetOutline(bool _on) {
    if (auto* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(_on);
}

bool BankMachines::ShowHover(bool _inUse) {
    if (HandsFull()) return false;
    UIController* ui = UIController::instance;
    if (_inUse) {
        if (ui) ui->DisplayHoverObjectName("In Use Can't Pick " + itemName, true, HoverInstructionType::General);
        return false;
    }
    if (ui) {
        ui->DisplayHoverObjectName("Tap To Pick " + itemName, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(true);
    return true;
}

void BankMachines::PickUp() {
    if (GameController* gc = GameController::instance; gc && gc->isMountedOnTrolley) {
        Toast(kAlreadySelectedText);
        return;
    }
    StartCarrying();
    if (itemsSavingProps) {
        const std::string key = TutorialKey(*itemsSavingProps);
        calls::ReportSubTaskOnce(kTutorialArea, "B1Place_" + key, "B1_" + key);
    }
    BecomeHeldItem(*this);
}

void BankMachines::OnPlaceItemDynamically() {
    if (!CanPlaceHere(*this)) return;
    SettleWherePlaced(*this);
    if (PlacedInWarehouse(*this)) {
        if (itemsSavingProps && !itemsSavingProps->isPlacedRight) {
            RewardXps(0);
            if (GameManager* gm = GameManager::instance)
                gm->CallFireBase(PlacedEventName(kPlacedEventPrefix, *itemsSavingProps));
        }
        if (WarehouseManager* wm = WarehouseManager::instance) wm->AddNewMachine(&gameObject());
        else LogSkipped("WarehouseManager", "AddNewMachine", gameObject().name());
        if (itemsSavingProps) itemsSavingProps->isPlacedRight = true;
    }
    // Placed anywhere, the machine has left the hands.
    ClearHeldItem();
    if (itemsSavingProps) {
        const std::string key = TutorialKey(*itemsSavingProps);
        if (GameTutorialManager* t = GameTutorialManager::instance) {
            if (!t->IsAreaTutorialComplete(kTutorialArea, "B1Place_" + key, "B1PlaceS_" + key))
                t->SetSubTaskToComplete(kTutorialArea, "B1Place_" + key, true);
        } else {
            LogSkipped("GameTutorialManager", "SetSubTaskToComplete", "B1Place_" + key);
        }
    }
    OnEndPlacement();
    isOccupied = false;
    if (itemsSavingProps && itemsSavingProps->isPlacedRight) {
        isPlacingDynamically = false;
        StartCoroutine(ResetRackBaseCollider());
    }
}

void BankMachines::ThrowPickedObjects() {
    if (WarehouseManager* wm = WarehouseManager::instance) wm->RemoveMachine(&gameObject());
    else LogSkipped("WarehouseManager", "RemoveMachine", gameObject().name());
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        return;
    }
    isPlacingDynamically = false;
    if (!itemsSavingProps || !itemsSavingProps->isPlacedRight) {
        ThrowFromHands(*this);
        StartCoroutine(ResetRackBaseCollider());
        return;
    }
    ResetDynamicItemColliders(true, true);
    StartCoroutine(ResetRackBaseCollider());
    gameObject().SetLayer(defaultLayer);
    transform().SetPositionAndRotation(itemsSavingProps->itemPosition, itemsSavingProps->itemRotation);
    ClearHeldItem();
    OnEndPlacement();
    isOccupied = false;
}

void BankMachines::OnNewSpawnItem() {
    isOccupied = false;
    TakeNewlySpawned(kItemAlreadyPickedText);
}

void BankMachines::OnSpawnSavedItem() {
    if (!canPlaceDynamically) return;
    isOccupied = false;
    const bool placed = RestoreSavedPose(*this);
    // Placed or not, the machine keeps its saved balance.
    if (itemsSavingProps) totalBalance = itemsSavingProps->machineBalance;
    if (!placed) return;
    if (objectRelatedTo == ObjectRelavance::Warehouse) {
        if (WarehouseManager* wm = WarehouseManager::instance) wm->AddSavedMachine(&gameObject());
        else LogSkipped("WarehouseManager", "AddSavedMachine", gameObject().name());
    }
    ResetDynamicItemColliders(true, true);
    StartCoroutine(ResetRackBaseCollider());
}

engine::Transform* BankCounter::GetServingPoint() {
    if (isOccupied) return nullptr;
    isOccupied = true;
    return servingPoint.Get();
}

}  // namespace game
