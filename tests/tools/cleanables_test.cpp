/*
 * Sets up one cleanable ahead of the player, puts something in the hands and checks what the aim
 * shows and what a press of the interact button does. Two tables cross six kinds of cleanable with
 * the state of the hands: the hover table expects caption, icon, outline and button, the tap table
 * a removal or a toast. The order is the same in the parameterised tests: Build the target, Hold,
 * Step a frame so the aim finds it, then look or press.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/device/Haptics.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/ParticleSystem.h"
#include "interaction/Cleanables.h"
#include "tests/support/CaseName.h"
#include "tests/tools/ToolsFixture.h"

namespace test {
namespace {

enum class Kind { DustBinTrash, RemovableTrash, MopTrash, RemovableDust, HammerTrash, RemovableWoods };
// What the hands hold, relative to the kind under test: a carried item, nothing, the tool that
// clears it, or a wrong tool. Right and Other become a tool name only through RightTool and
// OtherTool.
enum class Hands { Item, None, Right, Other };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::DustBinTrash: return "DustBinTrash";
        case Kind::RemovableTrash: return "RemovableTrash";
        case Kind::MopTrash: return "MopTrash";
        case Kind::RemovableDust: return "RemovableDust";
        case Kind::HammerTrash: return "HammerTrash";
        case Kind::RemovableWoods: return "RemovableWoods";
    }
    return "?";
}
const char* HandsName(Hands h) {
    return h == Hands::Item ? "item" : h == Hands::None ? "no_tool" : h == Hands::Right ? "right_tool" : "other_tool";
}

// The names are those of the tool objects, which the HUD buttons share, not the words of the
// captions: what the player reads as Mop is the tool called Brush.
const char* RightTool(Kind k) {
    if (k == Kind::DustBinTrash || k == Kind::RemovableTrash) return "Dust Bin";
    if (k == Kind::MopTrash || k == Kind::RemovableDust) return "Brush";
    return "Hammer";
}
// The wrong tool of each kind is the one a player most likely holds by mistake.
const char* OtherTool(Kind k) {
    if (k == Kind::DustBinTrash || k == Kind::RemovableTrash) return "Brush";
    if (k == Kind::MopTrash || k == Kind::RemovableDust) return "Hammer";
    return "Dust Bin";
}
// Only these two kinds log "<object name> Interacted" on a press, whether or not the tool is
// right; the tap test expects the line to be absent for the others.
bool LogsEveryPress(Kind k) { return k == Kind::MopTrash || k == Kind::RemovableDust; }

constexpr const char* kPlanks = "Broken Planks";
constexpr const char* kTools = "hover_tools";
constexpr const char* kGeneral = "hover_general";

class CleanableTest : public ToolsTest {
protected:
    // The object is named after its kind, for example "Test MopTrash", which the tap test relies
    // on for the log line. The two plank kinds also get an itemName, since their hover caption is
    // that name rather than a fixed text.
    engine::Component& Build(Kind k) {
        const std::string name = std::string("Test ") + KindName(k);
        switch (k) {
            case Kind::DustBinTrash: return Ahead<game::DustBinTrash>(name);
            case Kind::RemovableTrash: return Ahead<game::RemovableTrash>(name);
            case Kind::MopTrash: return Ahead<game::MopTrash>(name);
            case Kind::RemovableDust: return Ahead<game::RemovableDust>(name);
            case Kind::HammerTrash: {
                auto& planks = Ahead<game::HammerTrash>(name);
                planks.itemName = kPlanks;
                return planks;
            }
            case Kind::RemovableWoods: {
                auto& planks = Ahead<game::RemovableWoods>(name);
                planks.itemName = kPlanks;
                return planks;
            }
        }
        // Reached only by a value outside the enumerators; it gives the function a return on each
        // path.
        return Ahead<game::DustBinTrash>(name);
    }
    // An item is put straight into the controller's slot, while a tool goes through the HUD panel
    // with Take, which also steps a frame. Hands::None matches no branch and leaves the hands as
    // the world start left them, empty.
    void Hold(Hands h, Kind k) {
        if (h == Hands::Item) gc().currentPicketItem = engine::GameObject::Create("Held Parcel");
        if (h == Hands::Right) Take(RightTool(k));
        if (h == Hands::Other) Take(OtherTool(k));
    }
};

// ---- hover ------------------------------------------------------------------------

struct HoverCase {
    Kind kind;
    Hands hands;
    const char* caption;  // nullptr: nothing changes (no caption, no outline)
    const char* icon = "";
    bool interact = false;
};

class CleanableHoverTest : public CleanableTest, public testing::WithParamInterface<HoverCase> {};

TEST_P(CleanableHoverTest, TheCaptionIconAndOutlineFollowWhatTheHandsHold) {
    const HoverCase& c = GetParam();
    engine::Component& target = Build(c.kind);
    Hold(c.hands, c.kind);
    // Hold steps a frame only when it takes a tool; this one gives the aim a frame with the target
    // for Item and None as well.
    Step();
    ASSERT_TRUE(Aimed(target));
    if (!c.caption) {
        EXPECT_FALSE(CaptionShown());
        EXPECT_FALSE(Outlined(target));
        EXPECT_FALSE(InteractShown());
        return;
    }
    EXPECT_TRUE(CaptionShown());
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(HoverIcon(), c.icon);
    EXPECT_EQ(InteractShown(), c.interact);
    EXPECT_TRUE(Outlined(target));
    // Called on the aimed object directly, to check that the outline can be put out again while
    // the target is still in view.
    hand().currentInteractingObj.Get()->TurnOffOutline();
    EXPECT_FALSE(Outlined(target));
}

std::string HoverName(const testing::TestParamInfo<HoverCase>& info) {
    return testsupport::CaseName(KindName(info.param.kind), HandsName(info.param.hands));
}

// The captions are compared letter for letter, and they differ between kinds and hands: "Select
// Dustbin" with no tool, "Select Dust Bin" with a wrong one. Rows that leave out the icon and the
// button expect "" and false.
constexpr HoverCase kHoverCases[] = {
    {Kind::DustBinTrash, Hands::Item, nullptr},
    {Kind::DustBinTrash, Hands::None, "Select Dustbin To Remove Trash!", kTools},
    {Kind::DustBinTrash, Hands::Right, "Tap To Remove Trash!", kGeneral, true},
    {Kind::DustBinTrash, Hands::Other, "Select Dust Bin to Remove Trash!", kTools},
    {Kind::RemovableTrash, Hands::Item, nullptr},
    {Kind::RemovableTrash, Hands::None, "Select Dustbin To Remove Trash!", kTools},
    {Kind::RemovableTrash, Hands::Right, "Tap To Remove Trash!", kGeneral, true},
    {Kind::RemovableTrash, Hands::Other, "Select Dust Bin to Remove Trash!", kTools},
    {Kind::MopTrash, Hands::Item, nullptr},
    {Kind::MopTrash, Hands::None, "Select Mop To Remove Dust!", kTools},
    {Kind::MopTrash, Hands::Right, "Tap To Remove Dust!", kGeneral, true},
    {Kind::MopTrash, Hands::Other, "Select Mop To Remove Dust!", kTools},
    {Kind::RemovableDust, Hands::Item, nullptr},
    {Kind::RemovableDust, Hands::None, "Select Mop To Remove Dust!", kTools},
    {Kind::RemovableDust, Hands::Right, "Tap To Remove Dust!", kGeneral, true},
    {Kind::RemovableDust, Hands::Other, "Pick Mop To Remove Dust!", kTools},
    // The planks show their name whatever the hands hold, even an item.
    {Kind::HammerTrash, Hands::Item, kPlanks, "", true},
    {Kind::HammerTrash, Hands::None, kPlanks, "", true},
    {Kind::HammerTrash, Hands::Right, kPlanks, "", true},
    {Kind::HammerTrash, Hands::Other, kPlanks, "", true},
    {Kind::RemovableWoods, Hands::Item, kPlanks, "", true},
    {Kind::RemovableWoods, Hands::None, kPlanks, "", true},
    {Kind::RemovableWoods, Hands::Right, kPlanks, "", true},
    {Kind::RemovableWoods, Hands::Other, kPlanks, "", true},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CleanableHoverTest, testing::ValuesIn(kHoverCases), HoverName);

// ---- tap --------------------------------------------------------------------------

struct TapCase {
    Kind kind;
    Hands hands;
    const char* toast;  // nullptr: removed
};

class CleanableTapTest : public CleanableTest, public testing::WithParamInterface<TapCase> {};

TEST_P(CleanableTapTest, TheRightToolClearsItAndAnyOtherHandShowsTheToast) {
    const TapCase& c = GetParam();
    engine::Component& target = Build(c.kind);
    Hold(c.hands, c.kind);
    Step();
    ASSERT_TRUE(Aimed(target));
    // Cleared after the tool was taken, so the counts below belong to this one press.
    engine::Haptics::Clear();
    engine::LogCapture log;
    hud().OnInteractBtnPressed();
    const std::string pressed = target.gameObject().name() + " Interacted";
    EXPECT_EQ(log.Contains(pressed), LogsEveryPress(c.kind));
    engine::ParticleSystem& dust = *hand().dustParticle;
    if (c.toast) {
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_TRUE(target.gameObject().activeSelf());
        EXPECT_EQ(engine::Haptics::Count(engine::HapticStrength::Light), 0u);
        return;
    }
    EXPECT_FALSE(target.gameObject().activeSelf()) << "hidden";
    EXPECT_FALSE(target.gameObject().isDestroying()) << "not destroyed";
    EXPECT_EQ(engine::Haptics::Count(engine::HapticStrength::Light), 1u);
    EXPECT_TRUE(dust.isPlaying());
    // The dust effect belongs to the hand, not to the target, so it must have been moved to the
    // place of the cleared object.
    EXPECT_LT((dust.transform().position() - target.transform().position()).magnitude(), 1e-4f);
    // The aim is worked out again in a frame, so the hidden object is dropped only after this
    // step.
    Step();
    EXPECT_FALSE(Aimed(target)) << "a hidden cleanable is no longer aimed at";
}

std::string TapName(const testing::TestParamInfo<TapCase>& info) {
    return testsupport::CaseName(KindName(info.param.kind), HandsName(info.param.hands));
}

// Item has no row here; a press with a parcel in the hands has its own test below.
constexpr TapCase kTapCases[] = {
    {Kind::DustBinTrash, Hands::Right, nullptr},
    {Kind::DustBinTrash, Hands::None, "Use Dustbin To Remove Trash Items!"},
    {Kind::DustBinTrash, Hands::Other, "Use Dustbin To Remove Trash Items!"},
    {Kind::RemovableTrash, Hands::Right, nullptr},
    {Kind::RemovableTrash, Hands::None, "Use Dustbin To Remove Items!"},
    {Kind::RemovableTrash, Hands::Other, "Pick Dust Bin to remove trash"},
    {Kind::MopTrash, Hands::Right, nullptr},
    {Kind::MopTrash, Hands::None, "Pick Mop to remove Stains"},
    {Kind::MopTrash, Hands::Other, "Pick Mop to Remove Stains"},
    {Kind::RemovableDust, Hands::Right, nullptr},
    {Kind::RemovableDust, Hands::None, "Pick Mop to remove Dust"},
    {Kind::RemovableDust, Hands::Other, "Pick Mop to Remove Dust"},
    {Kind::HammerTrash, Hands::Right, nullptr},
    {Kind::HammerTrash, Hands::None, "Pick hammer to remove wood"},
    {Kind::HammerTrash, Hands::Other, "Pick hammer to remove wood"},
    {Kind::RemovableWoods, Hands::Right, nullptr},
    {Kind::RemovableWoods, Hands::None, "Pick hammer to remove wood"},
    {Kind::RemovableWoods, Hands::Other, "Pick hammer to remove wood"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CleanableTapTest, testing::ValuesIn(kTapCases), TapName);

TEST_F(CleanableTest, OnePressWithTheHammerBreaksThePlanksAndSwingsTheHammer) {
    engine::Component& planks = Build(Kind::RemovableWoods);
    Take("Hammer");
    Step();
    audio->Clear();
    // One press does both jobs: it clears the aimed planks and runs the held tool's action, its
    // animation trigger and sound.
    hud().OnInteractBtnPressed();
    EXPECT_FALSE(planks.gameObject().activeSelf());
    EXPECT_TRUE(HeldTool()->GetComponent<engine::Animator>()->IsTriggerSet("PlayHammer"));
    EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "HammerHit"), 1);
}

// The press must neither use up nor drop the item: it stays in the controller's slot, and the
// toast is the one for empty hands.
TEST_F(CleanableTest, AnItemInTheHandsIsNotThrownAtTrashButTheToastSaysWhatIsMissing) {
    engine::Component& trash = Build(Kind::DustBinTrash);
    Hold(Hands::Item, Kind::DustBinTrash);
    Step();
    hud().OnInteractBtnPressed();
    EXPECT_EQ(Toast(), "Use Dustbin To Remove Trash Items!");
    EXPECT_TRUE(trash.gameObject().activeSelf());
    EXPECT_NE(gc().currentPicketItem.Get(), nullptr);
}

}  // namespace
}  // namespace test
