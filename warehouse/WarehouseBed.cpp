#include "warehouse/WarehouseBed.h"

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/Cleanables.h"
#include "interaction/DoorOpen.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {
namespace {

using namespace warehouse_seams;
using cleaning::SetOutline;

}  // namespace

// ---- bed -----------------------------------------------------------------------------

void WarehouseBed::OnHoverItems() {
    if (!HandsFull())
        if (UIController* ui = UIController::instance) {
            ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
            ui->OnChangeInteraction(0, true);
        }
    SetOutline(gameObject(), true);
}

void WarehouseBed::TurnOffOutline() { SetOutline(gameObject(), false); }

void WarehouseBed::OnInteract() {
    ParcelManager* pm = ParcelManager::instance;
    if (!pm) {
        LogSkipped("ParcelManager", "AreTasksCompleted");
        return;
    }
    // The night already began: a second tap starts no second new day.
    if (pm->IsStartingNewDay()) return;
    ProgressLine(false, "");
    SetOutline(gameObject(), false);
    if (pm->AreTasksCompleted()) {
        if (HandsFull()) {
            Toast("Item Already Picked");
            return;
        }
        calls::Event("PlayerSleep");
        pm->StartNextDayWithFade();
    } else {
        calls::Event("TrySleep");
        ProgressLine(true, kNotYet);
        if (refusalHide_) StopCoroutine(refusalHide_);
        refusalHide_ = StartCoroutine(HideRefusalLater());
    }
}

engine::Routine WarehouseBed::HideRefusalLater() {
    co_await engine::Seconds(kRefusalSeconds);
    refusalHide_ = {};
    const UIController* ui = UIController::instance;
    const engine::GameObject* line = ui ? ui->gameProgressContainer.Get() : nullptr;
    if (!line || !line->activeSelf() || line->transform().childCount() == 0) co_return;
    const auto* text = line->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    if (text && text->text() == kNotYet) ProgressLine(false, "");
}

// ---- door buttons --------------------------------------------------------------------

void DoorOpenBtn::OnHoverItems() {
    engine::GameObject* obj = doorOpenScriptObj.Get();
    const DoorOpen* door = obj ? obj->GetComponent<DoorOpen>() : nullptr;
    if (door)
        if (UIController* ui = UIController::instance) {
            ui->DisplayHoverObjectName(door->interactName, true, HoverInstructionType::Unknown);
            if (door->tapOpenOnly) ui->OnChangeInteraction(0, true);
        }
    SetOutline(gameObject(), true);
}

void DoorOpenBtn::TurnOffOutline() { SetOutline(gameObject(), false); }

void DoorOpenBtn::OnInteract() {
    SetOutline(gameObject(), false);
    const ParcelManager* pm = ParcelManager::instance;
    const bool storage = doorType == DoorType::StorageDoor;
    if (storage && pm && !pm->AllParcelSpawn) {
        Toast(ParcelManager::kWaitingForTruck);
        return;
    }
    if (!TutorialDone("Bank") || (!TutorialDone("BS_Open") && !storage) ||
        (!TutorialDone("PS_InValid") && doorType == DoorType::ValidParcelDoor)) {
        Toast("Follow Tutorial Instruction");
        return;
    }
    if (storage) ReportSubTask("Open_Gate", "BS_Open", "BS_Open");
    if (doorType == DoorType::InvalidParcelDoor && TutorialDone("BS_InValid", "Open_InvalidGate", "BS_pickFtable_W"))
        ReportSubTask("Open_InvalidGate", "BS_GateBtn", "BS_InValid");
    engine::GameObject* obj = doorOpenScriptObj.Get();
    DoorOpen* door = obj ? obj->GetComponent<DoorOpen>() : nullptr;
    if (!door) return;
    if (door->isLock) {
        Toast(DoorOpen::kLockedText);  // held for the toast's time, unlike the hover caption
        return;
    }
    door->InteractWithDoor(!door->isOpen);
}

// ---- unlock colliders ----------------------------------------------------------------

void WarehouseUnlockCollider::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
}

void WarehouseUnlockCollider::OnInteract() {
    if (WarehouseManager* wm = WarehouseManager::instance)
        wm->OnPurchaseWarehouse();
    else
        LogSkipped("WarehouseManager", "OnPurchaseWarehouse");
}

}  // namespace game
