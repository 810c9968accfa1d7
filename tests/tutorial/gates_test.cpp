// The gates: whole areas, area + task + sub-task, ids the catalogue lacks, letter case,
// and the whole tutorial complete.
#include <gtest/gtest.h>

#include "tests/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

// The task decides which gate is asked: null takes the one with an area alone. An empty sub, by
// contrast, still asks the three-id gate, but about the task as a whole.
struct GateCase {
    const char* name;
    const char* area;
    const char* task;  // nullptr: the one-id gate
    const char* sub;
    bool expected;
};

class GateTest : public TutorialTest, public testing::WithParamInterface<GateCase> {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // A: S1 done, S2 open, T2 done. B done with its sub-task open. A second "A" holds T9.
        auto& areas = tutorial->tutorialAreas;
        // Appended last, so areas[1] is still B. The lookups for T9 then have to go past the first
        // "A", which has no such task.
        areas.push_back(Area("A", {Task("T9", {Sub("S9")})}));
        // Marks the sub-task alone; T1 itself stays open, which the TaskOpenNoSubTask row relies
        // on.
        Complete("A", "T1", {"S1"});
        TaskOf("A", "T2").taskComplete = true;
        areas[1].areaTutorialComplete = true;
        SubOf("A", "T9", "S9").subTaskComplete = true;
    }
    bool Ask(const GateCase& c) const {
        return c.task ? tutorial->IsAreaTutorialComplete(c.area, c.task, c.sub)
                      : tutorial->IsAreaTutorialComplete(c.area);
    }
};

TEST_P(GateTest, AnswersFromTheCatalogue) { EXPECT_EQ(Ask(GetParam()), GetParam().expected); }

// Runs over the same rows, so ids that exist nowhere, such as area "Z", must pass as well once the
// flag is set.
TEST_P(GateTest, EveryGatePassesOnceTheWholeTutorialIsComplete) {
    tutorial->isTutorialComplete = true;
    EXPECT_TRUE(Ask(GetParam()));
}

// A finished area or task answers for what is below it: S4 and S6 are open, yet their gates pass
// because T2 and B are done. Ids that are not found, or differ in letter case, answer false and
// not with an error.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    testing::Values(GateCase{"AreaOpen", "A", nullptr, "", false}, GateCase{"AreaComplete", "B", nullptr, "", true},
                    GateCase{"AreaMissing", "Z", nullptr, "", false},
                    GateCase{"AreaOtherCase", "b", nullptr, "", false},
                    GateCase{"SubTaskDone", "A", "T1", "S1", true}, GateCase{"SubTaskOpen", "A", "T1", "S2", false},
                    GateCase{"TaskOpenNoSubTask", "A", "T1", "", false},
                    GateCase{"TaskDoneNoSubTask", "A", "T2", "", true},
                    GateCase{"TaskDoneOpenSubTask", "A", "T2", "S4", true},
                    GateCase{"SubTaskNotInTask", "A", "T1", "S4", false},
                    GateCase{"AreaDoneOpenSubTask", "B", "T3", "S6", true},
                    GateCase{"TaskInALaterAreaOfTheSameId", "A", "T9", "S9", true},
                    GateCase{"TaskMissing", "A", "T7", "S1", false}, GateCase{"AreaOfTaskMissing", "Z", "T1", "S1", false},
                    GateCase{"TaskOtherCase", "A", "t1", "S1", false},
                    GateCase{"SubTaskOtherCase", "A", "T1", "s1", false}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// Asks one gate that passes and one that does not, and compares the marked steps and the step on
// screen with those from before.
TEST_F(TutorialTest, GatesChangeNothing) {
    tutorial->CheckToDisplayTutorial();
    const auto before = Done();
    tutorial->IsAreaTutorialComplete("A", "T1", "S1");
    tutorial->IsAreaTutorialComplete("A");
    EXPECT_EQ(Done(), before);
    EXPECT_EQ(Shown(), "S1");
}

}  // namespace
}  // namespace tutorialtest
