#pragma once
// Tutorial lessons set back to under way, so a test can watch a step being completed.
#include <string_view>
#include <vector>

#include "tutorial/GameTutorialManager.h"
#include "tutorial/TutorialRecords.h"

namespace testsupport {

// Reopens `task` of area `area` (every task of it when empty): its sub-tasks are undone
// but those named in `done`.
inline void ReopenTutorialTask(std::string_view area, std::string_view task = {},
                               const std::vector<const char*>& done = {}) {
    game::GameTutorialManager& tutorial = *game::GameTutorialManager::instance;
    tutorial.isTutorialComplete = false;
    for (game::AreaTutorials& a : tutorial.tutorialAreas) {
        if (a.areadId != area) continue;
        a.areaTutorialComplete = false;
        for (game::TutorialTask& t : a.tutorialTasks) {
            if (!task.empty() && t.taskId != task) continue;
            t.taskComplete = false;
            for (game::TutorialSubTask& sub : t.subTasks) {
                sub.subTaskComplete = false;
                for (const char* d : done)
                    if (sub.subTaskId == d) sub.subTaskComplete = true;
            }
        }
    }
}

}  // namespace testsupport
