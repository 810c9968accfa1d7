#include "hud/GameCalls.h"

#include <functional>

#include "core/GameManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/ui/Graphic.h"
#include "tutorial/GameTutorialManager.h"

namespace game::calls {

void Event(const std::string& name) {
    if (GameManager::instance)
        GameManager::instance->CallFireBase(name);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

bool IsAreaTutorialComplete(const std::string& area) {
    if (GameTutorialManager* t = GameTutorialManager::instance) return t->IsAreaTutorialComplete(area);
    LogSkipped("GameTutorialManager", "IsAreaTutorialComplete", area);
    return true;
}

bool IsGatePassed(const std::string& area, const std::string& task, const std::string& subTask) {
    if (GameTutorialManager* t = GameTutorialManager::instance) return t->IsAreaTutorialComplete(area, task, subTask);
    LogSkipped("GameTutorialManager", "IsAreaTutorialComplete", area + "/" + task + "/" + subTask);
    return true;
}

void TutorialAction(const std::string& action) {
    if (GameTutorialManager* t = GameTutorialManager::instance) return t->OnActionBtnPressed(action);
    LogSkipped("GameTutorialManager", "OnActionBtnPressed", action);
}

void ReportSubTask(const std::string& task, const std::string& subTask, const std::string& area,
                   const std::function<void()>& action) {
    if (GameTutorialManager* t = GameTutorialManager::instance) return t->OnSubTaskComplete(task, subTask, area, action);
    LogSkipped("GameTutorialManager", "OnSubTaskComplete", task + "/" + subTask + "/" + area);
}

bool ReportSubTaskOnce(const std::string& area, const std::string& task, const std::string& subTask) {
    GameTutorialManager* t = GameTutorialManager::instance;
    if (!t) {
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", subTask);
        return false;
    }
    if (t->IsAreaTutorialComplete(area, task, subTask)) return false;
    t->OnSubTaskComplete(task, subTask, area);
    return true;
}

void SetSubTaskToComplete(const std::string& area, const std::string& task, bool checkForNextTask) {
    GameTutorialManager* t = GameTutorialManager::instance;
    if (!t) return LogSkipped("GameTutorialManager", "SetSubTaskToComplete", area + "/" + task);
    t->SetSubTaskToComplete(area, task, checkForNextTask);
}

void ClickSound(const engine::AudioClipPtr& clip) {
    if (SoundController::instance)
        SoundController::instance->OnPlayInteractionSound(clip);
    else
        LogSkipped("SoundController", "OnPlayInteractionSound");
}

void SetLocalized(engine::Text* text, const std::string& value) {
    if (!text) return;
    if (LocalizeText* loc = text->GetComponent<LocalizeText>())
        loc->UpdateText(value);
    else
        text->SetText(value);
}

long long PlayerCash() {
    const PlayerData* p = PlayerDataManager::Profile();
    return p ? p->playerCash : 0;
}

int PlayerLevel() {
    const PlayerData* p = PlayerDataManager::Profile();
    return p ? p->playerLevel : 1;
}

}  // namespace game::calls
