#pragma once
// The collection counter's computer, camera and printer: twins of the inspection
// counter's, on the shared counter view. The computer only takes the player into the
// view; there a tap on the printer prints an approved sticker at once, a tap on the
// sticker puts it on the box and a tap on the customer's item drops it into the box.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "warehouse/CounterView.h"
#include "warehouse/StickerMachine.h"

namespace engine {
class GameObject;
}

namespace game {

class Parcel;
class WarehouseCounterCamera;
using WarehouseCounterCameraState = BankReceptionCounterCameraState;

class WarehouseComputer : public CounterViewComputer {
public:
    engine::Ref<WarehouseCounterCamera> receptionCamScript;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void LeaveCounterBtnClicked();
    // Clears the parcel's station lock 2 s later; nothing in the game starts it.
    static engine::Routine DelayedStartMovingParcel(engine::Ref<Parcel> parcel);

protected:
    CounterViewCamera* ViewCamera() const override;
    void ShowCounterPanel(bool show) override;
};

class WarehouseCounterCamera : public CounterViewCamera {
public:
    engine::Ref<WarehouseComputer> ReceptionComputer;

protected:
    const CounterViewComputer* ViewComputer() const override;
    void OnTapped(const engine::Ref<engine::GameObject>& tapped) override;
};

// Prints without the inspection counter's Approve and Deny buttons.
class ApprovedStickerMachine : public StickerMachine {
public:
    void OnInteractMachine() override;

protected:
    void ShowPrintButtons(bool /*show*/) override {}
};

}  // namespace game
