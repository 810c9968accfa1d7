#pragma once
// What the scenario driver needs of a world with a player in it: the on-screen controls
// it presses, the player's body and view it steers by, the objects it walks to, and the
// displays it reads. The driver only reads these; it acts through injected pointers.
#include <optional>
#include <string>
#include <string_view>

#include "play/Scenario.h"

namespace engine {
class GameObject;
class Joystick;
class TouchPad;
class Transform;
}  // namespace engine

namespace play {

class PlayerRig {
public:
    virtual ~PlayerRig() = default;

    // The player can play: the world is up and the controls are shown.
    virtual bool Ready() const = 0;
    // Why Ready() is false, for failure messages.
    virtual std::string NotReadyReason() const = 0;

    virtual engine::Joystick* Stick() const = 0;
    virtual engine::TouchPad* LookPad() const = 0;
    virtual engine::GameObject* InteractButton() const = 0;
    // Where the player stands (steering) and the view the aim ray follows (looking).
    virtual engine::Transform* Body() const = 0;
    virtual engine::Transform* View() const = 0;

    virtual engine::GameObject* FindObject(std::string_view name) const = 0;
    virtual engine::GameObject* FindWidget(std::string_view pathOrName) const = 0;

    // What a display shows: "" while hidden, nothing when the HUD has no such display.
    virtual std::optional<std::string> Read(Display d) const = 0;

    // The tutorial's world pointer and the hole of its dimming overlay; null without a tutorial.
    virtual engine::GameObject* TutorialPointer() const { return nullptr; }
    virtual engine::GameObject* TutorialCutOut() const { return nullptr; }
};

// The names a rig finds things by; the defaults are the game world's:
// - the HUD's movement stick is the object "MovementStick" with a Joystick (or a class
//   derived from it) whose `background` is the base; a press at the base's centre reaches
//   it, and input (x, y) means walking right and forward relative to the view's heading;
// - the look pad is the object "LookPad" with a TouchPad on a raycast target; a press on
//   a free spot of it reaches it, and dragging it turns the view (either way, any speed);
// - the player's body is the active object tagged "Player" (where it stands, near the
//   navigation mesh) and the view is the one tagged "MainCamera" (the aim ray's origin
//   and direction);
// - the displays are text widgets with the names below, hidden while not shown.
struct RigNames {
    std::string stick = "MovementStick";  // carries an engine::Joystick
    std::string lookPad = "LookPad";         // carries an engine::TouchPad
    std::string interactButton = "PickButton";
    std::string bodyTag = "Player";
    std::string viewTag = "MainCamera";
    // Text widgets per display, in kAllDisplays order.
    std::string displays[std::size(kAllDisplays)] = {
        "HoverItemNameText", "InstructionsText", "GameProgressText", "CashText", "BlitzText",
        "XPText",            "CargoLevelText",   "HealthText",       "TimeDisplay", "DayDisplay",
        "QuestInstructionTxt"};
    // The tutorial's guidance: the world pointer at its target and the overlay's hole.
    std::string tutorialPointer = "TargetPointer";
    std::string tutorialCutOut = "CutOutObject";
    const std::string& display(Display d) const { return displays[static_cast<int>(d)]; }
};

// A rig that finds everything by name through the UI probe and by tag.
class NamedPlayerRig : public PlayerRig {
public:
    explicit NamedPlayerRig(RigNames names = {}) : names_(std::move(names)) {}

    bool Ready() const override;
    std::string NotReadyReason() const override;
    engine::Joystick* Stick() const override;
    engine::TouchPad* LookPad() const override;
    engine::GameObject* InteractButton() const override;
    engine::Transform* Body() const override;
    engine::Transform* View() const override;
    engine::GameObject* FindObject(std::string_view name) const override;
    engine::GameObject* FindWidget(std::string_view pathOrName) const override;
    std::optional<std::string> Read(Display d) const override;
    engine::GameObject* TutorialPointer() const override;
    engine::GameObject* TutorialCutOut() const override;

    const RigNames& names() const { return names_; }

private:
    RigNames names_;
};

}  // namespace play
