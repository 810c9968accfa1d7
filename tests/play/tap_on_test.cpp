// "tap on": a short press where the topmost camera shows an object, as a counter view
// casts its taps, and the clear failures when the object cannot be tapped there.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/UiProbe.h"

namespace {

using playtest::FixtureRun;
using playtest::FixtureWorld;

// Casts each new press from the desk view, as a counter view does, and names what it hit
// on the counter display (the toast is the look pad's, which names what a tap aimed at).
class ScreenTapRecorder : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> view;
    engine::Ref<engine::Text> toast;
    void Update() override {
        if (engine::Input::touchCount() == 0) return;
        const engine::Touch first = engine::Input::GetTouch(0);
        engine::Camera* camera = view.Get();
        if (first.phase != engine::TouchPhase::Began || !camera) return;
        const auto hit = engine::Physics::Raycast(
            camera->ScreenPointToRay(engine::Vector3(first.position.x, first.position.y, 0.0f)));
        if (engine::Text* t = toast.Get())
            t->SetText("Pressed " + (hit ? hit->collider->gameObject().name() : std::string("nothing")));
    }
};

// A desk view over the fixture, drawn over the player's: from `from` towards `at`.
void AddDeskView(FixtureWorld& w, engine::Vector3 from, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create("DeskView");
    go->transform().SetPositionAndRotation(from, engine::Quaternion::LookRotation(at - from));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetDepth(1.0f);
    auto* recorder = w.body->AddComponent<ScreenTapRecorder>();
    recorder->view = camera;
    recorder->toast = engine::UiProbe::FindByName("CashText")->GetComponent<engine::Text>();
}

struct TapOnCase {
    const char* name;
    const char* scenario;
    engine::Vector3 from;
    bool blocker;  // a HUD button over the middle of the screen
    bool passes;
    const char* printed;
};

class TapOn : public ::testing::TestWithParam<TapOnCase> {};

TEST_P(TapOn, PressesWhereTheTopmostCameraShowsTheObject) {
    const TapOnCase& c = GetParam();
    const FixtureRun run = playtest::RunFixtureScenario(c.scenario, 1, [&](FixtureWorld& w) {
        AddDeskView(w, c.from, engine::Vector3(0.0f, 0.5f, 7.0f));
        w.body->transform().SetPosition(engine::Vector3(0.0f, 0.0f, -2.0f));
        if (c.blocker)
            engine::UiFactory::CreateButton("Blocker", engine::UiProbe::FindByName("HUD")->GetComponent<engine::Canvas>()
                                                           ->rectTransform(),
                                            "", engine::Vector2(300, 300));
        playtest::Solid("Lamp", {12, 0.5f, 7}, {1, 1, 1});
    });
    EXPECT_EQ(run.result.passed, c.passes) << run.printout();
    EXPECT_NE(run.printout().find(c.printed), std::string::npos) << "wanted \"" << c.printed << "\" in\n"
                                                                 << run.printout();
}

const engine::Vector3 kOverTheDesk(0.0f, 1.5f, 5.0f);
const engine::Vector3 kBehindTheWall(0.0f, 1.0f, 0.0f);

const TapOnCase kTapOnCases[] = {
    {"ByName", "tap on Crate\nexpect cash \"Pressed Crate\"\n", kOverTheDesk, false, true,
     "tapped \"Crate\" at (960, 540) as \"DeskView\" shows it"},
    {"NearestThenIt", "tap on nearest \"Cra\"\ntap on it\nexpect cash \"Pressed Crate\"\n", kOverTheDesk, false, true,
     "chose \"Crate\"; tapped \"Crate\""},
    {"OffScreen", "tap on Lamp\n", kOverTheDesk, false, false, "could not tap on \"Lamp\": it is off screen at"},
    {"BehindTheCamera", "tap on Barrel\n", kOverTheDesk, false, false, "could not tap on \"Barrel\": it is behind \"DeskView\""},
    {"HiddenBehindAWall", "tap on Crate\n", kBehindTheWall, false, false,
     "could not tap on \"Crate\": \"Wall\" is in front of it as \"DeskView\" shows it"},
    {"CoveredByAWidget", "tap on Crate within 0.5 s\n", kOverTheDesk, true, false, "covers it"},
    {"NoSuchObject", "tap on Piano\n", kOverTheDesk, false, false, "there is no object named \"Piano\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TapOn, ::testing::ValuesIn(kTapOnCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
