#include "services/MonetizationManager.h"

#include <algorithm>
#include <string>

#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "interaction/Controls.h"
#include "interaction/PlayerVechicle.h"
#include "interaction/Playervehiclemanager.h"
#include "interaction/PlayervehicleInteraction.h"
#include "services/Drone.h"

namespace game {
namespace {

bool PlayerOwnsAHoverBoard() {
    const Playervehiclemanager* owned = Playervehiclemanager::Instance;
    return owned && owned->IsVehiclePurchased(VehicleType::HoverBoard);
}

const PlayervehicleInteraction* BoardRider() {
    const Controlsmanager* controls = Controlsmanager::instance;
    return controls ? controls->playervehicleInteraction.Get() : nullptr;
}

}  // namespace

void MonetizationManager::Awake() { instance = this; }

void MonetizationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MonetizationManager::InitilizeMonetizationManager() {
    reSpawnTimerVehicleInitial = reSpawnTimerVehicle;
    RVincremental = 150.0f;
    reSpawnDroneTimerInitial = reSpawnDroneTimer;
    StartCoroutine(EnableAllVehicle(true, 1.0f));
}

void MonetizationManager::Update() { VehicleCoolDownTimer(); }

void MonetizationManager::ShowBoards(bool show) {
    for (const auto& ref : hoverboardlist)
        if (engine::GameObject* board = ref.Get()) board->SetActive(show);
}

// A board taken or mounted again hides them all; the cool-down of an earlier ride stops
// with it, so no copy of the ridden board comes back while it is ridden.
void MonetizationManager::DisableAllHoverBoardsVehicle() {
    ShowBoards(false);
    startResponeVehicleTimer = false;
}

void MonetizationManager::StartResponeTimer() {
    reSpawnTimerVehicle =
        totalHoverBoardsAdsWatched >= kRidesBeforeLongCoolDown ? reSpawnTimerVehicleInitial : kShortCoolDown;
    startResponeVehicleTimer = true;
}

void MonetizationManager::VehicleCoolDownTimer() {
    if (!startResponeVehicleTimer) return;
    reSpawnTimerVehicle -= engine::Time::deltaTime();
    if (reSpawnTimerVehicle > 0.0f) return;
    startResponeVehicleTimer = false;
    reSpawnTimerVehicle = reSpawnTimerVehicleInitial;
    if (totalHoverBoardsAdsWatched > 2) totalHoverBoardsAdsWatched = 0;
    StartCoroutine(EnableAllVehicle(true, 1.0f));
}

engine::Routine MonetizationManager::EnableAllVehicle(bool _status, float time) {
    co_await engine::Seconds(time);
    if (PlayerOwnsAHoverBoard()) co_return;
    ShowBoards(_status);
    co_await engine::NextFrame();
    RepositionVehicle();
}

void MonetizationManager::EnableAllVehicle() {
    for (const auto& ref : hoverboardlist)
        if (engine::GameObject* board = ref.Get()) {
            board->SetActive(true);
            if (auto* outline = board->GetComponent<engine::Outline>()) outline->SetEnabled(true);
            if (auto* animator = board->GetComponent<engine::Animator>()) animator->SetEnabled(true);
        }
}

void MonetizationManager::RepositionVehicle() {
    const PlayervehicleInteraction* rider = BoardRider();
    const bool rideRunning = rider && rider->acquireTime > 0.0f;
    for (const auto& ref : hoverboardlist) {
        engine::GameObject* board = ref.Get();
        if (!board) continue;
        auto* vehicle = board->GetComponent<PlayerVechicle>();
        if (rideRunning && vehicle && vehicle->vehicleId == rider->recentAcquiredVehicleId) continue;
        if (vehicle) board->transform().SetLocalPosition(vehicle->GetInitialPosition());
        if (auto* animator = board->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    }
    EnableOutLine();
}

void MonetizationManager::EnableOutLine() {
    for (const auto& ref : hoverboardlist)
        if (engine::GameObject* board = ref.Get())
            if (auto* outline = board->GetComponent<engine::Outline>()) outline->SetEnabled(true);
}

engine::Routine MonetizationManager::AddColliderToIgnoreList(engine::Ref<engine::Collider> collider) {
    co_await engine::NextFrame();
    if (Controlsmanager* controls = Controlsmanager::instance) controls->AddToIgnoreCollision(collider.Get());
}

// ---- the drone ------------------------------------------------------------------------

std::int32_t MonetizationManager::GetEmptySpotForSpawning() const {
    std::vector<std::int32_t> free;
    for (std::size_t i = 0; i < droneSpawnPoints.size(); ++i)
        if (!droneSpawnPoints[i].isPathUsed) free.push_back(static_cast<std::int32_t>(i));
    if (free.empty()) return -1;
    return free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

engine::Routine MonetizationManager::StartDroneDelivery() {
    co_await engine::Seconds(1.0);
    const std::int32_t path = GetEmptySpotForSpawning();
    if (path < 0) co_return;
    DroneWavePoints& wave = droneSpawnPoints[static_cast<std::size_t>(path)];
    wave.isPathUsed = true;
    engine::GameObject* drone = deliveryDrone.Get();
    Drone* flyer = drone ? drone->GetComponent<Drone>() : nullptr;
    if (!flyer || wave.wavepoints.empty()) co_return;
    drone->SetActive(true);
    flyer->SetWaypoints(wave.wavepoints);
    moneyItemToSpawn = engine::Random::Range(0, 2);
    if (engine::GameObject* load = (moneyItemToSpawn == 0 ? flyer->briefcase : flyer->Safe).Get()) load->SetActive(true);
    if (const engine::Transform* first = wave.wavepoints.front().Get()) drone->transform().SetPosition(first->position());
    flyer->SetMovement(true);
}

void MonetizationManager::StartNextDroneDeliveryTimer() {
    engine::Debug::Log("Total drone arrived " + std::to_string(totalDroneArrived));
    if (totalDroneArrived < 3) {
        reSpawnDroneTimer = kDroneCoolDown;
        startResponeDroneTimer = true;
    } else {
        reSpawnDroneTimer = reSpawnDroneTimerInitial;
        startResponeDroneTimer = false;
    }
}

void MonetizationManager::DroneCoolDownTimer() {
    if (!startResponeDroneTimer) return;
    reSpawnDroneTimer -= engine::Time::deltaTime();
    if (reSpawnDroneTimer > 0.0f) return;
    if (totalDroneArrived > 2) {
        engine::Debug::Log("waiting for three ads watch");
        reSpawnDroneTimer = reSpawnDroneTimerInitial;
    } else {
        engine::Debug::Log("waiting for next delivery");
        reSpawnDroneTimer = kDroneCoolDown;
        StartCoroutine(StartDroneDelivery());
    }
    startResponeDroneTimer = false;
}

void MonetizationManager::CheckForDronCoolDown() {
    if (totalMoneyBoxesAdsWatched > 2) ResetDroneMechanism();
}

void MonetizationManager::ResetDroneMechanism() {
    for (DroneWavePoints& wave : droneSpawnPoints) wave.isPathUsed = false;
    totalDroneArrived = 0;
    totalMoneyBoxesAdsWatched = 0;
    reSpawnDroneTimer = reSpawnDroneTimerInitial;
    startResponeDroneTimer = true;
}

}  // namespace game
