#include "warehouse/StationSteps.h"

#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"

namespace game::stations {

namespace {

std::string Named(const TutorialStep& step) {
    return std::string(step.area) + "/" + std::string(step.task) + "/" + std::string(step.subTask);
}

}  // namespace

bool IsComplete(const TutorialStep& step) {
    if (const GameTutorialManager* tutorial = GameTutorialManager::instance)
        return tutorial->IsAreaTutorialComplete(step.area, step.task, step.subTask);
    return true;
}

bool RefusedUntil(const TutorialStep& step) {
    if (IsComplete(step)) return false;
    Toast(kFollowTutorialText);
    return true;
}

void Report(const TutorialStep& step) {
    if (GameTutorialManager* tutorial = GameTutorialManager::instance)
        tutorial->OnSubTaskComplete(step.task, step.subTask, step.area);
    else
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", Named(step));
}

void ReportIf(const TutorialStep& when, const TutorialStep& then) {
    if (IsComplete(when)) Report(then);
}

bool CollectionLessonLearnt() {
    const GameTutorialManager* tutorial = GameTutorialManager::instance;
    return !tutorial || tutorial->IsAreaTutorialComplete("POS_Area");
}

void ReportCollectionStep(std::string_view subTask) {
    if (!CollectionLessonLearnt()) Report(CollectionLesson(subTask));
}

void Toast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

void SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, name + "_prm", 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

}  // namespace game::stations
