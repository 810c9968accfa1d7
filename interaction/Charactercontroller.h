#pragma once
// The player's motor controller: stick input and the camera's heading become a walking
// velocity on the ground, air control, gravity, drag and jumps; the body turns toward
// the camera. The walking speed is MaxStableMoveSpeed, changed from outside only
// through Controlsmanager.
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterMotor.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

enum class OrientationMethod : int { TowardsCamera = 0, TowardsMovement = 1 };
enum class BonusOrientationMethod : int { None = 0, TowardsGravity = 1, TowardsGroundSlopeAndGravity = 2 };
enum class CharacterState : int { Default = 0 };

struct PlayerCharacterInputs {
    float MoveAxisForward = 0.0f;
    float MoveAxisRight = 0.0f;
    engine::Quaternion CameraRotation = engine::Quaternion::identity();
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
};

struct AICharacterInputs {
    engine::Vector3 MoveVector;
    engine::Vector3 LookVector;
};

class Charactercontroller : public engine::Behaviour, public engine::ICharacterController {
public:
    engine::Ref<engine::CharacterMotor> Motor;
    float MaxStableMoveSpeed = 10.0f;
    float StableMovementSharpness = 15.0f;
    float OrientationSharpness = 10.0f;
    game::OrientationMethod OrientationMethod = game::OrientationMethod::TowardsCamera;
    float MaxAirMoveSpeed = 15.0f;
    float AirAccelerationSpeed = 15.0f;
    float Drag = 0.1f;
    bool AllowJumpingWhenSliding = false;
    float JumpUpSpeed = 2.0f;
    float JumpScalableForwardSpeed = 10.0f;
    float JumpPreGroundingGraceTime = 0.0f;
    float JumpPostGroundingGraceTime = 0.0f;
    std::vector<engine::Ref<engine::Collider>> IgnoredColliders;
    game::BonusOrientationMethod BonusOrientationMethod = game::BonusOrientationMethod::None;
    float BonusOrientationSharpness = 10.0f;
    engine::Vector3 Gravity{0.0f, -30.0f, 0.0f};
    engine::Ref<engine::Transform> MeshRoot;
    engine::Ref<engine::Transform> CameraFollowPoint;
    float CrouchedCapsuleHeight = 1.0f;
    CharacterState CurrentCharacterState = CharacterState::Default;

    engine::Vector3 _moveInputVector;
    engine::Vector3 _lookInputVector;
    bool _jumpRequested = false;
    bool _jumpConsumed = false;
    bool _jumpedThisFrame = false;
    float _timeSinceJumpRequested = std::numeric_limits<float>::infinity();
    float _timeSinceLastAbleToJump = 0.0f;
    engine::Vector3 _internalVelocityAdd;
    bool _shouldBeCrouching = false;
    bool _isCrouching = false;
    bool FramePerfectRotation = true;

    void Awake() override;
    void Start() override;

    void SetInputs(const PlayerCharacterInputs& inputs);
    void SetInputs(const AICharacterInputs& inputs);
    void PostInputUpdate(float deltaTime, const engine::Vector3& cameraForward);
    void AddVelocity(const engine::Vector3& velocity) { _internalVelocityAdd += velocity; }
    void TransitionToState(CharacterState newState);
    void setMaxSpeed(float maxSpeed) { MaxStableMoveSpeed = maxSpeed; }
    void SetFollwTargetPos(float _pos);

    // Motor callbacks.
    void UpdateRotation(engine::Quaternion& currentRotation, float deltaTime) override;
    void UpdateVelocity(engine::Vector3& currentVelocity, float deltaTime) override;
    void AfterCharacterUpdate(float deltaTime) override;
    bool IsColliderValidForCollisions(engine::Collider& coll) override;

private:
    void Register();
    void SetCapsule(float height);
};

}  // namespace game
