#pragma once
// The broom in the player's view: shown for the half second of a blow at a thief.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerWeaponsInteraction : public engine::Behaviour {
public:
    static constexpr double kHitSeconds = 0.5;

    // Carries an animator (flag "hit") and a sound source.
    engine::Ref<engine::GameObject> Broom;

    void Awake() override;
    void MakeBroomHit();
    void DisableHit();
};

}  // namespace game
