/*
 * Runs the inspection counter from two sides: taps in the world, which either put the held parcel
 * down or open the counter view, and the panel's buttons, which print a verdict or leave. The
 * Parcel reference and parcelPointOccupied are set together in PlaceParcel and cleared together in
 * PickParcel. The isInteract lock keeps world taps out for two seconds after either of them. The
 * lesson gates are asked before a step takes effect, so a refused tap changes nothing on the
 * counter.
 */
#include "warehouse/CounterComputer.h"

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hud/CounterUI.h"
#include "hud/UIController.h"
#include "warehouse/CounterCamera.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/StickerMachine.h"

namespace game {

namespace {

// Gives null both for no object and for an object that is not a parcel, so callers need a single
// test.
game::Parcel* ParcelOf(engine::GameObject* go) { return go ? go->GetComponent<game::Parcel>() : nullptr; }

UIController* InspectionHud(std::string_view call) { return UIController::InstanceFor(call); }

}  // namespace

// ---- aim ray --------------------------------------------------------------------

void CounterComputer::OnHoverItems() {
    const GameController* gc = GameController::instance;
    // The same test that OnInteract applies for putting a parcel down: a free point and a parcel
    // in hand. An occupied point or some other held item gives the enter caption instead.
    const bool canPlace = !parcelPointOccupied && gc && ParcelOf(gc->currentPicketItem.Get());
    if (UIController* ui = UIController::instance) {
        ui->OnChangeInteraction(0, true);
        ui->DisplayHoverObjectName(canPlace ? kPlaceText : kEnterText, true, HoverInstructionType::General);
    }
    // The outline marks the counter as something to enter, so it stays unlit while a parcel can be
    // placed or the view is already in use.
    if (!canPlace && !enterCounter) SetOutline(true);
}

void CounterComputer::TurnOffOutline() { SetOutline(false); }

void CounterComputer::OnInteract() {
    if (isInteract) return;
    if (stations::RefusedUntil(GateLesson("BS_pickFweight"))) return;
    stations::ReportIf(GateLesson("BS_Place"), GateLesson("BS_Interact_Counter"));
    stations::ReportIf(InvalidLesson("BS_Place_W"), InvalidLesson("BS_Interact_Counter_W"));
    GameController* gc = GameController::instance;
    // A held tool blocks both uses of the counter, placing and entering.
    if (gc && gc->currentPickedTool.Get()) return;
    engine::GameObject* item = gc ? gc->currentPicketItem.Get() : nullptr;
    // With the point free, a held item ends the tap here: a parcel is placed, anything else is
    // ignored. With the point occupied the tap goes on to the checks below and stops at the held
    // item there.
    if (item && !parcelPointOccupied) {
        game::Parcel* parcel = ParcelOf(item);
        if (!parcel) return;
        isInteract = true;
        // The parcel is locked along with the counter, and both locks are set before the move
        // starts. Each has its own two-second timer, so the parcel's lock still ends if the
        // counter's object goes away.
        parcel->isInteract = true;
        PlaceParcel(*parcel);
        // Runs on the parcel: it ends with the parcel, and a pick-up cannot come first.
        parcel->StartCoroutine(UnlockParcelAfter(engine::Ref<game::Parcel>(parcel), kLockSeconds));
        StartCoroutine(UnlockAfter(kLockSeconds));
        return;
    }
    if (stations::RefusedUntil(GateLesson("BS_Place"))) return;
    if (RefusedOnTrolley()) return;
    // Reached with an item in hand only when the point is occupied; the view is entered with empty
    // hands alone.
    if (item) return;
    EnterCounterView();
    if (UIController* ui = InspectionHud("DisplayHoverObjectName"))
        ui->DisplayHoverObjectName("", false, HoverInstructionType::Unknown);
    // The hover may have lit the outline before the tap. EnterCounterView has set enterCounter,
    // which keeps OnHoverItems from lighting it again.
    SetOutline(false);
}

// ---- the parcel on the counter --------------------------------------------------

void CounterComputer::PlaceParcel(game::Parcel& parcel) {
    // Inside this class the name Parcel means the field, which is why the type is written
    // game::Parcel.
    Parcel.Reset(&parcel.gameObject());
    parcelPointOccupied = true;
    if (GameController* gc = GameController::instance) gc->UpdateCurrentPickedItem(nullptr);
    stations::ReportIf(InvalidLesson("BS_pickFweight_W"), InvalidLesson("BS_Place_W"));
    // The parcel is given its counter before it starts moving, and PickParcel takes that link
    // back.
    parcel.GetRefOfCounter(&gameObject());
    parcel.MoveTowardTargetPoint(parcelPoint.Get());
    stations::SendEvent("ParcelPlaceInCounter");
}

void CounterComputer::PickParcel() {
    isInteract = true;
    // The parcel has to be reached through the reference before the reference is cleared below, or
    // its link to this counter would remain.
    if (game::Parcel* parcel = ParcelOf(Parcel.Get())) {
        parcel->GetRefOfCounter(nullptr);
        parcel->isOnCounter = false;
    }
    Parcel.Reset();
    parcelPointOccupied = false;
    stations::SendEvent("ParcelPicFromCounter");
    StartCoroutine(UnlockAfter(kLockSeconds));
}

// Does nothing when the counter is empty or the object there is no parcel.
void CounterComputer::AddStickerOnParcel(const std::string& sprite, bool valid) {
    if (game::Parcel* parcel = ParcelOf(Parcel.Get())) parcel->StickerSprite(sprite, valid);
}

engine::Routine CounterComputer::UnlockAfter(float seconds) {
    co_await engine::Seconds(seconds);
    isInteract = false;
}

// Static, with the parcel passed as a reference by value, because it runs on the parcel and must
// not rely on the counter still existing. The parcel is looked up again after the wait.
engine::Routine CounterComputer::UnlockParcelAfter(engine::Ref<game::Parcel> parcel, float seconds) {
    co_await engine::Seconds(seconds);
    if (game::Parcel* p = parcel.Get()) p->isInteract = false;
}

// ---- the counter view -----------------------------------------------------------

CounterViewCamera* CounterComputer::ViewCamera() const { return receptionCamScript.Get(); }

void CounterComputer::ShowCounterPanel(bool show) {
    if (CounterUI* panel = CounterUI::InstanceFor(show ? "EnableReceptionUIPanel" : "DisableReceptionUIPanel"))
        panel->EnableReceptionUIPanel(show);
}

void CounterComputer::onPressApproved() {
    if (stations::RefusedUntil(GateLesson("BS_PrintMachine"))) return;
    stations::Report(GateLesson("BS_Approved"));
    if (StickerMachine* printer = stickerMachine.Get() ? stickerMachine->GetComponent<StickerMachine>() : nullptr)
        printer->printApproved();
}

void CounterComputer::onPressDenied() {
    // Denial has no gate that could refuse it, unlike approval; it only reports the lesson step.
    stations::ReportIf(InvalidLesson("BS_PrintMachine_W"), InvalidLesson("BS_Denied"));
    if (StickerMachine* printer = stickerMachine.Get() ? stickerMachine->GetComponent<StickerMachine>() : nullptr)
        printer->printDenied();
}

void CounterComputer::LeaveCounterBtnClicked() {
    if (stations::RefusedUntil(GateLesson("BS_Sticker"))) return;
    stations::ReportIf(InvalidLesson("BS_Sticker_W"), InvalidLesson("BS_Leave_W"));
    stations::Report(GateLesson("BS_Leave"));
    // Both verdict buttons are switched at once, while the panel itself goes only when the glide
    // back ends in OnLeftCounter.
    if (CounterUI* panel = CounterUI::InstanceFor("approvedBTN")) {
        panel->approvedBTN(false);
        panel->deniedBTN(false);
    }
    LeaveCounterView();
}

// ---- calls nothing makes --------------------------------------------------------

void CounterComputer::DisplayCounterSpecificInstruction() {
    static const std::string kCaptions[] = {kEnterText, "Tap to Serve Deposit Customers",
                                            "Tap to Serve Withdrawal Customers", "Tap to Serve Locker Room Customers"};
    const bool known = counterId >= 0 && counterId < 4;
    if (UIController* ui = InspectionHud("DisplayHoverObjectName"))
        ui->DisplayHoverObjectName(known ? kCaptions[counterId] : std::string("Bank Counter"), true,
                                   HoverInstructionType::General);
}

}  // namespace game
