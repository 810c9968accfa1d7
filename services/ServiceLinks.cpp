#include "services/ServiceLinks.h"

#include "core/GameController.h"

namespace game {

bool GameControllerExists() { return GameControllerLink::Get() || GameController::instance; }

bool ResetGameControllerAdsTimer() {
    if (IAdsCountdown* controller = GameControllerLink::Get()) {
        controller->ResetAdsTimer();
        return true;
    }
    // The game scene's own controller, when nothing else took the link.
    if (GameController* gc = GameController::instance) {
        gc->ResetAdsTimer();
        return true;
    }
    LogSkipped("GameController", "ResetAdsTimer", "not in this scene");
    return false;
}

}  // namespace game
