#pragma once
// The camera of a counter view: glides between the player's eye and a fixed view of the
// counter, and while no glide runs, casts every press of the primary pointer into the
// world and hands what it hits to the sticker printer, a printed sticker or the laptop.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace game {

class CounterComputer;

enum class BankReceptionCounterCameraState { Default = 0, Enter = 1, Exit = 2 };

class CounterCamera : public engine::Behaviour {
public:
    engine::Ref<CounterComputer> ReceptionComputer;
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

private:
    void StepTransition();
    void TapAt(engine::Vector2 screenPoint);
};

}  // namespace game
