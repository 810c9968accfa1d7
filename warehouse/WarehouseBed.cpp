#include "warehouse/WarehouseBed.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/DoorOpen.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

bool HandsFull() {
    const GameController* gc = GameController::instance;
    return gc && (gc->currentPicketItem.Get() || gc->currentPickedTool.Get());
}

void SetOutline(engine::GameObject& go, bool on) {
    if (engine::Outline* o = go.GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void Toast(const char* text) {
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(text);
}

void Event(const char* name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

bool TutorialDone(std::string_view area) {
    const GameTutorialManager* t = GameTutorialManager::instance;
    return t && t->IsAreaTutorialComplete(area);
}

bool TutorialDone(std::string_view area, std::string_view task, std::string_view subTask) {
    const GameTutorialManager* t = GameTutorialManager::instance;
    return t && t->IsAreaTutorialComplete(area, task, subTask);
}

void ReportSubTask(std::string_view task, std::string_view subTask, std::string_view area) {
    if (GameTutorialManager* t = GameTutorialManager::instance) t->OnSubTaskComplete(task, subTask, area);
}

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
    UIController* ui = UIController::instance;
    if (ui) ui->UpdateGameProgressText(false, "");
    SetOutline(gameObject(), false);
    if (pm->AreTasksCompleted()) {
        if (HandsFull()) {
            Toast("Item Already Picked");
            return;
        }
        Event("PlayerSleep");
        pm->StartNextDayWithFade();
    } else {
        Event("TrySleep");
        if (ui) ui->UpdateGameProgressText(true, kNotYet);
    }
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
        if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("Locked", true, HoverInstructionType::Unknown);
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
