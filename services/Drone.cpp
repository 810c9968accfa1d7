#include "services/Drone.h"

#include <utility>

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "services/MonetizationManager.h"

namespace game {

void Drone::SetWaypoints(std::vector<engine::Ref<engine::Transform>> newWaypoints) {
    waypoints = std::move(newWaypoints);
    currentPointIndex = 0;
    isReversing = false;
}

void Drone::SetMovement(bool move) {
    isMoving = move;
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Play();
}

void Drone::Update() {
    if (!isMoving || waypoints.empty()) return;
    if (currentPointIndex < 0 || static_cast<std::size_t>(currentPointIndex) >= waypoints.size()) return;
    const engine::Transform* point = waypoints[static_cast<std::size_t>(currentPointIndex)].Get();
    if (!point) return;
    engine::Transform& t = transform();
    t.SetPosition(engine::Vector3::MoveTowards(t.position(), point->position(), speed * engine::Time::deltaTime()));
    if (engine::Vector3::Distance(t.position(), point->position()) > kArrivalDistance) return;
    currentPointIndex += isReversing ? -1 : 1;
    if (currentPointIndex < 0) {
        Arrived();
    } else if (static_cast<std::size_t>(currentPointIndex) >= waypoints.size()) {
        // Turn back from the last point; the load has been delivered.
        isReversing = true;
        currentPointIndex = static_cast<std::int32_t>(waypoints.size()) - 1;
        if (engine::GameObject* b = briefcase.Get()) b->SetActive(false);
        if (engine::GameObject* s = Safe.Get()) s->SetActive(false);
    }
}

void Drone::Arrived() {
    currentPointIndex = 0;
    isMoving = false;
    if (MonetizationManager* m = MonetizationManager::instance) {
        ++m->totalDroneArrived;
        m->StartNextDroneDeliveryTimer();
    } else {
        LogSkipped("MonetizationManager", "StartNextDroneDeliveryTimer");
    }
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Stop();
    gameObject().SetActive(false);
}

}  // namespace game
