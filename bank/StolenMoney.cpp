#include "bank/StolenMoney.h"

#include <string>

#include "bank/RobberyCalls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void StolenMoney::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Collect();
}

void StolenMoney::Collect() {
    // The player's capsule can touch the pickup in several fixed steps of one frame.
    if (collected_) return;
    collected_ = true;
    robberycalls::Pay(moneytoAddBack);
    robberycalls::Toast("$" + std::to_string(moneytoAddBack) + " Collected!");
    robberycalls::AddXP(kCollectXP);
    engine::Destroy(&gameObject());
}

}  // namespace game
