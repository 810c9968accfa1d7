#pragma once
// The ridden trolley's contacts and ramp tilt: what it touches while pushed (walls and
// other solid things, not the floor it rolls on) holds the player back and refuses the
// dismount; a volume tagged "tilttrolly" tilts, lifts and shrinks the mount point.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
}  // namespace engine

namespace game {

class TrolleyCollision : public engine::Behaviour {
public:
    static constexpr const char* kTiltTag = "tilttrolly";
    static constexpr float kRecheckSeconds = 1.5f;
    static constexpr float kTrolleyWalkSpeed = 4.5f;

    bool isTilting = false;
    bool isResetting = false;
    engine::Ref<engine::GameObject> trolley;  // the mount point
    engine::Vector3 trolleyInitialPos;
    engine::Quaternion trolleyInitialRotation = engine::Quaternion::identity();
    engine::Vector3 tiltedPosition;
    engine::Quaternion tiltedRotation = engine::Quaternion::Euler(-45.0f, 0.0f, 0.0f);
    float tiltDuration = 0.5f;
    float tiltProgress = 0.0f;
    engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 scaledDown{0.6f, 0.6f, 0.6f};
    float scaleProgress = 0.0f;
    std::int32_t collisionCount = 0;
    float recheckTime = 0.0f;
    std::vector<engine::Ref<engine::Collider>> invalidColliders;
    // Layers of the floors the trolley rolls on: touching them never blocks it.
    int groundLayers = 0;

    // The ridden trolley touches something that holds it back.
    bool IsBlocked() const;

    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsRidden() const;
    bool Blocks(const engine::Collider& other) const;
    void AddContact(engine::Collider& other);
    void RemoveContact(const engine::Collider& other);
    void DropDeadContacts();
    void ApplySpeed();
    void StepTilt();
};

}  // namespace game
