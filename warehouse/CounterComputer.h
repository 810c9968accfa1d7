#pragma once
// The inspection counter: takes a parcel from the player's hands onto its counter point
// and, tapped with empty hands, switches the player into the counter view: the player's
// controls go off, the counter camera glides in from the player's eye and the counter
// panel comes up; the leave button glides back and gives control back.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioClip.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CounterCamera;
class Parcel;
enum class BankReceptionCounterCameraState;

class CounterComputer : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr float kLockSeconds = 2.0f;
    // Walking speed given back on leaving, whatever the health; the next health change
    // applies the health-based speed again.
    static constexpr float kLeaveWalkSpeed = 4.5f;
    static inline const std::string kPlaceText = "Tap to Place Parcel On Counter";
    static inline const std::string kEnterText = "Tap to Enter The Counter";
    static inline const std::string kTrolleyText = "Cannot use computer with trolly";

    std::int32_t counterId = 0;
    engine::Vector3 playerStartPosition;
    engine::Quaternion playerStartRotation = engine::Quaternion::identity();
    bool enterCounter = false;
    bool isServing = false;
    engine::Ref<CounterCamera> receptionCamScript;
    engine::Ref<engine::GameObject> ReceptionCounterCam;
    float initialFieldOfView = 60.0f;
    engine::Vector3 initialPos;
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    float focusCoustomerFieldOfView = 40.0f;
    engine::AudioClipPtr btnSound, cashSound;
    engine::Ref<engine::GameObject> Parcel;
    engine::Ref<engine::Transform> parcelPoint;
    bool parcelPointOccupied = false;
    engine::Ref<engine::GameObject> stickerMachine;
    bool isInteract = false;
    // Where the player's eye is; without one, the second child of the controls object.
    engine::Ref<engine::Transform> playerEye;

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

    void SetCounterID(std::int32_t id) { counterId = id; }
    void SetIdToPOS(std::int32_t id) { counterId = id; }
    std::int32_t GettCounterID() const { return counterId; }
    void DisplayCounterSpecificInstruction();
    void SetupCamera();
    void HandleMoneyBoxHover() {}

protected:
    void Awake() override;

private:
    void PlaceParcel(game::Parcel& parcel);
    void EnterCounter();
    void OnEnteredCounter();
    void OnLeftCounter();
    void GlideCamera(BankReceptionCounterCameraState state, void (CounterComputer::*done)());
    engine::Transform* EyeTransform() const;
    void SetOutline(bool on);
    void ShowCounterCamera(bool show);
    engine::Routine UnlockAfter(float seconds);
    static engine::Routine UnlockParcelAfter(engine::Ref<game::Parcel> parcel, float seconds);
};

}  // namespace game
