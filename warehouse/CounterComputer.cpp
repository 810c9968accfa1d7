/*
 * Lets a counter hold one parcel and switches the player in and out of a fixed view of it.
 * OnInteract decides from what the player holds: a parcel goes to a free point through
 * PlaceParcel, empty hands lead to EnterCounter. Entering and leaving each run in two halves: the
 * first starts a CounterCamera glide, and OnEnteredCounter or OnLeftCounter finishes the switch
 * when the glide lands. parcelPointOccupied and the Parcel reference change together, and
 * isInteract blocks taps for a short time after a placing or a pick-up. Lesson checks can turn a
 * step away first.
 */
#include "warehouse/CounterComputer.h"

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "hud/CounterUI.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "warehouse/CounterCamera.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/StickerMachine.h"

namespace game {

namespace {

game::Parcel* ParcelOf(engine::GameObject* go) { return go ? go->GetComponent<game::Parcel>() : nullptr; }

void ActivateControls(bool show, float speed) {
    if (Controlsmanager* controls = Controlsmanager::instance)
        controls->ActivateControls(show, speed);
    else
        LogSkipped("Controlsmanager", "ActivateControls", show ? "on" : "off");
}

UIController* Hud(std::string_view call) { return UIController::InstanceFor(call); }

}  // namespace

// This pose is the target of the glide in. It is read at start because EnterCounter later moves
// the same camera to the player's eye, and the original pose would be lost.
void CounterComputer::Awake() {
    if (engine::GameObject* cam = ReceptionCounterCam.Get()) {
        initialPos = cam->transform().position();
        initialRotation = cam->transform().rotation();
    }
}

void CounterComputer::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

// ---- aim ray --------------------------------------------------------------------

void CounterComputer::OnHoverItems() {
    const GameController* gc = GameController::instance;
    const bool canPlace = !parcelPointOccupied && gc && ParcelOf(gc->currentPicketItem.Get());
    if (UIController* ui = UIController::instance) {
        ui->OnChangeInteraction(0, true);
        ui->DisplayHoverObjectName(canPlace ? kPlaceText : kEnterText, true, HoverInstructionType::General);
    }
    if (!canPlace && !enterCounter) SetOutline(true);
}

void CounterComputer::TurnOffOutline() { SetOutline(false); }

void CounterComputer::OnInteract() {
    // Set by a placing or by PickParcel and cleared kLockSeconds (2 s) later, so a parcel just
    // picked up is not put straight back by the next tap.
    if (isInteract) return;
    if (stations::RefusedUntil(GateLesson("BS_pickFweight"))) return;
    stations::ReportIf(GateLesson("BS_Place"), GateLesson("BS_Interact_Counter"));
    stations::ReportIf(InvalidLesson("BS_Place_W"), InvalidLesson("BS_Interact_Counter_W"));
    GameController* gc = GameController::instance;
    if (gc && gc->currentPickedTool.Get()) return;
    engine::GameObject* item = gc ? gc->currentPicketItem.Get() : nullptr;
    // A held item meets a free point here. With the point occupied it falls through instead and is
    // stopped at the latest by the item check further down, so the counter is entered only with
    // empty hands.
    if (item && !parcelPointOccupied) {
        game::Parcel* parcel = ParcelOf(item);
        if (!parcel) return;
        isInteract = true;
        parcel->isInteract = true;
        PlaceParcel(*parcel);
        // Runs on the parcel: it ends with the parcel, and a pick-up cannot come first.
        parcel->StartCoroutine(UnlockParcelAfter(engine::Ref<game::Parcel>(parcel), kLockSeconds));
        StartCoroutine(UnlockAfter(kLockSeconds));
        return;
    }
    if (stations::RefusedUntil(GateLesson("BS_Place"))) return;
    if (gc && gc->IsMountedOnTrolley()) {
        if (UIController* ui = Hud("DisplayHoverObjectName")) ui->DisplayHoverObjectName(kTrolleyText, true, 0);
        return;
    }
    if (item) return;
    EnterCounter();
    if (UIController* ui = Hud("DisplayHoverObjectName"))
        ui->DisplayHoverObjectName("", false, HoverInstructionType::Unknown);
    SetOutline(false);
}

// ---- the parcel on the counter --------------------------------------------------

void CounterComputer::PlaceParcel(game::Parcel& parcel) {
    // The point counts as taken at once, while the parcel is still on its way, so a second one
    // cannot be sent there. Parcel keeps the game object; ParcelOf finds the component again when
    // needed.
    Parcel.Reset(&parcel.gameObject());
    parcelPointOccupied = true;
    if (GameController* gc = GameController::instance) gc->UpdateCurrentPickedItem(nullptr);
    stations::ReportIf(InvalidLesson("BS_pickFweight_W"), InvalidLesson("BS_Place_W"));
    parcel.GetRefOfCounter(&gameObject());
    parcel.MoveTowardTargetPoint(parcelPoint.Get());
    stations::SendEvent("ParcelPlaceInCounter");
}

void CounterComputer::PickParcel() {
    isInteract = true;
    // The parcel's link back to the counter is cleared through the stored reference, so this has
    // to come before Parcel.Reset.
    if (game::Parcel* parcel = ParcelOf(Parcel.Get())) {
        parcel->GetRefOfCounter(nullptr);
        parcel->isOnCounter = false;
    }
    Parcel.Reset();
    parcelPointOccupied = false;
    stations::SendEvent("ParcelPicFromCounter");
    StartCoroutine(UnlockAfter(kLockSeconds));
}

void CounterComputer::AddStickerOnParcel(const std::string& sprite, bool valid) {
    if (game::Parcel* parcel = ParcelOf(Parcel.Get())) parcel->StickerSprite(sprite, valid);
}

engine::Routine CounterComputer::UnlockAfter(float seconds) {
    co_await engine::Seconds(seconds);
    isInteract = false;
}

engine::Routine CounterComputer::UnlockParcelAfter(engine::Ref<game::Parcel> parcel, float seconds) {
    co_await engine::Seconds(seconds);
    // The parcel is looked up through the Ref after the wait, so one destroyed in the meantime is
    // skipped.
    if (game::Parcel* p = parcel.Get()) p->isInteract = false;
}

// ---- the counter view -----------------------------------------------------------

engine::Transform* CounterComputer::EyeTransform() const {
    if (engine::Transform* eye = playerEye.Get()) return eye;
    const Controlsmanager* controls = Controlsmanager::instance;
    // Child 1 is read below, so at least two children are needed. On null, EnterCounter keeps the
    // start pose it already had.
    if (!controls || controls->transform().childCount() < 2) return nullptr;
    return controls->transform().GetChild(1);
}

void CounterComputer::ShowCounterCamera(bool show) {
    if (engine::GameObject* cam = ReceptionCounterCam.Get()) cam->SetActive(show);
}

void CounterComputer::EnterCounter() {
    enterCounter = true;
    // The eye pose serves twice: the camera starts from it now, and HandleExitState glides back to
    // it later. The camera is placed there before it is switched on, so the view does not jump.
    if (const engine::Transform* eye = EyeTransform()) {
        playerStartPosition = eye->position();
        playerStartRotation = eye->rotation();
    }
    if (engine::GameObject* cam = ReceptionCounterCam.Get())
        cam->transform().SetPositionAndRotation(playerStartPosition, playerStartRotation);
    ShowCounterCamera(true);
    ActivateControls(false, 0.0f);
    if (UIController* ui = Hud("EnableFPSPanel")) ui->EnableFPSPanel(false);
    GlideCamera(BankReceptionCounterCameraState::Enter, &CounterComputer::OnEnteredCounter);
}

void CounterComputer::GlideCamera(BankReceptionCounterCameraState state, void (CounterComputer::*done)()) {
    CounterCamera* cam = receptionCamScript.Get();
    if (!cam) {
        engine::Debug::LogWarning("CounterComputer: no counter camera; the view glides nowhere");
        return;
    }
    // The glide is stepped in CounterCamera::Update, so done runs some frames later. The Ref lets
    // the callback do nothing if the counter is gone by then.
    const engine::Ref<CounterComputer> self(this);
    cam->SetCameraState(state, [self, done] {
        if (CounterComputer* counter = self.Get()) (counter->*done)();
    });
}

void CounterComputer::OnEnteredCounter() {
    if (UIController* ui = Hud("EnableCashContainers")) {
        ui->EnableCashContainers(true);
        ui->UpdateGameProgressText(false, "");
    }
    if (CounterUI* panel = CounterUI::InstanceFor("EnableReceptionUIPanel")) panel->EnableReceptionUIPanel(true);
    stations::SendEvent("PlyrEntrCntr");
}

void CounterComputer::onPressApproved() {
    if (stations::RefusedUntil(GateLesson("BS_PrintMachine"))) return;
    stations::Report(GateLesson("BS_Approved"));
    if (StickerMachine* printer = stickerMachine.Get() ? stickerMachine->GetComponent<StickerMachine>() : nullptr)
        printer->printApproved();
}

void CounterComputer::onPressDenied() {
    // Unlike approval, a denial is not held back by a lesson step; it only reports progress.
    stations::ReportIf(InvalidLesson("BS_PrintMachine_W"), InvalidLesson("BS_Denied"));
    if (StickerMachine* printer = stickerMachine.Get() ? stickerMachine->GetComponent<StickerMachine>() : nullptr)
        printer->printDenied();
}

void CounterComputer::LeaveCounterBtnClicked() {
    if (stations::RefusedUntil(GateLesson("BS_Sticker"))) return;
    stations::ReportIf(InvalidLesson("BS_Sticker_W"), InvalidLesson("BS_Leave_W"));
    stations::Report(GateLesson("BS_Leave"));
    if (CounterUI* panel = CounterUI::InstanceFor("approvedBTN")) {
        panel->approvedBTN(false);
        panel->deniedBTN(false);
    }
    if (UIController* ui = Hud("EnableCashContainers")) ui->EnableCashContainers(false);
    // enterCounter stays true and the controls stay off until OnLeftCounter, so the player does
    // not get control back during the glide.
    GlideCamera(BankReceptionCounterCameraState::Exit, &CounterComputer::OnLeftCounter);
}

void CounterComputer::OnLeftCounter() {
    enterCounter = false;
    ActivateControls(true, kLeaveWalkSpeed);
    // This switches off the camera object from inside its own Update, which is why
    // CounterCamera::Update checks activeInHierarchy after stepping.
    ShowCounterCamera(false);
    if (UIController* ui = Hud("EnableFPSPanel")) ui->EnableFPSPanel(true);
    if (CounterUI* panel = CounterUI::InstanceFor("DisableReceptionUIPanel")) panel->DisableReceptionUIPanel();
    if (CounterCamera* cam = receptionCamScript.Get()) cam->ResetState();
    stations::SendEvent("PlyrLeaveCntr");
}

// ---- calls nothing makes --------------------------------------------------------

void CounterComputer::DisplayCounterSpecificInstruction() {
    static const std::string kCaptions[] = {kEnterText, "Tap to Serve Deposit Customers",
                                            "Tap to Serve Withdrawal Customers", "Tap to Serve Locker Room Customers"};
    // The captions cover ids 0 to 3: id 2 gives the withdrawal text, while -1 or 4 falls back to
    // the general one instead of reading outside the array.
    const bool known = counterId >= 0 && counterId < 4;
    if (UIController* ui = Hud("DisplayHoverObjectName"))
        ui->DisplayHoverObjectName(known ? kCaptions[counterId] : std::string("Bank Counter"), true,
                                   HoverInstructionType::General);
}

void CounterComputer::SetupCamera() { ShowCounterCamera(true); }

}  // namespace game
