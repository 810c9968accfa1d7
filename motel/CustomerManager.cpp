/*
 * Sends guests to the motel by car at drawn intervals and keeps count of parking spots, guests in
 * waiting and rooms given or refused. Start hooks UpdateGameStatus to the game controller and
 * checks the set-up. Update then counts spawningTimer down and, when a spot and a queue place are
 * free, creates a car that is told the guest's template index. Spots are taken here and given back
 * through ReleaseParkingSpot. SpawnSavedCustomer rebuilds a saved guest and its car outside the
 * timer.
 */
#include "motel/CustomerManager.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "hud/GameCalls.h"
#include "motel/CustomerMovement.h"
#include "motel/Vehicle.h"

namespace game {

void CustomerManager::Awake() {
    // The first manager keeps the role; a later one lives on without being instance, and its
    // destruction leaves the pointer alone.
    if (!instance) instance = this;
}

void CustomerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CustomerManager::Start() {
    if (GameController* gc = GameController::instance)
        gc->changeGameStatus.Add(this, &CustomerManager::UpdateGameStatus);
    else
        LogSkipped("GameController", "changeGameStatus", "the motel waits for the game to start");
    CheckSetUp();
}

void CustomerManager::CheckSetUp() {
    // A refusal logs and lets the checks go on, so one run lists all the gaps; a single one is
    // enough to keep Update from spawning.
    const auto refuse = [this](const std::string& what) {
        engine::Debug::LogError("CustomerManager: no " + what + "; no guests will come");
        setUpUsable_ = false;
    };
    if (availableCustomers.empty()) refuse("guest templates");
    if (availableCars.empty()) refuse("car templates");
    if (parkingPoints.empty()) refuse("parking spots");
    if (counterQueue.empty()) refuse("queue slots");
    // all_of is true for an empty list, hence the separate empty() test. One route without points
    // spoils the whole set, since RandomRoute may draw it.
    const bool routesUsable = !vehicleRoutePoints.empty() &&
                              std::all_of(vehicleRoutePoints.begin(), vehicleRoutePoints.end(),
                                          [](const VehicleEnteringRoute& r) { return !r.routePoints.empty(); });
    if (!routesUsable) refuse("entering routes with points");
}

void CustomerManager::OpenMotel(bool _open) {
    startSpawning = _open;
    // Opening sets the timer to 0, so the first car is tried as soon as Update counts again. An
    // interval given to StartSpawningCustomers has to be set after opening, or it is lost here.
    if (_open) spawningTimer = 0.0f;
}

void CustomerManager::StartSpawningCustomers(float _time) {
    spawningTimer = _time < 0.0f ? DrawCustomerSpawnInterval(appproxCustomerSpawnDelay) : _time;
}

void CustomerManager::Update() {
    // setUpUsable_ also guards the arithmetic below: the remainders by the template counts would
    // divide by zero on empty lists.
    if (!gameStarted || !startSpawning || !setUpUsable_) return;
    spawningTimer -= engine::Time::deltaTime();
    if (spawningTimer >= 0.0f) return;
    const auto spot = std::find_if(parkingPoints.begin(), parkingPoints.end(),
                                   [](const VehicleParkingPoint& p) { return !p.isOccupied; });
    if (spot == parkingPoints.end() || GetEmptyCounterPoint() < 0) {
        // Neither template index moves on here, so the guest whose turn it is comes later rather
        // than being skipped.
        spawningTimer += kNoRoomWait;
        return;
    }
    SpawnVehicle(static_cast<int>(spot - parkingPoints.begin()));
    // Both indices step after SpawnVehicle has used them, and they wrap separately: with 3 guests
    // and 2 cars the pairs run 0-0, 1-1, 2-0, 0-1.
    spawnedCustomerIndex = (spawnedCustomerIndex + 1) % static_cast<std::int32_t>(availableCustomers.size());
    spawnedVehicleIndex = (spawnedVehicleIndex + 1) % static_cast<std::int32_t>(availableCars.size());
    spawningTimer = DrawCustomerSpawnInterval(appproxCustomerSpawnDelay);
}

void CustomerManager::SpawnVehicle(int spot) {
    const VehicleEnteringRoute* route = RandomRoute();
    const engine::Prefab& car = availableCars[static_cast<size_t>(spawnedVehicleIndex) % availableCars.size()];
    engine::GameObject* go = engine::Instantiate(car, spawnedVehicleParent.Get());
    Vehicle* vehicle = go ? go->GetComponent<Vehicle>() : nullptr;
    if (!vehicle || !route) {
        engine::Debug::LogError("CustomerManager: the template " + car.name + " makes no car");
        if (go) engine::Destroy(go);
        return;
    }
    // The spot is taken once the car is known to be good, so a failed template leaves it free.
    parkingPoints[static_cast<size_t>(spot)].isOccupied = true;
    vehicle->OnSpawnNewVehicle(spawnedCustomerIndex, spot, spawnedVehicleIndex, *route);
}

const VehicleEnteringRoute* CustomerManager::RandomRoute() const {
    if (vehicleRoutePoints.empty()) return nullptr;
    // The code relies on Range leaving out its upper bound: with 3 routes the index must be 0, 1
    // or 2. The pointer returned leads into vehicleRoutePoints and can go stale if that vector is
    // changed.
    const auto at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(vehicleRoutePoints.size())));
    return &vehicleRoutePoints[at];
}

void CustomerManager::OnRemoveCustomerFromQueue() {
    ShiftCounterQueue(counterQueue, [](engine::GameObject& go, std::int32_t to, engine::Transform* point) {
        if (CustomerMovement* guest = go.GetComponent<CustomerMovement>()) guest->UpdateEnqueueCustomerTarget(to, point);
    });
    UpdateCustomersInWait(-1);
}

void CustomerManager::ReleaseParkingSpot(std::int32_t _parkingIndex) {
    if (_parkingIndex < 0 || static_cast<size_t>(_parkingIndex) >= parkingPoints.size()) return;
    parkingPoints[static_cast<size_t>(_parkingIndex)].isOccupied = false;
}

void CustomerManager::OnAllotRoom() {
    ++totalAllotedCustomers;
    calls::Event("CusServe_" + std::to_string(totalAllotedCustomers));
    // Stored in PlayerPrefs so that IsCustomerServed can still answer true in later sessions;
    // reading first avoids writing the flag again for later guests.
    if (engine::PlayerPrefs::GetInt(kServedKey, 0) == 0) engine::PlayerPrefs::SetInt(kServedKey, 1);
}

void CustomerManager::OnDeclineRoom() { ++totalDeclinedCustomers; }

bool CustomerManager::IsCustomerServed() const { return engine::PlayerPrefs::GetInt(kServedKey, 0) == 1; }

void CustomerManager::UpdateCustomersInWait(std::int32_t _val) {
    customersInWaiting = std::max(0, customersInWaiting + _val);
}

CustomerMovement* CustomerManager::GetCustomerAtCounter() const {
    // Searched from the back, so of two guests marked AtCounter the one later in the list is
    // returned. Dead references are passed over.
    for (auto it = customersList.rbegin(); it != customersList.rend(); ++it) {
        engine::GameObject* go = it->Get();
        CustomerMovement* guest = go ? go->GetComponent<CustomerMovement>() : nullptr;
        if (guest && guest->customerStatus == CustomerStatus::AtCounter) return guest;
    }
    return nullptr;
}

void CustomerManager::RemoveFromList(const engine::GameObject* customer) {
    std::erase_if(customersList, [customer](const engine::Ref<engine::GameObject>& r) {
        // Dead references go too, so a null customer simply sweeps the list.
        return !r.Get() || r.Get() == customer;
    });
}

engine::GameObject* CustomerManager::SpawnSavedCustomer(
    std::int32_t _customerIndex, std::int32_t _vehicleIndex, std::int32_t _parkingIndex, bool _isOnTopFloor,
    engine::Transform* _customerSpawnPoint, const std::vector<engine::Ref<engine::Transform>>& _customerMovePoints) {
    const auto inside = [](std::int32_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
    if (!inside(_parkingIndex, parkingPoints.size()) || !inside(_customerIndex, availableCustomers.size()) ||
        !inside(_vehicleIndex, availableCars.size()))
        return nullptr;
    const VehicleEnteringRoute* route = RandomRoute();
    VehicleParkingPoint& spot = parkingPoints[static_cast<size_t>(_parkingIndex)];
    // The indices, the route and the spot are checked before anything is instantiated, so a
    // refusal up to here leaves nothing to undo.
    if (!route || spot.isOccupied) return nullptr;
    engine::GameObject* car = engine::Instantiate(availableCars[static_cast<size_t>(_vehicleIndex)], spawnedVehicleParent.Get());
    Vehicle* vehicle = car ? car->GetComponent<Vehicle>() : nullptr;
    if (!vehicle) {
        if (car) engine::Destroy(car);
        return nullptr;
    }
    spot.isOccupied = true;
    vehicle->OnSpawnSavedVehicle(_customerIndex, _parkingIndex, _vehicleIndex, spot.parkingPoint.Get(), *route);
    // The car comes first because the guest is handed its Vehicle.
    engine::GameObject* go =
        engine::Instantiate(availableCustomers[static_cast<size_t>(_customerIndex)], spawnedCustomerParent.Get());
    CustomerMovement* guest = go ? go->GetComponent<CustomerMovement>() : nullptr;
    if (!guest) {
        if (go) engine::Destroy(go);
        return nullptr;
    }
    guest->SpawnSavedCustomer(vehicle, _customerSpawnPoint, _isOnTopFloor, _customerMovePoints);
    return go;
}

}  // namespace game
