// Scenario blocks, conditions, nearest objects and reads: what each line becomes (as a
// short outline of the step tree), how steps are counted, and bad block lines told in order.
#include <gtest/gtest.h>

#include "play/Scenario.h"

namespace {

using play::Condition;
using play::Match;
using play::Step;
using play::StepKind;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

// %g drops trailing zeros, so 60 prints as "60" and 2.5 as "2.5", and outlines can show numbers as
// a scenario writes them. It keeps six significant digits, which fits easily in the buffer.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The text is left out for Nothing, which compares with no text. The switch has no default, so a
// compiler that checks enum switches can point out a new value; the "?" after it only covers
// values outside the enum.
std::string OutlineMatch(Match m, const std::string& text) {
    switch (m) {
        case Match::Exactly: return "= " + Q(text);
        case Match::Contains: return "contains " + Q(text);
        case Match::Nothing: return "nothing";
    }
    return "?";
}

std::string OutlineCondition(const Condition& c) {
    // Negation is a single flag, so `not not cash "$5"` comes out as plain `cash = "$5"`: the two
    // cancel out in the parser.
    std::string out = c.negated ? "not " : "";
    switch (c.kind) {
        case Condition::Kind::Display: return out + play::DisplayName(c.display) + " " + OutlineMatch(c.match, c.text);
        case Condition::Kind::Sees: return out + "sees " + OutlineMatch(c.match, c.text);
        case Condition::Kind::Variable: return out + "var " + c.variable + " " + OutlineMatch(c.match, c.text);
        case Condition::Kind::Any: return out + "any " + Q(c.text) + (c.area.empty() ? "" : " in " + Q(c.area));
        case Condition::Kind::Count: {
            // Indexed by the value of `compare`, so the order must match that enum, and the same
            // goes for kOps below. "inside" and "outside" keep the positions aligned, although the
            // parser refuses them after a count.
            static const char* kCountOps[] = {"<", "<=", "=", ">=", ">", "inside", "outside"};
            return out + "count " + Q(c.text) + (c.area.empty() ? "" : " in " + Q(c.area)) + " " +
                   kCountOps[static_cast<int>(c.compare)] + " " + (c.number ? Num(*c.number) : "?");
        }
        case Condition::Kind::Highlighted: return out + "highlighted";
        case Condition::Kind::Marked: return out + "marked";
        // Leaves the switch for the code below, which prints a number comparison.
        case Condition::Kind::Number: break;
    }
    static const char* kOps[] = {"<", "<=", "=", ">=", ">", "inside", "outside"};
    out += "number " + c.variable + " " + kOps[static_cast<int>(c.compare)] + " ";
    // The right side is either a literal or another variable: `if number W > 5` gives "number W >
    // 5", and `if number W outside range T` gives "number W outside var T".
    return out + (c.number ? Num(*c.number) : "var " + c.other);
}

// Declared ahead because steps and lists call each other: a step with a block outlines its body
// through this, which calls OutlineStep again for each nested step.
std::string Outline(const std::vector<Step>& steps);

std::string OutlineStep(const Step& s) {
    // Holds a value only when the step has a `within`, so the outline tells a written limit from
    // an absent one: "restart" against "restart within 200".
    const std::string within = s.within ? " within " + Num(*s.within) : "";
    // Quotes mark a name, bare words a special pick. `look at "it"` is an object called it and
    // gives look "it", while `look at it` refers to the chosen object and gives look it. Without
    // the quotes the two would look the same.
    auto target = [&] {
        switch (s.pick) {
            case Step::Pick::Named: return Q(s.target);
            case Step::Pick::It: return std::string("it");
            case Step::Pick::Marked: return std::string("marked");
            case Step::Pick::Nearest: return "nearest " + Q(s.target) + (s.area.empty() ? "" : " in " + Q(s.area));
        }
        return std::string("?");
    };
    switch (s.kind) {
        case StepKind::Walk: return "walk " + target() + within;
        case StepKind::Look: return "look " + target() + within;
        case StepKind::Tap: return "tap";
        case StepKind::Press:
            return "press " + (s.pick == Step::Pick::Marked ? std::string("highlighted") : Q(s.target)) + within;
        case StepKind::Hold: return "hold";
        case StepKind::Release: return "release";
        case StepKind::Wait: return "wait " + Num(s.seconds);
        case StepKind::Network: return "network " + s.target;
        case StepKind::Expect: return "expect " + OutlineCondition(s.condition) + within;
        // Where the value comes from is told by `from`; depending on it, `target` holds an
        // object's name, or the prefix or the part looked for among what is seen.
        case StepKind::Read:
            switch (s.from) {
                case Step::ReadFrom::Object: return "read " + s.variable + " from object " + Q(s.target);
                case Step::ReadFrom::Display: return "read " + s.variable + " from " + play::DisplayName(s.display);
                case Step::ReadFrom::SeesPrefix: return "read " + s.variable + " from sees " + Q(s.target);
                case Step::ReadFrom::SeesContains: return "read " + s.variable + " from sees contains " + Q(s.target);
            }
            break;
        case StepKind::If:
            // The else part shows only when it has steps, so an `else` with nothing under it gives
            // the same outline as no `else`, as in the EmptyBlocks case.
            return "if " + OutlineCondition(s.condition) + " {" + Outline(s.body) + "}" +
                   (s.orElse.empty() ? "" : " else {" + Outline(s.orElse) + "}");
        case StepKind::Repeat: return "repeat " + OutlineCondition(s.condition) + within + " {" + Outline(s.body) + "}";
        case StepKind::Restart: return "restart" + within;
    }
    return "?";
}

std::string Outline(const std::vector<Step>& steps) {
    std::string out;
    // Joins steps with "; " and puts nothing before the first. An empty list gives an empty
    // string, which is why an empty block appears as "{}".
    for (const Step& s : steps) out += (out.empty() ? "" : "; ") + OutlineStep(s);
    return out;
}

struct GoodCase {
    const char* name;
    const char* text;
    const char* outline;
};

class ScenarioBlocks : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ScenarioBlocks, ParseIntoTheStepTree) {
    const GoodCase& c = GetParam();
    const auto r = play::ParseScenario(c.text, "s");
    // Stops here with the parser's own messages when there is no scenario, since the next line
    // dereferences it.
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    EXPECT_EQ(Outline(r.scenario->steps), c.outline);
}

// The cases also pin what the parser lets pass: indentation has no meaning, a one-word name needs
// no quotes, and seconds may be written 5, 5s or 2.5 s. A variable read inside a branch may be
// used below the block; whether that read really ran is only known when the scenario is played.
const GoodCase kGoodCases[] = {
    {"IfWithoutElse", "if toast contains \"Hi\"\n  tap\nend\n", "if toast contains \"Hi\" {tap}"},
    {"IfElse", "if not caption nothing\n  tap\nelse\n  wait 1\n  wait 2\nend\n",
     "if not caption nothing {tap} else {wait 1; wait 2}"},
    {"DoubleNot", "if not not cash \"$5\"\ntap\nend\n", "if cash = \"$5\" {tap}"},
    {"EmptyBlocks", "if day \"1\"\nelse\nend\nrepeat until toast \"x\" within 3\nend\n",
     "if day = \"1\" {}; repeat toast = \"x\" within 3 {}"},
    {"RepeatWithSeconds", "repeat until progress contains \"met\" within 2.5 s\n  press Go\nend\n",
     "repeat progress contains \"met\" within 2.5 {press \"Go\"}"},
    {"Nested",
     "repeat until toast \"done\" within 60\n"
     "  if sees contains \"Bad\"\n"
     "    repeat until cash \"$1\" within 5s\n"
     "      tap\n"
     "    end\n"
     "  else\n"
     "    if sees \"Good\"\n"
     "    end\n"
     "  end\n"
     "  wait 1\n"
     "end\n"
     "tap\n",
     "repeat toast = \"done\" within 60 {if sees contains \"Bad\" {repeat cash = \"$1\" within 5 {tap}} else {if sees = "
     "\"Good\" {}}; wait 1}; tap"},
    {"NearestAndIt",
     "walk to nearest \"Parcel\" in \"Delivery Area\" within 30\nlook at it\nwalk to it\nlook at nearest Crate\n",
     "walk nearest \"Parcel\" in \"Delivery Area\" within 30; look it; walk it; look nearest \"Crate\""},
    {"AnObjectNamedLikeAWord", "walk to \"nearest\"\nlook at \"it\"\n", "walk \"nearest\"; look \"it\""},
    {"Reads",
     "read W from \"Scale Display\"\nread T from sees \"Books\"\nread F from sees contains \"KG\"\nread P from "
     "progress\nread O from Oven\n",
     "read W from object \"Scale Display\"; read T from sees \"Books\"; read F from sees contains \"KG\"; read P from "
     "progress; read O from object \"Oven\""},
    {"VariableConditions",
     "read W from Scale\nread T from Label\n"
     "expect W contains \"KG\"\nexpect not W nothing within 2\nexpect W \"7 KG\"\n"
     "if number W outside range T\nend\nif number W inside range T\nend\n"
     "if number W > 5\nend\nif number W <= -1.5\nend\nif number W = T\nend\n",
     "read W from object \"Scale\"; read T from object \"Label\"; expect var W contains \"KG\"; expect not var W "
     "nothing within 2; expect var W = \"7 KG\"; if number W outside var T {}; if number W inside var T {}; if number "
     "W > 5 {}; if number W <= -1.5 {}; if number W = var T {}"},
    {"AnyInArea", "if any \"Parcel\" in \"Dock\"\nend\nrepeat until not any Parcel within 9\nend\n",
     "if any \"Parcel\" in \"Dock\" {}; repeat not any \"Parcel\" within 9 {}"},
    {"CountsInAreas",
     "expect count \"ParcelBox\" in \"Rack 1\" = 2 within 3\nif count Parcel < 1\nend\n"
     "repeat until not count \"Box\" >= 10 within 5\nend\n",
     "expect count \"ParcelBox\" in \"Rack 1\" = 2 within 3; if count \"Parcel\" < 1 {}; repeat not count \"Box\" >= 10 "
     "within 5 {}"},
    {"RestartAndAfter", "restart\nrestart within 200\nwalk to nearest \"Parcel\"\nrestart\n",
     "restart; restart within 200; walk nearest \"Parcel\"; restart"},
    {"ExpectSees", "expect sees contains \"Flag\" within 1\nexpect not sees nothing\n",
     "expect sees contains \"Flag\" within 1; expect not sees nothing"},
    {"VariableReadInABranchCountsBelow", "if toast \"a\"\n  read X from toast\nend\nexpect X \"a\"\n",
     "if toast = \"a\" {read X from toast}; expect var X = \"a\""},
};

INSTANTIATE_TEST_SUITE_P(Good, ScenarioBlocks, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioBlocksCount, CountsTheStepsInsideBlocksAndTheBlockLines) {
    const auto r = play::ParseScenario("tap\nif toast \"a\"\n tap\nelse\n repeat until toast \"b\" within 1\n  tap\n end\nend\n", "s");
    ASSERT_TRUE(r.scenario) << r.Describe("s");
    // The five are the first tap, the if, the tap in its body, the repeat and the tap in that;
    // `else` and `end` add none.
    EXPECT_EQ(play::CountSteps(r.scenario->steps), 5u);
    // steps[1] is the if and orElse[0] the repeat in its else branch, whose limit is the 1 of
    // `within 1`.
    EXPECT_EQ(play::LimitOf(r.scenario->steps[1].orElse[0]), 1.0);
}

TEST(ScenarioBlockErrorsAll, EveryBadLineOfABlockIsToldInLineOrder) {
    const auto r = play::ParseScenario("if toast \"a\"\n  fly\nelse\nelse\n", "scenarios/x");
    EXPECT_FALSE(r.scenario);
    EXPECT_EQ(r.Describe("scenarios/x"),
              "scenarios/x:1: 'if' is not closed by an 'end'\n"
              "scenarios/x:2: unknown step 'fly'; a line is walk, look, tap, press, hold, release, wait, network, "
              "expect, read, restart, if, else, end, repeat, profile or settings\n"
              "scenarios/x:4: a second 'else' for the 'if' on line 1 (the first is on line 3)\n");
}

struct BadCountCase {
    const char* name;
    const char* text;
    const char* message;
};

class ScenarioBadCounts : public ::testing::TestWithParam<BadCountCase> {};

TEST_P(ScenarioBadCounts, AreToldWithTheirLine) {
    const BadCountCase& c = GetParam();
    const auto r = play::ParseScenario(c.text, "s");
    EXPECT_FALSE(r.scenario);
    // Exactly one error: a bad condition must not bring further messages about the rest of its
    // block or line. It also guards the access to errors[0].
    ASSERT_EQ(r.errors.size(), 1u) << r.Describe("s");
    EXPECT_EQ(r.errors[0].message, c.message);
}

const BadCountCase kBadCounts[] = {
    {"NoComparison", "expect count \"Box\"\n", "missing a comparison (<, <=, =, >= or >)"},
    {"RangeIsNoCountComparison", "expect count \"Box\" inside 3\n",
     "count \"Box\" must be followed by <, <=, =, >= or >, not 'inside'"},
    {"NotAWholeNumber", "expect count \"Box\" = 2.5\n", "a count is compared with a whole number of 0 or more, not '2.5'"},
    {"Negative", "expect count \"Box\" > -1\n", "a count is compared with a whole number of 0 or more, not '-1'"},
    {"ItAfterARestart", "walk to nearest Box\nrestart\nlook at it\n",
     "'it' is the object an earlier 'walk to nearest', 'look at nearest' or 'tap on nearest' chose, and no line above "
     "chooses one"},
    {"CountIsNoVariableName", "read count from toast\n", "'count' cannot name a variable: conditions start with it"},
};

INSTANTIATE_TEST_SUITE_P(Bad, ScenarioBadCounts, ::testing::ValuesIn(kBadCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioBlockErrorsAll, BlocksNestOnlySoDeep) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "if toast \"a\"\n";
    text += "tap\n";
    for (int i = 0; i < 40; ++i) text += "end\n";
    const auto r = play::ParseScenario(text, "s");
    EXPECT_FALSE(r.scenario);
    ASSERT_EQ(r.errors.size(), 8u) << r.Describe("s");
    EXPECT_EQ(r.errors[0].line, 33);
    EXPECT_EQ(r.errors[0].message, "blocks nest at most 32 deep");
}

// The numbers a condition compares: the first number of a text and its first "a-b" range.
struct NumberCase {
    const char* text;
    std::optional<double> number;
    // Either both are set or both are empty; the test asks only `low` whether a range is expected
    // and then dereferences both.
    std::optional<double> low, high;
};

class ShownNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShownNumbers, AreTakenFromTheText) {
    const NumberCase& c = GetParam();
    // Compares the optionals directly, so an empty one matches only an empty one. Exact comparison
    // works because the fractions used, 12.5 and 7.25, have exact binary values.
    EXPECT_EQ(play::FirstNumber(c.text), c.number);
    const auto range = play::FirstRange(c.text);
    ASSERT_EQ(range.has_value(), c.low.has_value());
    if (range) {
        EXPECT_EQ(range->low, *c.low);
        EXPECT_EQ(range->high, *c.high);
    }
}

// The number and the range are searched for separately: "Day 3: 10-12.5 kg" gives 3 as its number
// but 10 to 12.5 as its range. A range written downwards is put in order, so 9-4 becomes 4 to 9
// while the first number stays 9. In "1. then 2-" the dot does not spoil the 1, and a dash with no
// number after it makes no range.
const NumberCase kNumberCases[] = {
    {"12 KG", 12, std::nullopt, std::nullopt},
    {"Books 2-6 KG", 2, 2, 6},
    {"Books 2 - 6 KG", 2, 2, 6},
    {"Day 3: 10-12.5 kg", 3, 10, 12.5},
    {"range 9-4", 9, 4, 9},
    {"7.25KG", 7.25, std::nullopt, std::nullopt},
    {"1. then 2-", 1, std::nullopt, std::nullopt},
    {"no figures", std::nullopt, std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, ShownNumbers, ::testing::ValuesIn(kNumberCases), [](const auto& info) {
    std::string name;
    // Test names cannot hold spaces or punctuation, so these become underscores. The cast matters
    // because isalnum is undefined for negative char values.
    for (char ch : std::string(info.param.text)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    // The index keeps names unique and never empty: "Books 2-6 KG" becomes "1_Books_2_6_KG", and
    // the empty text still gets "8_".
    return std::to_string(info.index) + "_" + name;
});

}  // namespace
