#pragma once
// What both counter views share. The computer's way into the view (the player's eye pose
// stored, controls off, the counter camera gliding in) and out of it (the glide back,
// controls on at walking speed 4.5); the camera's glide and its taps, each press of the
// primary pointer cast from the counter camera and handed to the counter that owns it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioClip.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CounterViewCamera;

enum class BankReceptionCounterCameraState { Default = 0, Enter = 1, Exit = 2 };

class CounterViewComputer : public engine::Behaviour, public InteractableObjects {
public:
    // Walking speed given back on leaving, whatever the health; the next health change
    // applies the health-based speed again.
    static constexpr float kLeaveWalkSpeed = 4.5f;
    static inline const std::string kEnterText = "Tap to Enter The Counter";
    static inline const std::string kTrolleyText = "Cannot use computer with trolly";

    std::int32_t counterId = 0;
    engine::Vector3 playerStartPosition;
    engine::Quaternion playerStartRotation = engine::Quaternion::identity();
    bool enterCounter = false;
    bool isServing = false;
    engine::Ref<engine::GameObject> ReceptionCounterCam;
    float initialFieldOfView = 60.0f;
    engine::Vector3 initialPos;
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    float focusCoustomerFieldOfView = 40.0f;
    engine::AudioClipPtr btnSound, cashSound;
    // Where the player's eye is; without one, the second child of the controls object.
    engine::Ref<engine::Transform> playerEye;

    void SetCounterID(std::int32_t id) { counterId = id; }
    void SetIdToPOS(std::int32_t id) { counterId = id; }
    std::int32_t GettCounterID() const { return counterId; }
    void SetupCamera() { ShowCounterCamera(true); }

protected:
    void Awake() override;
    void SetOutline(bool on);
    // Eye pose stored, the camera put there and shown, controls off, the first-person
    // panel hidden, the glide in; once in, the counters, the panel and "PlyrEntrCntr".
    void EnterCounterView();
    // The cash counters hidden and the glide back; once out, controls on at 4.5, the
    // camera and the panel hidden, the state back to Default and "PlyrLeaveCntr".
    void LeaveCounterView();
    // Shows the hover caption "Cannot use computer with trolly" and answers true while
    // the player rides the trolley.
    bool RefusedOnTrolley() const;

    virtual CounterViewCamera* ViewCamera() const = 0;
    virtual void ShowCounterPanel(bool show) = 0;

private:
    void OnEnteredCounter();
    void OnLeftCounter();
    void GlideCamera(BankReceptionCounterCameraState state, void (CounterViewComputer::*done)());
    engine::Transform* EyeTransform() const;
    void ShowCounterCamera(bool show);
};

class CounterViewCamera : public engine::Behaviour {
public:
    float rotationSpeed = 1.0f;
    float transitionSpeed = 1.0f;
    BankReceptionCounterCameraState bankReceptionCounterCameraState = BankReceptionCounterCameraState::Default;
    engine::Vector3 targetPosition;
    engine::Quaternion targetRotation = engine::Quaternion::identity();
    float targetFOV = 60.0f;
    float transitionVal = 0.0f;
    std::function<void()> transitionCompleteAction;
    bool startTransition = false;
    engine::Ref<engine::GameObject> currentInteractingObj;
    int counterId = -1;

    // Starts the glide in (Enter) or back (Exit); the same state again is ignored.
    void SetCameraState(BankReceptionCounterCameraState state, std::function<void()> completeAction);
    // The targets of Enter and Exit without a glide.
    void HandleEnterState();
    void HandleExitState();
    // Back to Default once the view is left, without a glide.
    void ResetState() { bankReceptionCounterCameraState = BankReceptionCounterCameraState::Default; }

protected:
    void Update() override;
    virtual const CounterViewComputer* ViewComputer() const = 0;
    // A tap in the view hit the object (it may be destroyed by what it does).
    virtual void OnTapped(const engine::Ref<engine::GameObject>& tapped) = 0;

private:
    void StepTransition();
    void TapAt(engine::Vector2 screenPoint);
};

}  // namespace game
