#pragma once
// What the warehouse's pieces ask of the HUD, the analytics and the tutorial, each
// skipped without its owner: toasts, events, tutorial gates and reports.
#include <string>
#include <string_view>

namespace game::warehouse_seams {

void Toast(const std::string& text);
// An analytics event through GameManager.CallFireBase.
void SendEvent(const std::string& name);
// False without a tutorial in the scene.
bool TutorialDone(std::string_view area);
bool TutorialDone(std::string_view area, std::string_view task, std::string_view subTask);
void ReportSubTask(std::string_view task, std::string_view subTask, std::string_view area);
// The progress line (UIController.UpdateGameProgressText).
void ProgressLine(bool enable, const std::string& text);

}  // namespace game::warehouse_seams
