// Start-up: the new-player rule, restoring a saved record, the record on disk, and the
// game world's start-up with the shipped catalogue.
#include <gtest/gtest.h>

#include "core/SerializationManager.h"
#include "engine/storage/nrbf/Serialize.h"
#include "engine/ui/UiProbe.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialRecords.h"

namespace tutorialtest {
namespace {

using game::SerializationManager;
using game::TutorialSavable;
using game::TutorialSavableArea;

class StartupTest : public TutorialTest {
protected:
    // Runs the start-up routine to its end; the number of frames it took.
    int Initialize() {
        tutorial->StartCoroutine(tutorial->InitializeTutorial());
        int frames = 0;
        while (!tutorial->isDataInitialized && frames < 100) {
            Step(1);
            ++frames;
        }
        return frames;
    }
    static TutorialSavableArea Saved(const std::string& id, bool complete, bool canShow,
                                     std::vector<std::string> tasks = {}) {
        TutorialSavableArea a(id);
        a.isTutorialCompleted = complete;
        a.canShowAreaTutorial = canShow;
        a.taskIds = std::move(tasks);
        return a;
    }
};

struct ProfileCase {
    const char* name;
    int xp;
    int cash;
    bool keepsTutorial;
};

class NewPlayerTest : public StartupTest, public testing::WithParamInterface<ProfileCase> {};

TEST_P(NewPlayerTest, WithoutARecordOnlyAFreshProfileKeepsTheTutorial) {
    profiles->playerData.playerXP = GetParam().xp;
    profiles->playerData.playerCash = GetParam().cash;
    EXPECT_EQ(Initialize(), 2);
    EXPECT_EQ(tutorial->isTutorialComplete, !GetParam().keepsTutorial);
    for (const auto& area : tutorial->tutorialAreas) {
        EXPECT_EQ(area.areaTutorialComplete, !GetParam().keepsTutorial) << area.areadId;
        EXPECT_TRUE(area.canShowAreaTutorial);
    }
    EXPECT_EQ(tutorial->IsAreaTutorialComplete("A", "T1", "S1"), !GetParam().keepsTutorial);
    // Nothing is written before the start-up ends; the first save writes what it decided.
    EXPECT_FALSE(SerializationManager::LoadFile<TutorialSavable>("TutorialData"));
    ASSERT_TRUE(tutorial->SaveTutorialData());
    auto saved = SerializationManager::LoadFile<TutorialSavable>("TutorialData");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->areas.size(), 2u);
    for (const auto& area : saved->areas) EXPECT_EQ(area.isTutorialCompleted, !GetParam().keepsTutorial);
}

INSTANTIATE_TEST_SUITE_P(Profiles, NewPlayerTest,
                         testing::Values(ProfileCase{"Fresh", 0, 7200, true}, ProfileCase{"OneXP", 1, 7200, false},
                                         ProfileCase{"Cash6999", 0, 6999, false},
                                         ProfileCase{"Cash7000", 0, 7000, true}),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ARecordIsAppliedByAreaIdAndTheRestStartFromTheirAuthoredFlags) {
    auto& areas = tutorial->tutorialAreas;
    areas.push_back(Area("C", {Task("T4", {Sub("S7")})}));
    areas[1].isActionDependentTutorial = true;
    areas[2].isActionDependentTutorial = true;
    areas[2].areaTutorialComplete = true;  // authored
    TutorialSavable record;
    // Saved in another order, with an area the catalogue no longer has: entries go by id.
    record.areas = {Saved("B", true, true), Saved("Gone", true, true, {"T1"}), Saved("A", false, false, {"T2", "T7"})};
    ASSERT_TRUE(SerializationManager::Save(record, "TutorialData"));
    profiles->playerData.playerXP = 500;  // the rule is for players without a record

    // One frame after index 1, one after the last area.
    EXPECT_EQ(Initialize(), 2);
    EXPECT_FALSE(tutorial->isTutorialComplete);
    EXPECT_FALSE(areas[0].areaTutorialComplete);
    EXPECT_TRUE(areas[0].canShowAreaTutorial);  // not action-dependent: always showable
    EXPECT_FALSE(TaskOf("A", "T1").taskComplete);
    EXPECT_TRUE(TaskOf("A", "T2").taskComplete);
    EXPECT_TRUE(areas[1].areaTutorialComplete);
    EXPECT_TRUE(areas[1].canShowAreaTutorial);
    EXPECT_TRUE(areas[2].areaTutorialComplete);
    EXPECT_FALSE(areas[2].canShowAreaTutorial);
    // Sub-task progress is not kept: the open task starts at its first step.
    tutorial->CheckToDisplayTutorial();
    EXPECT_EQ(Shown(), "S1");
}

TEST_F(StartupTest, ADamagedRecordCountsAsANewPlayer) {
    ASSERT_TRUE(SerializationManager::Save(std::string("not a tutorial"), "TutorialData"));
    profiles->playerData.playerCash = 100;
    Initialize();
    EXPECT_TRUE(tutorial->isTutorialComplete);
}

TEST_F(StartupTest, TheRecordRoundTripsInTheSaveFormat) {
    Initialize();
    tutorial->tutorialAreas[1].isActionDependentTutorial = true;
    tutorial->tutorialAreas[1].canShowAreaTutorial = false;
    TaskOf("A", "T2").taskComplete = true;
    tutorial->tutorialAreas[0].areaTutorialComplete = true;
    ASSERT_TRUE(tutorial->SaveTutorialData());

    auto back = SerializationManager::LoadFile<TutorialSavable>("TutorialData");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tutorialBuildIndex, 2);
    ASSERT_EQ(back->areas.size(), 2u);
    EXPECT_EQ(back->areas[0].areaId, "A");
    EXPECT_TRUE(back->areas[0].isTutorialCompleted);
    EXPECT_TRUE(back->areas[0].canShowAreaTutorial);
    EXPECT_EQ(back->areas[0].taskIds, std::vector<std::string>{"T2"});
    EXPECT_EQ(back->areas[1].areaId, "B");
    EXPECT_FALSE(back->areas[1].canShowAreaTutorial);

    // The object graph: the record class, the runtime's generic list of area records.
    const auto bytes = engine::nrbf::Serialize(*back);
    auto root = engine::nrbf::Read(bytes);
    ASSERT_TRUE(root);
    const engine::nrbf::ClassObject* record = root->Object();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->className(), "TutorialSavable");
    EXPECT_EQ(record->info->memberNames, (std::vector<std::string>{"tutorialBuildIndex", "areas"}));
    const engine::nrbf::Value* list = record->Member("areas");
    ASSERT_TRUE(list && list->Object());
    EXPECT_EQ(list->Object()->className().rfind("System.Collections.Generic.List`1[[TutorialSavableArea", 0), 0u)
        << list->Object()->className();
}

TEST_F(StartupTest, TheGuidanceStartsHidden) {
    tutorial->tutorialOverlayPanel->gameObject().SetActive(true);
    tutorial->animHandObj->SetActive(true);
    Initialize();
    EXPECT_FALSE(Active(tutorial->tutorialOverlayPanel.Get()));
    EXPECT_FALSE(Active(tutorial->animHandObj.Get()));
    EXPECT_FALSE(Active(tutorial->overlayTapPanel.Get()));
    EXPECT_FALSE(Active(tutorial->overlayInstructionCntnr.Get()));
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
    EXPECT_FALSE(Active(tutorial->cutOutObject.Get()));
}

// The real game world with the shipped catalogue.
class WorldStartupTest : public test::GameWorldTest {};

TEST_F(WorldStartupTest, ANewPlayerSeesTheFirstStepAndTheTutorialIsSavedLast) {
    EnterMenuAndDismissNoInternet();
    ASSERT_TRUE(EnterGameWorld());
    game::GameTutorialManager* t = game::GameTutorialManager::instance;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isDataInitialized);
    EXPECT_EQ(gc().gameData.tutorialBuild, 2);
    ASSERT_NE(t->CurrentArea(), nullptr);
    EXPECT_EQ(t->CurrentArea()->areadId, "Bank");
    EXPECT_EQ(engine::UiProbe::TextOf("QuestInstructionTxt"), "Welcome to your warehouse");
    EXPECT_TRUE(engine::UiProbe::IsVisible("OverlayInstructionTxt"));
    EXPECT_FALSE(t->IsAreaTutorialComplete("Bank"));
    // The HUD's tool button waits for the cleaning lesson.
    EXPECT_TRUE(engine::UiProbe::ClickDirect("ToolButton"));
    EXPECT_EQ(engine::UiProbe::TextOf("InstructionsText"), "Follow Tutorial Instrucions!");

    ASSERT_EQ(gc().savingActions.size(), 8u);
    ASSERT_TRUE(gc().savingActions.back()());
    auto saved = game::SerializationManager::LoadFile<TutorialSavable>("TutorialData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->areas.size(), t->tutorialAreas.size());
}

TEST_F(WorldStartupTest, APlayedProfileWithoutARecordSkipsTheTutorial) {
    EnterMenuAndDismissNoInternet();
    profile().playerXP = 1;
    ASSERT_TRUE(EnterGameWorld());
    game::GameTutorialManager* t = game::GameTutorialManager::instance;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTutorialComplete);
    EXPECT_TRUE(t->IsAreaTutorialComplete("Bank"));
    EXPECT_FALSE(engine::UiProbe::IsVisible("OverlayInstructionTxt"));
    EXPECT_TRUE(engine::UiProbe::ClickDirect("ToolButton"));
    EXPECT_NE(engine::UiProbe::TextOf("InstructionsText"), "Follow Tutorial Instrucions!");
}

}  // namespace
}  // namespace tutorialtest

namespace tutorialtest {
namespace {

TEST_F(WorldStartupTest, TheCleaningLessonLeadsThroughTheHudButtons) {
    EnterMenuAndDismissNoInternet();
    ASSERT_TRUE(EnterGameWorld());
    game::GameTutorialManager* t = game::GameTutorialManager::instance;
    ASSERT_NE(t, nullptr);
    // The welcome is tapped away; the other steps are reported by their owners.
    EXPECT_TRUE(engine::UiProbe::Click("OverlayTapPanel"));
    t->OnSubTaskComplete("Control_T0", "Controls_T0_Move");
    t->OnSubTaskComplete("Control_T0", "Controls_T0_Swipe");
    t->OnSubTaskComplete("Bank_Panel", "Welcome_Bank");
    t->OnSubTaskComplete("Bank_Purchase", "BS_Purchase", "Bank");
    EXPECT_EQ(engine::UiProbe::TextOf("QuestInstructionTxt"), "Open your tools");

    // Dimmed, with only the tutorial's tool button let through.
    EXPECT_TRUE(engine::UiProbe::IsActive("TutorialOverlayPanel"));
    EXPECT_FALSE(engine::UiProbe::Click("PauseButton"));
    EXPECT_TRUE(engine::UiProbe::Click("ToolButtonTutorial"));
    EXPECT_TRUE(game::UIController::instance->toolOpenPanel->activeSelf());
    EXPECT_FALSE(engine::UiProbe::IsActive("ToolButtonTutorial"));  // the step's own object goes with it
    EXPECT_EQ(engine::UiProbe::TextOf("QuestInstructionTxt"), "Take the dust bin");
    EXPECT_TRUE(t->IsAreaTutorialComplete("Bank", "B1_TrashPick", "B1_ToolBtn"));
    Step(3);
    EXPECT_TRUE(engine::UiProbe::Click("Dust BinButton"));
}

}  // namespace
}  // namespace tutorialtest
