#pragma once
// A body simulated by the physics world. The colliders on its object and on children
// without a rigid body of their own make up its shape; its centre of mass is the
// object's origin.
//
// Dynamic bodies write their pose to the transform after each fixed step; moving
// the transform teleports them. Kinematic bodies follow their transform (or
// MovePosition/MoveRotation) and push dynamic bodies out of the way. Disabling the
// component takes the body out of the world; its colliders then act as static ones.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    float mass() const { return mass_; }
    void SetMass(float value);  // above 0
    float drag() const { return drag_; }
    void SetDrag(float value);  // 0 or more; linear velocity loses drag x dt per second
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);

    // World-space, units per second. Setting either wakes the body; ignored while kinematic.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point on the body (for a kinematic one, from its last move).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The simulated pose (the transform's while the body is not in the world).
    Vector3 position() const;
    Quaternion rotation() const;

    // Force and Acceleration act over the next fixed step; Impulse and VelocityChange
    // change the velocity at once. Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body in the next fixed step; kinematic bodies push what they meet.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class physics_detail::WorldImpl;
    physics_detail::BodyProxy* proxy_ = nullptr;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is out of the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;
    Vector3 pendingTorque_;
    bool sleepPending_ = false;  // Sleep() before the body was in the world
};

}  // namespace engine
