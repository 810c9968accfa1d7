// The HUD asks the tutorial before its gated buttons act and reports its tutorial steps.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UiProbe.h"
#include "tests/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

// The ids are the ones the HUD itself reports, so a row fails if either side is renamed. An empty
// action means that the press has to find its step by area, task and sub-task.
struct HudReportCase {
    const char* name;
    const char* area;
    const char* task;
    const char* sub;
    const char* action;
    std::function<void(game::UIController&)> press;
};

class HudReportTest : public TutorialTest, public testing::WithParamInterface<HudReportCase> {};

TEST_P(HudReportTest, ThePressCompletesItsStep) {
    const HudReportCase& c = GetParam();
    // Replaces the fixture's catalogue with the one step under test and a plain "Next" behind it.
    // "Next" keeps the task from ending, so the move to it shows that the press both marked the
    // step and advanced the display.
    tutorial->tutorialAreas = {Area(c.area, {Task(c.task, {Sub(c.sub, c.action), Sub("Next")})})};
    tutorial->CheckToDisplayTutorial();
    c.press(*ui);
    EXPECT_TRUE(SubOf(c.area, c.task, c.sub).subTaskComplete);
    EXPECT_EQ(Shown(), "Next");
}

// The two cargo rows share area and task and differ only in the tab number: tab 1 reports the
// country step, tab 2 the weight step.
INSTANTIATE_TEST_SUITE_P(
    Presses, HudReportTest,
    testing::Values(
        HudReportCase{"CargoRoutes", "BS_Open", "Open_Gate", "BS_CountryBtn", "",
                      [](game::UIController& ui) { ui.OnPressCargoTabButton(1); }},
        HudReportCase{"CargoWeights", "BS_Open", "Open_Gate", "BS_WeightBtn", "",
                      [](game::UIController& ui) { ui.OnPressCargoTabButton(2); }},
        HudReportCase{"RackPanel", "Parcel_Collection", "POS_Area", "Rack_Panel", "",
                      [](game::UIController& ui) { ui.OnPressRackPanelBtn(); }},
        HudReportCase{"TutorialToolButton", "Bank", "B1_TrashPick", "B1_ToolBtn", "Tool_Btn",
                      [](game::UIController& ui) { ui.OnPressToolButtonTutorial(); }},
        HudReportCase{"EmptyHands", "Bank", "B1_CleanComplete", "B1_HandSelect", "Empty_Tool",
                      [](game::UIController& ui) { ui.OnPressDeactivateAllToolsButton(); }}),
    [](const testing::TestParamInfo<HudReportCase>& info) { return std::string(info.param.name); });

// The button depends on the area "Bank" as a whole. While it is open, a press leaves the panel
// closed and shows a notice. Setting the area's own flag is enough to let the next press through,
// even though the step inside is still open.
TEST_F(TutorialTest, TheToolButtonWaitsForTheCleaningLesson) {
    tutorial->tutorialAreas = {Area("Bank", {Task("T", {Sub("S")})})};
    ui->OnPressToolButton();
    EXPECT_EQ(engine::UiProbe::TextOf("InstructionsText"), "Follow Tutorial Instrucions!");
    EXPECT_FALSE(ui->toolOpenPanel->activeSelf());
    tutorial->tutorialAreas[0].areaTutorialComplete = true;
    ui->OnPressToolButton();
    EXPECT_TRUE(ui->toolOpenPanel->activeSelf());
}

}  // namespace
}  // namespace tutorialtest
