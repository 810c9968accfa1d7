#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::World;

namespace {

bool Check(const Rigidbody& rb, const char* what, const Vector3& v) {
    if (IsFinite(v)) return true;
    Debug::LogError(std::string("Rigidbody.") + what + " on '" + rb.gameObject().name() + "' needs finite values");
    return false;
}

bool CheckScalar(const Rigidbody& rb, const char* what, float v, float min) {
    if (std::isfinite(v) && v >= min) return true;
    Debug::LogError(std::string("Rigidbody.") + what + " on '" + rb.gameObject().name() + "' cannot be " +
                    std::to_string(v));
    return false;
}

btVector3 Cross(const btVector3& a, const btVector3& b) { return a.cross(b); }

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (!proxy_) return;
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* w = e->GetSystem<PhysicsWorld>()) w->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() { World().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (proxy_) World().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (proxy_) World().RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (value) {
        velocity_ = Vector3();
        angularVelocity_ = Vector3();
    }
    if (proxy_) World().BodyKinematicChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (proxy_) World().BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float value) {
    if (!CheckScalar(*this, "mass", value, 0.0f) || value == 0.0f) {
        if (value == 0.0f) Debug::LogError("Rigidbody.mass on '" + gameObject().name() + "' must be above 0");
        return;
    }
    mass_ = value;
    if (proxy_) World().BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float value) {
    if (!CheckScalar(*this, "drag", value, 0.0f)) return;
    drag_ = value;
    if (proxy_) World().BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float value) {
    if (!CheckScalar(*this, "angularDrag", value, 0.0f)) return;
    angularDrag_ = value;
    if (proxy_) World().BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    if (proxy_) World().BodySettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    if (!proxy_) return velocity_;
    return FromBt(proxy_->kinematic ? proxy_->kinematicLinear : proxy_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Check(*this, "velocity", v) || isKinematic_) return;
    if (!proxy_) {
        velocity_ = v;
        return;
    }
    proxy_->body->setLinearVelocity(ToBt(v) * proxy_->body->getLinearFactor());
    proxy_->body->activate(true);
    World().ListAwake(*proxy_);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!proxy_) return angularVelocity_;
    return FromBt(proxy_->kinematic ? proxy_->kinematicAngular : proxy_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Check(*this, "angularVelocity", w) || isKinematic_) return;
    if (!proxy_) {
        angularVelocity_ = w;
        return;
    }
    proxy_->body->setAngularVelocity(ToBt(w) * proxy_->body->getAngularFactor());
    proxy_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const btVector3 p = ToBt(worldPoint);
    if (!proxy_) {
        const btVector3 rel = p - ToBt(transform().position());
        return FromBt(ToBt(velocity_) + Cross(ToBt(angularVelocity_), rel));
    }
    const btVector3 rel = p - proxy_->body->getWorldTransform().getOrigin();
    if (proxy_->kinematic) return FromBt(proxy_->kinematicLinear + Cross(proxy_->kinematicAngular, rel));
    return FromBt(proxy_->body->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::position() const {
    if (!proxy_) return transform().position();
    return FromBt(proxy_->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!proxy_) return transform().rotation();
    return FromBt(proxy_->body->getWorldTransform().getRotation());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Check(*this, "AddForce", force) || isKinematic_) return;
    if (!proxy_) {
        switch (mode) {
            case ForceMode::Force: pendingForce_ = pendingForce_ + force; break;
            case ForceMode::Acceleration: pendingForce_ = pendingForce_ + force * mass_; break;
            case ForceMode::Impulse: velocity_ = velocity_ + force * (1.0f / mass_); break;
            case ForceMode::VelocityChange: velocity_ = velocity_ + force; break;
        }
        return;
    }
    btRigidBody& b = *proxy_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
    b.activate(true);
    World().ListAwake(*proxy_);  // an impulse changes its speed before the step
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (!Check(*this, "AddForceAtPosition", force) || !Check(*this, "AddForceAtPosition", worldPosition) ||
        isKinematic_)
        return;
    if (!proxy_) {
        AddForce(force, mode);
        return;
    }
    btRigidBody& b = *proxy_->body;
    const btVector3 rel = ToBt(worldPosition) - b.getWorldTransform().getOrigin();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b.applyForce(f, rel);
    else
        b.applyImpulse(f, rel);
    b.activate(true);
    World().ListAwake(*proxy_);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Check(*this, "AddTorque", torque) || isKinematic_) return;
    if (!proxy_) {
        if (mode == ForceMode::VelocityChange) angularVelocity_ = angularVelocity_ + torque;
        else if (mode == ForceMode::Force) pendingTorque_ = pendingTorque_ + torque;
        return;
    }
    btRigidBody& b = *proxy_->body;
    const btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia; the others divide by it.
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
    const bool invertible = std::fabs(inertia.determinant()) > 1e-20f;
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            if (invertible) b.applyTorque(inertia.inverse() * t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Check(*this, "MovePosition", p)) return;
    if (!proxy_) {
        transform().SetPosition(p);
        return;
    }
    proxy_->movePosition = ToBt(p);
    World().ListMove(*proxy_);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        Debug::LogError("Rigidbody.MoveRotation on '" + gameObject().name() + "' needs finite values");
        return;
    }
    if (!proxy_) {
        transform().SetRotation(q);
        return;
    }
    proxy_->moveRotation = ToBt(q);
    World().ListMove(*proxy_);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    if (!proxy_) {
        sleepPending_ = true;
        return;
    }
    World().PutToSleep(*proxy_);
}

void Rigidbody::WakeUp() {
    sleepPending_ = false;
    if (!proxy_ || isKinematic_) return;
    proxy_->sleepOnJoin = false;
    proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return proxy_ && !isKinematic_ && !proxy_->body->isActive(); }

}  // namespace engine
