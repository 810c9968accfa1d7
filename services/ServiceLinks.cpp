#include "services/ServiceLinks.h"

namespace game {

bool GameControllerExists() { return GameControllerLink::Get() != nullptr; }

bool ResetGameControllerAdsTimer() {
    // The menu scene has no game controller, so there is no countdown to restart.
    IAdsCountdown* controller = GameControllerLink::Get();
    if (!controller) {
        LogSkipped("GameController", "ResetAdsTimer", "not in this scene");
        return false;
    }
    controller->ResetAdsTimer();
    return true;
}

}  // namespace game
