/*
 * Moves the player's view between their own eye and a counter camera, and passes on taps made
 * while that view is up. The computer records the eye's pose, puts the camera there, switches the
 * controls off and asks the camera to glide; the camera copies its target from the computer and
 * steps towards it in Update. When a glide ends, the camera calls back into the computer, which
 * shows the panel after entering or returns the controls after leaving. Subclasses supply the
 * camera, the computer, the panel and the meaning of a tap.
 */
#include "warehouse/CounterView.h"

#include <utility>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/media/Camera.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "warehouse/StationSteps.h"

namespace game {

namespace {

void ActivateCounterControls(bool show, float speed) {
    if (Controlsmanager* controls = Controlsmanager::instance)
        controls->ActivateControls(show, speed);
    else
        LogSkipped("Controlsmanager", "ActivateControls", show ? "on" : "off");
}

UIController* CounterHud(std::string_view call) { return UIController::InstanceFor(call); }

// The primary pointer went down this frame: the first finger, or the left mouse button.
bool PrimaryPointerDown(engine::Vector2& at) {
    // A finger that is merely held down falls through to the mouse test. The position is written
    // only when the result is true.
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) {
            at = first.position;
            return true;
        }
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        at = engine::Vector2(mouse.x, mouse.y);
        return true;
    }
    return false;
}

// Without a UIController or a panel the answer is no, and taps go through to the scene.
bool LaptopPanelShown() {
    const UIController* ui = UIController::instance;
    const engine::GameObject* panel = ui ? ui->pcClickPanel.Get() : nullptr;
    return panel && panel->activeInHierarchy();
}

}  // namespace

// ---- the computer ------------------------------------------------------------------

void CounterViewComputer::Awake() {
    // The camera's placed pose is the target of the enter glide. It has to be read before
    // EnterCounterView first moves the camera to the player's eye, or that pose would be lost.
    if (engine::GameObject* cam = ReceptionCounterCam.Get()) {
        initialPos = cam->transform().position();
        initialRotation = cam->transform().rotation();
    }
}

void CounterViewComputer::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

// More than a query: a refusal also puts the trolley text on screen, so it belongs in the handling
// of a tap. Without a GameController the player counts as not mounted.
bool CounterViewComputer::RefusedOnTrolley() const {
    const GameController* gc = GameController::instance;
    if (!gc || !gc->IsMountedOnTrolley()) return false;
    if (UIController* ui = CounterHud("DisplayHoverObjectName")) ui->DisplayHoverObjectName(kTrolleyText, true, 0);
    return true;
}

engine::Transform* CounterViewComputer::EyeTransform() const {
    if (engine::Transform* eye = playerEye.Get()) return eye;
    const Controlsmanager* controls = Controlsmanager::instance;
    // The fallback eye is the second child of the controls object, so at least two children are
    // needed, and their order matters.
    if (!controls || controls->transform().childCount() < 2) return nullptr;
    return controls->transform().GetChild(1);
}

void CounterViewComputer::ShowCounterCamera(bool show) {
    if (engine::GameObject* cam = ReceptionCounterCam.Get()) cam->SetActive(show);
}

void CounterViewComputer::EnterCounterView() {
    // Stays set through the enter glide, the view and the glide back, until OnLeftCounter clears
    // it.
    enterCounter = true;
    // This pose is both the start of the enter glide and the target of the exit glide. If no eye
    // is found, the pose recorded earlier is kept.
    if (const engine::Transform* eye = EyeTransform()) {
        playerStartPosition = eye->position();
        playerStartRotation = eye->rotation();
    }
    // Placed before it is shown, so the first frame from the counter camera matches what the
    // player was seeing.
    if (engine::GameObject* cam = ReceptionCounterCam.Get())
        cam->transform().SetPositionAndRotation(playerStartPosition, playerStartRotation);
    ShowCounterCamera(true);
    ActivateCounterControls(false, 0.0f);
    if (UIController* ui = CounterHud("EnableFPSPanel")) ui->EnableFPSPanel(false);
    GlideCamera(BankReceptionCounterCameraState::Enter, &CounterViewComputer::OnEnteredCounter);
}

void CounterViewComputer::LeaveCounterView() {
    if (UIController* ui = CounterHud("EnableCashContainers")) ui->EnableCashContainers(false);
    // The controls, the FPS panel and the camera switch wait for OnLeftCounter, so the player
    // cannot walk during the glide back.
    GlideCamera(BankReceptionCounterCameraState::Exit, &CounterViewComputer::OnLeftCounter);
}

void CounterViewComputer::GlideCamera(BankReceptionCounterCameraState state, void (CounterViewComputer::*done)()) {
    CounterViewCamera* cam = ViewCamera();
    if (!cam) {
        engine::Debug::LogWarning(gameObject().name() + ": no counter camera; the view glides nowhere");
        return;
    }
    // The camera keeps this callback until the glide ends, so it holds a reference that is checked
    // when called and not a bare pointer to the computer.
    const engine::Ref<CounterViewComputer> self(this);
    cam->SetCameraState(state, [self, done] {
        if (CounterViewComputer* counter = self.Get()) (counter->*done)();
    });
}

void CounterViewComputer::OnEnteredCounter() {
    if (UIController* ui = CounterHud("EnableCashContainers")) {
        ui->EnableCashContainers(true);
        ui->UpdateGameProgressText(false, "");
    }
    ShowCounterPanel(true);
    stations::SendEvent("PlyrEntrCntr");
}

void CounterViewComputer::OnLeftCounter() {
    enterCounter = false;
    ActivateCounterControls(true, kLeaveWalkSpeed);
    // This runs inside the camera's own Update, through StepTransition, which is why Update tests
    // afterwards whether its object is still active.
    ShowCounterCamera(false);
    if (UIController* ui = CounterHud("EnableFPSPanel")) ui->EnableFPSPanel(true);
    ShowCounterPanel(false);
    if (CounterViewCamera* cam = ViewCamera()) cam->ResetState();
    stations::SendEvent("PlyrLeaveCntr");
}

// ---- the camera --------------------------------------------------------------------

void CounterViewCamera::SetCameraState(BankReceptionCounterCameraState state, std::function<void()> completeAction) {
    // Asking for the current state again is ignored entirely: the new callback is dropped and a
    // glide under way keeps its own.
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

void CounterViewCamera::HandleEnterState() {
    // The targets are copied once at the start of the glide, so later changes to the computer's
    // fields do not bend it. Without a computer the previous targets stay.
    const CounterViewComputer* counter = ViewComputer();
    if (!counter) return;
    targetPosition = counter->initialPos;
    targetRotation = counter->initialRotation;
    targetFOV = counter->focusCoustomerFieldOfView;
}

void CounterViewCamera::HandleExitState() {
    const CounterViewComputer* counter = ViewComputer();
    if (!counter) return;
    // The glide back ends at the eye pose recorded on entry; the eye is not read again.
    targetPosition = counter->playerStartPosition;
    targetRotation = counter->playerStartRotation;
    targetFOV = counter->initialFieldOfView;
}

void CounterViewCamera::Update() {
    if (startTransition) StepTransition();
    if (!gameObject().activeInHierarchy()) return;  // the glide back ended the view
    engine::Vector2 at;
    // Taps are ignored while a glide runs and while the laptop panel is up, so a press on that
    // panel does not also hit the scene behind it. The pointer test comes before TapAt because it
    // fills in the position.
    if (!startTransition && PrimaryPointerDown(at) && !LaptopPanelShown()) TapAt(at);
}

// Each frame covers a share of what is left that grows with the progress, so the
// first frame does not move and the last one lands exactly.
void CounterViewCamera::StepTransition() {
    engine::Transform& t = transform();
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    // With a progress step of 0.25 a frame, the shares are 0, 0.25, 0.5 and 0.75, leaving 1, 0.75,
    // 0.375 and 0.094 of the way. The fourth frame then brings the progress to 1 and snaps to the
    // target.
    const float share = engine::Mathf::Clamp01(transitionVal);
    t.SetPositionAndRotation(t.position() + (targetPosition - t.position()) * share,
                             engine::Quaternion::Lerp(t.rotation(), targetRotation, share));
    if (camera) camera->SetFieldOfView(camera->fieldOfView() + (targetFOV - camera->fieldOfView()) * share);
    transitionVal += engine::Time::deltaTime() * transitionSpeed;
    if (transitionVal < 1.0f) return;
    // Back to zero so that the next glide starts its progress from the beginning.
    transitionVal = 0.0f;
    if (camera) camera->SetFieldOfView(targetFOV);
    t.SetPositionAndRotation(targetPosition, targetRotation);
    startTransition = false;
    // The callback is moved out and the member cleared before the call, with the glide already
    // marked as ended. The callback can then reset this camera or start another glide without
    // overwriting the function that is running.
    std::function<void()> done = std::move(transitionCompleteAction);
    transitionCompleteAction = nullptr;
    if (done) done();
}

void CounterViewCamera::TapAt(engine::Vector2 screenPoint) {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const auto hit = engine::Physics::Raycast(
        camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0.0f)), engine::Physics::Infinity,
        engine::Physics::DefaultRaycastLayers);
    if (!hit || !hit->collider) return;
    // The tapped object is the one that holds the collider itself, so a handler looking up a
    // component finds it only on that same object. It is passed as a reference, which lets
    // OnTapped check it again between steps.
    OnTapped(engine::Ref<engine::GameObject>(&hit->collider->gameObject()));
}

}  // namespace game
