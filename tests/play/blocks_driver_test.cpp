// Blocks, conditions on what the player sees, nearest objects and reads, played on the
// fixture world with a small depot added: two parcels with pictures, a dock area, a
// scale display and a counter button.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Rigidbody.h"

namespace {

using playtest::FixtureRun;
using playtest::FixtureWorld;
using playtest::Solid;

// A parcel: a flag sprite, a type picture on its label (a world-space canvas named like
// the parcel, so it shows that a match inside a match is part of it) and a hidden stamp.
// On a rigid body its collider sits on a child.
engine::GameObject* Parcel(const std::string& name, engine::Vector3 at, const std::string& flag,
                           const std::string& type, bool onRigidBody = false) {
    engine::GameObject* parcel = nullptr;
    // Both shapes use a box of 0.5 on a side tagged Aimable. They differ in where the collider
    // sits: here the aimed object is the child "Body", so a scenario that looks at the parcel only
    // works if the hit is traced up to the named parent. The other shape has the collider on the
    // parcel itself.
    if (onRigidBody) {
        parcel = engine::GameObject::Create(name);
        parcel->transform().SetPosition(at);
        // Kinematic, so gravity and contacts do not move the parcel away from the position the
        // scenarios expect it at.
        parcel->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        engine::GameObject* box = engine::GameObject::Create("Body", &parcel->transform());
        box->SetTag("Aimable");
        box->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    } else {
        parcel = Solid(name, at, {0.5f, 0.5f, 0.5f}, "Aimable");
    }
    engine::GameObject* flagObject = engine::GameObject::Create("Flag", &parcel->transform());
    flagObject->AddComponent<engine::SpriteRenderer>()->SetSprite(flag);
    // The name starts with "Parcel" on purpose of the counts: two parcels with their labels make
    // four objects whose names match the prefix, yet the scenarios expect count "Parcel" = 2 and
    // the nearest one to be the parcel, not its label.
    engine::Canvas* label = engine::UiFactory::CreateCanvas("Parcel Label");
    label->SetRenderMode(engine::RenderMode::WorldSpace);
    label->transform().SetParent(&parcel->transform(), false);
    // Set after the parenting, so 0.3 is measured from the parcel's centre and the label sits just
    // above the box, whose half height is 0.25.
    label->transform().SetLocalPosition(engine::Vector3(0, 0.3f, 0));
    engine::UiFactory::CreateImage("TypePicture", &label->transform())->SetSprite(type);
    engine::GameObject* stamp = engine::GameObject::Create("Stamp", &parcel->transform());
    stamp->AddComponent<engine::SpriteRenderer>()->SetSprite("Stamp Hidden");
    // An inactive child must not count as seen. One scenario asks for "Stamp Hidden" while aiming
    // at a parcel and expects the answer no, so its `wait 5` body is skipped.
    stamp->SetActive(false);
    return parcel;
}

// Counts presses in the progress line: "Count N".
void AddCountButton() {
    // The world's HUD must exist by now, because the result of Find is dereferenced at once.
    engine::Transform* hud = &engine::GameObject::Find("HUD")->transform();
    // This text is both the display and the counter's only state. Scenarios read it through
    // `progress`, and the press handler parses it back, so it must keep the form "Count " followed
    // by a whole number.
    engine::Text* progress = engine::UiFactory::CreateText("GameProgressText", hud, "Count 0", engine::Vector2(300, 40));
    static_cast<engine::RectTransform*>(&progress->transform())->SetAnchoredPosition(engine::Vector2(0, 400));
    engine::Button* count = engine::UiFactory::CreateButton("CountButton", hud, "+1", engine::Vector2(120, 80));
    static_cast<engine::RectTransform*>(&count->transform())->SetAnchoredPosition(engine::Vector2(600, 480));
    // The handler captures a Ref instead of the raw pointer, so a press after the text is
    // destroyed finds null and returns.
    engine::Ref<engine::Text> ref(progress);
    count->onClick.Add([ref] {
        engine::Text* t = ref.Get();
        if (!t) return;
        // Skips the six characters of "Count ": "Count 2" gives "2", which becomes 3. std::stoi
        // throws when no number follows.
        const int n = std::stoi(t->text().substr(6)) + 1;
        t->SetText("Count " + std::to_string(n));
    });
}

// Parcel A stands near the spawn; Parcel B further off, inside the dock, with its
// collider on a child of its rigid body.
void AddDepot(FixtureWorld&) {
    Parcel("Parcel A", {4, 0.25f, 0}, "Flag Good", "Books 2-6 KG");
    // Stands at the dock's centre in x and z, so it is inside the dock's volume while Parcel A, at
    // x = 4, is well outside it. That is why `nearest "Parcel"` from the spawn chooses A, but with
    // `in "Dock"` chooses B, and why the dock's count is 1 of 2.
    Parcel("Parcel B", {-8, 0.25f, 4}, "Flag Bad", "Toys 1-3 KG", true);
    engine::GameObject* dock = engine::GameObject::Create("Dock");
    dock->transform().SetPosition({-8, 1, 4});
    // This box makes the dock usable as an area. Centred on (-8, 1, 4) with size 3 x 2 x 3, it
    // spans x from -9.5 to -6.5, y from 0 to 2 and z from 2.5 to 5.5. It is a trigger, so the
    // player can walk into it to reach Parcel B.
    auto* volume = dock->AddComponent<engine::BoxCollider>();
    volume->SetSize({3, 2, 3});
    volume->SetIsTrigger(true);
    Solid("Shed", {8, 1, 8}, {1, 2, 1});  // an area without a trigger volume
    engine::Canvas* scale = engine::UiFactory::CreateCanvas("Scale");
    scale->SetRenderMode(engine::RenderMode::WorldSpace);
    scale->transform().SetPosition({3, 1, -2});
    // "12 KG" is chosen against Parcel B's and Parcel A's ranges: read as 12, it lies outside the
    // 2-6 of "Books 2-6 KG" and above 11, so in the range scenario both of those blocks press the
    // button and the count ends at 2.
    engine::UiFactory::CreateText("ScaleDisplay", &scale->transform(), "12 KG");
    AddCountButton();
}

// Plays a scenario in a fresh fixture world, with AddDepot handed over as the setup step. The seed
// changes the world as well, such as where the barrel stands, so cases with fixed expected lines
// use the default of 1.
FixtureRun RunDepot(const std::string& text, int seed = 1) { return playtest::RunFixtureScenario(text, seed, AddDepot); }

struct BlockCase {
    const char* name;
    // The script, one step per line. The "line N" in the expected output counts these lines from
    // 1, blocks' `else` and `end` included, so inserting a line shifts the numbers below it.
    const char* scenario;
    bool passes;
    std::vector<const char*> printed;  // lines the run prints (or its failure message holds), in order
};

class ScenarioBlocksPlay : public ::testing::TestWithParam<BlockCase> {};

// Checks the outcome first and prints the whole run if it differs, then looks for the expected
// fragments in order. Other lines may stand between the fragments, so a case only lists what
// matters to it.
TEST_P(ScenarioBlocksPlay, PlayAsThePrintoutSays) {
    const BlockCase& c = GetParam();
    const FixtureRun run = RunDepot(c.scenario);
    EXPECT_EQ(run.result.passed, c.passes) << run.printout();
    playtest::ExpectPrintedInOrder(run, c.printed);
}

// Some expected numbers follow from the timing. RepeatTimesOut waits 0.5 s a pass within a limit
// of 2 s, which makes 4 passes. An empty repeat still lets a frame go by on each pass, so 0.5 s
// gives 32 passes of about 16 ms instead of spinning in place. The condition is tested before each
// pass: counting to 3 takes three passes, and the fourth test says yes. A change to the frame
// length or to the message wording shows up here.
const BlockCase kBlockCases[] = {
    {"RepeatEndsWhenTheDisplayShows",
     "repeat until progress \"Count 3\" within 10\n  press CountButton\nend\nexpect progress \"Count 3\"\n",
     true,
     {"line 1: repeat until progress \"Count 3\" within 10: no, pass 1", "line 2: press CountButton",
      "no, pass 3", "line 1: repeat until progress \"Count 3\" within 10: yes after 3 passes in",
      "(the progress shows \"Count 3\")", "scenario passed: 3 steps"}},
    {"RepeatTimesOut", "repeat until progress \"Count 99\" within 2\n  wait 0.5\nend\ntap\n", false,
     {"no, pass 4",
      "scenario FAILED at line 1 (repeat until progress \"Count 99\" within 2): still not so after 2.00 s and 4 "
      "passes: expected the progress to show \"Count 99\", but it shows \"Count 0\""}},
    {"AnEmptyRepeatWaitsFrameByFrame", "repeat until toast \"never\" within 0.5\nend\n", false,
     {"still not so after 0.50 s and 32 passes"}},
    {"AFailingStepInsideALoopEndsTheRun", "repeat until toast \"never\" within 5\n  press Nope within 0\nend\n", false,
     {"scenario FAILED at line 2 (press Nope within 0): could not press \"Nope\""}},
    {"IfTakesTheBodyOnADisplay", "if cash \"$100\"\n  press CountButton\nelse\n  wait 1\nend\n", true,
     {"line 1: if cash \"$100\": yes (the cash shows \"$100\")", "line 2: press CountButton", "progress: \"Count 1\""}},
    {"ElseRunsWhenNot", "if not cash contains \"$1\"\n  wait 1\nelse\n  press CountButton\nend\n", true,
     {"line 1: if not cash contains \"$1\": no (the cash shows \"$100\")", "line 4: press CountButton"}},
    {"NestedBlocks",
     "repeat until progress \"Count 2\" within 10\n  if progress \"Count 1\"\n    press CountButton\n  else\n    press "
     "CountButton\n  end\nend\n",
     true,
     {"line 2: if progress \"Count 1\": no", "line 5: press CountButton", "line 2: if progress \"Count 1\": yes",
      "line 3: press CountButton", "yes after 2 passes"}},
    {"NearestAnywhere", "walk to nearest \"Parcel\"\nlook at it\nexpect caption \"Parcel A\"\n", true,
     {"chose \"Parcel A\"; arrived", "line 2: look at it", "the caption shows \"Parcel A\""}},
    {"NearestInAnArea",
     "walk to nearest \"Parcel\" in \"Dock\"\nlook at it\nexpect sees \"Flag Bad\"\nwalk to it\n", true,
     {"chose \"Parcel B\"", "the player looks at \"Parcel B\"", "line 4: walk to it"}},
    {"NearestLooksWithoutWalking", "look at nearest \"Parcel\"\nexpect sees \"Flag Good\"\n", true,
     {"chose \"Parcel A\"; aimed", "the player looks at \"Parcel A\", showing \"Flag Good\", \"Books 2-6 KG\""}},
    {"NearestWaitsForOneAndGivesUp", "walk to nearest \"Pallet\" in \"Dock\" within 1\n", false,
     {"no active object whose name starts with \"Pallet\" in \"Dock\" within 1.00 s"}},
    {"AreaWithoutVolume", "walk to nearest \"Parcel\" in \"Shed\"\n", false, {"\"Shed\" has no trigger volume"}},
    {"CountsAnywhereAndInAnArea",
     "expect count \"Parcel\" = 2\nexpect count \"Parcel\" in \"Dock\" = 1\nif count \"Parcel\" > 2\nend\n"
     "expect count \"Pallet\" < 1\n",
     true,
     {"line 1: expect count \"Parcel\" = 2", "done in 0.00 s: there are 2", "there is 1",
      "if count \"Parcel\" > 2: no (there are 2)"}},
    {"ACountThatDoesNotHoldFails", "expect count \"Parcel\" in \"Dock\" >= 2 within 0.5\n", false,
     {"expected the count of objects whose name starts with \"Parcel\" in \"Dock\" to be at least 2, but there is 1 "
      "after 0.50 s"}},
    {"ACountInAnAreaWithoutVolume", "expect count \"Parcel\" in \"Shed\" = 0\n", false,
     {"\"Shed\" has no trigger volume and is no rack or shelf"}},
    {"RestartNeedsARunThatCanRestart", "restart\n", false,
     {"scenario FAILED at line 1 (restart): this run cannot restart the game"}},
    {"NoSuchArea", "if any \"Parcel\" in \"Moon\"\nend\n", false,
     {"scenario FAILED at line 1 (if any \"Parcel\" in \"Moon\"): there is no area named \"Moon\""}},
    {"AnyInArea",
     "if any \"Parcel\" in \"Dock\"\n  tap\nend\nif not any \"Crate\" in \"Dock\"\n  tap\nend\n", true,
     {"if any \"Parcel\" in \"Dock\": yes (the nearest is \"Parcel B\")",
      "if not any \"Crate\" in \"Dock\": yes (there is none)"}},
    {"SeesOnTheAimedParcel",
     "walk to nearest \"Parcel\" in \"Dock\"\nlook at it\nif sees contains \"Bad\"\n  press CountButton\nend\nif sees "
     "\"Stamp Hidden\"\n  wait 5\nend\nexpect not sees nothing\n",
     true,
     {"if sees contains \"Bad\": yes (the player looks at \"Parcel B\", showing \"Flag Bad\", \"Toys 1-3 KG\")",
      "line 4: press CountButton", "if sees \"Stamp Hidden\": no", "line 9: expect not sees nothing"}},
    {"SeesNothingWhenAimingAtNothing", "look at Barrel\nexpect sees nothing\n", true,
     {"the player looks at \"Barrel\", showing nothing"}},
    {"ExpectSeesFailsSayingWhatIsThere", "look at nearest \"Parcel\"\nexpect sees contains \"Bad\"\n", false,
     {"expected what the player looks at to show a picture or text containing \"Bad\", but the player looks at "
      "\"Parcel A\", showing \"Flag Good\", \"Books 2-6 KG\""}},
    {"ReadAndCompareWithTheRange",
     "read W from \"ScaleDisplay\"\nlook at nearest \"Parcel\"\nread T from sees contains \"KG\"\nread F from sees "
     "\"Flag\"\nif number W outside range T\n  press CountButton\nend\nif number W > 11\n  "
     "press CountButton\nend\nif number W <= 11\n  wait 9\nend\nexpect F \"Flag Good\"\nexpect progress \"Count 2\"\n",
     true,
     {"W = \"12 KG\"", "T = \"Books 2-6 KG\"", "F = \"Flag Good\"",
      "if number W outside range T: yes (the number in W is 12 and the range in T is 2-6)",
      "if number W > 11: yes (the number in W is 12)", "if number W <= 11: no",
      "the progress shows \"Count 2\""}},
    {"ReadADisplayAndCompareTwoVariables",
     "press CountButton\nread C from progress\nread W from ScaleDisplay\nexpect number C < W\nexpect number W = 12\n"
     "expect not number C inside range W within 0\n",
     false,
     {"C = \"Count 1\"", "the number in C is 1 and the number in W is 12",
      "line 6 (expect not number C inside range W within 0): W holds \"12 KG\", which has no range a-b"}},
    {"ReadingWhatIsNotSeenReadsNothing", "look at Barrel\nread T from sees \"Books\"\nexpect T nothing\n", true,
     {"T = (nothing)", "T holds (nothing)"}},
    {"ANumberFromATextWithout", "read T from toast\nif number T > 1\nend\n", false,
     {"line 2 (if number T > 1): T holds (nothing), which has no number"}},
    {"AVariableWhoseReadWasSkipped", "if toast \"x\"\n  read T from toast\nend\nexpect T nothing\n", false,
     {"line 1: if toast \"x\": no", "line 4 (expect T nothing): T has not been read yet (its 'read' line did not run)"}},
    {"ReadFromAMissingObject", "read W from Weighbridge\n", false, {"there is no object named \"Weighbridge\""}},
};

// GoogleTest builds the test name from the case's name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Blocks, ScenarioBlocksPlay, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioBlocksPlay, ItIsGoneWhenTheChosenObjectIs) {
    const FixtureRun run = playtest::RunFixtureScenario(
        "look at nearest \"Parcel\"\nwait 0.5\nlook at it\n", 1, [](FixtureWorld& w) {
            AddDepot(w);
            // Taken away while the player waits.
            struct Remover : engine::Behaviour {
                float left = 0.3f;
                void Update() override {
                    // The time left stays at or below zero afterwards, so the search repeats on
                    // later frames; once the parcel is gone Find returns null and nothing more
                    // happens.
                    if ((left -= engine::Time::deltaTime()) <= 0.0f)
                        if (engine::GameObject* a = engine::GameObject::Find("Parcel A")) engine::Destroy(a);
                }
            };
            // Sits on the body, not on the parcel, so the component is not destroyed along with
            // what it removes.
            w.body->AddComponent<Remover>();
        });
    EXPECT_FALSE(run.result.passed);
    // The message still names the object and the line that chose it, so both must be remembered
    // apart from the object itself.
    EXPECT_EQ(run.result.message, "line 3 (look at it): \"Parcel A\", chosen at line 1, is gone") << run.printout();
}

TEST(ScenarioBlocksPlay, TheSameSeedPlaysTheSameBlocksAndPrintsTheSame) {
    // Both branches press the button, so the run reaches "Count 2" after two passes whichever
    // parcel is chosen, and the branch taken shows only in the printout. The walk to the barrel
    // makes the second choice start from a place that depends on the seed.
    const std::string text =
        "repeat until progress \"Count 2\" within 30\n"
        "  walk to nearest \"Parcel\"\n"
        "  look at it\n"
        "  read F from sees \"Flag\"\n"
        "  if F contains \"Good\"\n"
        "    press CountButton\n"
        "  else\n"
        "    press CountButton\n"
        "  end\n"
        "  walk to Barrel\n"
        "end\n";
    const FixtureRun a = RunDepot(text, 4);
    const FixtureRun b = RunDepot(text, 4);
    ASSERT_TRUE(a.result.passed) << a.printout();
    // The printouts must match character for character, chosen objects and times included; the
    // checksum compares the runs by a second measure beside the text.
    EXPECT_EQ(a.printout(), b.printout());
    EXPECT_EQ(a.result.checksum, b.result.checksum);
    const FixtureRun c = RunDepot(text, 5);
    // Requires the other seed's run to pass too, so the difference checked next is between two
    // complete runs and not just a failure message.
    ASSERT_TRUE(c.result.passed) << c.printout();
    EXPECT_NE(a.printout(), c.printout()) << "the barrel stands elsewhere";
}

}  // namespace
