/*
 * Feeds SDL events to the engine as keys, text, scrolling and a mouse pointer, and turns some keys
 * into presses on on-screen widgets. Each Poll lifts the previous Escape press, drains the event
 * queue through Handle, then steers the joystick from the keys held. Without player control only
 * requests to close the window are acted on. While an input field has focus, keys still reach the
 * engine, but the widget shortcuts and the stick rest.
 */
#include "play/window/DesktopInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProbe.h"

namespace play {
namespace {

std::optional<engine::KeyCode> KeyOf(SDL_Keycode k) {
    using engine::KeyCode;
    // The offset arithmetic needs letters, digits and function keys to run without gaps in both
    // enums: SDLK_c is 2 past SDLK_a and so becomes A + 2, which is C.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_COMMA:
            return KeyCode::Comma;
        default:
            // Handle injects nothing for a key without a mapping.
            return std::nullopt;
    }
}

// A widget that is shown and that a press at its centre reaches.
engine::GameObject* Pressable(const std::string& name) {
    engine::GameObject* go = engine::UiProbe::FindByName(name);
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto* rt = engine::RectTransform::From(&go->transform());
    // A non-null result therefore guarantees a RectTransform, which PressEscape and Handle use
    // without checking again.
    if (!rt || !PressReaches(rt->screenRect().center(), *go)) return nullptr;
    return go;
}

}  // namespace

namespace {

// An input field has the keyboard: keys type into it rather than walk or act.
bool Typing() {
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    // Being selected is not enough; the field must also have focus.
    return field && field->isFocused();
}

}  // namespace

// A stick without a background is passed over, because SteerStick takes its centre and radius from
// it.
engine::Joystick* ShownStick() {
    for (engine::Joystick* j : engine::FindObjectsOfType<engine::Joystick>())
        if (j->isActiveAndEnabled() && j->background) return j;
    return nullptr;
}

DesktopInput::DesktopInput(int screenHeight, DesktopNames names)
    : screenHeight_(screenHeight), names_(std::move(names)) {
    // SDL sends SDL_TEXTINPUT events only while text input is on; Handle needs them to fill input
    // fields.
    SDL_StartTextInput();
}

engine::Vector2 DesktopInput::ToScreen(int x, int y) const {
    // SDL counts y down from the top, the engine up from the bottom; the half aims at the pixel's
    // centre. With a height of 720, (10, 0) becomes (10.5, 719.5) and y 719 becomes 0.5.
    return engine::Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(screenHeight_ - y) - 0.5f);
}

void DesktopInput::SetPlayerControl(bool on) {
    // Lifts first, because Handle ignores button and key releases once control is off and a held
    // press would stay down.
    if (!on) LiftAll();
    control_ = on;
}

void DesktopInput::LiftAll() {
    // Cancelled, not released, so an interrupted press does not end as a click.
    if (mouseDown_) engine::Input::InjectPointerCancel(kMousePointer);
    mouseDown_ = false;
    stick_.Up();
    interact_.Up();
    keyPress_.Up();
    keyPressLift_ = false;
}

void DesktopInput::PressEscape() {
    // Resume is tried first, so one key both opens and closes the pause menu. With neither button
    // pressable, nothing is pressed.
    engine::GameObject* button = Pressable(names_.resumeButton);
    if (!button) button = Pressable(names_.pauseButton);
    if (!button || keyPress_.down()) return;
    keyPress_.Down(engine::RectTransform::From(&button->transform())->screenRect().center(),
                   engine::Time::unscaledTimeAsDouble());
    // Leaves the lift to the next Poll, so the press is not over within the call that made it.
    keyPressLift_ = true;
}

void DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            // A button released over another window may not be reported here, so everything held
            // is let go at once.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && control_) {
                LiftAll();
                engine::Input::ReleaseAll();
            }
            return;
        default:
            break;
    }
    if (!control_) return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one key down. Repeated characters still
            // arrive as text events.
            if (e.key.repeat) return;
            const bool down = e.type == SDL_KEYDOWN;
            // Comes before the typing check so that keys such as Backspace and the arrows still
            // reach a focused field.
            if (auto key = KeyOf(e.key.keysym.sym)) {
                if (down)
                    engine::Input::InjectKeyDown(*key);
                else
                    engine::Input::InjectKeyUp(*key);
            }
            if (Typing()) {
                // A field can gain focus while E is held. The key's release would then return here
                // and never reach the lift below.
                interact_.Up();
                return;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE && down) PressEscape();
            // The press lasts as long as E is held, unlike the brief one for Escape. If the button
            // is not pressable when E goes down, holding on does nothing: the key must be pressed
            // again.
            if (e.key.keysym.sym == SDLK_e) {
                if (!down) {
                    interact_.Up();
                } else if (engine::GameObject* b = Pressable(names_.interactButton); b && !interact_.down()) {
                    interact_.Down(engine::RectTransform::From(&b->transform())->screenRect().center(),
                                   engine::Time::unscaledTimeAsDouble());
                }
            }
            return;
        }
        case SDL_TEXTINPUT:
            engine::Input::InjectText(e.text.text);
            return;
        case SDL_MOUSEWHEEL:
            engine::Input::InjectScroll(engine::Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
            mouseDown_ = true;
            engine::Input::InjectPointerDown(kMousePointer, ToScreen(e.button.x, e.button.y));
            return;
        case SDL_MOUSEBUTTONUP:
            // After LiftAll has cancelled the press, the late release of the real button is
            // dropped here.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            engine::Input::InjectPointerUp(kMousePointer, ToScreen(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            engine::Input::InjectPointerMove(kMousePointer, ToScreen(e.motion.x, e.motion.y));
            return;
        default:
            return;
    }
}

// Works over several calls: one presses the stick, later ones drag it, and no direction lifts it.
// A press the stick has let go of is lifted and made again within the same call, but only after
// 0.1 s, which gives a new press time to register.
void DesktopInput::SteerStick(engine::Vector2 keys) {
    engine::Joystick* stick = ShownStick();
    if (!stick || keys.sqrMagnitude() == 0.0f) {
        stick_.Up();
        return;
    }
    // The stick lets go by itself (the first-move report does): press again.
    if (stick_.down() && !stick->isPressed() && engine::Time::unscaledTimeAsDouble() - stick_.pressTime() > 0.1)
        stick_.Up();
    engine::RectTransform* base = stick->background.Get();
    const engine::Rect r = base->screenRect();
    if (!stick_.down()) {
        const auto at = ReachablePoint(stick->gameObject(), r.center());
        // Nothing is pressed while the stick is covered; the next Poll tries again.
        if (!at) return;
        stick_.Down(*at, engine::Time::unscaledTimeAsDouble());
        return;
    }
    const float radius = 0.5f * r.width;
    // Limits diagonals to the stick's edge: keys (1, 1) become about (0.71, 0.71), which at a
    // width of 200 is 71 right and 71 up.
    const engine::Vector2 dir = keys.sqrMagnitude() > 1.0f ? keys.normalized() : keys;
    // Measured from where the press landed, since the reachable point may lie off the centre.
    stick_.MoveTo(stick_.pressPosition() + dir * radius);
}

void DesktopInput::Poll() {
    // Must come before the events are drained, or an Escape press would be lifted in the same Poll
    // that made it.
    if (keyPressLift_) {
        keyPress_.Up();
        keyPressLift_ = false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (!control_) return;
    if (Typing()) {
        // Lets go of a stick that was held when the field took focus, so that typing W or A does
        // not walk.
        stick_.Up();
        return;
    }
    // Read after the queue is drained, so it reflects this Poll's events. It is indexed by
    // physical key position, so movement keeps its place on any keyboard layout, while Handle
    // matches E by its symbol.
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    auto axis = [&](SDL_Scancode neg1, SDL_Scancode neg2, SDL_Scancode pos1, SDL_Scancode pos2) {
        // Opposite keys cancel out, and two keys for one direction count once: A with D gives 0, A
        // with Left gives -1.
        return static_cast<float>((held[pos1] || held[pos2]) - (held[neg1] || held[neg2]));
    };
    SteerStick(engine::Vector2(axis(SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT),
                               axis(SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_W, SDL_SCANCODE_UP)));
}

}  // namespace play
