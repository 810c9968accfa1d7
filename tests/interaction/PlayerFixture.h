#pragma once
// The game world entered as a player would, with the player's controls and hand at
// hand, and pointers pressed and moved through the input layer.
#include <string>
#include <vector>

#include "content/Hud.h"
#include "content/LevelGeometry.h"
#include "content/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Outline.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchPad.h"
#include "hud/UIController.h"
#include "interaction/Camerafollow.h"
#include "interaction/Charactercontroller.h"
#include "interaction/Controls.h"
#include "interaction/InteractableObjects.h"
#include "interaction/PlayerInteraction.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "warehouse/WarehouseManager.h"

namespace test {

// Writes each call it receives, as "<name> hover" / "interact" / "off", to a shared list.
class RecordingTarget : public engine::Behaviour, public game::InteractableObjects {
public:
    std::vector<std::string>* calls = nullptr;

    void OnHoverItems() override { Note("hover"); }
    void OnInteract() override { Note("interact"); }
    void TurnOffOutline() override { Note("off"); }

private:
    void Note(const char* what) {
        if (calls) calls->push_back(gameObject().name() + " " + what);
    }
};

class PlayerTest : public GameWorldTest {
protected:
    // Screen points: the stick's area is the lower left, the look pad everything else.
    static constexpr engine::Vector2 kStickPress{300, 300};
    static constexpr engine::Vector2 kLookPoint{1300, 700};
    static constexpr float kStickRadius = 110.0f;

    void EnterWorld() {
        EnterMenuAndDismissNoInternet();
        // A returning player: a new one gets the tutorial's overlay over the controls.
        profile().playerXP = 1;
        ASSERT_TRUE(EnterGameWorld());
        Step(20);  // controls are on 0.2 s after start; the body settles on the floor
    }

    game::Controlsmanager& controls() { return *game::Controlsmanager::instance; }
    game::Charactercontroller& character() { return *controls().charactercontroller; }
    engine::CharacterMotor& motor() { return *controls().kinematicCharacterMotor; }
    game::FloatingJoystick& stick() { return *controls().joystick; }
    engine::TouchPad& lookPad() { return *controls().touchpad; }
    game::PlayerInteraction& hand() { return *game::PlayerInteraction::instance; }
    game::EnvInteract& touch() { return *game::EnvInteract::instance; }
    game::Camerafollow& look() { return *hand().gameObject().GetComponent<game::Camerafollow>(); }
    game::UIController& hud() { return *game::UIController::instance; }
    game::WarehouseManager& warehouse() { return *game::WarehouseManager::instance; }
    engine::GameObject* Held() { return gc().currentPicketItem.Get(); }
    std::string Toast() { return hud().instructionsText->text(); }
    engine::Vector3 Feet() { return motor().transform().position(); }
    std::string Caption() { return hud().hoverItemNameText->text(); }
    bool CaptionShown() { return hud().hoverItemNameText->gameObject().activeInHierarchy(); }

    void Down(int id, engine::Vector2 at) { engine::Input::InjectPointerDown(id, at); }
    void MoveTo(int id, engine::Vector2 at) { engine::Input::InjectPointerMove(id, at); }
    void Up(int id, engine::Vector2 at) { engine::Input::InjectPointerUp(id, at); }

    // An aimable block `ahead` units before the player's eyes (the view looks along +z at start).
    engine::GameObject* BlockAhead(const std::string& name, float ahead = 2.0f) {
        const engine::Vector3 eye = hand().transform().position();
        return content::BuildSolid({.name = name,
                                    .position = eye + engine::Vector3(0, 0, ahead),
                                    .size = engine::Vector3(0.5f, 0.5f, 0.5f),
                                    .layer = content::Layer::Interactable});
    }
    // A target one step ahead of the player's eyes.
    engine::GameObject* TargetAhead(const std::string& name, std::vector<std::string>& calls, float ahead = 2.0f) {
        engine::GameObject* go = BlockAhead(name, ahead);
        go->AddComponent<RecordingTarget>()->calls = &calls;
        return go;
    }
};

}  // namespace test
