#pragma once
// What the warehouse's stations (scale, counters, sticker printers) ask of the tutorial,
// the HUD and the analytics, in one place. Without a tutorial in the scene every gate
// reads as passed; a missing HUD or game manager is logged and skipped.
#include <string>
#include <string_view>

namespace game {

// One tutorial sub-task, named as the tutorial asks it: area, task, sub-task.
struct TutorialStep {
    std::string_view area, task, subTask;
};

inline constexpr const char* kFollowTutorialText = "Follow Tutorial Instruction";

// A step of the first warehouse lesson (a valid parcel through the gate) and of the
// invalid-parcel lesson.
constexpr TutorialStep GateLesson(std::string_view subTask) { return {"BS_Open", "Open_Gate", subTask}; }
constexpr TutorialStep InvalidLesson(std::string_view subTask) { return {"BS_InValid", "Open_InvalidGate", subTask}; }
// A step of the collection counter's lesson.
constexpr TutorialStep CollectionLesson(std::string_view subTask) { return {"Parcel_Collection", "POS_Area", subTask}; }

namespace stations {

bool IsComplete(const TutorialStep& step);
// True (after the toast "Follow Tutorial Instruction") while the step is not complete.
bool RefusedUntil(const TutorialStep& step);
void Report(const TutorialStep& step);
// Reports `then` only once `when` is complete.
void ReportIf(const TutorialStep& when, const TutorialStep& then);
// The collection counter's lesson counts as learnt once the tutorial's area "POS_Area" is
// complete (always, without a tutorial); until then its steps are reported.
bool CollectionLessonLearnt();
void ReportCollectionStep(std::string_view subTask);
void Toast(const std::string& text);
void SendEvent(const std::string& name);

}  // namespace stations
}  // namespace game
