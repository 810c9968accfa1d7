// The older linear step tutorial: its position in the preference store, the HUD line,
// the step hints and the progress events.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialManager.h"

namespace tutorialtest {
namespace {

class LinearTutorialTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The text needs a parent of its own, because PanelShown() reads the active state of the
        // text's parent.
        engine::RectTransform* panel = engine::UiFactory::CreateRect("TutorialPanel", &ui->transform());
        ui->tutorialPanelText = engine::UiFactory::CreateText("TutorialPanelText", panel, "");
    }
    // The list is filled after AddComponent, so the tests run one frame after Build() before they
    // look at the manager. A saved position has to be in the preferences before that frame.
    game::TutorialManager* Build(int steps) {
        auto* go = engine::GameObject::Create("TutorialManager");
        auto* m = go->AddComponent<game::TutorialManager>();
        for (int i = 0; i < steps; ++i) {
            engine::GameObject* hint = engine::GameObject::Create("Hint" + std::to_string(i));
            // Hints start switched off, so one that is active later was switched on by the
            // manager.
            hint->SetActive(false);
            m->tutorial.push_back({hint, "Step " + std::to_string(i)});
        }
        return m;
    }
    std::string Line() const { return ui->tutorialPanelText->text(); }
    bool PanelShown() const { return ui->tutorialPanelText->transform().parent()->gameObject().activeSelf(); }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->requested)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
};

// The saved number is an index counted from 0, so 3 resumes at the fourth entry, "Step 3".
TEST_F(LinearTutorialTest, StartsAtTheSavedStep) {
    engine::PlayerPrefs::SetInt("completeIndex", 3);
    game::TutorialManager* m = Build(8);
    Step(1);
    EXPECT_EQ(m->instructionCounter, 3);
    EXPECT_TRUE(m->tutorial[3].tutorialObjects->activeSelf());
    EXPECT_EQ(Line(), "Step 3");
    EXPECT_TRUE(PanelShown());
}

TEST_F(LinearTutorialTest, AFinishedTutorialClearsTheLine) {
    // Eight steps have the indexes 0 to 7, so 8 means that all are done and there is no step left
    // to show.
    engine::PlayerPrefs::SetInt("completeIndex", 8);
    Build(8);
    // Puts a line on the panel first, so the empty text below proves that it was cleared.
    ui->UpdateTutorialPanel("old");
    Step(1);
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(PanelShown());
}

TEST_F(LinearTutorialTest, OnlyTheCurrentStepCompletesAndQuartersAreSentOnce) {
    game::TutorialManager* m = Build(8);
    Step(1);
    // Step 0 is current, so a report for step 1 must change nothing and send nothing.
    m->OnCompleteTutorialTask(1);
    EXPECT_EQ(m->instructionCounter, 0);
    // Keeps the list of quarter events as it stood after each step, so the checks can tell when
    // each one was sent.
    std::vector<std::pair<int, std::vector<std::string>>> watchedAfter;
    for (int i = 0; i < 8; ++i) {
        m->OnCompleteTutorialTask(i);
        EXPECT_FALSE(m->tutorial[static_cast<size_t>(i)].tutorialObjects->activeSelf());
        watchedAfter.push_back({i, Events("TutWatch_")});
    }
    EXPECT_EQ(watchedAfter[0].second.size(), 0u);
    // After index i, i + 1 of 8 steps are done: index 1 gives 2/8 = 25 percent, 3 gives 50, 5
    // gives 75 and 7 gives 100. Index 0 is 12.5 percent and sends nothing.
    EXPECT_EQ(watchedAfter[1].second, std::vector<std::string>{"TutWatch_25"});
    EXPECT_EQ(watchedAfter[3].second.back(), "TutWatch_50");
    EXPECT_EQ(watchedAfter[5].second.back(), "TutWatch_75");
    EXPECT_EQ(watchedAfter[7].second, (std::vector<std::string>{"TutWatch_25", "TutWatch_50", "TutWatch_75", "TutWatch_100"}));
    // Eight and not nine, as the early report for step 1 sent none. These events count from 1, so
    // the last is 8 although its index is 7.
    EXPECT_EQ(Events("TutInsPress_").size(), 8u);
    EXPECT_EQ(Events("TutInsPress_").back(), "TutInsPress_8");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("completeIndex"), 8);
    EXPECT_EQ(Line(), "");
    m->OnCompleteTutorialTask(8);  // past the end: nothing
    EXPECT_EQ(m->instructionCounter, 8);
}

TEST_F(LinearTutorialTest, TheNextStepsHintAndLineFollow) {
    game::TutorialManager* m = Build(3);
    Step(1);
    m->OnCompleteTutorialTask(0);
    EXPECT_TRUE(m->tutorial[1].tutorialObjects->activeSelf());
    EXPECT_EQ(Line(), "Step 1");
}

// Each manager gets a frame of its own, so the second one finds the first already in place. It has
// to remove itself and leave the shared instance alone.
TEST_F(LinearTutorialTest, TheFirstInstanceStays) {
    game::TutorialManager* first = Build(1);
    Step(1);
    Build(1);
    Step(1);
    EXPECT_EQ(game::TutorialManager::instance, first);
    EXPECT_EQ(engine::FindObjectsOfType<game::TutorialManager>().size(), 1u);
}

TEST_F(LinearTutorialTest, PreferenceOperations) {
    game::TutorialManager* m = Build(2);
    Step(1);
    // Hides the hint of the current step, which the frame before had switched on.
    m->InstructionPopActive();
    EXPECT_FALSE(m->tutorial[0].tutorialObjects->activeSelf());
    m->TurnOffFootSteps();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("toolFootStep"), 1);
}

}  // namespace
}  // namespace tutorialtest
