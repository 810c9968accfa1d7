#pragma once
// A small world for the scenario driver: a floor with a wall, two aimable boxes, a player
// body with its view, and a HUD with a movement stick, a look pad, a caption, a toast, a
// counter and two buttons. A simple mover turns the stick and the pad into motion and
// an aim ray into the caption, standing in for the game's own player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/media/Camera.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "play/PlayerRig.h"
#include "play/Scenario.h"
#include "play/ScenarioDriver.h"

namespace playtest {

constexpr double kFrame = 1.0 / 64.0;

// Walks the body with the stick (relative to the view's heading), turns the view with
// the look pad, and shows the name of the aimed "Aimable" object as the caption.
class FixtureMover : public engine::Behaviour {
public:
    engine::Ref<engine::Joystick> stick;
    engine::Ref<engine::Transform> view;
    engine::Ref<engine::Text> caption;
    float speed = 4.0f;
    float degreesPerAxisUnit = 0.25f;
    bool invertY = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
    // Releases the stick once it has been held this long (as the game's stick does after
    // its first move); negative never.
    float releaseStickAfter = -1.0f;
    // With a motor the body is moved by its capsule motor at this velocity instead.
    bool useMotor = false;
    engine::Vector3 wanted;

    std::string aimed;

    void Update() override {
        engine::Joystick* s = stick.Get();
        engine::Transform* v = view.Get();
        if (!s || !v) return;
        const engine::Vector2 look = engine::Input::GetAxis2D("Touchpad");
        yaw += look.x * degreesPerAxisUnit;
        pitch = std::clamp(pitch + (invertY ? look.y : -look.y) * degreesPerAxisUnit, -80.0f, 80.0f);
        const engine::Quaternion heading = engine::Quaternion::Euler(0.0f, yaw, 0.0f);
        if (!useMotor) transform().SetRotation(heading);
        v->SetRotation(heading * engine::Quaternion::Euler(pitch, 0.0f, 0.0f));

        const engine::Vector2 in = s->Direction();
        const engine::Vector3 move = heading * engine::Vector3(in.x, 0.0f, in.y);
        wanted = move * speed;
        if (!useMotor) transform().SetPosition(transform().position() + wanted * engine::Time::deltaTime());
        held_ = s->isPressed() ? held_ + engine::Time::deltaTime() : 0.0f;
        if (releaseStickAfter >= 0.0f && held_ >= releaseStickAfter && !released_) {
            released_ = true;
            s->ForceRelease();
        }

        aimed.clear();
        if (auto hit = engine::Physics::Raycast(v->position(), v->forward(), 4.0f))
            if (hit->collider->gameObject().tag() == "Aimable") aimed = hit->collider->gameObject().name();
        if (engine::Text* c = caption.Get()) {
            c->transform().parent()->gameObject().SetActive(!aimed.empty());
            c->SetText(aimed);
        }
    }

private:
    float held_ = 0.0f;
    bool released_ = false;
};

// Walks the capsule motor at the mover's wanted velocity, smoothed the way a character
// controller does, with gravity off the ground.
class FixtureMotorControl : public engine::Behaviour, public engine::ICharacterController {
public:
    engine::Ref<engine::CharacterMotor> motor;
    engine::Ref<FixtureMover> mover;
    void UpdateRotation(engine::Quaternion&, float) override {}
    void UpdateVelocity(engine::Vector3& velocity, float dt) override {
        engine::CharacterMotor* m = motor.Get();
        const engine::Vector3 target = mover ? mover->wanted : engine::Vector3();
        if (m && m->GroundingStatus().IsStableOnGround)
            velocity = engine::Vector3::Lerp(velocity, target, 1.0f - std::exp(-15.0f * dt));
        else
            velocity += engine::Vector3(0, -30, 0) * dt;
    }
};

// Puts the body on a capsule motor (radius 0.5, height 2).
inline void UseMotor(FixtureMover& mover) {
    auto* motor = mover.gameObject().AddComponent<engine::CharacterMotor>();
    motor->SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
    auto* control = mover.gameObject().AddComponent<FixtureMotorControl>();
    control->motor = motor;
    control->mover = &mover;
    motor->SetCharacterController(control);
    mover.useMotor = true;
}

// A short press on the look pad that barely moves is a tap: the toast names what is aimed.
class FixtureTap : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<FixtureMover> mover;
    engine::Ref<engine::Text> toast;
    void OnPointerDown(engine::PointerEventData& e) override {
        start_ = e.position;
        at_ = engine::Time::time();
    }
    void OnPointerUp(engine::PointerEventData& e) override {
        if (engine::Time::time() - at_ >= 0.5f || (e.position - start_).magnitude() >= 0.25f) return;
        const std::string what = mover ? mover->aimed : "";
        if (engine::Text* t = toast.Get()) t->SetText("Tapped " + (what.empty() ? std::string("nothing") : what));
    }

private:
    engine::Vector2 start_;
    float at_ = 0.0f;
};

// Shows "Holding" while pressed and "Released" after.
class FixtureHoldButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Text> toast;
    void OnPointerDown(engine::PointerEventData&) override { Say("Holding"); }
    void OnPointerUp(engine::PointerEventData&) override { Say("Released"); }

private:
    void Say(const char* s) {
        if (engine::Text* t = toast.Get()) t->SetText(s);
    }
};

struct FixtureWorld {
    FixtureMover* mover = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* crate = nullptr;
    engine::GameObject* barrel = nullptr;
    engine::Joystick* stick = nullptr;
    engine::TouchPad* pad = nullptr;
};

inline engine::GameObject* Solid(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                                 const std::string& tag = "") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (!tag.empty()) go->SetTag(tag);
    return go;
}

// Builds the world in the running engine. The barrel's place is drawn from the random
// source, so runs with different seeds differ.
inline FixtureWorld BuildFixtureWorld() {
    using engine::UiFactory;
    using engine::Vector2;
    using engine::Vector3;
    FixtureWorld w;
    Solid("Floor", {0, -0.5f, 0}, {24, 1, 24});
    Solid("Wall", {0, 1, 3}, {6, 2, 0.5f});  // between the spawn and the crate
    w.crate = Solid("Crate", {0, 0.5f, 7}, {1, 1, 1}, "Aimable");
    w.barrel = Solid("Barrel", {engine::Random::Range(-8.0f, -4.0f), 0.5f, -4}, {1, 1, 1}, "Aimable");

    w.body = engine::GameObject::Create("PlayerBody");
    w.body->SetTag("Player");
    engine::GameObject* view = engine::GameObject::Create("View", &w.body->transform());
    view->SetTag("MainCamera");
    view->transform().SetLocalPosition(Vector3(0, 1.6f, 0));
    view->AddComponent<engine::Camera>();

    engine::Canvas* canvas = UiFactory::CreateCanvas("HUD");
    engine::Transform* root = canvas->rectTransform();
    w.pad = UiFactory::CreateTouchPad("LookPad", root);
    w.pad->SetSensitivity(2.0f);
    w.stick = UiFactory::CreateJoystick("MovementStick", root, Vector2(700, 500));
    w.stick->SetFloating(true);
    w.stick->SetDeadZone(0.1f);
    static_cast<engine::RectTransform*>(&w.stick->transform())->SetAnchoredPosition(Vector2(-600, -250));

    engine::Image* box = UiFactory::CreateImage("HoverBox", root, Vector2(420, 50));
    box->SetRaycastTarget(false);
    engine::Text* caption = UiFactory::CreateText("HoverItemNameText", &box->transform(), "");
    box->gameObject().SetActive(false);
    engine::Text* toast = UiFactory::CreateText("InstructionsText", root, "", Vector2(600, 40));
    static_cast<engine::RectTransform*>(&toast->transform())->SetAnchoredPosition(Vector2(0, 300));
    engine::Text* cash = UiFactory::CreateText("CashText", root, "$100");
    static_cast<engine::RectTransform*>(&cash->transform())->SetAnchoredPosition(Vector2(-760, 480));

    engine::Button* save = UiFactory::CreateButton("SaveButton", root, "SAVE", Vector2(120, 80));
    static_cast<engine::RectTransform*>(&save->transform())->SetAnchoredPosition(Vector2(780, 480));
    engine::Ref<engine::Text> toastRef(toast);
    save->onClick.Add([toastRef] {
        if (engine::Text* t = toastRef.Get()) t->SetText("Saved #" + std::to_string(engine::Random::Range(0, 1000)));
    });
    engine::Button* hidden = UiFactory::CreateButton("HiddenButton", root, "X", Vector2(80, 80));
    hidden->gameObject().SetActive(false);
    engine::Button* pick = UiFactory::CreateButton("PickButton", root, "", Vector2(160, 160));
    static_cast<engine::RectTransform*>(&pick->transform())->SetAnchoredPosition(Vector2(760, -300));
    pick->gameObject().AddComponent<FixtureHoldButton>()->toast = toastRef;

    w.mover = w.body->AddComponent<FixtureMover>();
    w.mover->stick = w.stick;
    w.mover->view = &view->transform();
    w.mover->caption = caption;
    auto* tap = w.pad->gameObject().AddComponent<FixtureTap>();
    tap->mover = w.mover;
    tap->toast = toastRef;
    return w;
}

// One run: a fresh engine seeded with `seed`, the fixture world, and the scenario text.
struct FixtureRun {
    play::RunResult result;
    std::vector<std::string> lines;
    std::string printout() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

template <class Adjust>
FixtureRun RunFixtureScenario(const std::string& text, int seed, Adjust adjust) {
    FixtureRun run;
    const play::ParseResult parsed = play::ParseScenario(text, "fixture");
    EXPECT_TRUE(parsed.scenario) << parsed.Describe("fixture");
    if (!parsed.scenario) return run;
    auto engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(seed);
    FixtureWorld world = BuildFixtureWorld();
    adjust(world);
    play::NamedPlayerRig rig;
    play::ScenarioDriver driver(*engine, rig, [&](const std::string& l) { run.lines.push_back(l); }, kFrame);
    run.result = driver.Run(*parsed.scenario, 1.0);
    return run;
}

// Each wanted text is in the run's printout (or its failure message), in this order.
inline void ExpectPrintedInOrder(const FixtureRun& run, const std::vector<const char*>& printed) {
    const std::string out = run.printout();
    size_t from = 0;
    for (const char* want : printed) {
        const size_t at = out.find(want, from);
        EXPECT_NE(at, std::string::npos) << "wanted \"" << want << "\" (after the lines before it) in\n" << out;
        if (at != std::string::npos) from = at + 1;
    }
}

inline FixtureRun RunFixtureScenario(const std::string& text, int seed = 1) {
    return RunFixtureScenario(text, seed, [](FixtureWorld&) {});
}

}  // namespace playtest
