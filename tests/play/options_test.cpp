// The command line of sortline.
#include <gtest/gtest.h>

#include "play/Options.h"

namespace {

// Argument lists go to play::ParseOptions, which returns the options, or nothing and a message in
// error. Parse takes its list by value so that a test can write it in braces, without a program
// name in front. Accepted command lines are checked field by field, and a table of rejected ones
// is checked for the exact message.
std::optional<play::Options> Parse(std::vector<std::string> args, std::string& error) {
    return play::ParseOptions(args, error);
}

TEST(Options, ScenarioAndSeed) {
    std::string error;
    // The "-4" after --seed must be read as its value, not as another option; negative seeds are
    // allowed.
    const auto o = Parse({"--headless", "--scenario", "scenarios/walk-and-look", "--seed", "-4"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scenario, "scenarios/walk-and-look");
    EXPECT_EQ(o->seed, -4);
    EXPECT_TRUE(o->headless);
}

TEST(Options, AScreenshotOfAFrameAlsoWatchesAScenarioUpToIt) {
    std::string error;
    // --frames is accepted beside --scenario here because --screenshot is given; the
    // ScenarioWithFrames row shows the same pair refused without it.
    const auto o = Parse({"--scenario", "s", "--screenshot", "shot.png", "--frames", "400"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->screenshot, "shot.png");
    EXPECT_EQ(o->frames, 400);
    EXPECT_FALSE(o->headless);
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    // Compared as a whole, so rewording a message in the parser means changing its row here.
    const char* error;
};

class OptionErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(OptionErrors, SayWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

// Frame 0 gets the same message as a missing --frames, since frames count from 1. A bad seed is
// quoted in its message, while a missing one has nothing to quote.
INSTANTIATE_TEST_SUITE_P(
    Args, OptionErrors,
    ::testing::Values(BadArgs{"SeedNotANumber", {"--seed", "x1"}, "--seed needs a whole number, not 'x1'"},
                      BadArgs{"SeedMissing", {"--seed"}, "--seed needs a whole number"},
                      BadArgs{"ScenarioMissing", {"--scenario"}, "--scenario needs a scenario file"},
                      BadArgs{"ScenarioWithFrames",
                              {"--scenario", "s", "--frames", "10"},
                              "a scenario runs to its last step; --frames and --seconds do not apply to it"},
                      BadArgs{"ScreenshotWithoutFrames", {"--screenshot", "a.png"},
                              "--screenshot needs --frames N (1 or more): the frame to take"},
                      BadArgs{"ScreenshotOfFrameZero", {"--screenshot", "a.png", "--frames", "0"},
                              "--screenshot needs --frames N (1 or more): the frame to take"},
                      BadArgs{"ScreenshotHeadless", {"--headless", "--screenshot", "a.png", "--frames", "5"},
                              "--screenshot needs the window; leave out --headless"},
                      BadArgs{"ScreenshotMissing", {"--screenshot"}, "--screenshot needs a PNG file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
