#pragma once
// The delivery drone: flies its path to the end and back carrying a briefcase or a safe,
// then reports its arrival. Nothing in the game starts a flight.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Drone : public engine::Behaviour {
public:
    static constexpr float kArrivalDistance = 0.1f;

    std::vector<engine::Ref<engine::Transform>> waypoints;
    float speed = 5.0f;
    float waitTimeAtEnd = 5.0f;
    bool isMoving = true;
    std::int32_t currentPointIndex = 0;
    bool isReversing = false;
    engine::Ref<engine::GameObject> briefcase, Safe;

    void SetWaypoints(std::vector<engine::Ref<engine::Transform>> newWaypoints);
    void SetMovement(bool move);

protected:
    void Update() override;

private:
    void Arrived();
};

}  // namespace game
