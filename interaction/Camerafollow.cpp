#include "interaction/Camerafollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {
float FollowSharpness(float sharpness, float dt) { return 1.0f - std::exp(-sharpness * dt); }
}  // namespace

void Camerafollow::Awake() {
    currentDistance_ = DefaultDistance;
    TargetDistance = DefaultDistance;
    targetVerticalAngle_ = 0.0f;
    PlanarDirection = Vector3::forward();
}

void Camerafollow::SetFollowTransform(engine::Transform* t) {
    followTransform_.Reset(t);
    if (!t) return;
    PlanarDirection = t->forward();
    currentFollowPosition_ = t->position();
}

bool Camerafollow::IsIgnored(const engine::Collider* c) const {
    for (const auto& ignored : IgnoredColliders)
        if (ignored.Get() == c) return true;
    return false;
}

void Camerafollow::UpdateWithInput(float deltaTime, float zoomInput, Vector3 rotationInput) {
    engine::Transform* follow = followTransform_.Get();
    if (!follow) return;
    if (InvertX) rotationInput.x *= -1.0f;
    if (InvertY) rotationInput.y *= -1.0f;
    engine::Transform& self = transform();
    const Vector3 up = follow->up();

    PlanarDirection = Quaternion::AngleAxis(rotationInput.x * RotationSpeed, up) * PlanarDirection;
    PlanarDirection = Vector3::Cross(up, Vector3::Cross(PlanarDirection, up));
    const Quaternion planarRotation = Quaternion::LookRotation(PlanarDirection, up);
    targetVerticalAngle_ -= rotationInput.y * RotationSpeed;
    targetVerticalAngle_ = std::clamp(targetVerticalAngle_, MinVerticalAngle, MaxVerticalAngle);
    const Quaternion verticalRotation = Quaternion::Euler(targetVerticalAngle_, 0.0f, 0.0f);
    const Quaternion rotation =
        Quaternion::Slerp(self.rotation(), planarRotation * verticalRotation, FollowSharpness(RotationSharpness, deltaTime));
    self.SetRotation(rotation);

    TargetDistance = std::clamp(TargetDistance + zoomInput * DistanceMovementSpeed, MinDistance, MaxDistance);
    currentFollowPosition_ =
        Vector3::Lerp(currentFollowPosition_, follow->position(), FollowSharpness(FollowingSharpness, deltaTime));

    // Nothing to look past at zero distance (first person).
    float obstruction = -1.0f;
    if (TargetDistance > 0.0f) {
        engine::Physics::SphereCastAll(currentFollowPosition_, ObstructionCheckRadius, -(rotation * Vector3::forward()),
                                       obstructionHits_, TargetDistance, ObstructionLayers,
                                       engine::QueryTriggerInteraction::Ignore);
        const auto& hits = obstructionHits_;
        const int n = std::min<int>(static_cast<int>(hits.size()), kMaxObstructions);
        for (int i = 0; i < n; ++i) {
            const auto& hit = hits[static_cast<std::size_t>(i)];
            if (hit.distance <= 0.0f || IsIgnored(hit.collider)) continue;
            if (obstruction < 0.0f || hit.distance < obstruction) obstruction = hit.distance;
        }
    }
    if (obstruction >= 0.0f)
        currentDistance_ = engine::Mathf::Lerp(currentDistance_, obstruction, FollowSharpness(ObstructionSharpness, deltaTime));
    else
        currentDistance_ =
            engine::Mathf::Lerp(currentDistance_, TargetDistance, FollowSharpness(DistanceMovementSharpness, deltaTime));

    Vector3 position = currentFollowPosition_ - (rotation * Vector3::forward()) * currentDistance_;
    position += self.right() * FollowPointFraming.x;
    position += self.up() * FollowPointFraming.y;
    self.SetPosition(position);
}

}  // namespace game
