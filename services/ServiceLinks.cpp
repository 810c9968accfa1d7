#include "services/ServiceLinks.h"

namespace game {

bool GameControllerExists() { return GameControllerLink::Get() != nullptr; }

bool ResetGameControllerAdsTimer() {
    IAdsCountdown* controller = GameControllerLink::Get();
    if (!controller) {
        // The menu scene has no game controller, so there is no countdown to restart.
        LogSkipped("GameController", "ResetAdsTimer", "not in this scene");
        return false;
    }
    controller->ResetAdsTimer();
    return true;
}

}  // namespace game
