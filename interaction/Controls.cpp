#include "interaction/Controls.h"

#include <algorithm>

#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchPad.h"
#include "interaction/Camerafollow.h"
#include "interaction/PlayervehicleInteraction.h"
#include "tutorial/GameTutorialManager.h"

namespace game {

void ReportControlStep(std::string_view subTask) {
    if (GameTutorialManager* tutorial = GameTutorialManager::instance)
        tutorial->OnSubTaskComplete("Control_T0", subTask);
    else
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", "Control_T0/" + std::string(subTask));
}

using engine::Vector2;
using engine::Vector3;

// ---- FloatingJoystick --------------------------------------------------------------

void FloatingJoystick::Start() {
    SetFloating(true);
    SetOpacity(std::clamp(targetAlphaUP, 0.0f, 1.0f), targetAlphaDown);
    if (engine::RectTransform* b = background.Get()) {
        fixedPosition = b->anchoredPosition();
        SetRestPosition(fixedPosition);
    }
    engine::Joystick::Start();
}

void FloatingJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (isPressed()) return;  // a second thumb leaves the held stick alone
    isPointerDown = true;
    engine::Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Joystick::OnPointerUp(eventData);
    if (!isPressed()) isPointerDown = false;
}

void FloatingJoystick::Update() {
    if (firstMoved || !isPointerDown) return;
    if (Direction().magnitude() <= deadZone()) return;
    movementTimer += engine::Time::deltaTime();
    if (movementTimer < kFirstMoveSeconds) return;
    firstMoved = true;
    movementTimer = 0.0f;
    ReportControlStep("Controls_T0_Move");
    SimulatePointerUp();
}

void FloatingJoystick::SimulatePointerUp() {
    if (!engine::EventSystem::current()) {
        engine::Debug::LogError("EventSystem is missing in the scene.");
        return;
    }
    engine::PointerEventData release;
    release.pointerId = pointerId();
    if (engine::RectTransform* b = background.Get()) release.position = b->anchoredPosition();
    release.synthetic = true;
    OnPointerUp(release);
}

// ---- Controllerinputmanager --------------------------------------------------------

void Controllerinputmanager::Start() {
    Charactercontroller* character = Character.Get();
    Camerafollow* camera = CharacterCamera.Get();
    if (!character || !camera) {
        engine::Debug::LogWarning("Controllerinputmanager: no character or camera; the player cannot move");
        return;
    }
    camera->SetFollowTransform(character->CameraFollowPoint.Get());
    engine::Transform* player = &character->transform();
    while (player->parent()) player = player->parent();
    camera->IgnoredColliders.clear();
    for (engine::Collider* c : player->gameObject().GetComponentsInChildren<engine::Collider>(true))
        camera->IgnoredColliders.emplace_back(c);
}

Vector2 Controllerinputmanager::Stick() const {
    const FloatingJoystick* stick = joystick.Get();
    return stick ? stick->Direction() : Vector2::zero();
}

void Controllerinputmanager::Update() {
    Charactercontroller* character = Character.Get();
    Camerafollow* camera = CharacterCamera.Get();
    if (!character || !camera) return;
    const Vector2 stick = Stick();
    characterInputs.MoveAxisForward = stick.y;
    characterInputs.MoveAxisRight = stick.x;
    characterInputs.CameraRotation = camera->transform().rotation();
    characterInputs.JumpDown = engine::Input::GetKeyDown(engine::KeyCode::Space);
    characterInputs.CrouchDown = engine::Input::GetKeyDown(engine::KeyCode::C);
    characterInputs.CrouchUp = engine::Input::GetKeyUp(engine::KeyCode::C);
    character->SetInputs(characterInputs);
}

// After the frame's other steps, so the view follows where the body ended up.
void Controllerinputmanager::LateUpdate() {
    Charactercontroller* character = Character.Get();
    Camerafollow* camera = CharacterCamera.Get();
    if (!character || !camera) return;
    const float dt = engine::Time::deltaTime();
    TurnWithCarrier(*character, *camera);
    character->PostInputUpdate(dt, camera->transform().forward());
    const Vector2 look = engine::Input::GetAxis2D("Touchpad");
    camera->UpdateWithInput(dt, 0.0f, Vector3(look.x, look.y, 0.0f));
}

// The view turns with a moving body the player stands on.
void Controllerinputmanager::TurnWithCarrier(Charactercontroller& character, Camerafollow& camera) {
    engine::CharacterMotor* motor = character.Motor.Get();
    engine::Rigidbody* carrier = camera.RotateWithPhysicsMover && motor ? motor->AttachedRigidbody() : nullptr;
    if (!carrier) {
        carrier_.Reset();
        return;
    }
    const engine::Quaternion now = carrier->transform().rotation();
    if (carrier_.Get() == carrier) {
        const engine::Quaternion turn = now * engine::Quaternion::Inverse(carrierRotation_);
        camera.PlanarDirection =
            Vector3::ProjectOnPlane(turn * camera.PlanarDirection, motor->CharacterUp()).normalized();
    }
    carrier_.Reset(carrier);
    carrierRotation_ = now;
}

namespace {

PlayervehicleInteraction* RidingComponent() {
    Controlsmanager* controls = Controlsmanager::instance;
    return controls ? controls->playervehicleInteraction.Get() : nullptr;
}

void StopRideSound(PlayervehicleInteraction* ride) {
    if (engine::AudioSource* s = ride ? ride->audioSource.Get() : nullptr) s->Stop();
}

}  // namespace

void Controllerinputmanager::FixedUpdate() {
    const Vector2 stick = Stick();
    engine::AudioSource* source = audioSource.Get();
    PlayervehicleInteraction* ride = RidingComponent();
    if (stick.x == 0.0f && stick.y == 0.0f) {
        isWalking = false;
        if (source) source->Stop();
        vehicleSoundPlayed = false;
        StopRideSound(ride);
        return;
    }
    isWalking = true;
    footstepTimer += engine::Time::fixedDeltaTime();
    if (footstepTimer >= footstepInterval) {
        PlayStepSound();
        footstepTimer = 0.0f;
    }
    if (!ride || !ride->IsRiding()) {
        vehicleSoundPlayed = false;
        StopRideSound(ride);
    }
}

void Controllerinputmanager::PlayStepSound() {
    if (PlayervehicleInteraction* ride = RidingComponent(); ride && ride->IsRiding()) {
        if (!vehicleSoundPlayed)
            if (engine::AudioSource* s = ride->audioSource.Get()) s->Play();
        vehicleSoundPlayed = true;
        return;
    }
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->SetClip(isFootstep1 ? footstep1 : footstep2);
    source->Play();
    isFootstep1 = !isFootstep1;
}

void Controllerinputmanager::MakePlayerJump() {
    if (Charactercontroller* c = Character.Get()) c->_jumpRequested = true;
}

void Controllerinputmanager::StopJump() {
    if (Charactercontroller* c = Character.Get()) c->_jumpRequested = false;
}

bool Controllerinputmanager::IsPlayerWalking() const {
    const Vector2 stick = Stick();
    return stick.x != 0.0f || stick.y != 0.0f;
}

// ---- Controlsmanager ---------------------------------------------------------------

void Controlsmanager::Awake() {
    instance = this;
    if (Charactercontroller* c = charactercontroller.Get()) characterMoveSpeed = c->MaxStableMoveSpeed;
    RegisterMethod(kStartControlsMethod, [this] { ActivateControls(true, characterMoveSpeed); });
}

void Controlsmanager::Start() { Invoke(kStartControlsMethod, kStartDelay); }

void Controlsmanager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Controlsmanager::ActivateControls(bool state, float speed) {
    if (engine::Image* mark = crosshair.Get()) mark->gameObject().SetActive(state);
    ActivateTouchPad(state);
    if (FloatingJoystick* stick = joystick.Get()) {
        stick->gameObject().SetActive(state);
        stick->SimulatePointerUp();
    }
    // A hoverboard ride with time left keeps its own speed.
    if (const PlayervehicleInteraction* ride = playervehicleInteraction.Get(); ride && ride->acquireTime > 0.0f) return;
    UpdateCharacterSpeed(speed);
}

void Controlsmanager::UpdateCharacterSpeed(float _speed) {
    if (Charactercontroller* c = charactercontroller.Get()) c->setMaxSpeed(_speed);
}

void Controlsmanager::UpdateSensitivity(float value) {
    if (engine::TouchPad* pad = touchpad.Get()) pad->SetSensitivity(value);
}

void Controlsmanager::AddToIgnoreCollision(engine::Collider* _box) {
    if (Charactercontroller* c = charactercontroller.Get()) c->IgnoredColliders.emplace_back(_box);
}

void Controlsmanager::RemoveItemToIgnoreCollision() {
    if (Charactercontroller* c = charactercontroller.Get())
        if (!c->IgnoredColliders.empty()) c->IgnoredColliders.pop_back();
}

void Controlsmanager::ChangePlayerPosition(const engine::Transform& newPosition) {
    if (engine::CharacterMotor* motor = kinematicCharacterMotor.Get())
        motor->SetPositionAndRotation(newPosition.position(), engine::Quaternion::identity(), true);
}

// The pad component goes off, not its object: the tap handler shares that object.
void Controlsmanager::ActivateTouchPad(bool state) {
    if (engine::TouchPad* pad = touchpad.Get()) pad->SetEnabled(state);
}

void Controlsmanager::OnUpdateTool(const std::string& _toolName) {
    engine::Debug::Log("Tool name is   " + _toolName);
    if (engine::Animator* a = anim.Get()) a->Play(_toolName);
}

void Controlsmanager::ApplyTool() {
    if (engine::Animator* a = anim.Get()) a->SetBool("Apply", isButtonDown);
}

void Controlsmanager::PointerUp() {
    isButtonDown = false;
    if (engine::Animator* a = anim.Get()) a->SetTrigger("stopApply");
}

void Controlsmanager::WashTool() {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("wash");
}

void Controlsmanager::Dustbin() {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("apply");
}

}  // namespace game
