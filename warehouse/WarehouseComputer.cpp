/*
 * Takes the player into the collection counter's view and turns taps made there into work at the
 * desk. A printer, a sticker and a customer's item are told apart by the component found on the
 * tapped object. Stickers reach the box through CounterManager, which holds the parcel now on the
 * counter. Steps are also reported to the collection lesson, and some actions are refused until
 * the lesson has reached them.
 */
#include "warehouse/WarehouseComputer.h"

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "hud/UIController.h"
#include "warehouse/CounterManager.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/WarehouseCounterUI.h"

namespace game {

// ---- the computer ----------------------------------------------------------------------

void WarehouseComputer::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->OnChangeInteraction(0, true);
        ui->DisplayHoverObjectName(kEnterText, true, HoverInstructionType::General);
    }
    // The outline stays off while the player is in the counter view, though the hover text is
    // still set.
    if (!enterCounter) SetOutline(true);
}

void WarehouseComputer::TurnOffOutline() { SetOutline(false); }

// Full hands, a trolley refusal or an already open view end the call before the step is reported,
// so the lesson advances only on a real entry.
void WarehouseComputer::OnInteract() {
    const GameController* gc = GameController::instance;
    if (gc && gc->currentPickedTool.Get()) return;
    if (RefusedOnTrolley()) return;
    if (gc && gc->currentPicketItem.Get()) return;
    if (enterCounter) return;
    stations::ReportCollectionStep("To_Counter");
    EnterCounterView();
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, HoverInstructionType::Unknown);
    SetOutline(false);
}

void WarehouseComputer::LeaveCounterBtnClicked() {
    if (stations::RefusedUntil(CollectionLesson("Press_Approved"))) return;
    stations::ReportCollectionStep("Press_Leave");
    LeaveCounterView();
}

// The handle is held by value across the wait and resolved after it, because the parcel may be
// gone by then.
engine::Routine WarehouseComputer::DelayedStartMovingParcel(engine::Ref<Parcel> parcel) {
    co_await engine::Seconds(2.0);
    if (Parcel* p = parcel.Get()) p->isInteract = false;
}

CounterViewCamera* WarehouseComputer::ViewCamera() const { return receptionCamScript.Get(); }

void WarehouseComputer::ShowCounterPanel(bool show) {
    if (WarehouseCounterUI* panel = WarehouseCounterUI::instance) panel->EnableReceptionUIPanel(show);
}

// ---- the camera ------------------------------------------------------------------------

const CounterViewComputer* WarehouseCounterCamera::ViewComputer() const { return ReceptionComputer.Get(); }

void WarehouseCounterCamera::OnTapped(const engine::Ref<engine::GameObject>& tapped) {
    engine::GameObject* target = tapped.Get();
    if (!target) return;
    // Recorded before the lesson check, so a refused tap on the printer is remembered too.
    currentInteractingObj = tapped;
    if (auto* printer = target->GetComponent<ApprovedStickerMachine>()) {
        if (stations::RefusedUntil(CollectionLesson("Press_Item"))) return;
        printer->OnInteractMachine();
        return;
    }
    if (Sticker* sticker = target->GetComponent<Sticker>()) {
        stations::ReportCollectionStep("Press_Sticker");
        const StickerPrint print = sticker->OnInteractSticker();
        CounterManager* desk = CounterManager::instance;
        // A sticker tapped with no box on the counter is used up for nothing.
        if (print.sprite && desk && desk->SpawnedParcel.Get()) desk->AddStickerOnParcel(*print.sprite, print.isStickerValid);
        return;
    }
    if (auto* item = target->GetComponent<CustomerSpawnedItems>()) item->OnInteract();
}

// ---- the printer -----------------------------------------------------------------------

void ApprovedStickerMachine::OnInteractMachine() {
    // A tap while a sticker is moving neither prints a second one nor reports the step.
    if (isStickerMoving) return;
    SpawnAndMoveSticker(approvedSticker, true);
    stations::ReportCollectionStep("Press_Printer");
}

}  // namespace game
