#pragma once
// Carries a parcel along a belt's points: it halts while another carried parcel or a
// door lies just ahead, goes on once the way is clear for a little longer, and lets the
// parcel drop shortly after the last point unless another belt has taken it by then.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class ConveyorBelt;
class Parcel;

class ParcelMover : public engine::Behaviour {
public:
    static constexpr float kArrived = 0.05f;
    static constexpr float kDropAfter = 0.7f;  // seconds past the last point, halted time not counted

    engine::RoutineHandle moveRoutine;
    bool isPaused = false;
    bool isColliding = false;
    engine::Ref<Parcel> parcel;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> selfCol;
    float pauseDistance = 0.5f;
    float resumeDistance = 1.0f;
    bool isNear = false;

    // Stops a carry in progress and starts a new one through the points, in order.
    void StartMoving(const std::vector<engine::Ref<engine::Transform>>& points, float speed,
                     const engine::Ref<engine::Transform>& placingPoint);
    void Resume();
    // Ends the carry at once (the parcel was picked up or taken by a judge).
    void StopMoving();

    // The belt the parcel rides, or null.
    ConveyorBelt* CarryingBelt() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LinkOwnParts();
    engine::Routine Carry(std::vector<engine::Ref<engine::Transform>> points, float speed,
                          engine::Ref<engine::Transform> placingPoint);
    // The first carried parcel or door within reach along the direction.
    bool BlockedAhead(const engine::Vector3& direction, float reach) const;
    void SetBeltOccupied(bool occupied) const;

    mutable std::vector<engine::RaycastHit> aheadHits_;  // kept: looking ahead every frame allocates nothing
};

}  // namespace game
