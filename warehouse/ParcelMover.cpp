#include "warehouse/ParcelMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/Parcel.h"

namespace game {

using engine::Vector3;

void ParcelMover::Awake() {
    if (!selfCol) selfCol.Reset(gameObject().GetComponent<engine::Collider>());
    if (!parcel) parcel.Reset(gameObject().GetComponent<Parcel>());
}

void ParcelMover::Start() { LinkOwnParts(); }

void ParcelMover::LinkOwnParts() {
    if (!parcel) parcel.Reset(gameObject().GetComponent<Parcel>());
    if (!rb) rb.Reset(gameObject().GetComponent<engine::Rigidbody>());
    if (!selfCol) selfCol.Reset(gameObject().GetComponent<engine::Collider>());
}

void ParcelMover::OnDestroy() {
    // A parcel destroyed mid-carry must not leave its belt refusing to be picked up.
    const Parcel* p = parcel.Get();
    if (p && p->isOnBelt) SetBeltOccupied(false);
}

ConveyorBelt* ParcelMover::CarryingBelt() const {
    const Parcel* p = parcel.Get();
    engine::GameObject* belt = p ? p->Conveyorbelt.Get() : nullptr;
    return belt ? belt->GetComponent<ConveyorBelt>() : nullptr;
}

void ParcelMover::SetBeltOccupied(bool occupied) const {
    if (ConveyorBelt* belt = CarryingBelt()) belt->isBeltOcuupied = occupied;
}

void ParcelMover::StartMoving(const std::vector<engine::Ref<engine::Transform>>& points, float speed,
                              const engine::Ref<engine::Transform>& placingPoint) {
    LinkOwnParts();
    if (moveRoutine) StopCoroutine(moveRoutine);
    moveRoutine = StartCoroutine(Carry(points, speed, placingPoint));
}

void ParcelMover::StopMoving() {
    StopAllCoroutines();
    moveRoutine = {};
}

void ParcelMover::Resume() {
    isPaused = false;
    if (engine::Rigidbody* body = rb.Get())
        body->SetConstraints(body->constraints() & ~engine::RigidbodyConstraints::FreezePosition);
}

bool ParcelMover::BlockedAhead(const Vector3& direction, float reach) const {
    if (direction.sqrMagnitude() == 0.0f) return false;  // sitting on the point: nothing is ahead
    const engine::GameObject& self = gameObject();
    const engine::Collider* own = selfCol.Get();
    engine::Physics::RaycastAll(transform().position(), direction, aheadHits_, reach);
    for (const engine::RaycastHit& hit : aheadHits_) {
        const engine::Collider* c = hit.collider;
        if (!c || c == own || &c->gameObject() == &self) continue;
        const engine::GameObject& go = c->gameObject();
        if (go.GetComponent<ParcelMover>() || go.CompareTag("Door")) return true;
    }
    return false;
}

engine::Routine ParcelMover::Carry(std::vector<engine::Ref<engine::Transform>> points, float speed,
                                   engine::Ref<engine::Transform> placingPoint) {
    engine::Transform& self = transform();
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (const engine::Transform* place = placingPoint.Get()) {
        Vector3 pos = self.position();
        pos.y = place->position().y;
        self.SetPosition(pos);
    }
    self.SetRotation(engine::Quaternion::identity());

    for (const engine::Ref<engine::Transform>& pointRef : points) {
        for (;;) {
            const engine::Transform* point = pointRef.Get();
            if (!point) break;  // gone with its belt
            const Vector3 target = point->position();
            const Vector3 to = target - self.position();
            const float distance = to.magnitude();
            if (distance <= kArrived) {
                self.SetPosition(target);
                break;
            }
            SetBeltOccupied(true);
            const Vector3 direction = distance < Vector3::kEpsilon ? Vector3::zero() : to / distance;
            if (!isPaused && BlockedAhead(direction, pauseDistance)) {
                isNear = true;
                isPaused = true;
                if (engine::Rigidbody* body = rb.Get())
                    body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezePosition);
            }
            if (isPaused && !BlockedAhead(direction, resumeDistance)) Resume();
            if (!isPaused) {
                if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
                self.SetPosition(Vector3::MoveTowards(self.position(), target, speed * engine::Time::deltaTime()));
            }
            co_await engine::NextFrame();
        }
    }

    if (Parcel* p = parcel.Get()) p->isOnBelt = false;
    SetBeltOccupied(false);
    // A short wait at the end, so that a belt whose loading zone lies there takes over.
    float waited = 0.0f;
    for (;;) {
        if (const Parcel* p = parcel.Get(); p && p->isOnBelt) co_return;
        if (waited >= kDropAfter) break;
        if (!isPaused) waited += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    if (Parcel* p = parcel.Get()) p->Conveyorbelt.Reset();
    moveRoutine = {};
}

}  // namespace game
