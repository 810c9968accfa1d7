// Reports: which step is marked, what the display shows next, the task events and the
// follow-up action.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Debug.h"
#include "engine/ui/UiProbe.h"
#include "tests/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Manager = game::GameTutorialManager;

// doneAfter and events are compared as whole lists, so a step marked or an event sent by mistake
// fails the row too. actionRuns tells whether the follow-up action ran.
struct ReportCase {
    const char* name;
    std::function<void(TutorialTest&)> setup;  // before the first step is shown
    std::function<void(Manager&, const Manager::Action&)> report;
    const char* shownAfter;
    std::vector<std::string> doneAfter;
    std::vector<std::string> events;
    int actionRuns;
};

class ReportTest : public TutorialTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, MarksShowsAndSends) {
    const ReportCase& c = GetParam();
    // The setup is empty in many rows and has to be tested before the call. It runs ahead of the
    // first display, which then starts at the first step still open.
    if (c.setup) c.setup(*this);
    tutorial->CheckToDisplayTutorial();
    int runs = 0;
    c.report(*tutorial, [&] { ++runs; });
    EXPECT_EQ(Shown(), c.shownAfter);
    EXPECT_EQ(Done(), c.doneAfter);
    EXPECT_EQ(TutorialEvents(), c.events);
    EXPECT_EQ(runs, c.actionRuns);
}

// Complete() marks sub-tasks only, so the task's flag is set by hand. T1 then counts as finished
// before the display starts, S4 comes up first, and no event for T1 appears in those rows.
void DoneT1(TutorialTest& t) {
    t.Complete("A", "T1", {"S1", "S2", "S3"});
    t.TaskOf("A", "T1").taskComplete = true;
}

// A report for a later sub-task marks it and runs the action but leaves the screen alone. A step
// that is already done, or an id that does not match exactly, changes nothing and runs no action.
// An empty area still finds the step. Action ids work only for the step on screen: with S4
// showing, "Act_4" completes it and "Act_5" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportTest,
    testing::Values(
        ReportCase{"StepOnScreen", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S1", "A", a); }, "S2",
                   {"S1"}, {}, 1},
        ReportCase{"StepOnScreenWithoutArea", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S1", "", a); },
                   "S2", {"S1"}, {}, 1},
        ReportCase{"LaterSubTaskIsMarkedSilently", {},
                   [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S2", "A", a); }, "S1", {"S2"}, {}, 1},
        ReportCase{"LastSubTaskOfTheTaskOnScreen",
                   [](TutorialTest& t) { t.Complete("A", "T1", {"S1", "S2"}); },
                   [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S3", "A", a); }, "S4", {"S1", "S2", "S3"},
                   {"A_T1_Cmplt"}, 1},
        ReportCase{"LastSubTaskOfATaskOffScreen",
                   [](TutorialTest& t) { t.Complete("A", "T2", {"S4"}); },
                   [](Manager& m, auto& a) { m.OnSubTaskComplete("T2", "S5", "A", a); }, "S1", {"S4", "S5"}, {}, 1},
        ReportCase{"LastSubTaskOfTheArea",
                   [](TutorialTest& t) {
                       // S5 is now the last open step of area A, so its report ends the task and
                       // the area together and the display goes on to S6 in area B.
                       DoneT1(t);
                       t.Complete("A", "T2", {"S4"});
                   },
                   [](Manager& m, auto& a) { m.OnSubTaskComplete("T2", "S5", "A", a); }, "S6",
                   {"S1", "S2", "S3", "S4", "S5"}, {"A_T2_Cmplt"}, 1},
        ReportCase{"AlreadyCompleteRunsNoAction",
                   [](TutorialTest& t) { t.Complete("A", "T1", {"S2"}); },
                   [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S2", "A", a); }, "S1", {"S2"}, {}, 0},
        ReportCase{"MissingSubTask", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S9", "A", a); }, "S1",
                   {}, {}, 0},
        ReportCase{"MissingTask", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T7", "S1", "A", a); }, "S1", {},
                   {}, 0},
        ReportCase{"MissingArea", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "S1", "Z", a); }, "S1", {},
                   {}, 0},
        ReportCase{"OtherLetterCase", {}, [](Manager& m, auto& a) { m.OnSubTaskComplete("T1", "s1", "a", a); }, "S1",
                   {}, {}, 0},
        ReportCase{"ActionOfTheStepOnScreen", DoneT1, [](Manager& m, auto& a) { m.OnActionBtnPressed("Act_4", a); },
                   "S5", {"S1", "S2", "S3", "S4"}, {}, 1},
        ReportCase{"ActionOfALaterStep", DoneT1, [](Manager& m, auto& a) { m.OnActionBtnPressed("Act_5", a); }, "S4",
                   {"S1", "S2", "S3"}, {}, 0},
        ReportCase{"ActionInOtherLetterCase", DoneT1,
                   [](Manager& m, auto& a) { m.OnActionBtnPressed("act_4", a); }, "S4", {"S1", "S2", "S3"}, {}, 0},
        ReportCase{"EmptyAction", {}, [](Manager& m, auto& a) { m.OnActionBtnPressed("", a); }, "S1", {}, {}, 0},
        ReportCase{"WholeTaskOffScreen", {},
                   [](Manager& m, auto&) { m.SetSubTaskToComplete("A", "T2", true); }, "S1", {"S4", "S5"},
                   {"A_T2_Cmplt"}, 0},
        ReportCase{"WholeTaskOnScreenAdvances", {},
                   [](Manager& m, auto&) { m.SetSubTaskToComplete("A", "T1", true); }, "S4", {"S1", "S2", "S3"},
                   {"A_T1_Cmplt"}, 0},
        ReportCase{"WholeTaskWithoutAdvancing", {},
                   [](Manager& m, auto&) { m.SetSubTaskToComplete("A", "T1", false); }, "S1", {"S1", "S2", "S3"},
                   {"A_T1_Cmplt"}, 0}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// S2 is reported while S1 is on screen. Once S1 is done too, the display has to pass over S2 and
// not show a step the player has already taken.
TEST_F(TutorialTest, TheDisplaySkipsASubTaskReportedEarly) {
    tutorial->CheckToDisplayTutorial();
    tutorial->OnSubTaskComplete("T1", "S2", "A");
    tutorial->OnSubTaskComplete("T1", "S1", "A");
    EXPECT_EQ(Shown(), "S3");
}

// T2 is finished while T1 is on screen, which marks it at once but sends no event. When T1 ends,
// the display passes T2, completes the area and shows S6, so T1's event is the only one.
// SetSubTaskToComplete differs: it sends the event for a task off screen too.
TEST_F(TutorialTest, ATaskFinishedOffScreenIsPassedOverWithoutItsEvent) {
    tutorial->CheckToDisplayTutorial();
    tutorial->OnSubTaskComplete("T2", "S4", "A");
    tutorial->OnSubTaskComplete("T2", "S5", "A");
    EXPECT_TRUE(TaskOf("A", "T2").taskComplete);
    // In this order each report is for the step on screen at that moment.
    for (const char* s : {"S1", "S2", "S3"}) tutorial->OnSubTaskComplete("T1", s, "A");
    EXPECT_EQ(Shown(), "S6");
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"A_T1_Cmplt"});
    EXPECT_TRUE(tutorial->IsAreaTutorialComplete("A"));
}

TEST_F(TutorialTest, TheReportIsLogged) {
    engine::LogCapture log;
    tutorial->OnSubTaskComplete("T1", "S1", "A");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Taskid : T1 _subTaskId : S1 _areaId : A"));
}

TEST_F(TutorialTest, ATapCompletesOnlyAStepThatAsksForOne) {
    tutorial->CheckToDisplayTutorial();
    // Calls the handler directly, since the tap panel is not up for a step without the flag. S1
    // must stay open.
    tutorial->OnTutorialInstructionTapped();
    EXPECT_TRUE(Done().empty());
    SubOf("A", "T1", "S1").enableScreenTap = true;
    // S1 was already on screen when its flag changed, so the display is asked again to bring the
    // tap panel up.
    tutorial->CheckToDisplayTutorial();
    EXPECT_TRUE(Active(tutorial->overlayTapPanel.Get()));
    EXPECT_TRUE(engine::UiProbe::Click("OverlayTapPanel"));
    EXPECT_EQ(Done(), std::vector<std::string>{"S1"});
    EXPECT_EQ(Shown(), "S2");
    EXPECT_FALSE(Active(tutorial->overlayTapPanel.Get()));
}

// An empty task id addresses the whole area. The area and its tasks are marked, but the sub-tasks
// are not, and S1 stays on screen even though the last argument asks to advance.
TEST_F(TutorialTest, WholeAreaIsMarkedWithoutShowingAnything) {
    tutorial->CheckToDisplayTutorial();
    tutorial->SetSubTaskToComplete("A", "", true);
    EXPECT_TRUE(tutorial->IsAreaTutorialComplete("A"));
    EXPECT_TRUE(TaskOf("A", "T1").taskComplete);
    EXPECT_TRUE(Done().empty());  // sub-tasks untouched
    EXPECT_TRUE(TutorialEvents().empty());
    EXPECT_EQ(Shown(), "S1");
}

TEST_F(TutorialTest, AnAreaWithEveryStepDoneIsCompletedWhenItIsReached) {
    DoneT1(*this);
    // T2's sub-tasks are done but its own flag and the area's are not, so the display has to close
    // both itself before it can go on to S6.
    Complete("A", "T2", {"S4", "S5"});
    tutorial->CheckToDisplayTutorial();
    EXPECT_TRUE(tutorial->IsAreaTutorialComplete("A"));
    EXPECT_EQ(Shown(), "S6");
}

// Area A is done and B may not be shown, so there is no current area. That must not count as the
// end: the tutorial stays open until B is marked as well. After that even ids that exist nowhere
// pass the gate.
TEST_F(TutorialTest, AHiddenAreaKeepsTheTutorialOpenAndGatesByArea) {
    auto& b = tutorial->tutorialAreas[1];
    b.isActionDependentTutorial = true;
    b.canShowAreaTutorial = false;
    tutorial->tutorialAreas[0].areaTutorialComplete = true;
    tutorial->CheckToDisplayTutorial();
    EXPECT_EQ(tutorial->CurrentArea(), nullptr);
    EXPECT_FALSE(tutorial->isTutorialComplete);
    EXPECT_FALSE(tutorial->IsAreaTutorialComplete("B"));
    b.areaTutorialComplete = true;
    tutorial->CheckToDisplayTutorial();
    EXPECT_TRUE(tutorial->isTutorialComplete);
    EXPECT_TRUE(tutorial->IsAreaTutorialComplete("Anything", "At", "All"));
}

}  // namespace
}  // namespace tutorialtest
