/*
 * Tells the shared camera which counter it serves, and sorts a tapped object by the component it
 * carries: printer, sticker or laptop. A tapped sticker's print goes on to the counter, which
 * applies it to the parcel lying there.
 */
#include "warehouse/CounterCamera.h"

#include "engine/core/GameObject.h"
#include "warehouse/CounterComputer.h"
#include "warehouse/StationSteps.h"
#include "warehouse/StickerMachine.h"

namespace game {

const CounterViewComputer* CounterCamera::ViewComputer() const { return ReceptionComputer.Get(); }

void CounterCamera::OnTapped(const engine::Ref<engine::GameObject>& tapped) {
    if (engine::GameObject* target = tapped.Get()) {
        if (StickerMachine* printer = target->GetComponent<StickerMachine>()) {
            currentInteractingObj = tapped;
            printer->OnInteractMachine();
        }
    }
    // Fetched anew from the reference before the next check, because the branch above may have
    // destroyed the object.
    if (engine::GameObject* still = tapped.Get()) {
        if (Sticker* sticker = still->GetComponent<Sticker>()) {
            // A refusal returns before the sticker is touched, so the same sticker can be tapped
            // again once the gate lets it through.
            if (stations::RefusedUntil(GateLesson("BS_Approved"))) return;
            stations::Report(GateLesson("BS_Sticker"));
            stations::ReportIf(InvalidLesson("BS_Denied"), InvalidLesson("BS_Sticker_W"));
            currentInteractingObj = tapped;
            const StickerPrint print = sticker->OnInteractSticker();
            CounterComputer* counter = ReceptionComputer.Get();
            // A sticker tapped with no parcel on the counter is used up for nothing.
            if (print.sprite && counter && counter->Parcel.Get())
                counter->AddStickerOnParcel(*print.sprite, print.isStickerValid);
        }
    }
    if (engine::GameObject* still = tapped.Get()) {
        if (Laptop* laptop = still->GetComponent<Laptop>()) {
            currentInteractingObj = tapped;
            laptop->interact();
        }
    }
}

}  // namespace game
