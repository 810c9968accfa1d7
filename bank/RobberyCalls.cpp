#include "bank/RobberyCalls.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "hud/UIController.h"
#include "services/InternetConnectivity.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace robberycalls {

void Toast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

void SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, "", 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

std::int32_t PlayerCash() {
    const PlayerData* p = PlayerDataManager::Profile();
    return p ? p->playerCash : 0;
}

void Pay(std::int32_t amount) {
    if (amount <= 0) return;
    PlayerDataManager* pdm = PlayerDataManager::instance;
    if (!pdm) {
        LogSkipped("PlayerDataManager", "UpdateCash", std::to_string(amount));
        return;
    }
    pdm->UpdateCash(amount);
    if (UIController* ui = UIController::instance) ui->UpdateCurrency(amount);
}

std::int32_t Take(std::int32_t amount) {
    PlayerDataManager* pdm = PlayerDataManager::instance;
    if (!pdm) {
        LogSkipped("PlayerDataManager", "UpdateCash", std::to_string(-amount));
        return 0;
    }
    const std::int32_t taken = std::clamp<std::int32_t>(amount, 0, std::max<std::int32_t>(0, pdm->playerData.playerCash));
    if (taken <= 0) return 0;
    pdm->UpdateCash(-taken);
    if (UIController* ui = UIController::instance) ui->UpdateCurrency(-taken);
    return taken;
}

void AddXP(std::int32_t amount) {
    if (PlayerDataManager* pdm = PlayerDataManager::instance)
        pdm->UpdateXP(amount);
    else
        LogSkipped("PlayerDataManager", "UpdateXP", std::to_string(amount));
    if (UIController* ui = UIController::instance) ui->UpdateXP(amount);
}

bool BusinessOpen() {
    const WarehouseManager* w = WarehouseManager::instance;
    return w && w->IsBusinessOpend();
}

bool TutorialAreaComplete(const std::string& areaId) {
    const GameTutorialManager* t = GameTutorialManager::instance;
    return t && t->IsAreaTutorialComplete(areaId);
}

bool MountedOnTrolley() {
    const GameController* gc = GameController::instance;
    return gc && gc->IsMountedOnTrolley();
}

bool InternetAvailable() {
    const InternetConnectivity* net = InternetConnectivity::instance;
    return net && net->isInterNetAvailable();
}

void OpenNoNetPanel() {
    if (UIController* ui = UIController::InstanceFor("OpenNoNetPanel")) ui->OpenNoNetPanel();
}

int TheftPercent() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->theftPercent : 5;
}

int MinimumTheftAmount() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->minimumTheftAmount : 50;
}

}  // namespace robberycalls
}  // namespace game
