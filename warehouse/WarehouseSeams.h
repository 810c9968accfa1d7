#pragma once
// What the warehouse's pieces ask of the HUD and the tutorial, each skipped without its
// owner: toasts, tutorial gates and reports. Events go through calls::Event.
#include <string>
#include <string_view>

namespace game::warehouse_seams {

void Toast(const std::string& text);
// False without a tutorial in the scene.
bool TutorialDone(std::string_view area);
bool TutorialDone(std::string_view area, std::string_view task, std::string_view subTask);
void ReportSubTask(std::string_view task, std::string_view subTask, std::string_view area);
// The progress line (UIController.UpdateGameProgressText).
void ProgressLine(bool enable, const std::string& text);

}  // namespace game::warehouse_seams
