#pragma once
// The inspection counter: takes a parcel from the player's hands onto its counter point
// and, tapped with empty hands, switches the player into the counter view: the player's
// controls go off, the counter camera glides in from the player's eye and the counter
// panel comes up; the leave button glides back and gives control back.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "warehouse/CounterView.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CounterCamera;
class Parcel;

class CounterComputer : public CounterViewComputer {
public:
    static constexpr float kLockSeconds = 2.0f;
    static inline const std::string kPlaceText = "Tap to Place Parcel On Counter";

    engine::Ref<CounterCamera> receptionCamScript;
    engine::Ref<engine::GameObject> Parcel;
    engine::Ref<engine::Transform> parcelPoint;
    bool parcelPointOccupied = false;
    engine::Ref<engine::GameObject> stickerMachine;
    bool isInteract = false;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    // The parcel is taken off the counter.
    void PickParcel();
    void AddStickerOnParcel(const std::string& sprite, bool valid);
    // The counter panel's buttons.
    void onPressApproved();
    void onPressDenied();
    void LeaveCounterBtnClicked();

    void DisplayCounterSpecificInstruction();
    void HandleMoneyBoxHover() {}

protected:
    CounterViewCamera* ViewCamera() const override;
    void ShowCounterPanel(bool show) override;

private:
    void PlaceParcel(game::Parcel& parcel);
    engine::Routine UnlockAfter(float seconds);
    static engine::Routine UnlockParcelAfter(engine::Ref<game::Parcel> parcel, float seconds);
};

}  // namespace game
