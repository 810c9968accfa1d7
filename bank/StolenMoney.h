#pragma once
// The cash a thief killed by the player drops: walked over by the player, it pays its
// amount and 50 XP, once, and goes.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class StolenMoney : public engine::Behaviour {
public:
    static constexpr std::int32_t kCollectXP = 50;

    std::int32_t moneytoAddBack = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void Collect();

private:
    bool collected_ = false;
};

}  // namespace game
