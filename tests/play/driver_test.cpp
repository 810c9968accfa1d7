// The scenario driver against the fixture world: each step acts through injected
// pointers only, the printout tells what happened, and failures name their step.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayFixture.h"
#include "engine/physics/Physics.h"

namespace {

using playtest::FixtureRun;
using playtest::FixtureWorld;
using playtest::RunFixtureScenario;

// Scenario texts go through RunFixtureScenario, which returns a FixtureRun, and the tests read its
// result for pass, failed line and message and search its printout with Contains. One test builds
// the world and the driver itself, because it has to inspect the player's place and controls after
// the run. Two parameterised suites send a table of steps and a table of look settings through one
// test body each. Some runs also pass a callback that changes the FixtureWorld, for instance to
// hide the stick.
bool Contains(const FixtureRun& run, const std::string& text) {
    return run.printout().find(text) != std::string::npos;
}

const char* kWalkAndLook =
    "# around the wall to the crate\n"
    "walk to Crate\n"
    "look at \"Crate\"\n"
    "expect caption \"Crate\"\n";

TEST(ScenarioDriver, WalksAroundTheWallLooksAtTheCrateAndReadsItsCaption) {
    const FixtureRun run = RunFixtureScenario(kWalkAndLook);
    ASSERT_TRUE(run.result.passed) << run.printout();
    EXPECT_EQ(run.result.failedLine, 0);
    EXPECT_TRUE(Contains(run, "line 2: walk to Crate")) << run.printout();
    EXPECT_TRUE(Contains(run, "line 3: look at \"Crate\""));
    EXPECT_TRUE(Contains(run, "line 4: expect caption \"Crate\""));
    EXPECT_TRUE(Contains(run, "caption: \"Crate\"")) << "the caption change is printed as it happens";
    EXPECT_TRUE(Contains(run, "scenario passed: 3 steps"));
}

TEST(ScenarioDriver, TheWalkEndsBesideTheTargetAndTheViewPointsAtIt) {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(1);
    FixtureWorld w = playtest::BuildFixtureWorld();
    play::NamedPlayerRig rig;
    // Built after the engine and the rig it is given, so it is destroyed before them. With no
    // printer, a failed Run below shows no printout.
    play::ScenarioDriver driver(*engine, rig, nullptr, playtest::kFrame);
    const auto parsed = play::ParseScenario(kWalkAndLook, "fixture");
    ASSERT_TRUE(parsed.scenario);
    ASSERT_TRUE(driver.Run(*parsed.scenario, 1.0).passed);

    // Only x and z are compared with the crate at (0, 7), so height does not count. Stopping at
    // (0, 5.4) gives 1.6 and passes; stopping at (0, 5) gives 2.0 and fails the 1.9 limit.
    const engine::Vector3 at = w.body->transform().position();
    // A walk to a solid thing stops about a reach (1.6 m) short of it.
    EXPECT_LT(std::hypot(at.x - 0.0f, at.z - 7.0f), 1.9f) << "ended at " << at.x << ", " << at.z;
    EXPECT_GT(at.z, 3.25f) << "went round the wall, not through it";
    // The view is taken as the body's first child; putting another child before it in the fixture
    // would cast this ray from the wrong place.
    engine::Transform& view = w.body->transform().GetChild(0)->gameObject().transform();
    // Checks the aim by geometry, without relying on the caption the scenario already read.
    const auto hit = engine::Physics::Raycast(view.position(), view.forward(), 4.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Crate");
    EXPECT_FALSE(w.stick->isPressed()) << "the stick is let go after the walk";
    EXPECT_FALSE(w.pad->isPressed()) << "the look pad is let go after the look";
}

TEST(ScenarioDriver, AWrongCaptionFailsTheRunNamingTheStep) {
    const FixtureRun run = RunFixtureScenario(
        "walk to Crate\nlook at Crate\nexpect caption \"Barrel\"\nwait 1 s\n");
    EXPECT_FALSE(run.result.passed);
    EXPECT_EQ(run.result.failedLine, 3);
    EXPECT_EQ(run.result.message,
              "line 3 (expect caption \"Barrel\"): expected the caption to show \"Barrel\", but it shows \"Crate\"");
    EXPECT_TRUE(Contains(run, "scenario FAILED at line 3 (expect caption \"Barrel\")")) << run.printout();
    EXPECT_FALSE(Contains(run, "line 4: wait")) << "the run stops at the failed step";
}

TEST(ScenarioDriver, TheSameSeedPrintsTheSameRunAndAnotherSeedDoesNot) {
    // The toast's number changes with the seed, so the step matches only the word before it; the
    // full text would tie the scenario to one seed.
    const std::string text = "walk to Barrel\nlook at Barrel\npress SaveButton\nexpect toast contains \"Saved\"\n";
    const FixtureRun a = RunFixtureScenario(text, 7);
    const FixtureRun b = RunFixtureScenario(text, 7);
    const FixtureRun c = RunFixtureScenario(text, 8);
    // Checked before the comparisons, since two runs that fail alike would also print the same
    // text.
    ASSERT_TRUE(a.result.passed) << a.printout();
    EXPECT_EQ(a.printout(), b.printout());
    EXPECT_EQ(a.result.checksum, b.result.checksum);
    // Frame counts are compared for equal seeds only; runs with different seeds may still take the
    // same number of frames.
    EXPECT_EQ(a.result.frames, b.result.frames);
    ASSERT_TRUE(c.result.passed) << c.printout();
    EXPECT_NE(a.printout(), c.printout()) << "the barrel stands elsewhere and the toast draws another number";
    EXPECT_NE(a.result.checksum, c.result.checksum);
}

// Each step kind once, through the fixture's widgets.
struct StepCase {
    // Becomes the last part of the gtest name, so it must be unique within the table and use only
    // letters, digits or underscores.
    const char* name;
    const char* scenario;
    bool passes;
    const char* printed;  // a line the run prints (or its failure message holds)
};

class ScenarioSteps : public ::testing::TestWithParam<StepCase> {};

// The outcome and the text are checked separately, so a row that fails for another reason than the
// one it names is still caught.
TEST_P(ScenarioSteps, PlayAsThePrintoutSays) {
    const StepCase& c = GetParam();
    const FixtureRun run = RunFixtureScenario(c.scenario);
    EXPECT_EQ(run.result.passed, c.passes) << run.printout();
    EXPECT_TRUE(Contains(run, c.printed)) << "wanted \"" << c.printed << "\" in\n" << run.printout();
}

// The texts stop before parts that vary, such as the number after "Saved #" or whatever follows
// "still". Times print with two decimals, so "wait 1.5 s" is matched as "1.50 s".
// LookingDoesNotTap guards against a drag on the look pad being taken for a tap.
const StepCase kStepCases[] = {
    {"PressAButton", "press SaveButton\nexpect toast contains \"Saved #\"\n", true, "toast: \"Saved #"},
    {"HoldAndReleaseInteract",
     "hold interact\nexpect toast \"Holding\"\nrelease interact\nexpect toast \"Released\"\n", true,
     "toast: \"Released\""},
    {"TapWhileAimed", "walk to Crate\nlook at Crate\ntap\nexpect toast \"Tapped Crate\"\n", true,
     "toast: \"Tapped Crate\""},
    {"TapAtNothing", "tap\nexpect toast \"Tapped nothing\"\n", true, "toast: \"Tapped nothing\""},
    {"LookingDoesNotTap", "look at Barrel\nexpect toast nothing\n", true, "the toast shows (nothing)"},
    {"WaitCountsSeconds", "wait 1.5 s\n", true, "done in 1.50 s"},
    {"ExpectWaitsWithin", "hold interact\nrelease interact\nexpect toast \"Released\" within 2 s\n", true,
     "the toast shows \"Released\""},
    {"NoSuchObject", "walk to Piano\n", false, "line 1 (walk to Piano): there is no object named \"Piano\""},
    {"HiddenButton", "press HiddenButton within 0.5 s\n", false, "\"HiddenButton\" is hidden"},
    {"NoSuchButton", "press Nope within 0 s\n", false, "there is no widget \"Nope\""},
    {"ReleaseWithoutHold", "release interact\n", false, "the interact button is not held"},
    {"WalkOutOfTime", "walk to Crate within 0.5 s\n", false, "could not reach \"Crate\" within 0.50 s: still"},
    {"MissingDisplay", "expect clock \"12:00 AM\"\n", false, "the HUD has no clock display"},
    {"ContainsMismatch", "expect cash contains \"$5\"\n", false,
     "expected the cash to show a text containing \"$5\", but it shows \"$100\""},
};

INSTANTIATE_TEST_SUITE_P(Steps, ScenarioSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioDriver, WalksAndLooksWithACapsuleMotorThatCollidesAndEasesIn) {
    // The script is the same as in the first test, so a failure here alone points to the motor's
    // way of moving.
    const FixtureRun run = RunFixtureScenario(kWalkAndLook, 1, [](FixtureWorld& w) { playtest::UseMotor(*w.mover); });
    EXPECT_TRUE(run.result.passed) << run.printout();
}

TEST(ScenarioDriver, AStickThatLetsGoMidWalkIsPressedAgain) {
    const FixtureRun run = RunFixtureScenario("walk to Crate\n", 1, [](FixtureWorld& w) {
        // The WalkOutOfTime row shows that this walk is not finished in 0.5 s, so the release
        // falls in the middle of it.
        w.mover->releaseStickAfter = 0.5f;
    });
    EXPECT_TRUE(run.result.passed) << run.printout();
}

TEST(ScenarioDriver, APlayerWhoCannotPlayEndsTheRunWithTheReason) {
    // Waiting needs no stick, so the failure comes from the check of the player and not from the
    // step.
    const FixtureRun run = RunFixtureScenario("wait 1 s\n", 1, [](FixtureWorld& w) {
        w.stick->gameObject().SetActive(false);
    });
    EXPECT_FALSE(run.result.passed);
    // Zero means that no step is to blame, not that the run passed; a passing run reports 0 too,
    // so passed has to be checked as well.
    EXPECT_EQ(run.result.failedLine, 0);
    EXPECT_TRUE(Contains(run, "the movement stick \"MovementStick\" is hidden")) << run.printout();
}

// The look learns how far the view turns per pixel, whichever way and however fast.
struct LookCase {
    const char* name;
    float degreesPerAxisUnit;
    bool invertY;
};

class LookResponse : public ::testing::TestWithParam<LookCase> {};

// Looking at the crate turns the view away, so the second look at the barrel starts from another
// direction and must work with what the driver has learned by then.
TEST_P(LookResponse, AimsAtTheTarget) {
    const LookCase& c = GetParam();
    const FixtureRun run = RunFixtureScenario(
        "look at Barrel\nexpect caption \"Barrel\"\nlook at Crate\nlook at Barrel\nexpect caption \"Barrel\"\n", 1,
        [&](FixtureWorld& w) {
            w.mover->degreesPerAxisUnit = c.degreesPerAxisUnit;
            w.mover->invertY = c.invertY;
            // The barrel close by and level with the view, the crate seen over the wall.
            w.barrel->transform().SetPosition(engine::Vector3(-2.0f, 1.6f, -2.0f));
        });
    EXPECT_TRUE(run.result.passed) << run.printout();
}

// The gains span a factor of 60: a 90 degree turn takes 1800 axis units at Slow, 360 at Default
// and 30 at Fast. InvertedUpDown keeps the default gain, so only the vertical sign differs.
const LookCase kLookCases[] = {
    {"Slow", 0.05f, false},
    {"Default", 0.25f, false},
    {"Fast", 3.0f, false},
    {"InvertedUpDown", 0.25f, true},
};

INSTANTIATE_TEST_SUITE_P(Gains, LookResponse, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
