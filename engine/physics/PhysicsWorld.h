#pragma once
// The physics service: owns the Bullet world behind a private implementation.
// Created on first use (a collider, rigid body, motor or query asks for it) and
// stepped in every fixed step, after FixedUpdate:
//   sync transforms -> character motors -> simulate -> write dynamic poses back ->
//   trigger and collision messages.
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The live engine's world, created when missing.
    static PhysicsWorld& Get();

    void OnFixedStep(float dt) override;
    void OnEndOfFrame() override;
    int order() const override { return -100; }  // before other systems' fixed steps

    // Colliders and rigid bodies in the world now.
    int colliderCount() const;
    int rigidbodyCount() const;
    // Fixed steps simulated so far.
    long long stepCount() const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
