#pragma once
// The desktop player's input, through the game's own controls: the keys WASD and the
// arrows hold a finger on the movement stick and steer it, so the stick's own value moves
// (and whatever watches the stick sees it); the left mouse button is a finger of its own:
// a click presses the HUD widget under the cursor, a short press on the look area is a
// tap where the player aims, and dragging it turns the view through the look pad. E
// holds the interact button; Escape presses pause (or resume while paused). Every other
// key reaches Input as itself. While an input field has the keyboard, keys type into it:
// they neither walk nor press the interact, pause or resume buttons.
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/media/Window.h"
#include "play/Gestures.h"

union SDL_Event;

namespace play {

// The mouse's pointer: the engine's left mouse button, which no control's "no pointer"
// marker shares.
constexpr int kMousePointer = engine::Input::kMouseLeft;
static_assert(kMousePointer != engine::Joystick::kNoPointer && kMousePointer != engine::TouchPad::kNoPointer);

struct DesktopNames {
    std::string interactButton = "PickButton";
    std::string pauseButton = "PauseButton";
    std::string resumeButton = "ResumeButton";
};

class DesktopInput final : public engine::IInputSource {
public:
    // Touch ids of the fingers keys hold; real touches and the scenario driver use low ids.
    static constexpr int kStickFinger = 90;
    static constexpr int kInteractFinger = 91;
    static constexpr int kKeyPressFinger = 92;

    DesktopInput(int screenHeight, DesktopNames names = {});

    void Poll() override;
    void SetPlayerControl(bool on) override;

    // One SDL event; Poll() calls it for every pending event.
    void Handle(const SDL_Event& e);
    // Steers the stick finger for the keys held now (x right, y forward, each -1..1).
    void SteerStick(engine::Vector2 keys);

    bool closeRequested() const { return closeRequested_; }
    void SetScreenHeight(int h) { screenHeight_ = h; }

private:
    engine::Vector2 ToScreen(int x, int y) const;
    void PressEscape();
    void LiftAll();

    int screenHeight_;
    DesktopNames names_;
    bool control_ = true;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    Finger stick_{kStickFinger};
    Finger interact_{kInteractFinger};
    Finger keyPress_{kKeyPressFinger};
    bool keyPressLift_ = false;
};

// The stick of the shown HUD: the first active, enabled engine::Joystick with a base.
engine::Joystick* ShownStick();

}  // namespace play
