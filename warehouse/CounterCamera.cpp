/*
 * Moves a camera between two stored poses and, between glides, turns presses into taps on counter
 * objects. SetCameraState copies a target from the linked CounterComputer and raises
 * startTransition; Update then steps the glide each frame, and the final step runs the caller's
 * callback. Presses are ignored while a glide runs or the laptop panel is up. Otherwise TapAt
 * raycasts from the pressed point and offers the hit object to the printer, sticker and laptop in
 * that order.
 */
#include "warehouse/CounterCamera.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hud/UIController.h"
#include "warehouse/CounterComputer.h"
#include "warehouse/StationSteps.h"
#include "warehouse/StickerMachine.h"

namespace game {

namespace {

using engine::Vector3;


// The primary pointer went down this frame: the first finger, or the left mouse button.
bool PrimaryPointerDown(engine::Vector2& at) {
    // The output is written only when the result is true. A first finger that is held or moving
    // does not count, but the left mouse button is still checked after it.
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) {
            at = first.position;
            return true;
        }
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        const Vector3 mouse = engine::Input::mousePosition();
        at = engine::Vector2(mouse.x, mouse.y);
        return true;
    }
    return false;
}

bool LaptopPanelShown() {
    // A missing HUD or panel counts as not shown, so world taps still get through.
    const UIController* ui = UIController::instance;
    const engine::GameObject* panel = ui ? ui->pcClickPanel.Get() : nullptr;
    return panel && panel->activeInHierarchy();
}

}  // namespace

void CounterCamera::SetCameraState(BankReceptionCounterCameraState state, std::function<void()> completeAction) {
    // A repeated state returns before the callback is stored, so its completeAction is dropped
    // without running. A change in the middle of a glide replaces the stored callback, and the
    // earlier one does not run.
    if (state == bankReceptionCounterCameraState) return;
    transitionCompleteAction = std::move(completeAction);
    bankReceptionCounterCameraState = state;
    if (state == BankReceptionCounterCameraState::Enter)
        HandleEnterState();
    else if (state == BankReceptionCounterCameraState::Exit)
        HandleExitState();
    else
        return;
    startTransition = true;
}

void CounterCamera::HandleEnterState() {
    const CounterComputer* counter = ReceptionComputer.Get();
    // Without a counter the targets keep their previous values. The pose used here is the camera's
    // own, recorded by CounterComputer::Awake.
    if (!counter) return;
    targetPosition = counter->initialPos;
    targetRotation = counter->initialRotation;
    targetFOV = counter->focusCoustomerFieldOfView;
}

void CounterCamera::HandleExitState() {
    const CounterComputer* counter = ReceptionComputer.Get();
    if (!counter) return;
    targetPosition = counter->playerStartPosition;
    targetRotation = counter->playerStartRotation;
    targetFOV = counter->initialFieldOfView;
}

void CounterCamera::Update() {
    if (startTransition) StepTransition();
    if (!gameObject().activeInHierarchy()) return;  // the glide back ended the view
    engine::Vector2 at;
    if (!startTransition && PrimaryPointerDown(at) && !LaptopPanelShown()) TapAt(at);
}

// Each frame covers a share of what is left that grows with the progress, so the
// first frame does not move and the last one lands exactly.
void CounterCamera::StepTransition() {
    engine::Transform& t = transform();
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    // With transitionSpeed 1 and frames of 0.25 s the shares are 0, 0.25, 0.5 and 0.75, leaving
    // 100%, 75%, 37.5% and about 9.4% of the way. The progress then reaches 1 and the exact target
    // is set.
    const float share = engine::Mathf::Clamp01(transitionVal);
    t.SetPositionAndRotation(t.position() + (targetPosition - t.position()) * share,
                             engine::Quaternion::Lerp(t.rotation(), targetRotation, share));
    if (camera) camera->SetFieldOfView(camera->fieldOfView() + (targetFOV - camera->fieldOfView()) * share);
    transitionVal += engine::Time::deltaTime() * transitionSpeed;
    if (transitionVal < 1.0f) return;
    transitionVal = 0.0f;
    if (camera) camera->SetFieldOfView(targetFOV);
    t.SetPositionAndRotation(targetPosition, targetRotation);
    startTransition = false;
    // The callback is moved out and the glide state cleared before the call, so a callback that
    // starts another glide through SetCameraState does not have its new action or startTransition
    // wiped afterwards.
    std::function<void()> done = std::move(transitionCompleteAction);
    transitionCompleteAction = nullptr;
    if (done) done();
}

void CounterCamera::TapAt(engine::Vector2 screenPoint) {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)),
                                              engine::Physics::Infinity, engine::Physics::DefaultRaycastLayers);
    if (!hit || !hit->collider) return;
    engine::GameObject& target = hit->collider->gameObject();
    // Held as a Ref and asked again before each later check, in case a handler has destroyed the
    // tapped object.
    const engine::Ref<engine::GameObject> tapped(&target);
    if (StickerMachine* printer = target.GetComponent<StickerMachine>()) {
        currentInteractingObj = tapped;
        printer->OnInteractMachine();
    }
    if (engine::GameObject* still = tapped.Get()) {
        if (Sticker* sticker = still->GetComponent<Sticker>()) {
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
