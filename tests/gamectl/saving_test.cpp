#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace test {
namespace {

using Msg = game::GameController::SavingMsgType;

struct Notice {
    double realTime;
    bool visible;
    std::string text;
};

// A bare controller whose start-up finds nobody else; its actions are the test's.
class SavingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gc = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
        Step();
        gc->savingActions.clear();
        gc->savingNoticeChanged.Add([this](bool visible, const std::string& text, Msg) {
            notices.push_back({engine::Time::unscaledTimeAsDouble(), visible, text});
        });
    }

    void AddRecordingActions(int n) {
        for (int i = 0; i < n; ++i)
            gc->AddSavingAction([this, i] {
                runs.push_back({i, engine::Time::frameCount()});
                return true;
            });
    }

    // Steps until the routine ended; false when it did not within maxFrames.
    bool RunRoutine(int maxFrames = 400) { return RunUntil(maxFrames, [this] { return !gc->isSavingData; }); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& n : notices) out.push_back(n.visible ? n.text : "hidden");
        return out;
    }

    struct Run {
        int action;
        long long frame;
    };
    testsupport::TempDataDir data;
    game::GameController* gc = nullptr;
    std::vector<Run> runs;
    std::vector<Notice> notices;
};

TEST_F(SavingTest, RoutineBreaksAFrameAfterEveryFifthAction) {
    struct Case {
        int actions;
        std::vector<int> framesAfterFirst;  // frame of each action, counted from the first
        bool breakBeforeWait;               // the last action was a fifth one
    };
    const Case cases[] = {
        {5, {0, 0, 0, 0, 0}, true},
        {6, {0, 0, 0, 0, 0, 1}, false},
        {7, {0, 0, 0, 0, 0, 1, 1}, false},
        {10, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        gc->savingActions.clear();
        runs.clear();
        notices.clear();
        AddRecordingActions(c.actions);
        const double start = engine::Time::unscaledTimeAsDouble();
        gc->SaveData(false);
        ASSERT_TRUE(gc->isSavingData);
        ASSERT_TRUE(RunRoutine());
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(c.actions));
        for (int i = 0; i < c.actions; ++i) {
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].action, i);
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].frame - runs[0].frame, c.framesAfterFirst[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(Texts(), (std::vector<std::string>{"Saving Progress!", "Progress Saved!", "hidden"}));
        const int breaks = c.framesAfterFirst.back() + (c.breakBeforeWait ? 1 : 0);
        EXPECT_NEAR(notices[1].realTime - start, 0.5 + breaks * kFrame, 1.5 * kFrame);
        EXPECT_NEAR(notices[2].realTime - notices[1].realTime, 2.0, 1.5 * kFrame);
        EXPECT_EQ(gc->autoSaveTimer, 0.0f);
    }
}

TEST_F(SavingTest, WaitsAreRealTimeWhilePaused) {
    AddRecordingActions(2);
    gc->SaveData(false);
    engine::Time::SetTimeScale(0.0f);
    const double start = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(RunRoutine());
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - start, 2.5, 2 * kFrame);
}

TEST_F(SavingTest, SecondRequestWhileActionsRunIsIgnored) {
    AddRecordingActions(7);
    gc->SaveData(false);
    gc->SaveData(false);  // save button pressed twice
    ASSERT_TRUE(RunRoutine());
    EXPECT_EQ(runs.size(), 7u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Saving Progress!", "Progress Saved!", "hidden"}));
}

TEST_F(SavingTest, GoingToTheBackgroundWritesEverythingAtOnce) {
    AddRecordingActions(7);
    gc->SaveData(false);
    Step(40);  // into the 2 s notice
    ASSERT_EQ(runs.size(), 7u);
    const long long frame = engine::Time::frameCount();
    gc->OnApplicationPause(true);
    ASSERT_EQ(runs.size(), 14u);
    for (std::size_t i = 7; i < 14; ++i) EXPECT_EQ(runs[i].frame, frame);
    EXPECT_TRUE(gc->isSavingData);  // the notice finishes on its own
    ASSERT_TRUE(RunRoutine());
    EXPECT_EQ(runs.size(), 14u);
    EXPECT_EQ(Texts().back(), "hidden");

    // Without a routine the same call writes everything and restarts the autosave timer.
    gc->autoSaveTimer = 100.0f;
    gc->SaveData(true);
    EXPECT_EQ(runs.size(), 21u);
    EXPECT_FALSE(gc->isSavingData);
    EXPECT_EQ(gc->autoSaveTimer, 0.0f);
}

// A request that arrives after the actions ran (home pressed during an autosave's
// notice) runs them once more before the routine ends.
TEST_F(SavingTest, RequestAfterTheActionsRunsThemAgain) {
    for (int stepsIn : {10, 50}) {  // in the 0.5 s wait, in the 2 s notice
        SCOPED_TRACE(stepsIn);
        runs.clear();
        gc->savingActions.clear();
        AddRecordingActions(3);
        gc->SaveData(false);
        Step(stepsIn);
        ASSERT_EQ(runs.size(), 3u);
        gc->SaveData(false);
        ASSERT_TRUE(RunRoutine());
        EXPECT_EQ(runs.size(), 6u);
    }
}

// The actions only encode; the writer writes behind the frames. A save asked for while
// that write is under way runs after it, and the last state is the one on disk.
TEST_F(SavingTest, ASaveAskedForDuringTheWriteIsQueuedAndTheLastStateLands) {
    game::GameData record;
    record.currentDay = 1;
    gc->AddSavingAction([&] { return game::SerializationManager::Save(record, game::GameData::kRecordName); });
    gc->SaveData(false);
    Step();
    record.currentDay = 2;  // changed after the first save was encoded
    gc->SaveData(false);
    record.currentDay = 3;
    ASSERT_TRUE(RunRoutine());
    const auto saved = game::SerializationManager::LoadFile<game::GameData>(game::GameData::kRecordName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentDay, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Saving Progress!", "Saving Progress!", "Progress Saved!", "hidden"}));
}

TEST_F(SavingTest, FailedActionEndsTheRoutineWithTheNotSavedNotice) {
    engine::LogCapture log;
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws);
        gc->savingActions.clear();
        notices.clear();
        runs.clear();
        AddRecordingActions(1);
        gc->AddSavingAction([throws]() -> bool {
            if (throws) throw std::runtime_error("disk full");
            return false;
        });
        AddRecordingActions(1);
        std::vector<Msg> types;
        auto h = gc->savingNoticeChanged.Add([&](bool visible, const std::string&, Msg type) {
            if (visible) types.push_back(type);
        });
        gc->SaveData(false);
        ASSERT_TRUE(RunRoutine());
        gc->savingNoticeChanged.Remove(h);
        EXPECT_EQ(runs.size(), 2u);  // the actions after the failed one still ran
        EXPECT_EQ(types, (std::vector<Msg>{Msg::InProgress, Msg::NotSaved}));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Saving action 2 failed"));
        EXPECT_FALSE(gc->isSavingData);
    }
}

// Going to the background while the routine runs writes everything again; the notice
// then tells of those latest writes, never of a success they did not have.
TEST_F(SavingTest, BackgroundSaveDuringTheRoutineDecidesItsNotice) {
    struct Case {
        const char* name;
        int stepsIn;  // 10: in the 0.5 s wait; 50: in the 2 s notice
        bool routineFails;
        bool backgroundFails;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"fails in the wait", 10, false, true, {"Saving Progress!", "Progress Not Saved!", "hidden"}},
        {"fails during the notice", 50, false, true,
         {"Saving Progress!", "Progress Saved!", "Progress Not Saved!", "hidden"}},
        {"mends a failed pass in the wait", 10, true, false, {"Saving Progress!", "Progress Saved!", "hidden"}},
        {"succeeds during the notice", 50, false, false, {"Saving Progress!", "Progress Saved!", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc->savingActions.clear();
        notices.clear();
        bool failing = c.routineFails;
        gc->AddSavingAction([&failing] { return !failing; });
        engine::LogCapture log;
        gc->SaveData(false);
        Step(c.stepsIn);
        failing = c.backgroundFails;
        gc->OnApplicationPause(true);
        ASSERT_TRUE(RunRoutine());
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(log.Contains(engine::LogType::Error, "Progress not saved on leaving"), c.backgroundFails);
    }
}

TEST_F(SavingTest, AutosaveCountsGameTimeOnly) {
    AddRecordingActions(1);
    gc->gameStarted = true;
    engine::Time::SetTimeScale(0.0f);
    Step(64 * 400);  // 400 s paused
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(gc->autoSaveTimer, 0.0f);
    engine::Time::SetTimeScale(1.0f);
    Step(64 * 179);
    EXPECT_TRUE(runs.empty());
    Step(65);
    EXPECT_EQ(runs.size(), 1u);
    // While the routine runs the timer stands still; it restarts at the routine's end.
    EXPECT_EQ(gc->autoSaveTimer, 0.0f);
    ASSERT_TRUE(RunRoutine());
    Step(64 * 100);
    EXPECT_NEAR(gc->autoSaveTimer, 100.0f, 0.1f);
}

}  // namespace
}  // namespace test
