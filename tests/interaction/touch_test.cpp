#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {
namespace {

using engine::Vector2;

class TouchTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }
    // Presses the look area for `frames` frames, moving by `moved` pixels, and says
    // whether the interact command ran.
    bool Press(int id, int frames, Vector2 moved = Vector2::zero()) {
        engine::LogCapture log;
        Down(id, kLookPoint);
        Step();
        if (moved != Vector2::zero()) MoveTo(id, kLookPoint + moved);
        Step(frames - 1);
        Up(id, kLookPoint + moved);
        Step();
        return log.Contains("prees");
    }
    // Drags the look area by `perFrame` pixels a frame for `frames` frames.
    void Drag(int id, int frames, float perFrame) {
        Down(id, kLookPoint);
        Step();
        for (int i = 1; i <= frames; ++i) {
            MoveTo(id, kLookPoint + Vector2(perFrame * i, 0));
            Step();
        }
        Up(id, kLookPoint + Vector2(perFrame * frames, 0));
        Step();
    }
};

struct TapCase {
    const char* name;
    int pointer;
    int frames;  // 1/64 s each
    Vector2 moved;
    bool tap;
};

class TapTableTest : public TouchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTableTest, ShortStillPressIsATap) {
    const TapCase& c = GetParam();
    EXPECT_EQ(Press(c.pointer, c.frames, c.moved), c.tap);
    EXPECT_FALSE(touch().IsTracking());
    EXPECT_FLOAT_EQ(touch().tapTimer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Look, TapTableTest,
                         ::testing::Values(TapCase{"QuickTouch", 0, 5, {}, true},
                                           TapCase{"QuickMouseClick", engine::Input::kMouseLeft, 5, {}, true},
                                           TapCase{"JustUnderHalfASecond", 0, 31, {}, true},
                                           TapCase{"HalfASecond", 0, 32, {}, false},
                                           TapCase{"MovedAPixel", 0, 5, {1, 0}, false},
                                           TapCase{"MouseMovedAPixel", engine::Input::kMouseLeft, 5, {0, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, TheMouseIsTrackedLikeAFingerAndLeavesTapsWorking) {
    Down(engine::Input::kMouseLeft, kLookPoint);
    Step();
    EXPECT_TRUE(touch().IsTracking()) << "pointer -1 is a pointer, not 'none'";
    EXPECT_EQ(touch().tapPointerId, engine::Input::kMouseLeft);
    EXPECT_FALSE(Press(0, 3)) << "a finger during a held mouse press is ignored";
    Up(engine::Input::kMouseLeft, kLookPoint);
    Step();
    EXPECT_TRUE(Press(engine::Input::kMouseLeft, 3));
    EXPECT_TRUE(Press(0, 3));
}

TEST_F(TouchTest, ASecondFingerDuringATrackedTouchIsIgnored) {
    engine::LogCapture log;
    Down(0, kLookPoint);
    Step();
    Down(1, kLookPoint + Vector2(300, 0));
    Step();
    Up(1, kLookPoint + Vector2(300, 0));
    Step();
    EXPECT_FALSE(log.Contains("prees"));
    EXPECT_EQ(touch().tapPointerId, 0);
    Up(0, kLookPoint);
    Step();
    EXPECT_TRUE(log.Contains("prees"));
}

TEST_F(TouchTest, APointerLostWithoutItsReleaseDoesNotBlockLaterTaps) {
    Down(0, kLookPoint);
    Step();
    // The panel goes away under the finger; its release never reaches the tap handler.
    touch().gameObject().SetActive(false);
    Up(0, kLookPoint);
    Step();
    touch().gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(Press(1, 3));
}

TEST_F(TouchTest, ACancelledPressIsNoTapAndLeavesLaterTapsWorking) {
    engine::LogCapture log;
    Down(0, kLookPoint);
    Step();
    engine::Input::ReleaseAll();  // the window lost focus
    Step();
    EXPECT_FALSE(log.Contains("prees"));
    EXPECT_FALSE(touch().IsTracking());
    EXPECT_TRUE(Press(0, 3));
}

TEST_F(TouchTest, AnAdDropsTheTouchInProgress) {
    engine::LogCapture log;
    Down(0, kLookPoint);
    Step(3);
    touch().OnInGameAd();
    Up(0, kLookPoint);
    Step();
    EXPECT_FALSE(log.Contains("prees"));
    EXPECT_TRUE(Press(0, 3));
}

TEST_F(TouchTest, TapsReachTheInteractCommandBeforeTheGameStarts) {
    hand().StartGame(false);
    EXPECT_TRUE(Press(0, 3));
}

TEST_F(TouchTest, TheFirstSecondOfSwipingIsReportedOnce) {
    engine::LogCapture log;
    // Resting frames do not count: 40 moving frames, then a long rest.
    Down(0, kLookPoint);
    Step();
    for (int i = 1; i <= 40; ++i) {
        MoveTo(0, kLookPoint + Vector2(2.0f * i, 0));
        Step();
    }
    Step(64);
    EXPECT_FALSE(touch().firstSwiped);
    for (int i = 41; i <= 64; ++i) {
        MoveTo(0, kLookPoint + Vector2(2.0f * i, 0));
        Step();
    }
    EXPECT_TRUE(touch().firstSwiped);
    EXPECT_FLOAT_EQ(touch().swipeTimer, 0.0f);
    EXPECT_TRUE(log.Contains("Controls_T0_Swipe"));
    // Looking around writes no line per frame (a bare distance number was logged once).
    for (const engine::LogEntry& e : log.entries())
        EXPECT_NE(e.message.find_first_not_of("0123456789.-e+"), std::string::npos) << "a bare number: " << e.message;
    EXPECT_LT(log.entries().size(), 10u);
    Up(0, kLookPoint + Vector2(128, 0));
    Step();
    log.Clear();
    Drag(0, 80, 2.0f);
    EXPECT_FALSE(log.Contains("Controls_T0_Swipe")) << "reported once per visit";
}

TEST_F(TouchTest, ASwipeIsNotATap) {
    engine::LogCapture log;
    Drag(0, 10, 3.0f);
    EXPECT_FALSE(log.Contains("prees"));
}

struct KeyCase {
    const char* name;
    engine::KeyCode key;
    const char* report;
    bool calledFurther;
};

class DebugKeyTest : public TouchTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    bool PressKey(engine::KeyCode key, engine::LogCapture& log) {
        log.Clear();
        engine::Input::InjectKeyDown(key);
        Step();
        engine::Input::InjectKeyUp(key);
        Step();
        return log.Contains(GetParam().report);
    }
};

TEST_P(DebugKeyTest, ReportsItsControlStep) {
    const KeyCase& c = GetParam();
    engine::LogCapture log;
    EXPECT_TRUE(PressKey(c.key, log));
    EXPECT_EQ(log.Contains("Called To Move Further"), c.calledFurther);

    // While a finger rests on the pad after the swipe step, the keys are not read.
    touch().firstSwiped = true;
    Down(0, kLookPoint);
    Step();
    EXPECT_FALSE(PressKey(c.key, log));
    Up(0, kLookPoint);
    Step();
    EXPECT_TRUE(PressKey(c.key, log));
}

INSTANTIATE_TEST_SUITE_P(Keys, DebugKeyTest,
                         ::testing::Values(KeyCase{"J", engine::KeyCode::J, "Taskid : Control_T0 _subTaskId : Controls_T0_Move", false},
                                           KeyCase{"T", engine::KeyCode::T, "Taskid : Control_T0 _subTaskId : Controls_T0_Swipe", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, LockAtCounterGlidesTheBodyToTheViewPoint) {
    game::PlayerController& body = *game::PlayerController::instance;
    engine::GameObject* point = engine::GameObject::Create("CounterView");
    point->transform().SetPosition(Feet() + engine::Vector3(1, 0, 0));
    body.CameraLockAtCounter = &point->transform();
    body.LockAtCounter();
    EXPECT_TRUE(body.shouldMove);
    Step(5);
    EXPECT_TRUE(body.shouldMove);
    EXPECT_NEAR(Feet().x, body.startPosition.x + body.moveSpeed * 5 / 64.0f, 0.05f);
    Step(20);
    EXPECT_FALSE(body.shouldMove);
    EXPECT_NEAR(Feet().x, point->transform().position().x, 0.1f);
}

}  // namespace
}  // namespace test
