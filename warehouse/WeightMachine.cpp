/*
 * Runs the scale from placing a parcel to taking it off. OnInteract checks the tutorial step and
 * the player's hands, then records the parcel, its weight and the occupied plate, and starts
 * CountWeight. That routine spans several frames and reads this shared state as it goes, so the
 * state is set before it starts. PickParcel undoes the placement and leaves the machine's own lock
 * to UnlockAfter.
 */
#include "warehouse/WeightMachine.h"

#include <string>

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/media/Outline.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"

namespace game {

// A duration of zero or less gives the full weight at once and avoids the division. Otherwise the
// clamped share scales it: weight 5 at 0.75 s of 1.5 s is 2.5, shown as 2.
int WeightMachine::ShownWeight(int weight, float elapsed, float duration) {
    const float share = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
    return engine::Mathf::RoundToInt(static_cast<float>(weight) * share);
}

// Null when there is no controller, the hands are empty or the held item is not a Parcel.
Parcel* WeightMachine::HeldParcel() const {
    const GameController* gc = GameController::instance;
    engine::GameObject* item = gc ? gc->currentPicketItem.Get() : nullptr;
    return item ? item->GetComponent<Parcel>() : nullptr;
}

void WeightMachine::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void WeightMachine::OnHoverItems() {
    const bool canPlace = !parcelPointOccupied && HeldParcel();
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(canPlace ? kPlaceText : kNameText, true, HoverInstructionType::General);
        if (canPlace) ui->OnChangeInteraction(1, true);
    }
    SetOutline(true);
}

void WeightMachine::TurnOffOutline() { SetOutline(false); }

void WeightMachine::OnInteract() {
    // Set on placing and cleared only by UnlockAfter, so taps are ignored while a parcel lies
    // here.
    if (isInteract) return;
    if (stations::RefusedUntil(GateLesson("BS_Pick"))) return;
    const GameController* gc = GameController::instance;
    if (!gc || gc->currentPickedTool.Get() || !gc->currentPicketItem.Get() || parcelPointOccupied) return;
    Parcel* parcel = HeldParcel();
    if (!parcel) return;
    isInteract = true;
    parcelOnMachine.Reset(&parcel->gameObject());
    parcelPointOccupied = true;
    weightOfParcel = parcel->FinalWeight;
    // Gives the parcel a link back to this machine; PickParcel clears it with nullptr.
    parcel->GetRefOfWeightMachine(&gameObject());
    StartCoroutine(CountWeight());
    parcel->MoveTowardWeightTargetPoint(parcelPoint.Get());
    stations::SendEvent("ParcelPlaceInWeightMachine");
    // Not to be picked up again before the count ends.
    parcel->isInteract = true;
}

// Replays the entire routine from the stored weightOfParcel, including its delay, reports and
// parcel unlock.
void WeightMachine::StartWeightDisplay() { StartCoroutine(CountWeight()); }

engine::Routine WeightMachine::CountWeight() {
    co_await engine::Seconds(delay);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        ShowWeight(ShownWeight(weightOfParcel, elapsed, duration), true);
        co_await engine::NextFrame();
    }
    // Writes the exact weight even when a duration of zero skips the loop.
    ShowWeight(weightOfParcel, true);
    stations::ReportIf(GateLesson("BS_Pick"), GateLesson("BS_placeWeight"));
    stations::ReportIf(InvalidLesson("BS_Pick_W"), InvalidLesson("BS_placeWeight_W"));
    // Looked up again after the waits, because PickParcel may have emptied the reference.
    if (engine::GameObject* go = parcelOnMachine.Get())
        if (Parcel* parcel = go->GetComponent<Parcel>()) parcel->isInteract = false;
}

void WeightMachine::PickParcel() {
    StartCoroutine(UnlockAfter(kReleaseLockSeconds));
    weightOfParcel = 0;
    // The meter keeps showing the last weight; only the plate's display goes back to 0.
    ShowWeight(0, false);
    // The parcel is reached through parcelOnMachine, so its side is cleared before the Reset
    // below.
    if (engine::GameObject* go = parcelOnMachine.Get()) {
        if (Parcel* parcel = go->GetComponent<Parcel>()) {
            parcel->GetRefOfWeightMachine(nullptr);
            parcel->isOnWeightMachine = false;
        }
    }
    parcelOnMachine.Reset();
    parcelPointOccupied = false;
    stations::ReportIf(GateLesson("BS_placeWeight"), GateLesson("BS_pickFweight"));
    stations::ReportIf(InvalidLesson("BS_placeWeight_W"), InvalidLesson("BS_pickFweight_W"));
    stations::SendEvent("ParcelPicFromWeightMachine");
}

engine::Routine WeightMachine::UnlockAfter(float seconds) {
    co_await engine::Seconds(seconds);
    isInteract = false;
}

void WeightMachine::ShowWeight(int kilograms, bool bothDisplays) {
    const std::string shown = std::to_string(kilograms) + kUnit;
    if (engine::Text* text = weightText.Get()) text->SetText(shown);
    if (!bothDisplays) return;
    if (engine::Text* meter = weightMeterText.Get()) meter->SetText(shown);
}

}  // namespace game
