#include "bullet_raw.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bulletraw {
namespace {
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};
}  // namespace

void* MakeWorld() { return new World; }

void AddBoxes(void* w, int count) {
    auto& world = *static_cast<World*>(w);
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f));
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(1.0f, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(static_cast<float>(i % 100), 0.5f, static_cast<float>(i / 100)));
        auto state = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, state.get(), shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        world.world.addRigidBody(body.get());
        world.shapes.push_back(std::move(shape));
        world.states.push_back(std::move(state));
        world.bodies.push_back(std::move(body));
    }
}

void RemoveBoxes(void* w) {
    auto& world = *static_cast<World*>(w);
    for (auto& b : world.bodies) world.world.removeRigidBody(b.get());
    world.bodies.clear();
    world.states.clear();
    world.shapes.clear();
}

void FreeWorld(void* w) { delete static_cast<World*>(w); }

}  // namespace bulletraw
