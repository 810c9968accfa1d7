// Scenario files: what each line becomes, and what a bad line is told.
#include <gtest/gtest.h>

#include "play/Scenario.h"

namespace {

using play::Display;
using play::ParseScenario;
using play::Step;
using play::StepKind;

Step OnlyStep(const std::string& line) {
    const auto r = ParseScenario(line, "s");
    EXPECT_TRUE(r.scenario) << r.Describe("s");
    if (!r.scenario || r.scenario->steps.size() != 1) return {};
    return r.scenario->steps.front();
}

TEST(ScenarioParser, ReadsEveryStepKind) {
    const auto r = ParseScenario(
        "# a comment line\n"
        "\n"
        "walk to \"Dust Bin\" within 20 s   # trailing comment\n"
        "look at Crate\n"
        "tap\n"
        "press SaveButton within 2s\n"
        "hold interact\n"
        "release interact\n"
        "wait 2.5\n"
        "expect toast \"Saved # now\"\n"
        "expect caption contains \"Crate\" within 3 s\n"
        "expect progress nothing\n",
        "s");
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    const auto& s = r.scenario->steps;
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0].kind, StepKind::Walk);
    EXPECT_EQ(s[0].target, "Dust Bin");
    EXPECT_EQ(s[0].within, 20.0);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].source, "walk to \"Dust Bin\" within 20 s");
    EXPECT_EQ(s[1].kind, StepKind::Look);
    EXPECT_EQ(s[1].target, "Crate");
    EXPECT_FALSE(s[1].within);
    EXPECT_EQ(s[2].kind, StepKind::Tap);
    EXPECT_EQ(s[3].kind, StepKind::Press);
    EXPECT_EQ(s[3].within, 2.0);
    EXPECT_EQ(s[4].kind, StepKind::Hold);
    EXPECT_EQ(s[5].kind, StepKind::Release);
    EXPECT_EQ(s[6].kind, StepKind::Wait);
    EXPECT_EQ(s[6].seconds, 2.5);
    EXPECT_EQ(s[7].condition.display, Display::Toast);
    EXPECT_EQ(s[7].condition.text, "Saved # now") << "a # inside quotes is text";
    EXPECT_EQ(s[7].condition.match, play::Match::Exactly);
    EXPECT_EQ(s[8].condition.match, play::Match::Contains);
    EXPECT_EQ(s[8].within, 3.0);
    EXPECT_EQ(s[9].condition.display, Display::Progress);
    EXPECT_EQ(s[9].condition.match, play::Match::Nothing);
}

TEST(ScenarioParser, TheNetworkStepSetsTheDeviceOnlineOrOffline) {
    const auto r = ParseScenario("network offline\nwait 1\nnetwork online\n", "s");
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    const auto& s = r.scenario->steps;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, StepKind::Network);
    EXPECT_EQ(s[0].target, "offline");
    EXPECT_EQ(s[2].kind, StepKind::Network);
    EXPECT_EQ(s[2].target, "online");
}

TEST(ScenarioParser, TapOnTakesAnObjectAsWalkAndLookDo) {
    const auto r = ParseScenario("tap on StickerPrinter within 2 s\ntap on nearest \"Sticker\" in Desk\ntap on it\ntap\n", "s");
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    const auto& s = r.scenario->steps;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0].tapOn);
    EXPECT_EQ(s[0].target, "StickerPrinter");
    EXPECT_EQ(s[0].within, 2.0);
    EXPECT_EQ(s[1].pick, play::Step::Pick::Nearest);
    EXPECT_EQ(s[1].target, "Sticker");
    EXPECT_EQ(s[1].area, "Desk");
    EXPECT_EQ(s[2].pick, play::Step::Pick::It);
    EXPECT_FALSE(s[3].tapOn) << "a plain tap is on the look area";
}

TEST(ScenarioParser, EveryDisplayCanBeExpected) {
    for (Display d : play::kAllDisplays) {
        const Step s = OnlyStep(std::string("expect ") + play::DisplayName(d) + " \"x\"");
        EXPECT_EQ(s.condition.display, d) << play::DisplayName(d);
    }
}

TEST(ScenarioParser, TimeLimitsDefaultByStep) {
    EXPECT_EQ(play::LimitOf(OnlyStep("walk to A")), 60.0);
    EXPECT_EQ(play::LimitOf(OnlyStep("look at A")), 10.0);
    EXPECT_EQ(play::LimitOf(OnlyStep("expect toast \"a\"")), 0.0);
    EXPECT_EQ(play::LimitOf(OnlyStep("wait 4 s")), 4.0);
    EXPECT_EQ(play::LimitOf(OnlyStep("look at A within 0.5 s")), 0.5);
}

TEST(ScenarioParser, AProfileOpensTheScenario) {
    const auto r = ParseScenario("profile cash 5000 xp 20\nprofile level 3 health 30 tutorial complete\nwait 1\n", "s");
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    const auto& p = r.scenario->profile;
    EXPECT_EQ(p.cash, 5000);
    EXPECT_EQ(p.xp, 20);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.health, 30);
    EXPECT_EQ(p.tutorialComplete, true);
}

struct BadLine {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

class ScenarioParserErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioParserErrors, NameTheLineAndWhatIsWrong) {
    const BadLine& c = GetParam();
    const auto r = ParseScenario(c.text, "scenarios/x");
    EXPECT_FALSE(r.scenario);
    ASSERT_EQ(r.errors.size(), 1u) << r.Describe("scenarios/x");
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_EQ(r.errors[0].message, c.message);
}

const BadLine kBadLines[] = {
    {"UnknownStep", "wait 1\njump\n", 2,
     "unknown step 'jump'; a line is walk, look, tap, press, hold, release, wait, network, expect, read, restart, if, "
     "else, end, repeat, profile or settings"},
    {"NetworkWithoutState", "network\n", 1, "missing online or offline"},
    {"NetworkUnknownState", "network flaky\n", 1, "network must be followed by online or offline, not 'flaky'"},
    {"WalkWithoutTo", "walk Crate\n", 1, "walk must be followed by 'to'"},
    {"WalkWithoutTarget", "walk to\n", 1, "missing the object to walk to"},
    {"LookWithoutAt", "look Crate\n", 1, "look must be followed by 'at'"},
    {"OpenQuote", "\n\nlook at \"Crate\n", 3, "a quoted text is not closed"},
    {"WaitWithoutTime", "wait\n", 1, "missing wait (a number of seconds)"},
    {"WaitNotANumber", "wait soon\n", 1, "wait must be a number of seconds of 0 or more, not 'soon'"},
    {"NegativeWait", "wait -1\n", 1, "wait must be a number of seconds of 0 or more, not '-1'"},
    {"BadWithin", "walk to A within ever\n", 1, "'within' must be a number of seconds of 0 or more, not 'ever'"},
    {"ExtraWords", "tap twice\n", 1, "unexpected 'twice' at the end of the step"},
    {"HoldWhat", "hold button\n", 1, "hold must be followed by 'interact'"},
    {"UnknownDisplay", "expect score \"1\"\n", 1,
     "cannot expect 'score'; a scenario can expect caption, toast, progress, cash, blitz, xp, level, health, clock, day, "
     "tutorial, sees, number, any, count, highlighted, marked, not or a variable read earlier"},
    {"ExpectWithoutText", "expect toast\n", 1, "missing the text to expect (in quotes), or 'nothing'"},
    {"ExpectWithinNoText", "expect toast within 2 s\n", 1, "missing the text to expect (in quotes), or 'nothing'"},
    {"ProfileAfterSteps", "wait 1\nprofile cash 5\n", 2, "the profile must come before the first step"},
    {"ProfileUnknownField", "profile gold 5\nwait 1\n", 1,
     "unknown profile field 'gold'; a profile sets cash, xp, level, health or tutorial"},
    {"ProfileHealthZero", "profile health 0\nwait 1\n", 1, "health must be from 1 to 100"},
    {"ProfileHealthAboveFull", "profile health 101\nwait 1\n", 1, "health must be from 1 to 100"},
    {"ProfileNotANumber", "profile cash lots\nwait 1\n", 1, "cash must be a whole number, not 'lots'"},
    {"ProfileLevelZero", "profile level 0\nwait 1\n", 1, "level must be 1 or more"},
    {"ProfileTutorialWord", "profile tutorial done\nwait 1\n", 1, "tutorial must be followed by 'complete' or 'new'"},
    {"CompleteTutorialOnAFreshProfile", "profile tutorial complete\nwait 1\n", 1,
     "a profile with the tutorial complete needs xp above 0 or cash of 6999 or less (the game takes only such a "
     "profile as played before)"},
    {"NewTutorialOnAPlayedProfile", "profile xp 10 tutorial new\nwait 1\n", 1,
     "a profile with a new tutorial needs xp 0 and cash of 7000 or more (the game takes any other profile as played "
     "before and completes the tutorial)"},
    {"NoSteps", "# nothing\nprofile cash 5\n", 2, "the scenario has no steps"},
    // blocks, conditions, nearest objects and reads
    {"UnclosedIf", "tap\nif toast \"a\"\n  tap\n", 2, "'if' is not closed by an 'end'"},
    {"UnclosedInnerRepeat", "if toast \"a\"\nrepeat until toast \"b\" within 2\ntap\nend\n", 1,
     "'if' is not closed by an 'end'"},
    {"StrayEnd", "tap\nend\n", 2, "'end' without an open 'if' or 'repeat'"},
    {"StrayElse", "tap\nelse\ntap\n", 2, "'else' without an open 'if'"},
    {"ElseInRepeat", "repeat until toast \"a\" within 1\nelse\nend\n", 2, "'else' without an open 'if'"},
    {"SecondElse", "if toast \"a\"\nelse\nelse\nend\n", 3,
     "a second 'else' for the 'if' on line 1 (the first is on line 2)"},
    {"EndWithWords", "if toast \"a\"\nend if\n", 2, "unexpected 'if' at the end of the step"},
    {"BadIfStillTakesItsEnd", "if score \"1\"\n  tap\nend\n", 1,
     "unknown condition 'score' after if; a condition is caption, toast, progress, cash, blitz, xp, level, health, "
     "clock, day, tutorial, sees, number, any, count, highlighted, marked, not or a variable read earlier"},
    {"IfWithoutCondition", "if\nend\n", 1,
     "missing the condition (caption, toast, progress, cash, blitz, xp, level, health, clock, day, tutorial, sees, number, any, count, "
     "highlighted, marked, not or a variable read earlier)"},
    {"IfWithWithin", "if toast \"a\" within 2\nend\n", 1, "unexpected 'within' at the end of the step"},
    {"RepeatWithoutUntil", "repeat toast \"a\" within 2\nend\n", 1, "repeat must be followed by 'until'"},
    {"RepeatWithoutLimit", "repeat until toast \"a\"\nend\n", 1,
     "repeat until ... must end in 'within S', how long the repeating may take"},
    {"RepeatBadLimit", "repeat until toast \"a\" within ages\nend\n", 1,
     "'within' must be a number of seconds of 0 or more, not 'ages'"},
    {"SeesWithoutText", "expect sees\n", 1, "missing the text to see (in quotes), or 'nothing'"},
    {"UnreadVariable", "expect W contains \"KG\"\n", 1,
     "cannot expect 'W'; a scenario can expect caption, toast, progress, cash, blitz, xp, level, health, clock, day, "
     "tutorial, sees, number, any, count, highlighted, marked, not or a variable read earlier"},
    {"VariableReadBelow", "if number W > 3\nend\nread W from Scale\n", 1,
     "'W' is not a variable read by an earlier line"},
    {"NumberBadComparison", "read W from Scale\nexpect number W above 3\n", 2,
     "number W must be followed by <, <=, =, >=, >, inside range or outside range, not 'above'"},
    {"NumberRangeWithoutRangeWord", "read W from Scale\nread T from Label\nexpect number W outside T\n", 3,
     "outside must be followed by 'range'"},
    {"NumberRangeUnread", "read W from Scale\nexpect number W inside range T\n", 2,
     "'T' is not a variable read by an earlier line"},
    {"NumberAgainstWord", "read W from Scale\nexpect number W > heavy\n", 2,
     "'heavy' is neither a number nor a variable read by an earlier line"},
    {"ReadWithoutFrom", "read W Scale\n", 1, "read W must be followed by 'from'"},
    {"ReadIntoQuoted", "read \"W\" from Scale\n", 1,
     "a variable is a word of letters, digits and _, not starting with a digit, not 'W'"},
    {"ReadIntoDigits", "read 9lives from Scale\n", 1,
     "a variable is a word of letters, digits and _, not starting with a digit, not '9lives'"},
    {"ReadIntoADisplayWord", "read cash from Scale\n", 1, "'cash' cannot name a variable: conditions start with it"},
    {"ReadFromNothing", "read W from\n", 1, "missing what to read from (an object's name, a display or sees)"},
    {"ReadFromSeesNothing", "read W from sees\n", 1, "missing the start of the picture or text"},
    {"ReadWithWithin", "read W from Scale within 2\n", 1, "unexpected 'within' at the end of the step"},
    {"ItBeforeAnyChoice", "walk to it\n", 1,
     "'it' is the object an earlier 'walk to nearest', 'look at nearest' or 'tap on nearest' chose, and no line above chooses one"},
    {"NearestWithoutName", "walk to nearest\n", 1, "missing the start of the object's name"},
    {"TapOnNothing", "tap on\n", 1, "missing the object to tap on"},
    {"TapOnItBeforeAnyChoice", "tap on it\n", 1,
     "'it' is the object an earlier 'walk to nearest', 'look at nearest' or 'tap on nearest' chose, and no line above chooses one"},
    {"NearestInWithoutArea", "look at nearest Parcel in\n", 1, "missing the area (a trigger volume's object)"},
    {"AnyWithoutName", "if any\nend\n", 1, "missing the start of the object's name"},
    {"ProfileInsideABlock", "if toast \"a\"\nprofile cash 5\nend\n", 2, "the profile must come before the first step"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ScenarioParserErrors, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioParser, ReportsEveryBadLineWithItsFileAndLine) {
    const auto r = ParseScenario("walk to A\nfly\nwait 1\nexpect toast\n", "scenarios/x");
    EXPECT_FALSE(r.scenario);
    EXPECT_EQ(r.Describe("scenarios/x"),
              "scenarios/x:2: unknown step 'fly'; a line is walk, look, tap, press, hold, release, wait, network, "
              "expect, read, restart, if, else, end, repeat, profile or settings\n"
              "scenarios/x:4: missing the text to expect (in quotes), or 'nothing'\n");
}

}  // namespace

TEST(ScenarioParser, SettingsLinesComeBeforeTheSteps) {
    const auto ok = ParseScenario("settings ads.secondNetwork.rewardedUnitId \"local unit\"\nwait 1\n", "x");
    ASSERT_TRUE(ok.scenario);
    ASSERT_EQ(ok.scenario->settings.size(), 1u);
    EXPECT_EQ(ok.scenario->settings[0].first, "ads.secondNetwork.rewardedUnitId");
    EXPECT_EQ(ok.scenario->settings[0].second, "local unit");
    EXPECT_EQ(ParseScenario("wait 1\nsettings a b\n", "x").Describe("x"),
              "x:2: settings must come before the first step\n");
    EXPECT_FALSE(ParseScenario("settings a\n", "x").scenario);
}
