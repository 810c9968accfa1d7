#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/Renderer.h"
#include "interaction/Cleanables.h"
#include "interaction/PlacableItem.h"
#include "tests/support/CaseName.h"
#include "tests/tools/ToolsFixture.h"

namespace test {
namespace {

using engine::AudioEventKind;
using engine::Color;
using game::ToolsManager;

const char* const kToolNames[] = {"Dust Bin", "Brush", "Hammer", "Paint Brush"};

int Lines(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.entries()) n += e.message == text ? 1 : 0;
    return n;
}

int ShownTools(engine::GameObject& parent) {
    int shown = 0;
    for (engine::Transform* child : parent.transform().children()) shown += child->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

// ---- taking, switching and putting away ------------------------------------------

TEST_F(ToolsTest, TheWorldStartsWithEveryToolHiddenAndTheHandsEmpty) {
    EXPECT_EQ(HeldTool(), nullptr);
    EXPECT_EQ(ShownTools(*gc().toolParent), 0);
    EXPECT_EQ(hand().toolDistance, 0.0f);
    for (const char* name : kToolNames) {
        engine::GameObject& tool = Tool(name);
        EXPECT_EQ(tool.tag(), game::kToolTag) << name;
        EXPECT_NE(tool.GetComponent<game::IToolAction>(), nullptr) << name;
    }
}

struct ReachCase {
    const char* tool;
    float reach;
};

class ToolReachTest : public ToolsTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(ToolReachTest, TakingAToolShowsOnlyItAndAddsItsReach) {
    Take(GetParam().tool);
    ASSERT_EQ(HeldTool(), &Tool(GetParam().tool));
    EXPECT_TRUE(HeldTool()->activeSelf());
    EXPECT_EQ(ShownTools(*gc().toolParent), 1);
    EXPECT_FLOAT_EQ(hand().toolDistance, GetParam().reach);
    EXPECT_FLOAT_EQ(tools().ReachOf(GetParam().tool), GetParam().reach);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolReachTest,
                         testing::Values(ReachCase{"Dust Bin", 1.0f}, ReachCase{"Brush", 1.5f},
                                         ReachCase{"Hammer", 0.5f}, ReachCase{"Paint Brush", 1.0f}),
                         [](const auto& info) { return testsupport::CaseName(info.param.tool); });

TEST_F(ToolsTest, SwitchingToolsHidesThePreviousOneAndTakesTheNewReach) {
    Take("Dust Bin");
    Take("Brush");
    EXPECT_EQ(HeldTool(), &Tool("Brush"));
    EXPECT_FALSE(Tool("Dust Bin").activeSelf());
    EXPECT_EQ(ShownTools(*gc().toolParent), 1);
    EXPECT_FLOAT_EQ(hand().toolDistance, 1.5f);
}

TEST_F(ToolsTest, TheEmptyHandsButtonPutsEveryToolAwayAndTheReachBackToZero) {
    Take("Paint Brush");
    ASSERT_TRUE(hud().paintCountContainer->activeSelf());
    EmptyHands();
    EXPECT_EQ(HeldTool(), nullptr);
    EXPECT_EQ(ShownTools(*gc().toolParent), 0);
    EXPECT_EQ(hand().toolDistance, 0.0f);
    EXPECT_FALSE(hud().paintCountContainer->activeSelf());
    EXPECT_FALSE(hud().toolOpenPanel->activeSelf());
}

TEST_F(ToolsTest, AToolMissingFromTheReachTableAddsNothingToTheAim) {
    engine::GameObject* spare = engine::GameObject::Create("Spare Tool", &gc().toolParent->transform());
    spare->SetTag(game::kToolTag);
    Take("Brush");
    tools().SelectTool(spare);
    EXPECT_EQ(HeldTool(), spare);
    EXPECT_EQ(hand().toolDistance, 0.0f);
    EXPECT_FALSE(Tool("Brush").activeSelf());
}

TEST_F(ToolsTest, SomethingThatIsNotAToolIsRefusedWithAWarningOnly) {
    Take("Hammer");
    engine::LogCapture log;
    engine::GameObject* stick = engine::GameObject::Create("Stick", &gc().toolParent->transform());
    tools().SelectTool(stick);
    tools().SelectTool(nullptr);
    EXPECT_EQ(Lines(log, ToolsManager::kInvalidToolText), 2);
    EXPECT_EQ(HeldTool(), &Tool("Hammer"));
    EXPECT_TRUE(Tool("Hammer").activeSelf());
    EXPECT_FLOAT_EQ(hand().toolDistance, 0.5f);
}

TEST_F(ToolsTest, TheReachLengthensTheAimRay) {
    // Past the bare hand's 3 units, within the mop's 4.5.
    auto& stain = Ahead<game::MopTrash>("Far Stain", 3.8f);
    Step();
    EXPECT_FALSE(Aimed(stain));
    Take("Hammer");  // 3.5 units
    Step();
    EXPECT_FALSE(Aimed(stain));
    Take("Brush");
    Step();
    EXPECT_TRUE(Aimed(stain));
    EXPECT_EQ(Caption(), "Tap To Remove Dust!");
    EmptyHands();
    Step();
    EXPECT_FALSE(Aimed(stain));
}

TEST_F(ToolsTest, ASecondToolManagerDestroysItselfAndTheFirstStays) {
    game::ToolsManager* first = &tools();
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second ToolsManager"));
    second->AddComponent<game::ToolsManager>();
    Step();
    EXPECT_EQ(ToolsManager::instance, first);
    EXPECT_FALSE(second.Get());
}

// ---- the empty-hands refusals -----------------------------------------------------

TEST_F(ToolsTest, AToolButtonWithAnItemInTheHandsNamesTheItemAndTakesNoTool) {
    auto* parcel = engine::GameObject::Create("Test Box");
    gc().currentPicketItem = parcel;
    Take("Dust Bin");
    EXPECT_EQ(Toast(), "Test Box alreay picked");
    EXPECT_EQ(HeldTool(), nullptr);
    EXPECT_EQ(ShownTools(*gc().toolParent), 0);
}

TEST_F(ToolsTest, AWorldItemNeedingEmptyHandsRefusesWhileAToolIsHeld) {
    Take("Brush");
    auto& crate = Ahead<game::PlacableItem>("Crate");
    crate.itemName = "Crate";
    Step();
    EXPECT_FALSE(CaptionShown()) << "no pick caption with a tool in hand";
    hud().OnInteractBtnPressed();
    EXPECT_EQ(Toast(), game::PlacableItem::kAlreadySelectedText);
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
}

// ---- the interact button with a tool in hand ---------------------------------------

struct ActionCase {
    const char* tool;
    const char* trigger;
    const char* sound;
};

class ToolActionTest : public ToolsTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(ToolActionTest, EveryPressPlaysTheToolsAnimationAndSound) {
    Take(GetParam().tool);
    audio->Clear();
    hud().OnInteractBtnPressed();
    EXPECT_TRUE(HeldTool()->GetComponent<engine::Animator>()->IsTriggerSet(GetParam().trigger));
    EXPECT_EQ(audio->Count(AudioEventKind::OneShot, GetParam().sound), 1);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolActionTest,
                         testing::Values(ActionCase{"Dust Bin", "DustBinHit", "DustBinSweep"},
                                         ActionCase{"Brush", "PlayBrush", "MopWipe"},
                                         ActionCase{"Hammer", "PlayHammer", "HammerHit"}),
                         [](const auto& info) { return testsupport::CaseName(info.param.tool); });

// Every tap presses the action button: empty hands log nothing, a tool without an action
// is told once, not at every tap.
TEST_F(ToolsTest, APressWithoutAToolLogsNothingAndAToolWithoutActionWarnsOnce) {
    engine::LogCapture log;
    hud().OnInteractBtnPressed();
    EXPECT_FALSE(log.Contains(ToolsManager::kNoToolText));
    engine::GameObject* bare = engine::GameObject::Create("Bare Tool", &gc().toolParent->transform());
    bare->SetTag(game::kToolTag);
    tools().SelectTool(bare);
    const std::string warning = std::string(ToolsManager::kNoActionText) + "Bare Tool";
    for (int i = 0; i < 3; ++i) hud().OnInteractBtnPressed();
    int warned = 0;
    for (const auto& line : log.entries()) warned += line.message.find(warning) != std::string::npos;
    EXPECT_EQ(warned, 1);
}

TEST_F(ToolsTest, AHeldObjectNotTaggedAsAToolIsNoToolForTheButton) {
    engine::GameObject* stick = engine::GameObject::Create("Stick");
    gc().currentPickedTool = stick;
    engine::LogCapture log;
    tools().OnPressActionButton();
    tools().OnPressActionButton();
    EXPECT_TRUE(log.Contains(ToolsManager::kNoToolText));
    int warned = 0;
    for (const auto& line : log.entries()) warned += line.message.find(ToolsManager::kNoToolText) != std::string::npos;
    EXPECT_EQ(warned, 1) << "once";
    EXPECT_FALSE(tools().IsPaintBrushActive());
}

// ---- the paint brush --------------------------------------------------------------

class PaintBrushTest : public ToolsTest {
protected:
    game::PaintBrushTool& Brush() { return *Tool("Paint Brush").GetComponent<game::PaintBrushTool>(); }
    engine::MaterialPtr Bristles() {
        return Tool("Paint Brush").GetComponent<engine::Renderer>()->sharedMaterials().at(1);
    }
    Color ButtonTint() { return hud().pickButton->GetComponent<engine::Image>()->color(); }
    void Load(int uses) {
        paint = engine::Material::Create("Blue Floor Paint", Color(0, 0, 1));
        Brush().SetPaintProperties(paint, uses, game::CategoryName::Products, 1, 7);
    }
    engine::MaterialPtr paint;
};

TEST_F(PaintBrushTest, TakingTheBrushShowsThePaintCounterAndTheInteractButton) {
    Take("Paint Brush");
    EXPECT_TRUE(hud().paintCountContainer->activeSelf());
    EXPECT_TRUE(InteractShown());
    EXPECT_TRUE(tools().IsPaintBrushActive());
    Take("Hammer");
    EXPECT_FALSE(hud().paintCountContainer->activeSelf());
    EXPECT_FALSE(tools().IsPaintBrushActive());
}

TEST_F(PaintBrushTest, AnEmptyBrushRefusesWithItsToastAndShowsNoPaint) {
    Take("Paint Brush");
    Load(0);
    hud().OnInteractBtnPressed();
    EXPECT_EQ(Toast(), game::PaintBrushTool::kEmptyText);
    EXPECT_EQ(Bristles(), Brush().defaultMaterial);
    EXPECT_FALSE(tools().isAutoUse);
}

TEST_F(PaintBrushTest, EachPressWithALoadedBrushSwitchesAutomaticPaintingAndTheButtonTint) {
    Take("Paint Brush");
    Load(30);
    EXPECT_EQ(Bristles(), paint);
    hud().OnInteractBtnPressed();
    EXPECT_TRUE(tools().isAutoUse);
    EXPECT_EQ(ButtonTint(), Color(0, 1, 0, 1));
    EXPECT_TRUE(Brush().GetComponent<engine::Animator>()->GetBool("PaintHit"));
    hud().OnInteractBtnPressed();
    EXPECT_FALSE(tools().isAutoUse);
    EXPECT_EQ(ButtonTint(), Color(1, 1, 1, 1));
    EXPECT_FALSE(Brush().GetComponent<engine::Animator>()->GetBool("PaintHit"));
}

TEST_F(PaintBrushTest, AutomaticUseOutlastsPuttingTheBrushAwayAndIgnoresOtherTools) {
    Take("Paint Brush");
    Load(30);
    hud().OnInteractBtnPressed();
    EmptyHands();
    EXPECT_TRUE(tools().isAutoUse);
    Take("Hammer");
    tools().SetAutoUseButton(false);
    EXPECT_TRUE(tools().isAutoUse) << "only the held brush switches it";
    EXPECT_EQ(ButtonTint(), Color(0, 1, 0, 1));
}

TEST_F(PaintBrushTest, TheAutomaticStepMarksTheBrushAndRefusesWhenEmpty) {
    Take("Paint Brush");
    Load(1);
    tools().OnAutoActionPressed();
    EXPECT_TRUE(Brush().isAutoPaintedOnce);
    EXPECT_EQ(Bristles(), paint);
    Brush().paintCount = 0;
    tools().OnAutoActionPressed();
    EXPECT_EQ(Toast(), game::PaintBrushTool::kEmptyText);
    EXPECT_EQ(Bristles(), Brush().defaultMaterial);
}

TEST_F(PaintBrushTest, TheCountersResetEmptiesTheHeldBrush) {
    Take("Paint Brush");
    Load(12);
    hud().SetPaintCountContainer(12);
    ASSERT_TRUE(engine::UiProbe::Click("ResetPaint").reached);
    EXPECT_EQ(Brush().paintCount, 0);
    EXPECT_EQ(engine::UiProbe::TextOf("PaintCount"), "0");
}

}  // namespace
}  // namespace test
