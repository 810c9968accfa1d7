/*
 * Builds a motel lot and a room-rent office out of plain objects and lets tests drive them frame
 * by frame. The floor and its navigation mesh come first, since the guests walk on them; the
 * builders then create a controller on an inactive object, fill in its lists and only then
 * activate it. Cars and guests are made by template functions that run at each spawn. A log
 * capture held by the fixture watches the walks from construction until the end of the test.
 */
#pragma once
// The real game world entered as a returning player, with a motel lot built beside it (the
// shipped world opens no motel): a floor with its navigation mesh, entering routes,
// parking spots, reception queue slots, and the room-rent office with its car path, stop,
// counter and trigger. The loops start only when a test starts them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Outline.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "motel/CounterInteractable.h"
#include "motel/Customer.h"
#include "motel/CustomerManager.h"
#include "motel/CustomerMovement.h"
#include "motel/Vehicle.h"
#include "motel/VehicleController.h"
#include "tests/staff/StaffFixture.h"

namespace test {

using game::CustomerStatus;
using game::VehicleStatus;

inline float Dist(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).magnitude(); }
// Ignores height, so (0, 5, 0) and (3, 0, 4) are 5 apart. It suits checks against markers on the
// ground, where a model's own height does not matter.
inline float FlatDist(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class MotelTest : public PlayerTest {
protected:
    // The lot lies east of the game world, out of everyone's way.
    static constexpr float kX = 400.0f;

    // The world has to be entered before the floor is created, and the mesh is rebuilt last so
    // that it includes the floor. The floor's centre lies half a unit down, which puts the top of
    // a slab one unit thick at height 0, the height Point gives its markers.
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
        auto* floor = engine::GameObject::Create("Motel Lot Floor");
        floor->transform().SetPosition({kX, -0.5f, 0.0f});
        floor->AddComponent<engine::NavMeshGeometry>(engine::Vector3(), engine::Vector3(80.0f, 1.0f, 80.0f));
        engine::NavigationSystem::Get().Rebuild();
    }

    // Places a marker relative to the lot's centre: x is offset by kX, z is used as it is and yaw
    // is in degrees. Point("Office", 20, 5) stands at (420, 0, 5).
    engine::Transform* Point(const std::string& name, float x, float z, float yaw = 0.0f) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPositionAndRotation({kX + x, 0.0f, z}, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        return &go->transform();
    }

    // Built on the first call and shared by every walker. It has a single state and no
    // transitions, so setting a parameter changes no pose; tests read the value or the trigger
    // history instead.
    static std::shared_ptr<const engine::AnimatorController> GuestMoves() {
        static const auto controller = [] {
            auto c = std::make_shared<engine::AnimatorController>("MotelGuest");
            c->AddInt("move").AddTrigger("takeKey").AddTrigger("Discuss").AddTrigger("Walk");
            c->AddState("Idle", 1.0f, true);
            return c;
        }();
        return controller;
    }

    // The body shared by motel guests and rent guests; the caller adds the game component that
    // steers it. The object is placed before the agent is added, so the agent starts at the spawn
    // position and not at the origin.
    static engine::GameObject* Walker(const std::string& name, const engine::PrefabArgs& a) {
        engine::GameObject* go = engine::GameObject::Create(name, a.parent);
        go->transform().SetPositionAndRotation(a.position, a.rotation);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(0.3f);
        agent->SetSpeed(3.0f);
        go->AddComponent<engine::Animator>()->SetController(GuestMoves());
        go->AddComponent<engine::Outline>()->SetEnabled(false);
        return go;
    }

    static engine::Prefab GuestTemplate(const std::string& name) {
        // The name is captured by value because the template outlives this call and runs again for
        // each guest.
        return {name, [name](engine::Scene&, const engine::PrefabArgs& a) {
                    engine::GameObject* go = Walker(name, a);
                    auto* guest = go->AddComponent<game::CustomerMovement>();
                    guest->customerName = name;
                    guest->customerSpeed = 3.0f;
                    return go;
                }};
    }

    static engine::Prefab CarTemplate(const std::string& name) {
        return {name, [name](engine::Scene&, const engine::PrefabArgs& a) {
                    engine::GameObject* go = engine::GameObject::Create(name, a.parent);
                    go->transform().SetPositionAndRotation(a.position, a.rotation);
                    auto* car = go->AddComponent<game::Vehicle>();
                    car->moveSpeed = 8.0f;
                    car->rotationSpeed = 180.0f;
                    engine::GameObject* door = engine::GameObject::Create("Door", &go->transform());
                    door->transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
                    // The guest gets out here, 1.5 units to the side of the car's centre, so the
                    // point turns with the car.
                    car->customerSpawnPoint.Reset(&door->transform());
                    engine::GameObject* wheel = engine::GameObject::Create("Wheel", &go->transform());
                    // The 5 is the turn per frame that the parking test looks for, and that test
                    // also finds the wheel by its name.
                    wheel->AddComponent<game::Wheels>()->UpdateSpeed(5.0f);
                    return go;
                }};
    }

    // The motel: one entering route, `spots` parking spots along it, `slots` queue slots.
    game::CustomerManager& BuildMotel(int spots, int slots) {
        auto* go = engine::GameObject::Create("CustomerManager");
        // Kept inactive while it is filled: the manager checks its lists once it is active and
        // logs an error for an empty one.
        go->SetActive(false);
        auto* m = go->AddComponent<game::CustomerManager>();
        // Long enough that no second car comes by itself during a test; further cars come through
        // SendCar.
        m->appproxCustomerSpawnDelay = 100000.0f;
        m->spawnedVehicleParent.Reset(&engine::GameObject::Create("Motel Cars")->transform());
        m->spawnedCustomerParent.Reset(&engine::GameObject::Create("Motel Guests")->transform());
        m->availableCustomers = {GuestTemplate("GuestA"), GuestTemplate("GuestB")};
        m->availableCars = {CarTemplate("CarA"), CarTemplate("CarB")};
        m->vehicleRoutePoints = {game::VehicleEnteringRoute{{Point("Route 0", -20.0f, -30.0f), Point("Route 1", -20.0f, -10.0f)}}};
        // Spot i lies at z = -10 + 4i, so spot 2 is at z = -2. Each reverse point is 3 units
        // nearer the route, which runs along x = -20.
        for (int i = 0; i < spots; ++i) {
            game::VehicleParkingPoint p;
            p.parkingPoint.Reset(Point("Spot " + std::to_string(i), -14.0f, -10.0f + 4.0f * static_cast<float>(i), 90.0f));
            p.parkingReversePoint.Reset(Point("Spot Back " + std::to_string(i), -17.0f, -10.0f + 4.0f * static_cast<float>(i)));
            m->parkingPoints.push_back(p);
        }
        // Slot 0 is the counter; slot i stands 2i units behind it, so slot 2 is at z = 4.
        for (int i = 0; i < slots; ++i) {
            game::CounterPoint c;
            c.queuePoint.Reset(Point("Queue " + std::to_string(i), 0.0f, 2.0f * static_cast<float>(i), 180.0f));
            m->counterQueue.push_back(c);
        }
        go->SetActive(true);
        // One frame lets the manager start before it is told that the game is running. No car is
        // due until OpenMotel.
        Step();
        m->UpdateGameStatus(true);
        return *m;
    }

    // A car is sent in the next frame.
    void SendCar(game::CustomerManager& m) {
        m.OpenMotel(true);
        Step();
        // Puts the next attempt out of reach again, so each call sends one car.
        m.spawningTimer = 100000.0f;
    }

    static game::CustomerMovement* Guest(const engine::Ref<engine::GameObject>& go) {
        return go.Get() ? go->GetComponent<game::CustomerMovement>() : nullptr;
    }
    // A null guest counts as not settled, so waiting for a guest that has been removed ends at the
    // frame limit.
    static bool Settled(const game::CustomerMovement* g) {
        return g && (g->customerStatus == CustomerStatus::AtCounter || g->customerStatus == CustomerStatus::InQueue);
    }
    // Guests out of their cars (in arrival order), once `count` of them stand in the queue.
    std::vector<engine::Ref<game::CustomerMovement>> QueueUp(game::CustomerManager& m, size_t count) {
        std::vector<engine::Ref<game::CustomerMovement>> guests;
        for (size_t i = 0; i < count; ++i) {
            SendCar(m);
            // One car at a time keeps the order certain: guests[i] gets slot i. On a failure the
            // list comes back short, because a fatal assertion cannot be used in a function that
            // returns a value; callers therefore check the size first.
            EXPECT_TRUE(RunUntil(2000, [&] { return m.customersList.size() == i + 1; })) << "guest " << i;
            if (m.customersList.size() != i + 1) return guests;
            guests.emplace_back(Guest(m.customersList.back()));
        }
        EXPECT_TRUE(RunUntil(3000, [&] {
            for (const auto& g : guests)
                if (!Settled(g.Get())) return false;
            return true;
        }));
        return guests;
    }

    // The room-rent office: a car path to the stop, the office point, the counter.
    game::VehicleController& BuildRentOffice(float interval) {
        auto* go = engine::GameObject::Create("VehicleController");
        go->SetActive(false);
        auto* cars = go->AddComponent<game::VehicleController>();
        auto* guests = go->AddComponent<game::CustomerController>();
        office_ = Point("Office", 20.0f, 5.0f);
        // The template reads office_ through the fixture when a guest is spawned, so office_ is
        // set before the object is activated.
        guests->characterPrefabs = {engine::Prefab{"RentGuest", [this](engine::Scene&, const engine::PrefabArgs& a) {
            engine::GameObject* g = Walker("RentGuest", a);
            auto* c = g->AddComponent<game::Customer>();
            c->officePosition = {engine::Ref<engine::Transform>(office_)};
            c->StayTime = 10;
            return g;
        }}};
        cars->customerController.Reset(guests);
        cars->carPrefabs = {engine::Prefab{"RentCar", [](engine::Scene&, const engine::PrefabArgs& a) {
            engine::GameObject* c = engine::GameObject::Create("RentCar", a.parent);
            c->transform().SetPositionAndRotation(a.position, a.rotation);
            return c;
        }}};
        // One start and one path: the car begins at z = -35, passes z = -25 and stops at z = -5,
        // 10 units short of the office point.
        cars->startPositions = {engine::Ref<engine::Transform>(Point("Rent Start", 20.0f, -35.0f))};
        cars->carPaths = {game::CarPath{{Point("Rent Path 0", 20.0f, -25.0f), Point("Rent Stop", 20.0f, -5.0f)}}};
        cars->shouldLeaveParking = {false};
        cars->spawnInterval = interval;
        go->SetActive(true);
        Step();
        return *cars;
    }

    // The walkers got there on the mesh, not by their time-out.
    void TearDown() override {
        // Checked before the base class tears the world down, so lines logged during the teardown
        // do not count. A test that resets walks_ itself skips the check.
        if (walks_) {
            EXPECT_FALSE(walks_->Contains("did not reach")) << "a walker timed out";
            walks_.reset();
        }
        PlayerTest::TearDown();
    }

    // Null until BuildRentOffice runs; the marker belongs to the scene.
    engine::Transform* office_ = nullptr;
    std::unique_ptr<engine::LogCapture> walks_ = std::make_unique<engine::LogCapture>(true);
};

}  // namespace test
