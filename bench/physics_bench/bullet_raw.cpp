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

void* MakeRestingWorld(int count) {
    auto* world = new World;
    world->world.setGravity(btVector3(0, -9.81f, 0));
    // As the engine's world has it: sleeping bodies keep their bounds.
    world->world.setForceUpdateAllAabbs(false);
    auto floorShape = std::make_unique<btBoxShape>(btVector3(100.0f, 0.5f, 100.0f));
    btTransform floorPose;
    floorPose.setIdentity();
    floorPose.setOrigin(btVector3(0, -0.5f, 0));
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0.0f, nullptr, floorShape.get());
    floorInfo.m_startWorldTransform = floorPose;
    auto floor = std::make_unique<btRigidBody>(floorInfo);
    world->world.addRigidBody(floor.get());
    world->shapes.push_back(std::move(floorShape));
    world->bodies.push_back(std::move(floor));
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f));
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(
            btVector3(static_cast<float>(i % 50) - 25.0f, 0.2f, static_cast<float>(i / 50) - 50.0f));
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.8f, 1.0f);
        world->world.addRigidBody(body.get());
        world->shapes.push_back(std::move(shape));
        world->bodies.push_back(std::move(body));
    }
    for (int i = 0; i < 250; ++i) world->world.stepSimulation(1.0f / 50.0f, 0);
    return world;
}

void StepWorld(void* w, float dt) { static_cast<World*>(w)->world.stepSimulation(dt, 0); }

}  // namespace bulletraw
