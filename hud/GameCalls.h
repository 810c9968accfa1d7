#pragma once
// The calls the HUD and the store make into managers that may be missing from a scene
// (a test world, the menu): each checks its instance and logs what it skipped. Tutorial
// gates read as passed without a tutorial.
#include <functional>
#include <string>

#include "engine/media/AudioClip.h"

namespace engine {
class Text;
}

namespace game::calls {

// An analytics event through the menu manager.
void Event(const std::string& name);
bool IsAreaTutorialComplete(const std::string& area);
bool IsGatePassed(const std::string& area, const std::string& task, const std::string& subTask);
void TutorialAction(const std::string& action);
void ReportSubTask(const std::string& task, const std::string& subTask, const std::string& area,
                   const std::function<void()>& action = {});
// Reports the sub-task unless the tutorial already counts it done; true when it was
// reported. Without a tutorial the report is logged as skipped.
bool ReportSubTaskOnce(const std::string& area, const std::string& task, const std::string& subTask);
void SetSubTaskToComplete(const std::string& area, const std::string& task, bool checkForNextTask);
void ClickSound(const engine::AudioClipPtr& clip);
// Through the text's LocalizeText when it has one, else written as it is.
void SetLocalized(engine::Text* text, const std::string& value);
// The profile's cash and level; 0 and 1 without a profile.
long long PlayerCash();
int PlayerLevel();

}  // namespace game::calls
