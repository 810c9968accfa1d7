#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::QueryFilter;
using physics_detail::ToBt;
using physics_detail::World;
using physics_detail::WorldImpl;

namespace {

// The capsule keeps this far from what it touches, so sweeps start clear of contact.
constexpr float kSkin = 0.01f;
constexpr float kRad2Deg = 57.2957795f;

btVector3 ProjectOnPlane(const btVector3& v, const btVector3& n) { return v - n * v.dot(n); }

btVector3 SafeNormalized(const btVector3& v) {
    const float l = v.length();
    return l > 1e-6f ? v / l : btVector3(0, 0, 0);
}

struct SweepHit {
    ColliderProxy* collider = nullptr;
    float distance = 0.0f;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

}  // namespace

struct CharacterMotor::State {
    bool initialized = false;
    btVector3 position{0, 0, 0};
    btQuaternion rotation = btQuaternion::getIdentity();
    btVector3 writtenPosition{0, 0, 0};
    btQuaternion writtenRotation = btQuaternion::getIdentity();
    bool poseErrorLogged = false;

    bool mustUnground = false;
    float mustUngroundTime = 0.0f;
    std::optional<btVector3> moveTo;
    std::optional<btQuaternion> rotateTo;

    Ref<Rigidbody> attached;
    btVector3 attachedVelocity{0, 0, 0};

    std::unique_ptr<btCapsuleShape> shape;
    float shapeRadius = -1.0f, shapeHeight = -1.0f;
    std::function<bool(Collider&)> accept;
    const BodyProxy* self = nullptr;
    // What `accept` reads, refreshed every step: the filter itself is built once so a
    // step allocates nothing.
    ICharacterController* ctl = nullptr;
    WorldImpl* world = nullptr;
};

// --- set-up --------------------------------------------------------------------------------------

CharacterMotor::CharacterMotor() : state_(std::make_unique<State>()) {}

CharacterMotor::~CharacterMotor() {
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* w = e->GetSystem<PhysicsWorld>()) w->impl().RemoveMotor(*this);
}

void CharacterMotor::Awake() {
    CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
    if (!capsule) capsule = gameObject().AddComponent<CapsuleCollider>();
    capsule_ = capsule;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    body_ = body;
    ApplyCapsule();
}

void CharacterMotor::OnEnable() {
    state_->initialized = false;
    World().AddMotor(*this);
}

void CharacterMotor::OnDisable() { World().RemoveMotor(*this); }
void CharacterMotor::OnDestroy() { World().RemoveMotor(*this); }

void CharacterMotor::SetCharacterController(ICharacterController* controller) {
    controllerRaw_ = controller;
    controllerRef_.Reset(controller);
    controllerIsObject_ = controller && dynamic_cast<Object*>(controller) != nullptr;
}

ICharacterController* CharacterMotor::CharacterController() const {
    if (!controllerRaw_) return nullptr;
    return controllerIsObject_ ? controllerRef_.Get() : controllerRaw_;
}

void CharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
    if (!std::isfinite(radius) || !std::isfinite(height) || !std::isfinite(yOffset) || radius <= 0.0f) {
        Debug::LogError("CharacterMotor on '" + gameObject().name() +
                        "': capsule radius must be above 0 and every dimension a number");
        return;
    }
    radius_ = radius;
    height_ = std::max(height, radius * 2.0f);
    yOffset_ = yOffset;
    ApplyCapsule();
}

void CharacterMotor::ApplyCapsule() {
    if (CapsuleCollider* c = capsule_.Get()) {
        c->SetRadius(radius_);
        c->SetHeight(height_);
        c->SetCenter(Vector3(0, yOffset_, 0));
        c->SetDirection(1);
    }
}

CapsuleCollider* CharacterMotor::Capsule() const { return capsule_.Get(); }
Rigidbody* CharacterMotor::Body() const { return body_.Get(); }

// --- state ------------------------------------------------------------------------------------------

Vector3 CharacterMotor::TransientPosition() const {
    return state_->initialized ? FromBt(state_->position) : transform().position();
}
Quaternion CharacterMotor::TransientRotation() const {
    return state_->initialized ? FromBt(state_->rotation) : transform().rotation();
}
Vector3 CharacterMotor::CharacterUp() const { return FromBt(quatRotate(ToBt(TransientRotation()), btVector3(0, 1, 0))); }
Vector3 CharacterMotor::CharacterForward() const {
    return FromBt(quatRotate(ToBt(TransientRotation()), btVector3(0, 0, 1)));
}
Vector3 CharacterMotor::CharacterRight() const {
    return FromBt(quatRotate(ToBt(TransientRotation()), btVector3(1, 0, 0)));
}
Vector3 CharacterMotor::Velocity() const { return BaseVelocity + FromBt(state_->attachedVelocity); }
Rigidbody* CharacterMotor::AttachedRigidbody() const { return state_->attached.Get(); }
Vector3 CharacterMotor::AttachedRigidbodyVelocity() const { return FromBt(state_->attachedVelocity); }
bool CharacterMotor::MustUnground() const { return state_->mustUnground || state_->mustUngroundTime > 0.0f; }

// --- commands -----------------------------------------------------------------------------------------

void CharacterMotor::SetPosition(const Vector3& position, bool) {
    SetPositionAndRotation(position, TransientRotation());
}

void CharacterMotor::SetRotation(const Quaternion& rotation, bool) {
    SetPositionAndRotation(TransientPosition(), rotation);
}

void CharacterMotor::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation, bool) {
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Debug::LogError("CharacterMotor on '" + gameObject().name() + "': position and rotation must be numbers");
        return;
    }
    State& s = *state_;
    s.position = ToBt(position);
    s.rotation = ToBt(rotation);
    s.initialized = true;
    s.moveTo.reset();
    s.rotateTo.reset();
    transform().SetPositionAndRotation(FromBt(s.position), FromBt(s.rotation));
    s.writtenPosition = ToBt(transform().position());
    s.writtenRotation = ToBt(transform().rotation());
    if (Rigidbody* rb = body_.Get())
        if (BodyProxy* b = World().BodyOf(*rb)) World().SyncBodyNow(*b);
}

void CharacterMotor::SetTransientPosition(const Vector3& position) {
    if (!IsFinite(position)) {
        Debug::LogError("CharacterMotor.SetTransientPosition on '" + gameObject().name() + "' needs finite values");
        return;
    }
    state_->position = ToBt(position);
    state_->initialized = true;
}

void CharacterMotor::MoveCharacter(const Vector3& toPosition) {
    if (IsFinite(toPosition)) state_->moveTo = ToBt(toPosition);
}

void CharacterMotor::RotateCharacter(const Quaternion& toRotation) {
    if (IsFinite(toRotation)) state_->rotateTo = ToBt(toRotation);
}

void CharacterMotor::ForceUnground(float time) {
    state_->mustUnground = true;
    state_->mustUngroundTime = std::max(time, 0.0f);
}

Vector3 CharacterMotor::GetDirectionTangentToSurface(const Vector3& direction, const Vector3& surfaceNormal) const {
    const btVector3 up = ToBt(CharacterUp());
    const btVector3 right = ToBt(direction).cross(up);
    return FromBt(SafeNormalized(ToBt(surfaceNormal).cross(right)));
}

bool CharacterMotor::IsStableOnNormal(const Vector3& normal) const {
    const btVector3 n = SafeNormalized(ToBt(normal));
    if (n.length2() == 0.0f) return false;
    const float cosine = std::clamp(n.dot(ToBt(CharacterUp())), -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg <= MaxStableSlopeAngle;
}

// --- the update -----------------------------------------------------------------------------------------

namespace {

// Everything one update needs, with the motor's own settings at hand.
class MotorStep {
public:
    MotorStep(CharacterMotor& m, CharacterMotor::State& s, ICharacterController* ctl, WorldImpl& w,
              CharacterGroundingReport& grounding, int collidable, float radius, float height, float yOffset)
        : m_(m), s_(s), ctl_(ctl), w_(w), grounding_(grounding), radius_(radius), yOffset_(yOffset) {
        filter_.layerMask = collidable;
        filter_.hitTriggers = false;
        filter_.skipIgnoreRaycastLayer = false;
        filter_.skipDynamicBodies = true;
        filter_.ignoreBody = s.self;
        filter_.accept = &s.accept;
        const float cylinder = std::max(0.0f, height - 2.0f * radius);
        if (!s.shape || s.shapeRadius != radius || s.shapeHeight != height) {
            s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            s.shapeRadius = radius;
            s.shapeHeight = height;
        }
        halfCylinder_ = cylinder * 0.5f;
    }

    btVector3 Up() const { return quatRotate(s_.rotation, btVector3(0, 1, 0)); }

    btTransform CapsulePose(const btVector3& pos) const {
        return btTransform(s_.rotation, pos + quatRotate(s_.rotation, btVector3(0, yOffset_, 0)));
    }

    bool Sweep(const btVector3& pos, const btVector3& dir, float distance, SweepHit& out,
               const BodyProxy* alsoIgnore = nullptr) {
        if (distance <= 0.0f) return false;
        QueryFilter f = filter_;
        f.ignoreBody2 = alsoIgnore;
        const btTransform from = CapsulePose(pos);
        btTransform to = from;
        to.setOrigin(from.getOrigin() + dir * distance);
        const auto h = w_.SweepClosest(*s_.shape, from, to, f);
        if (!h) return false;
        out.collider = h->collider;
        out.distance = h->fraction * distance;
        out.normal = h->normal;
        out.point = h->point;
        return true;
    }

    std::optional<physics_detail::QueryHit> Ray(const btVector3& from, const btVector3& to) {
        return w_.RayClosest(from, to, filter_);
    }

    bool IsStable(const btVector3& normal) const { return m_.IsStableOnNormal(FromBt(normal)); }

    bool OnStableLayer(const ColliderProxy* c) const {
        return c && ((static_cast<unsigned>(m_.StableGroundLayers) >> c->collider->gameObject().layer()) & 1u);
    }

    // Stability of a surface met at `point` with the character at `atPos`; asks the
    // controller to adjust the report when `report` is wanted.
    HitStabilityReport Evaluate(const SweepHit& hit, const btVector3& atPos, bool tellController) {
        HitStabilityReport r;
        const btVector3 up = Up();
        r.IsStable = IsStable(hit.normal) && OnStableLayer(hit.collider);
        const btVector3 lateral = SafeNormalized(ProjectOnPlane(hit.normal, up));
        if (lateral.length2() > 0.0f) {
            constexpr float kLift = 0.05f, kInset = 0.02f;
            const btVector3 inner = hit.point + up * kLift - lateral * kInset;
            const btVector3 outer = hit.point + up * kLift + lateral * kInset;
            if (auto h = Ray(inner, inner - up * (kLift * 2.0f))) {
                r.FoundInnerNormal = true;
                r.InnerNormal = FromBt(h->normal);
            }
            if (auto h = Ray(outer, outer - up * (kLift * 2.0f))) {
                r.FoundOuterNormal = true;
                r.OuterNormal = FromBt(h->normal);
            }
            // The edge of a step or ledge under the lower hemisphere holds the character.
            const float height = (hit.point - atPos).dot(up);
            const btVector3 bottomCentre = atPos + up * (yOffset_ - halfCylinder_);
            if (!r.IsStable && r.FoundInnerNormal && IsStable(ToBt(r.InnerNormal)) && OnStableLayer(hit.collider) &&
                height <= m_.MaxStepHeight + kSkin && (hit.point - bottomCentre).dot(up) < 0.0f) {
                r.IsStable = true;
                r.LedgeDetected = !r.FoundOuterNormal || !IsStable(ToBt(r.OuterNormal));
            }
        }
        if (tellController && ctl_)
            ctl_->ProcessHitStabilityReport(*hit.collider->collider, FromBt(hit.normal), FromBt(hit.point),
                                            FromBt(atPos), FromBt(s_.rotation), r);
        return r;
    }

    void ResolveOverlaps(int iterations) {
        for (int i = 0; i < iterations; ++i) {
            std::vector<physics_detail::OverlapContact> contacts;
            w_.Overlap(*s_.shape, CapsulePose(s_.position), filter_, contacts);
            bool moved = false;
            for (const auto& c : contacts) {
                if (c.distance >= -1e-4f || !IsFinite(c.normal) || c.normal.length2() < 0.5f) continue;
                s_.position += c.normal * (-c.distance + kSkin * 0.5f);
                moved = true;
            }
            if (!moved) break;
        }
    }

    void ProbeGround(const CharacterGroundingReport& last) {
        grounding_ = CharacterGroundingReport{};
        if (m_.MustUnground()) return;
        const btVector3 up = Up();
        const float touchReach = kSkin * 2.0f + std::max(0.0f, m_.GroundDetectionExtraDistance);
        float reach = touchReach;
        if (last.IsStableOnGround && !last.SnappingPrevented) reach = std::max(reach, std::max(radius_, m_.MaxStepHeight));
        SweepHit hit;
        if (!Sweep(s_.position, -up, reach + kSkin, hit)) return;
        const float gap = hit.distance - kSkin;
        const btVector3 atPos = s_.position - up * std::max(gap, 0.0f);
        HitStabilityReport report = Evaluate(hit, atPos, true);
        if (!report.IsStable && gap > touchReach) return;  // steep ground far below is not ground yet
        grounding_.FoundAnyGround = true;
        grounding_.IsStableOnGround = report.IsStable;
        const bool fromEdge = report.IsStable && !IsStable(hit.normal);
        grounding_.GroundNormal = fromEdge ? report.InnerNormal : FromBt(hit.normal);
        grounding_.InnerGroundNormal = report.FoundInnerNormal ? report.InnerNormal : FromBt(hit.normal);
        grounding_.OuterGroundNormal = report.FoundOuterNormal ? report.OuterNormal : FromBt(hit.normal);
        grounding_.GroundPoint = FromBt(hit.point);
        grounding_.GroundCollider = hit.collider->collider;
        if (report.IsStable) s_.position -= up * gap;  // snap, keeping the skin
        if (ctl_) ctl_->OnGroundHit(*hit.collider->collider, FromBt(hit.normal), FromBt(hit.point), report);
    }

    // Climbs onto what `hit` found, when it is a step the character may take.
    bool TryStep(btVector3& remaining, const SweepHit& hit, HitStabilityReport& report) {
        const btVector3 up = Up();
        btVector3 horizontal = ProjectOnPlane(remaining, up);
        float length = horizontal.length();
        const btVector3 dir = length > 1e-5f ? horizontal / length : SafeNormalized(-ProjectOnPlane(hit.normal, up));
        if (dir.length2() == 0.0f) return false;
        const float forward = std::max(length, kSkin * 2.0f);

        SweepHit h;
        float rise = m_.MaxStepHeight;
        if (Sweep(s_.position, up, m_.MaxStepHeight + kSkin, h)) rise = std::max(0.0f, h.distance - kSkin);
        if (rise < kSkin) return false;
        const btVector3 raised = s_.position + up * rise;
        float moved = forward;
        if (Sweep(raised, dir, forward + kSkin, h)) moved = std::max(0.0f, h.distance - kSkin);
        if (moved < 1e-4f) return false;
        const btVector3 ahead = raised + dir * moved;
        SweepHit down;
        if (!Sweep(ahead, -up, rise + kSkin * 2.0f, down)) return false;
        const btVector3 landing = ahead - up * (down.distance - kSkin);
        const float climb = (landing - s_.position).dot(up);
        if (climb < 1e-4f || climb > m_.MaxStepHeight + kSkin) return false;
        // Landing on the edge of something taller is not a step either.
        if ((down.point - s_.position).dot(up) > m_.MaxStepHeight + kSkin) return false;
        if (!Evaluate(down, landing, false).IsStable) return false;

        s_.position = landing;
        remaining = dir * std::max(0.0f, length - moved);
        report.ValidStepDetected = true;
        report.SteppedCollider = hit.collider->collider;
        return true;
    }

    // Collide and slide; `velocity` loses what the obstructions take from it.
    void Move(btVector3 remaining, btVector3& velocity, bool allowSteps, const BodyProxy* alsoIgnore,
              bool& foundGround) {
        const btVector3 up = Up();
        const bool grounded = grounding_.IsStableOnGround && !m_.MustUnground();
        const btVector3 groundNormal = ToBt(grounding_.GroundNormal);
        btVector3 previousNormal(0, 0, 0);
        bool hasPrevious = false;
        for (int iter = 0; iter < std::max(1, m_.MaxMovementIterations); ++iter) {
            const float length = remaining.length();
            if (length < 1e-6f) break;
            const btVector3 dir = remaining / length;
            SweepHit hit;
            if (!Sweep(s_.position, dir, length + kSkin, hit, alsoIgnore)) {
                s_.position += remaining;
                break;
            }
            const float travel = std::clamp(hit.distance - kSkin, 0.0f, length);
            s_.position += dir * travel;
            remaining = dir * (length - travel);

            HitStabilityReport report = Evaluate(hit, s_.position, true);
            const bool stable = report.IsStable;
            if (stable) foundGround = true;
            bool stepped = false;
            if (!stable && allowSteps && m_.StepHandling != StepHandlingMethod::None && m_.MaxStepHeight > 0.0f &&
                (grounded || m_.AllowSteppingWithoutStableGrounding))
                stepped = TryStep(remaining, hit, report);
            if (ctl_) ctl_->OnMovementHit(*hit.collider->collider, FromBt(hit.normal), FromBt(hit.point), report);
            if (stepped) continue;

            btVector3 n = hit.normal;
            if (stable) {
                // Along walkable ground the speed is kept and only its direction turns.
                if (!grounded) {
                    velocity = ProjectOnPlane(velocity, up);
                    remaining = ProjectOnPlane(remaining, up);
                }
                const float v = velocity.length(), r = remaining.length();
                velocity = FromTangent(velocity, n) * v;
                remaining = FromTangent(remaining, n) * r;
            } else {
                const btVector3 flat = SafeNormalized(ProjectOnPlane(n, grounded ? groundNormal : up));
                if (grounded) {
                    // Walls stand upright for a character on the ground.
                    if (flat.length2() > 0.0f) n = flat;
                } else if (n.dot(up) > 0.0f && flat.length2() > 0.0f) {
                    // A slope too steep to stand on: pushing into it must not climb it.
                    remaining = ProjectOnPlane(remaining, flat);
                    velocity = ProjectOnPlane(velocity, flat);
                }
                if (remaining.dot(n) < 0.0f) remaining = ProjectOnPlane(remaining, n);
                if (velocity.dot(n) < 0.0f) velocity = ProjectOnPlane(velocity, n);
                if (hasPrevious && remaining.dot(previousNormal) < 0.0f) {
                    // In a crease: go along it or stop.
                    const btVector3 crease = SafeNormalized(previousNormal.cross(n));
                    remaining = crease * remaining.dot(crease);
                    velocity = crease * velocity.dot(crease);
                }
            }
            previousNormal = n;
            hasPrevious = true;
        }
    }

    btVector3 FromTangent(const btVector3& direction, const btVector3& normal) const {
        return ToBt(m_.GetDirectionTangentToSurface(FromBt(direction), FromBt(normal)));
    }

    QueryFilter& filter() { return filter_; }

private:
    CharacterMotor& m_;
    CharacterMotor::State& s_;
    ICharacterController* ctl_;
    WorldImpl& w_;
    CharacterGroundingReport& grounding_;
    QueryFilter filter_;
    float radius_, yOffset_, halfCylinder_ = 0.0f;
};

btQuaternion TwistAbout(const btQuaternion& q, const btVector3& axis) {
    const btVector3 v(q.x(), q.y(), q.z());
    const btVector3 p = axis * v.dot(axis);
    btQuaternion twist(p.x(), p.y(), p.z(), q.w());
    if (twist.length2() < 1e-12f) return btQuaternion::getIdentity();
    return twist.normalized();
}

}  // namespace

void CharacterMotor::Simulate(float dt) {
    State& s = *state_;
    WorldImpl& w = World();
    Transform& t = transform();
    Rigidbody* rb = body_.Get();
    s.self = rb ? w.BodyOf(*rb) : nullptr;

    // Adopt the transform when something else moved it.
    const Vector3 tp = t.position();
    const Quaternion tq = t.rotation();
    if (!IsFinite(tp) || !IsFinite(tq)) {
        if (!s.poseErrorLogged)
            Debug::LogError("CharacterMotor on '" + gameObject().name() + "' has a non-finite pose; it waits");
        s.poseErrorLogged = true;
        return;
    }
    s.poseErrorLogged = false;
    if (!s.initialized || (ToBt(tp) - s.writtenPosition).length2() > 1e-10f ||
        std::fabs(std::fabs(ToBt(tq).dot(s.writtenRotation)) - 1.0f) > 1e-6f) {
        s.position = ToBt(tp);
        s.rotation = ToBt(tq);
        s.initialized = true;
    }

    ICharacterController* ctl = CharacterController();
    s.ctl = ctl;
    s.world = &w;
    if (!s.accept)
        s.accept = [st = &s](Collider& c) {
            if (const ColliderProxy* p = st->world->ProxyOf(c); p && st->self && p->body == st->self) return false;
            return !st->ctl || st->ctl->IsColliderValidForCollisions(c);
        };
    int collidable = CollidableLayers;
    if (useLayerMatrix) {
        const int layer = gameObject().layer();
        int fromMatrix = 0;
        for (int l = 0; l < 32; ++l)
            if (w.LayersCollide(layer, l)) fromMatrix |= 1 << l;
        collidable &= fromMatrix;
    }

    lastGrounding_ = grounding_;
    MotorStep step(*this, s, ctl, w, grounding_, collidable, radius_, height_, yOffset_);
    if (ctl) ctl->BeforeCharacterUpdate(dt);

    // Ride along with the kinematic body underfoot.
    s.attachedVelocity.setZero();
    if (InteractiveRigidbodyHandling)
        if (Rigidbody* platform = s.attached.Get())
            if (BodyProxy* pb = w.BodyOf(*platform); pb && pb->kinematic) {
                const btVector3 target = pb->stepDelta * s.position;
                btVector3 carry = target - s.position;
                s.attachedVelocity = carry / dt;
                btVector3 unused(0, 0, 0);
                bool ground = false;
                step.Move(carry, unused, false, pb, ground);
                const btQuaternion turn = TwistAbout(pb->stepDelta.getRotation(), step.Up());
                s.rotation = (turn * s.rotation).normalized();
            }

    step.ResolveOverlaps(std::max(0, MaxDecollisionIterations));
    step.ProbeGround(lastGrounding_);
    btVector3 velocity = ToBt(BaseVelocity);
    if (!IsFinite(velocity)) velocity.setZero();
    if (grounding_.IsStableOnGround && !lastGrounding_.IsStableOnGround) {
        // Landing: the fall stops, the run goes on along the ground.
        velocity = ProjectOnPlane(velocity, step.Up());
        const float speed = velocity.length();
        velocity = step.FromTangent(velocity, ToBt(grounding_.GroundNormal)) * speed;
    }
    BaseVelocity = FromBt(velocity);
    if (ctl) ctl->PostGroundingUpdate(dt);

    Quaternion rotation = FromBt(s.rotateTo ? *s.rotateTo : s.rotation);
    s.rotateTo.reset();
    if (ctl) ctl->UpdateRotation(rotation, dt);
    if (IsFinite(rotation)) s.rotation = ToBt(rotation);

    Vector3 v = BaseVelocity;
    if (ctl) ctl->UpdateVelocity(v, dt);
    if (!IsFinite(v)) {
        Debug::LogError("CharacterMotor on '" + gameObject().name() + "': the controller gave a non-finite velocity");
        v = Vector3();
    }
    velocity = ToBt(v);
    lastMovementFoundGround_ = false;
    if (s.moveTo) {
        btVector3 unused = velocity;
        step.Move(*s.moveTo - s.position, unused, true, nullptr, lastMovementFoundGround_);
        s.moveTo.reset();
    } else {
        step.Move(velocity * dt, velocity, true, nullptr, lastMovementFoundGround_);
    }
    BaseVelocity = FromBt(velocity);

    if (DiscreteCollisionEvents && ctl) {
        std::vector<Collider*> overlaps;
        CharacterOverlap(FromBt(s.position), FromBt(s.rotation), overlaps, collidable,
                         QueryTriggerInteraction::Ignore, kSkin * 2.0f);
        for (Collider* c : overlaps) ctl->OnDiscreteCollisionDetected(*c);
    }

    Rigidbody* under = nullptr;
    if (grounding_.FoundAnyGround && grounding_.GroundCollider)
        if (Rigidbody* g = grounding_.GroundCollider->attachedRigidbody(); g && g->isKinematic() && g != rb) under = g;
    s.attached = under;

    s.mustUnground = false;
    s.mustUngroundTime = std::max(0.0f, s.mustUngroundTime - dt);
    if (ctl) ctl->AfterCharacterUpdate(dt);

    t.SetPositionAndRotation(FromBt(s.position), FromBt(s.rotation));
    s.writtenPosition = ToBt(t.position());
    s.writtenRotation = ToBt(t.rotation());
    if (s.self) w.SyncBodyNow(*const_cast<BodyProxy*>(s.self));
}

int CharacterMotor::CharacterOverlap(const Vector3& position, const Quaternion& rotation,
                                     std::vector<Collider*>& overlappedColliders, int layers,
                                     QueryTriggerInteraction triggers, float inflate) {
    overlappedColliders.clear();
    if (!IsFinite(position) || !IsFinite(rotation) || !std::isfinite(inflate)) {
        Debug::LogError("CharacterMotor.CharacterOverlap on '" + gameObject().name() + "' needs finite values");
        return 0;
    }
    WorldImpl& w = World();
    w.SyncForQuery();
    Rigidbody* rb = body_.Get();
    const BodyProxy* self = rb ? w.BodyOf(*rb) : nullptr;
    ICharacterController* ctl = CharacterController();
    const std::function<bool(Collider&)> accept = [ctl, self, &w](Collider& c) {
        if (const ColliderProxy* p = w.ProxyOf(c); p && self && p->body == self) return false;
        return !ctl || ctl->IsColliderValidForCollisions(c);
    };
    QueryFilter f;
    f.layerMask = layers;
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide   ? true
                    : triggers == QueryTriggerInteraction::Ignore ? false
                                                                  : w.queriesHitTriggers;
    f.skipIgnoreRaycastLayer = false;
    f.ignoreBody = self;
    f.accept = &accept;
    const float r = std::max(radius_ + inflate, 1e-4f);
    btCapsuleShape shape(r, std::max(0.0f, height_ - 2.0f * radius_));
    const btQuaternion q = ToBt(rotation);
    const btTransform pose(q, ToBt(position) + quatRotate(q, btVector3(0, yOffset_, 0)));
    std::vector<physics_detail::OverlapContact> contacts;
    w.Overlap(shape, pose, f, contacts);
    std::vector<ColliderProxy*> proxies;
    for (const auto& c : contacts) proxies.push_back(c.collider);
    std::sort(proxies.begin(), proxies.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    proxies.erase(std::unique(proxies.begin(), proxies.end()), proxies.end());
    for (ColliderProxy* p : proxies) overlappedColliders.push_back(p->collider);
    return static_cast<int>(overlappedColliders.size());
}

}  // namespace engine
