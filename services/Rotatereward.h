#pragma once
// Spins a reward object about its own up axis.
#include "engine/core/Behaviour.h"

namespace game {

class Rotatereward : public engine::Behaviour {
public:
    float rotationSpeed = 50.0f;  // degrees per second

protected:
    void Update() override;
};

}  // namespace game
