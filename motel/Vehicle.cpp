/*
 * Drives a car through its statuses, one target point at a time. Update moves it toward
 * targetPoint and, once within kReach, picks the next target or status; a parked car is left alone
 * until OnVehicleLeavingArea is called. The same route list serves both ways, with traverseCount
 * climbing on the way in and falling on the way out. Parking starts the coroutine that puts a
 * guest into a free queue slot, and that guest later sends the car off. The parking spot is held
 * from spawning until the car has backed out or is destroyed.
 */
#include "motel/Vehicle.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "motel/CustomerManager.h"
#include "motel/CustomerMovement.h"

namespace game {

namespace {

// Null when there is no manager or the index is out of range, as with the default -1. The pointer
// leads into the manager's own list, so it should be used at once and not kept.
const VehicleParkingPoint* MotelParkingSpot(std::int32_t index) {
    const CustomerManager* m = CustomerManager::instance;
    if (!m || index < 0 || static_cast<size_t>(index) >= m->parkingPoints.size()) return nullptr;
    return &m->parkingPoints[static_cast<size_t>(index)];
}

}  // namespace

void Vehicle::OnSpawnNewVehicle(std::int32_t _customerIndex, std::int32_t _parkingIndex, std::int32_t _vehicleIndex,
                                const VehicleEnteringRoute& _route) {
    customerIndex = _customerIndex;
    parkingIndex = _parkingIndex;
    vehicleIndex = _vehicleIndex;
    holdsSpot_ = true;
    vehicleRoute = _route.routePoints;
    const VehicleParkingPoint* spot = MotelParkingSpot(_parkingIndex);
    // An entry is added even without a spot, so the last element is always the parking entry,
    // which OnVehicleLeavingArea's way out relies on skipping.
    vehicleRoute.push_back(spot ? spot->parkingPoint : engine::Ref<engine::Transform>());
    if (const engine::Transform* first = vehicleRoute.front().Get())
        transform().SetPositionAndRotation(first->position(), first->rotation());
    // The route needs at least one point of its own, so that index 1 exists once the parking entry
    // is added. Three points make a list of four: the car is placed at 0 and heads for 1.
    traverseCount = 1;
    vehicleStatus = VehicleStatus::MovingIn;
    targetPoint = vehicleRoute[1];
}

void Vehicle::OnSpawnSavedVehicle(std::int32_t _customerIndex, std::int32_t _parkingIndex, std::int32_t _vehicleIndex,
                                  engine::Transform* _spawnPoint, const VehicleEnteringRoute& _route) {
    customerIndex = _customerIndex;
    parkingIndex = _parkingIndex;
    vehicleIndex = _vehicleIndex;
    holdsSpot_ = true;
    if (_spawnPoint) transform().SetPositionAndRotation(_spawnPoint->position(), _spawnPoint->rotation());
    vehicleStatus = VehicleStatus::Parked;
    vehicleRoute = _route.routePoints;
    const VehicleParkingPoint* spot = MotelParkingSpot(_parkingIndex);
    // This entry mainly keeps the list the same length as for a new car: the way out starts at the
    // element before it, so it is not driven to from the list.
    vehicleRoute.push_back(spot ? spot->parkingReversePoint : engine::Ref<engine::Transform>());
}

void Vehicle::OnVehicleLeavingArea() {
    // Only a parked car can be sent off, so a repeated call while it is backing out or driving
    // away changes nothing.
    if (vehicleStatus != VehicleStatus::Parked) return;
    const VehicleParkingPoint* spot = MotelParkingSpot(parkingIndex);
    vehicleStatus = VehicleStatus::Reversed;
    targetPoint = spot ? spot->parkingReversePoint : engine::Ref<engine::Transform>();
    targetMissingLogged_ = false;
    // The spot stays taken until the car has backed out of it.
}

void Vehicle::Update() {
    if (vehicleStatus == VehicleStatus::Parked) return;
    const engine::Transform* target = targetPoint.Get();
    if (!target) {
        if (!targetMissingLogged_) engine::Debug::Log("Target Point Not Set");
        targetMissingLogged_ = true;
        return;
    }
    // While reversing the car keeps its heading, so it backs out instead of turning round to face
    // the reverse point.
    DriveTowardTarget(vehicleStatus != VehicleStatus::Reversed);
    if (engine::Vector3::Distance(transform().position(), target->position()) > kReach) return;
    switch (vehicleStatus) {
        case VehicleStatus::MovingIn: NextTargetIn(); break;
        case VehicleStatus::Reversed:
            ReleaseSpot();
            // Starts one before the parking entry: a list of four gives 2, and the car then drives
            // to 2, 1 and 0. A list of only the parking entry gives -1, so there is no way to
            // drive and the car stops here.
            traverseCount = static_cast<std::int32_t>(vehicleRoute.size()) - 2;
            if (traverseCount < 0) {
                vehicleStatus = VehicleStatus::Parked;
                engine::Debug::Log("No Path Found!");
                break;
            }
            vehicleStatus = VehicleStatus::MovingOut;
            targetPoint = vehicleRoute[static_cast<size_t>(traverseCount)];
            break;
        case VehicleStatus::MovingOut:
            --traverseCount;
            if (traverseCount >= 0) {
                targetPoint = vehicleRoute[static_cast<size_t>(traverseCount)];
            } else {
                // Parked makes Update return early should it still run before the object is gone.
                vehicleStatus = VehicleStatus::Parked;
                engine::Destroy(&gameObject());
            }
            break;
        case VehicleStatus::Parked: break;
    }
}

// With a list of four the count goes 2, 3, 4; at 4 the list is used up, and the car is set exactly
// onto its parking point, since kReach lets it stop up to 1 unit short.
void Vehicle::NextTargetIn() {
    ++traverseCount;
    if (static_cast<size_t>(traverseCount) < vehicleRoute.size()) {
        targetPoint = vehicleRoute[static_cast<size_t>(traverseCount)];
        return;
    }
    if (const engine::Transform* park = vehicleRoute.back().Get())
        transform().SetPositionAndRotation(park->position(), park->rotation());
    vehicleStatus = VehicleStatus::Parked;
    StartCoroutine(SpawnCustomer(kGetOutWait));
}

// Relies on Update having checked targetPoint.
void Vehicle::DriveTowardTarget(bool turn) {
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    const engine::Vector3 to = targetPoint->position();
    self.SetPosition(engine::Vector3::MoveTowards(self.position(), to, moveSpeed * dt));
    if (!turn) return;
    engine::Vector3 look = to - self.position();
    look.y = 0.0f;
    // Almost straight above, below or on the target there is no usable direction to face, so the
    // heading stays.
    if (look.sqrMagnitude() < 1e-8f) return;
    const float distance = engine::Vector3::Distance(self.position(), to);
    // The turn limit grows a little with distance: at 90 degrees a second, 10 units away and a
    // 0.02 second frame it is (90 + 2) * 0.02 = 1.84 degrees.
    const float maxDegrees = (rotationSpeed + 10.0f * distance * dt) * dt;
    self.SetRotation(engine::Quaternion::RotateTowards(self.rotation(), engine::Quaternion::LookRotation(look), maxDegrees));
}

engine::Routine Vehicle::SpawnCustomer(double waitTime) {
    if (isSpawningCustomer) {
        engine::Debug::Log("spawning in progress return break **********");
        co_return;
    }
    isSpawningCustomer = true;
    co_await engine::Seconds(waitTime);
    for (;;) {
        // Fetched anew on each try, because the manager may change during the wait. A missing
        // manager is treated like a full queue and tried again every half second.
        CustomerManager* m = CustomerManager::instance;
        const int slot = m ? m->GetEmptyCounterPoint() : -1;
        if (slot < 0) {
            co_await engine::Seconds(kNoSlotRetry);
            continue;
        }
        CounterPoint& queueSlot = m->counterQueue[static_cast<size_t>(slot)];
        // Also keeps the modulo below from dividing by zero. That modulo wraps the index: 7 with
        // three templates picks template 1, and a negative index counts as 0.
        if (m->availableCustomers.empty()) break;
        const engine::Prefab& guestTemplate =
            m->availableCustomers[static_cast<size_t>(std::max(0, customerIndex)) % m->availableCustomers.size()];
        engine::GameObject* go = engine::Instantiate(guestTemplate, m->spawnedCustomerParent.Get());
        CustomerMovement* guest = go ? go->GetComponent<CustomerMovement>() : nullptr;
        if (!guest) {
            engine::Debug::LogError("CustomerManager: the template " + guestTemplate.name + " makes no guest");
            if (go) engine::Destroy(go);
            break;
        }
        guest->SpawnNewCustomer(slot, this, customerSpawnPoint.Get(), queueSlot.queuePoint.Get());
        // No wait lies between finding the slot and marking it, so another car's coroutine cannot
        // be given the same one.
        queueSlot.isOccupied = true;
        queueSlot.queCustomerRef.Reset(go);
        m->customersList.emplace_back(go);
        break;
    }
    isSpawningCustomer = false;
}

// The flag lets the spot go only once. A car that backed out comes here again from OnDestroy, when
// another car may already have taken the spot.
void Vehicle::ReleaseSpot() {
    if (!holdsSpot_) return;
    holdsSpot_ = false;
    if (CustomerManager* m = CustomerManager::instance) m->ReleaseParkingSpot(parkingIndex);
}

// Covers a car destroyed before it has backed out, whose spot would otherwise stay taken.
void Vehicle::OnDestroy() { ReleaseSpot(); }

void Wheels::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * engine::Quaternion::AngleAxis(speed, t.right()));
}

}  // namespace game
