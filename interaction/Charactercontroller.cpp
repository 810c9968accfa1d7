#include "interaction/Charactercontroller.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

float MotorSharpness(float sharpness, float dt) { return 1.0f - std::exp(-sharpness * dt); }

constexpr float kStandingHeight = 2.0f;
constexpr float kCapsuleRadius = 0.5f;

}  // namespace

void Charactercontroller::Awake() {
    CurrentCharacterState = CharacterState::Default;
    Register();
}

// The motor may be authored after the component was added.
void Charactercontroller::Start() { Register(); }

void Charactercontroller::Register() {
    if (engine::CharacterMotor* m = Motor.Get())
        if (m->CharacterController() != this) m->SetCharacterController(this);
}

void Charactercontroller::TransitionToState(CharacterState newState) { CurrentCharacterState = newState; }

void Charactercontroller::SetFollwTargetPos(float _pos) {
    if (engine::Transform* t = CameraFollowPoint.Get()) {
        Vector3 p = t->localPosition();
        p.y = _pos;
        t->SetLocalPosition(p);
    }
}

void Charactercontroller::SetCapsule(float height) {
    if (engine::CharacterMotor* m = Motor.Get()) m->SetCapsuleDimensions(kCapsuleRadius, height, height * 0.5f);
}

void Charactercontroller::SetInputs(const PlayerCharacterInputs& inputs) {
    engine::CharacterMotor* m = Motor.Get();
    const Vector3 up = m ? m->CharacterUp() : Vector3::up();
    const Vector3 moveInput = Vector3::ClampMagnitude(Vector3(inputs.MoveAxisRight, 0.0f, inputs.MoveAxisForward), 1.0f);
    Vector3 planar = Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::forward(), up).normalized();
    if (planar.sqrMagnitude() == 0.0f)
        planar = Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::up(), up).normalized();
    const Quaternion planarRotation = Quaternion::LookRotation(planar, up);
    _moveInputVector = planarRotation * moveInput;
    _lookInputVector = OrientationMethod == game::OrientationMethod::TowardsCamera ? planar : _moveInputVector.normalized();

    if (inputs.JumpDown) {
        _timeSinceJumpRequested = 0.0f;
        _jumpRequested = true;
    }
    if (inputs.CrouchDown) {
        _shouldBeCrouching = true;
        if (!_isCrouching) {
            _isCrouching = true;
            SetCapsule(CrouchedCapsuleHeight);
            if (engine::Transform* mesh = MeshRoot.Get()) mesh->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
        }
    } else if (inputs.CrouchUp) {
        _shouldBeCrouching = false;
    }
}

void Charactercontroller::SetInputs(const AICharacterInputs& inputs) {
    _moveInputVector = inputs.MoveVector;
    _lookInputVector = inputs.LookVector;
}

void Charactercontroller::PostInputUpdate(float /*deltaTime*/, const Vector3& cameraForward) {
    if (!FramePerfectRotation) return;
    engine::CharacterMotor* m = Motor.Get();
    const Vector3 up = m ? m->CharacterUp() : Vector3::up();
    _lookInputVector = Vector3::ProjectOnPlane(cameraForward, up);
    if (_lookInputVector.magnitude() < 1e-5f) return;
    if (engine::Transform* mesh = MeshRoot.Get()) mesh->SetRotation(Quaternion::LookRotation(_lookInputVector, up));
}

void Charactercontroller::UpdateRotation(Quaternion& currentRotation, float deltaTime) {
    engine::CharacterMotor* m = Motor.Get();
    if (!m) return;
    if (_lookInputVector.sqrMagnitude() > 0.0f && OrientationSharpness > 0.0f) {
        const Vector3 smoothed =
            Vector3::Slerp(m->CharacterForward(), _lookInputVector, MotorSharpness(OrientationSharpness, deltaTime)).normalized();
        currentRotation = Quaternion::LookRotation(smoothed, m->CharacterUp());
    }
    const Vector3 currentUp = currentRotation * Vector3::up();
    const float t = MotorSharpness(BonusOrientationSharpness, deltaTime);
    auto turnUpTo = [&](const Vector3& target) {
        const Vector3 smoothed = Vector3::Slerp(currentUp, target, t);
        currentRotation = Quaternion::FromToRotation(currentUp, smoothed) * currentRotation;
    };
    switch (BonusOrientationMethod) {
        case game::BonusOrientationMethod::TowardsGravity:
            turnUpTo(-Gravity.normalized());
            break;
        case game::BonusOrientationMethod::TowardsGroundSlopeAndGravity:
            if (m->GroundingStatus().IsStableOnGround) {
                // Tilt about the bottom sphere's centre, not the base.
                const Vector3 bottom = m->TransientPosition() + currentUp * m->CapsuleRadius();
                turnUpTo(m->GroundingStatus().GroundNormal);
                m->SetTransientPosition(bottom + (currentRotation * Vector3::down()) * m->CapsuleRadius());
            } else {
                turnUpTo(-Gravity.normalized());
            }
            break;
        case game::BonusOrientationMethod::None:
            turnUpTo(Vector3::up());
            break;
    }
}

void Charactercontroller::UpdateVelocity(Vector3& currentVelocity, float deltaTime) {
    engine::CharacterMotor* m = Motor.Get();
    if (!m) return;
    const auto& ground = m->GroundingStatus();
    const Vector3 up = m->CharacterUp();
    if (ground.IsStableOnGround) {
        const float speed = currentVelocity.magnitude();
        const Vector3 normal = ground.GroundNormal;
        currentVelocity = m->GetDirectionTangentToSurface(currentVelocity, normal) * speed;
        const Vector3 inputRight = Vector3::Cross(_moveInputVector, up);
        const Vector3 reoriented = Vector3::Cross(normal, inputRight).normalized() * _moveInputVector.magnitude();
        const Vector3 target = reoriented * MaxStableMoveSpeed;
        currentVelocity = Vector3::Lerp(currentVelocity, target, MotorSharpness(StableMovementSharpness, deltaTime));
    } else {
        if (_moveInputVector.sqrMagnitude() > 0.0f) {
            Vector3 added = _moveInputVector * AirAccelerationSpeed * deltaTime;
            const Vector3 planar = Vector3::ProjectOnPlane(currentVelocity, up);
            if (planar.magnitude() < MaxAirMoveSpeed) {
                const Vector3 total = Vector3::ClampMagnitude(planar + added, MaxAirMoveSpeed);
                added = total - planar;
            } else if (Vector3::Dot(planar, added) > 0.0f) {
                added = Vector3::ProjectOnPlane(added, planar.normalized());
            }
            // No climbing steep slopes by air control.
            if (ground.FoundAnyGround && Vector3::Dot(currentVelocity + added, added) > 0.0f) {
                const Vector3 obstruction = Vector3::Cross(Vector3::Cross(up, ground.GroundNormal), up).normalized();
                added = Vector3::ProjectOnPlane(added, obstruction);
            }
            currentVelocity += added;
        }
        currentVelocity += Gravity * deltaTime;
        currentVelocity *= 1.0f / (1.0f + Drag * deltaTime);
    }

    _jumpedThisFrame = false;
    _timeSinceJumpRequested += deltaTime;
    if (_jumpRequested) {
        const bool onGround = AllowJumpingWhenSliding ? ground.FoundAnyGround : ground.IsStableOnGround;
        if (!_jumpConsumed && (onGround || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime)) {
            Vector3 direction = up;
            if (ground.FoundAnyGround && !ground.IsStableOnGround) direction = ground.GroundNormal;
            m->ForceUnground(0.1f);
            currentVelocity += direction * JumpUpSpeed - Vector3::Project(currentVelocity, up);
            currentVelocity += _moveInputVector * JumpScalableForwardSpeed;
            _jumpRequested = false;
            _jumpConsumed = true;
            _jumpedThisFrame = true;
        }
    }
    if (_internalVelocityAdd.sqrMagnitude() > 0.0f) {
        currentVelocity += _internalVelocityAdd;
        _internalVelocityAdd = Vector3::zero();
    }
}

void Charactercontroller::AfterCharacterUpdate(float deltaTime) {
    engine::CharacterMotor* m = Motor.Get();
    if (!m) return;
    if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime) _jumpRequested = false;
    const auto& ground = m->GroundingStatus();
    if (AllowJumpingWhenSliding ? ground.FoundAnyGround : ground.IsStableOnGround) {
        if (!_jumpedThisFrame) _jumpConsumed = false;
        _timeSinceLastAbleToJump = 0.0f;
    } else {
        _timeSinceLastAbleToJump += deltaTime;
    }
    if (_isCrouching && !_shouldBeCrouching) {
        SetCapsule(kStandingHeight);
        std::vector<engine::Collider*> overlaps;
        if (m->CharacterOverlap(m->TransientPosition(), m->TransientRotation(), overlaps) > 0) {
            SetCapsule(CrouchedCapsuleHeight);  // no room to stand up yet
        } else {
            if (engine::Transform* mesh = MeshRoot.Get()) mesh->SetLocalScale(Vector3::one());
            _isCrouching = false;
        }
    }
}

bool Charactercontroller::IsColliderValidForCollisions(engine::Collider& coll) {
    for (const auto& ignored : IgnoredColliders)
        if (ignored.Get() == &coll) return false;
    return true;
}

}  // namespace game
