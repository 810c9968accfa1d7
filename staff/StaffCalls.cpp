/*
 * Forwards staff requests to game singletons looked up on each call; with no GameManager an event
 * is logged as skipped, and the getters fall back to fixed values.
 */
#include "staff/StaffCalls.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "hud/UIController.h"

namespace game {
namespace staffcalls {

void SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, "", 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

void Toast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

int DayCycleMinutes() {
    const GameController* gc = GameController::instance;
    return gc ? gc->dayCycleMinutes : 4;
}

int PlayerLevel() {
    const PlayerData* p = PlayerDataManager::Profile();
    // Without a profile the level is 0, which keeps posts with a higher required level hidden.
    return p ? p->playerLevel : 0;
}

}  // namespace staffcalls
}  // namespace game
