/*
 * Passes toasts, tutorial checks and progress text on to UIController and GameTutorialManager,
 * whose instance is looked up anew on each call, so a call made while the owner is absent is
 * dropped, not queued.
 */
#include "warehouse/WarehouseSeams.h"

#include "core/GameController.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"

namespace game::warehouse_seams {

void Toast(const std::string& text) {
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(text);
}

bool TutorialDone(std::string_view area) {
    const GameTutorialManager* t = GameTutorialManager::instance;
    return t && t->IsAreaTutorialComplete(area);
}

bool TutorialDone(std::string_view area, std::string_view task, std::string_view subTask) {
    const GameTutorialManager* t = GameTutorialManager::instance;
    return t && t->IsAreaTutorialComplete(area, task, subTask);
}

// The area comes last here but first in TutorialDone; all are string views, so swapped arguments
// would still compile.
void ReportSubTask(std::string_view task, std::string_view subTask, std::string_view area) {
    if (GameTutorialManager* t = GameTutorialManager::instance) t->OnSubTaskComplete(task, subTask, area);
}

void ProgressLine(bool enable, const std::string& text) {
    if (UIController* ui = UIController::instance) ui->UpdateGameProgressText(enable, text);
}

}  // namespace game::warehouse_seams
