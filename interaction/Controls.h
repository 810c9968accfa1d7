#pragma once
// The player's controls: the movement stick (FloatingJoystick), the input bridge that
// feeds the controller and the look camera every frame and plays the footsteps
// (Controllerinputmanager), and the facade through which the rest of the game switches
// the controls on and off and changes the walking speed (Controlsmanager).
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Joystick.h"
#include "interaction/Charactercontroller.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterMotor;
class Collider;
class Image;
class Rigidbody;
class TouchPad;
}  // namespace engine

namespace game {

// Reports a step of the control tutorial's task "Control_T0" (moving, swiping).
void ReportControlStep(std::string_view subTask);

class Camerafollow;
class PlayervehicleInteraction;
class PlayerWeaponsInteraction;

// The stick moves to where the thumb lands and fades while untouched. Holding it out of
// its dead zone for 2 s reports the control tutorial's move step once.
class FloatingJoystick : public engine::Joystick {
public:
    static constexpr float kFirstMoveSeconds = 2.0f;

    float targetAlphaUP = 0.2f;
    float targetAlphaDown = 1.0f;
    engine::Vector2 fixedPosition;
    bool firstMoved = false;
    float movementTimer = 0.0f;
    bool isPointerDown = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void SimulatePointerUp();

protected:
    void Start() override;
    void Update() override;
};

class Controllerinputmanager : public engine::Behaviour {
public:
    engine::Ref<Charactercontroller> Character;
    engine::Ref<Camerafollow> CharacterCamera;
    engine::Vector3 _smoothedLookInput;
    engine::Ref<FloatingJoystick> joystick;
    float _smoothingFactor = 0.0f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr footstep1, footstep2;
    float footstepInterval = 0.5f;
    bool isWalking = false;
    bool isFootstep1 = false;
    float footstepTimer = 0.0f;
    PlayerCharacterInputs characterInputs;
    bool vehicleSoundPlayed = false;

    void MakePlayerJump();
    void StopJump();
    bool IsPlayerWalking() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Vector2 Stick() const;
    void PlayStepSound();
    void TurnWithCarrier(Charactercontroller& character, Camerafollow& camera);

    engine::Ref<engine::Rigidbody> carrier_;
    engine::Quaternion carrierRotation_ = engine::Quaternion::identity();
};

class Controlsmanager : public engine::Behaviour {
public:
    static constexpr const char* kStartControlsMethod = "StartControls";
    static constexpr float kStartDelay = 0.2f;

    static inline Controlsmanager* instance = nullptr;

    engine::Ref<engine::CharacterMotor> kinematicCharacterMotor;
    engine::Ref<engine::TouchPad> touchpad;
    engine::Ref<Charactercontroller> charactercontroller;
    engine::Ref<FloatingJoystick> joystick;
    engine::Ref<PlayervehicleInteraction> playervehicleInteraction;
    engine::Ref<PlayerWeaponsInteraction> weaponsInteraction;  // the broom blow at a thief
    float characterStoppingSpeed = 1.0f;
    float characterMoveSpeed = 0.0f;
    engine::Ref<engine::Image> crosshair;
    engine::Ref<engine::Animator> anim;
    bool isButtonDown = false;
    bool isOnHoverBoard = false;

    void ActivateControls(bool state, float speed);
    void UpdateCharacterSpeed(float _speed);
    void UpdateSensitivity(float value);
    void AddToIgnoreCollision(engine::Collider* _box);
    void RemoveItemToIgnoreCollision();
    void ChangePlayerPosition(const engine::Transform& newPosition);
    void StopPlayer() { UpdateCharacterSpeed(characterStoppingSpeed); }
    void MovePlayer() { UpdateCharacterSpeed(characterMoveSpeed); }
    void ActivateTouchPad(bool state);

    // Tool animator.
    void OnUpdateTool(const std::string& _toolName);
    void ApplyTool();
    void PointerUp();
    void WashTool();
    void Dustbin();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
