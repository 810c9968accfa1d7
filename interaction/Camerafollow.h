#pragma once
// The look camera: follows a point on the player and turns with the look pad. The
// scene's distances (all 0) make it a first-person view.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}  // namespace engine

namespace game {

class Camerafollow : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> Camera;
    engine::Vector2 FollowPointFraming;
    float FollowingSharpness = 10000.0f;
    float DefaultDistance = 6.0f;
    float MinDistance = 0.0f;
    float MaxDistance = 10.0f;
    float DistanceMovementSpeed = 5.0f;
    float DistanceMovementSharpness = 10.0f;
    bool InvertX = false;
    bool InvertY = false;
    float DefaultVerticalAngle = 20.0f;
    float MinVerticalAngle = -90.0f;
    float MaxVerticalAngle = 90.0f;
    float RotationSpeed = 1.0f;
    float RotationSharpness = 10000.0f;
    bool RotateWithPhysicsMover = false;
    float ObstructionCheckRadius = 0.2f;
    int ObstructionLayers = engine::Physics::AllLayers;
    float ObstructionSharpness = 10000.0f;
    std::vector<engine::Ref<engine::Collider>> IgnoredColliders;
    static constexpr int kMaxObstructions = 32;

    engine::Vector3 PlanarDirection = engine::Vector3::forward();
    float TargetDistance = 0.0f;

    void Awake() override;
    void SetFollowTransform(engine::Transform* t);
    engine::Transform* FollowTransform() const { return followTransform_.Get(); }
    void UpdateWithInput(float deltaTime, float zoomInput, engine::Vector3 rotationInput);
    float CurrentDistance() const { return currentDistance_; }
    float TargetVerticalAngle() const { return targetVerticalAngle_; }

private:
    bool IsIgnored(const engine::Collider* c) const;

    engine::Ref<engine::Transform> followTransform_;
    std::vector<engine::RaycastHit> obstructionHits_;  // kept between frames
    float currentDistance_ = 0.0f;
    float targetVerticalAngle_ = 0.0f;
    engine::Vector3 currentFollowPosition_;
};

}  // namespace game
