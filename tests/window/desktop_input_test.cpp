// The desktop player's keys and mouse act through the game's own controls: the keys hold
// a finger on the movement stick (its own value moves), the mouse is a finger of its own
// on HUD widgets and the look pad, E holds the interact button, Escape presses pause or
// resume. Fed with SDL events; no window needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "play/window/DesktopInput.h"
#include "ui/UiFixture.h"

using namespace engine;

namespace {

class DesktopInputTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pad = UiFactory::CreateTouchPad("TouchPad", root);
        stick = UiFactory::CreateJoystick("FloatingJoystick", root, Vector2(960, 1080), 200, 80);
        RectOf(stick).SetAnchoredPosition(Vector2(-480, 0));
        stick->background->SetAnchoredPosition(Vector2(-200, -300));
        stick->SetFloating(true);
        pause = UiFactory::CreateButton("PauseButton", root, "II", Vector2(80, 80));
        RectOf(pause).SetAnchoredPosition(Vector2(900, 480));
        pause->onClick.AddListener([this] { ++pauses; });
        resume = UiFactory::CreateButton("ResumeButton", root, "RESUME");
        resume->onClick.AddListener([this] { ++resumes; });
        resume->gameObject().SetActive(false);
        pick = UiFactory::CreateButton("PickButton", root, "", Vector2(160, 160));
        RectOf(pick).SetAnchoredPosition(Vector2(760, -300));
        Step();
    }

    // SDL counts from the top left.
    static SDL_Event Mouse(Uint32 type, Vector2 screen) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(screen.x), y = 1080 - static_cast<int>(screen.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    static Vector2 Centre(Component* c) { return RectOf(c).screenRect().center(); }
    // One poll between frames, as the window does after showing a frame.
    void Steer(Vector2 keys) {
        input.SteerStick(keys);
        Step();
    }

    play::DesktopInput input{1080};
    TouchPad* pad = nullptr;
    Joystick* stick = nullptr;
    Button* pause = nullptr;
    Button* resume = nullptr;
    Button* pick = nullptr;
    int pauses = 0;
    int resumes = 0;
};

TEST_F(DesktopInputTest, KeysMoveTheSticksOwnValue) {
    struct Case {
        Vector2 keys;
        Vector2 value;
    };
    for (const Case& c : {Case{{0, 1}, {0, 1}}, Case{{-1, 0}, {-1, 0}}, Case{{1, 1}, {0.7071f, 0.7071f}}}) {
        Steer(c.keys);  // the finger lands on the stick
        Steer(c.keys);  // and moves to the keys' direction
        EXPECT_TRUE(stick->isPressed());
        EXPECT_NEAR(stick->Horizontal(), c.value.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.value.y, 1e-3f);
        Steer(Vector2::zero());
        EXPECT_FALSE(stick->isPressed());
        EXPECT_EQ(stick->Direction(), Vector2::zero());
    }
}

TEST_F(DesktopInputTest, AStickThatLetGoIsPressedAgain) {
    Steer(Vector2(0, 1));
    Steer(Vector2(0, 1));
    stick->ForceRelease();  // as the first-move report does
    for (int i = 0; i < 12; ++i) Steer(Vector2(0, 1));
    EXPECT_TRUE(stick->isPressed());
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
}

TEST_F(DesktopInputTest, TheMouseClicksHudButtonsWithItsOwnPointer) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, Centre(pause)));
    Step();
    EXPECT_TRUE(pause->isPointerDown());
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, Centre(pause)));
    Step();
    EXPECT_EQ(pauses, 1);
    EXPECT_NE(play::kMousePointer, Joystick::kNoPointer);
}

TEST_F(DesktopInputTest, DraggingTheMouseOnTheViewTurnsTheLookPad) {
    const Vector2 from(1200, 600);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, from));
    Step();
    EXPECT_EQ(pad->pointerId(), play::kMousePointer);
    input.Handle(Mouse(SDL_MOUSEMOTION, from + Vector2(40, 0)));
    Step();
    EXPECT_GT(Input::GetAxis("Touchpad X"), 0.0f);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, from + Vector2(40, 0)));
    Step();
    EXPECT_FALSE(pad->isPressed());
    // Switched off (the counter view), the pad takes no look.
    pad->SetEnabled(false);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, from));
    Step();
    input.Handle(Mouse(SDL_MOUSEMOTION, from + Vector2(40, 0)));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Touchpad X"), 0.0f);
}

TEST_F(DesktopInputTest, EHoldsTheInteractButton) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_e));
    Step();
    EXPECT_TRUE(pick->isPointerDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    input.Handle(Key(SDL_KEYUP, SDLK_e));
    Step();
    EXPECT_FALSE(pick->isPointerDown());
}

TEST_F(DesktopInputTest, EscapePressesPauseThenResume) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    input.Poll();  // the press is lifted at the next poll
    Step();
    EXPECT_EQ(pauses, 1);
    resume->gameObject().SetActive(true);
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    input.Poll();
    Step();
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(pauses, 1);
}

TEST_F(DesktopInputTest, NothingReachesTheGameWhileAScenarioPlays) {
    input.SetPlayerControl(false);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, Centre(pause)));
    input.Handle(Key(SDL_KEYDOWN, SDLK_e));
    Step();
    EXPECT_FALSE(pause->isPointerDown());
    EXPECT_FALSE(pick->isPointerDown());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.Handle(quit);
    EXPECT_TRUE(input.closeRequested());
}

}  // namespace
