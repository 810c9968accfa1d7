// Following a tutorial's guidance: its instruction as a display, the button the hole of
// its dimming overlay uncovers, the object its world pointer marks. Played on the fixture
// world with a small guide added: two list rows whose buttons share one name, a dimming
// overlay with its hole over the second row, and a pointer on the crate.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/ui/Mask.h"

namespace {

using playtest::FixtureRun;
using playtest::FixtureWorld;

engine::RectTransform* Rect(engine::Component* c) { return engine::RectTransform::From(&c->transform()); }

// A list row with its add button; every press of a row's button writes its row into the
// progress line.
void AddRow(engine::Transform* list, int row, engine::Text* progress) {
    engine::RectTransform* rowRect = engine::UiFactory::CreateRect("Row", list, engine::Vector2(300, 100));
    rowRect->SetAnchoredPosition(engine::Vector2(-500.0f, 200.0f - 150.0f * row));
    engine::Button* add = engine::UiFactory::CreateButton("AddButton", rowRect, "ADD", engine::Vector2(200, 80));
    engine::Ref<engine::Text> ref(progress);
    add->onClick.Add([ref, row] {
        if (engine::Text* t = ref.Get()) t->SetText("Added row " + std::to_string(row));
    });
}

// With `holeOver` -1 no overlay is shown; with `pointer` false the pointer is hidden.
void AddGuide(FixtureWorld& world, int holeOver, bool pointer) {
    engine::Transform* hud = &engine::GameObject::Find("HUD")->transform();
    engine::Text* progress = engine::UiFactory::CreateText("GameProgressText", hud, "", engine::Vector2(300, 40));
    Rect(progress)->SetAnchoredPosition(engine::Vector2(0, 400));
    engine::Text* quest = engine::UiFactory::CreateText("QuestInstructionTxt", hud, "Add the second row",
                                                        engine::Vector2(400, 40));
    Rect(quest)->SetAnchoredPosition(engine::Vector2(0, 300));
    engine::RectTransform* list = engine::UiFactory::CreateStretched("List", hud);
    for (int row = 0; row < 2; ++row) AddRow(list, row, progress);

    engine::Image* overlay = engine::UiFactory::CreatePanel("TutorialOverlayPanel", hud);
    auto* cutout = overlay->gameObject().AddComponent<engine::CutoutMask>();
    engine::Image* hole = engine::UiFactory::CreateImage("CutOutObject", overlay->rectTransform(), engine::Vector2(200, 80));
    hole->SetRaycastTarget(false);
    cutout->SetHole(hole->rectTransform());
    if (holeOver >= 0)
        hole->rectTransform()->SetAnchoredPosition(engine::Vector2(-500.0f, 200.0f - 150.0f * holeOver));
    else
        overlay->gameObject().SetActive(false);

    engine::GameObject* marker = engine::GameObject::Create("TargetPointer");
    marker->transform().SetPosition(world.crate->transform().position());
    marker->SetActive(pointer);
}

FixtureRun RunGuide(const std::string& text, int holeOver = 1, bool pointer = true) {
    return playtest::RunFixtureScenario(text, 1, [&](FixtureWorld& w) { AddGuide(w, holeOver, pointer); });
}

struct GuideCase {
    const char* name;
    const char* scenario;
    int holeOver;
    bool pointer;
    bool passes;
    std::vector<const char*> printed;  // in order
};

class TutorialGuidePlay : public ::testing::TestWithParam<GuideCase> {};

TEST_P(TutorialGuidePlay, PlaysAsThePrintoutSays) {
    const GuideCase& c = GetParam();
    const FixtureRun run = RunGuide(c.scenario, c.holeOver, c.pointer);
    EXPECT_EQ(run.result.passed, c.passes) << run.printout();
    playtest::ExpectPrintedInOrder(run, c.printed);
}

const GuideCase kGuideCases[] = {
    {"TheInstructionIsADisplay", "read step from tutorial\nexpect tutorial contains \"second row\"\n", 1, true, true,
     {"tutorial: \"Add the second row\"", "step = \"Add the second row\""}},
    // The rows' buttons share a path: the press lands where the hole is, not on the first.
    {"PressHighlightedPressesTheUncoveredOneOfTwoNamesakes",
     "if highlighted\n  press highlighted\nend\nexpect progress \"Added row 1\"\n", 1, true, true,
     {"if highlighted: yes (the tutorial uncovers \"HUD/List/Row/AddButton\")", "line 2: press highlighted",
      "progress: \"Added row 1\""}},
    {"ACoveredButtonCannotBePressedByName", "press AddButton within 0.2\n", 1, true, false,
     {"\"HUD/TutorialOverlayPanel\" is in front of \"AddButton\""}},
    {"NoHoleNothingHighlighted", "if not highlighted\n  wait 0.1\nend\npress highlighted within 0.5\n", -1, true,
     false,
     {"if not highlighted: yes (the tutorial uncovers no button)",
      "could not press the highlighted button within 0.50 s: the tutorial uncovers no button"}},
    {"AHoleOverNoButton", "press highlighted within 0.3\n", 3, true, false,
     {"\"HUD/MovementStick\" is in front of the tutorial's cut-out"}},
    {"WalkToAndLookAtTheMarkedObject",
     "if marked\n  walk to marked\n  look at marked\nend\nexpect caption \"Crate\"\nwalk to it\n", -1, true, true,
     {"if marked: yes (the tutorial marks \"Crate\")", "chose \"Crate\"; arrived", "chose \"Crate\"; aimed",
      "line 6: walk to it"}},
    // Where the drawing camera shows the crate: the middle of the look area, as it is ahead.
    {"AHiddenPointerMarksNothing", "if marked\n  tap\nend\nlook at marked within 0.5\n", -1, false, false,
     {"if marked: no (the tutorial's pointer is not shown)",
      "scenario FAILED at line 4 (look at marked within 0.5): the tutorial's pointer is not shown"}},
};

INSTANTIATE_TEST_SUITE_P(Guide, TutorialGuidePlay, ::testing::ValuesIn(kGuideCases),
                         [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

// The words parse where a player would write them and nowhere else.
struct ParseCase {
    const char* name;
    const char* scenario;
    const char* error;  // "" when it parses
};

class TutorialGuideParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TutorialGuideParse, ParsesOrSaysWhy) {
    const ParseCase& c = GetParam();
    const play::ParseResult parsed = play::ParseScenario(c.scenario, "guide");
    if (*c.error == '\0') {
        EXPECT_TRUE(parsed.scenario) << parsed.Describe("guide");
    } else {
        EXPECT_FALSE(parsed.scenario);
        EXPECT_NE(parsed.Describe("guide").find(c.error), std::string::npos) << parsed.Describe("guide");
    }
}

const ParseCase kParseCases[] = {
    {"GuidanceSteps", "press highlighted within 2\nwalk to marked within 30\nlook at it\nlook at marked\n", ""},
    {"GuidanceConditions", "expect not highlighted\nif marked\nend\nrepeat until tutorial nothing within 1\nend\n", ""},
    {"AQuotedWordIsAName", "press \"highlighted\"\nwalk to \"marked\"\n", ""},
    {"ConditionWordsNameNoVariable", "read marked from tutorial\n", "'marked' cannot name a variable"},
    {"TutorialIsADisplay", "read tutorial from caption\n", "'tutorial' cannot name a variable"},
    {"TapOnAnObject", "tap on \"Crate\" within 2\ntap\n", ""},
    {"TapOnWithoutAName", "tap on\n", "missing the object to tap on"},
};

INSTANTIATE_TEST_SUITE_P(Guide, TutorialGuideParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
