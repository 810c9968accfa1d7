/*
 * Runs one car at a time along a path and makes the guest who gets out at the stop. SpawnCar
 * checks the setup and starts CarLoop, which waits out the interval and any trip still running,
 * then hands over to Trip. Trip makes the car, drives it in with Drive, has the guest controller
 * make a guest, and holds until ShouldLeaveparking sets the flag for that car; it then drives the
 * points in reverse and destroys the car. Two flags keep the loops in order: loopWaiting_ admits
 * one waiting loop, tripRunning_ one trip.
 */
#include "motel/VehicleController.h"

#include <algorithm>
#include <string>

#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "motel/Customer.h"

namespace game {

// ---- the guest at the stop ----------------------------------------------------------------

Customer* CustomerController::SpawningCharacter(engine::Transform* _position) {
    if (characterPrefabs.empty()) {
        engine::Debug::LogError("CustomerController: no guest templates; no guest gets out");
        return nullptr;
    }
    // The pick is used as an index without a check, so Range has to leave out its upper bound:
    // with three templates it may give 0, 1 or 2.
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(characterPrefabs.size())));
    const engine::Vector3 at = _position ? _position->position() : transform().position();
    engine::GameObject* go = engine::Instantiate(characterPrefabs[pick], at, engine::Quaternion::identity());
    Customer* guest = go ? go->GetComponent<Customer>() : nullptr;
    if (!guest) {
        engine::Debug::LogError("CustomerController: the template " + characterPrefabs[pick].name + " makes no guest");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    guest->lastNodePosition.Reset(_position);
    guest->InitilizeCustomer();
    currentSpawnCharacter.Reset(go);
    return guest;
}

Customer* CustomerController::WaitingGuest() const {
    engine::GameObject* go = currentSpawnCharacter.Get();
    Customer* guest = go ? go->GetComponent<Customer>() : nullptr;
    return guest && guest->state == CustomerState::WaitingInOffice ? guest : nullptr;
}

// ---- the car loop ------------------------------------------------------------------------------

void VehicleController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void VehicleController::OnDestroy() {
    // A duplicate that Awake destroys must not clear the pointer to the controller still in
    // charge.
    if (instance == this) instance = nullptr;
}

void VehicleController::Start() { isCarReached.assign(carPrefabs.size(), false); }

bool VehicleController::CanDrive(int k) const {
    // A negative k turns into a huge index here and fails the first check, so it is reported as a
    // missing car template.
    const auto index = static_cast<size_t>(k);
    std::string missing;
    if (index >= carPrefabs.size()) missing = "car template";
    else if (index >= startPositions.size() || !startPositions[index].Get()) missing = "start position";
    else if (index >= carPaths.size() || carPaths[index].pathPositions.empty()) missing = "car path";
    else if (index >= shouldLeaveParking.size()) missing = "leave-parking flag";
    else if (!customerController.Get()) missing = "guest controller";
    if (missing.empty()) return true;
    engine::Debug::LogError("VehicleController: no " + missing + " for car " + std::to_string(k) + "; no car comes");
    return false;
}

void VehicleController::SpawnCar() {
    if (!CanDrive(0)) return;
    if (loopWaiting_) {
        engine::Debug::Log("VehicleController: a car is already on its way; the second start is ignored");
        return;
    }
    // Set before the coroutine starts and cleared once its trip begins, so a further loop can
    // queue up during a trip. With an interval of 120 s, a call 10 s into a trip is accepted, and
    // its car comes 120 s later at the earliest.
    loopWaiting_ = true;
    StartCoroutine(CarLoop());
}

void VehicleController::SpawnCarAfter(double seconds) { StartCoroutine(SpawnLater(seconds)); }

engine::Routine VehicleController::SpawnLater(double seconds) {
    co_await engine::Seconds(seconds);
    SpawnCar();
}

void VehicleController::ShouldLeaveparking(bool _enable, int _index) {
    if (_index < 0 || static_cast<size_t>(_index) >= shouldLeaveParking.size()) return;
    shouldLeaveParking[static_cast<size_t>(_index)] = _enable;
}

engine::Routine VehicleController::CarLoop() {
    co_await engine::Seconds(spawnInterval);
    // One car, one trip at a time: an earlier loop's car may still be out.
    co_await engine::Until([this] { return !tripRunning_; });
    loopWaiting_ = false;
    tripRunning_ = true;
    co_await Trip(0);
    tripRunning_ = false;
    co_await engine::Seconds(spawnInterval);
}

engine::Routine VehicleController::Trip(int k) {
    const auto index = static_cast<size_t>(k);
    if (!CanDrive(k)) co_return;
    // Clears a release left from the previous trip. One given while the car still drives in is
    // kept, and the car then leaves without further waiting.
    shouldLeaveParking[index] = false;
    const engine::Transform* start = startPositions[index].Get();
    engine::GameObject* car = engine::Instantiate(carPrefabs[index], start->position(), engine::Quaternion::identity());
    if (!car) co_return;
    car_.Reset(car);
    const std::vector<engine::Ref<engine::Transform>> path = carPaths[index].pathPositions;
    co_await Drive(car_, path);
    if (!car_.Get()) co_return;
    car_->transform().SetRotation(engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up()));
    if (index < isCarReached.size()) isCarReached[index] = true;
    if (CustomerController* guests = customerController.Get()) guests->SpawningCharacter(path.back().Get());
    engine::Debug::Log(std::to_string(k) + "    car Index");
    co_await engine::Until([this, index] { return shouldLeaveParking[index]; });
    // For points A, B, C the way back is C, B, A. Drive passes over C at once because the car
    // already stands within kReach of it, and the trip ends at A rather than at the start
    // position.
    std::vector<engine::Ref<engine::Transform>> back(path.rbegin(), path.rend());
    co_await Drive(car_, back);
    if (index < isCarReached.size()) isCarReached[index] = false;
    if (engine::GameObject* gone = car_.Get()) engine::Destroy(gone);
    car_.Reset();
}

// Both parameters are copies because the coroutine goes on after the call. The Ref is resolved
// again each frame, so a destroyed car ends the drive; a destroyed point is skipped.
engine::Routine VehicleController::Drive(engine::Ref<engine::GameObject> car,
                                         std::vector<engine::Ref<engine::Transform>> points) {
    for (const engine::Ref<engine::Transform>& point : points) {
        for (;;) {
            engine::GameObject* go = car.Get();
            const engine::Transform* to = point.Get();
            if (!go) co_return;
            if (!to) break;
            engine::Transform& t = go->transform();
            if (engine::Vector3::Distance(t.position(), to->position()) <= kReach) break;
            const float dt = engine::Time::deltaTime();
            t.SetPosition(engine::Vector3::MoveTowards(t.position(), to->position(), speed * dt));
            engine::Vector3 look = to->position() - t.position();
            look.y = 0.0f;
            // A step that lands on the point leaves no direction to turn to, so the car keeps its
            // rotation.
            if (look.sqrMagnitude() > 1e-8f)
                t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(look),
                                                        std::min(1.0f, rotationSpeed * dt)));
            co_await engine::NextFrame();
        }
    }
}

}  // namespace game
