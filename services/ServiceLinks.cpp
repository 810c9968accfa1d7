#include "services/ServiceLinks.h"

namespace game {

bool GameControllerExists() { return GameControllerLink::Get() != nullptr; }

bool ResetGameControllerAdsTimer() {
    if (IAdsCountdown* controller = GameControllerLink::Get()) {
        controller->ResetAdsTimer();
        return true;
    }
    LogSkipped("GameController", "ResetAdsTimer", "not in this scene");
    return false;
}

}  // namespace game
