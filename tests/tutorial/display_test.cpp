// The guidance display: what each flag shows and what the next step's report hides,
// the cut-out over its button, the hand's turn, the target lookups and the delays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProbe.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialTargets.h"

namespace tutorialtest {
namespace {

using engine::UiProbe;

// Takes a bare name or a path such as "HUD/ToolOpenPanel/BrushButton". A name that is not found
// gives null, so a caller that reads through the result should assert on it first.
engine::RectTransform* RectOf(std::string_view name) {
    engine::GameObject* go = UiProbe::Find(name);
    return go ? engine::RectTransform::From(&go->transform()) : nullptr;
}

// The display reads a step's fields when it shows the step, so a test fills in First() before
// calling ShowFirst(). FinishFirst() reports that same step, which moves the display on to S2
// within the same call; anything wanted from S2 at that moment has to be set before it.
class DisplayTest : public TutorialTest {
protected:
    game::TutorialSubTask& First() { return SubOf("A", "T1", "S1"); }
    void ShowFirst() { tutorial->CheckToDisplayTutorial(); }
    // The report takes task, sub-task, area, while SubOf takes area, task, sub-task. All three are
    // strings, so a swapped order would still compile and simply match nothing.
    void FinishFirst() { tutorial->OnSubTaskComplete("T1", "S1", "A"); }
    engine::GameObject* WorldTarget(engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->transform().SetPosition(at);
        return go;
    }
    // Reads the arrow's renderer and not its active state, because the pointer can be on screen
    // while the arrow's mesh is switched off.
    bool ArrowMeshShown() const { return tutorial->targetArrow->GetComponent<engine::Renderer>()->enabled(); }
};

// The rows are built when the suite is registered, before a scene exists, so they carry functions
// instead of objects: configure runs before the step is shown, shows after it.
struct FlagCase {
    const char* name;
    std::function<void(DisplayTest&, game::TutorialSubTask&)> configure;
    std::function<engine::GameObject*(DisplayTest&)> shows;
};

// Passes null through, so a component that is missing ends at the test's ASSERT_NE instead of
// being dereferenced here.
engine::GameObject* Go(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

// The row lambdas live outside the class and cannot reach the protected fixture members, hence the
// public forwards. FlagCase has to be declared before this class and so can name only DisplayTest;
// the static_cast in the rows holds because the test body below passes itself, a FlagTest.
class FlagTest : public DisplayTest, public testing::WithParamInterface<FlagCase> {
public:
    game::GameTutorialManager* t() { return tutorial; }
    engine::GameObject* Target(engine::Vector3 at) { return WorldTarget(at); }
};

TEST_P(FlagTest, ShowsWhileOnScreenAndGoesAtTheNextStep) {
    GetParam().configure(*this, First());
    ShowFirst();
    // The object is fetched once and kept, so both checks look at the same object, before and
    // after the step changes.
    engine::GameObject* shown = GetParam().shows(*this);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Active(shown));
    FinishFirst();
    EXPECT_EQ(Shown(), "S2");  // a plain step switches nothing on
    EXPECT_FALSE(Active(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FlagTest,
    testing::Values(
        FlagCase{"Overlay",
                 [](DisplayTest&, game::TutorialSubTask& s) {
                     s.displayUIOverlayScreen = true;
                     s.btnToBeCutOut = UiProbe::Find("SaveButton");
                 },
                 [](DisplayTest& d) { return Go(static_cast<FlagTest&>(d).t()->tutorialOverlayPanel.Get()); }},
        FlagCase{"CutOut",
                 [](DisplayTest&, game::TutorialSubTask& s) {
                     // Same setup as the Overlay row, but this row watches the cut-out object, so
                     // the panel and its hole are each checked for going away.
                     s.displayUIOverlayScreen = true;
                     s.btnToBeCutOut = UiProbe::Find("SaveButton");
                 },
                 [](DisplayTest& d) { return Go(static_cast<FlagTest&>(d).t()->cutOutObject.Get()); }},
        FlagCase{"TapPanel", [](DisplayTest&, game::TutorialSubTask& s) { s.enableScreenTap = true; },
                 [](DisplayTest& d) { return static_cast<FlagTest&>(d).t()->overlayTapPanel.Get(); }},
        FlagCase{"InstructionBox", [](DisplayTest&, game::TutorialSubTask& s) { s.displayOverlayInstruction = true; },
                 [](DisplayTest& d) { return static_cast<FlagTest&>(d).t()->overlayInstructionCntnr.Get(); }},
        FlagCase{"Hand",
                 [](DisplayTest&, game::TutorialSubTask& s) {
                     s.displayHandAnim = true;
                     s.btnToBeCutOut = UiProbe::Find("SaveButton");
                 },
                 [](DisplayTest& d) { return static_cast<FlagTest&>(d).t()->animHandObj.Get(); }},
        FlagCase{"Pointer",
                 [](DisplayTest& d, game::TutorialSubTask& s) {
                     s.displayNavigationToTarget = true;
                     // The target is created here, once the fixture has its scene. It has to be
                     // active, since an inactive target gets no pointer.
                     s.taskTarget = &static_cast<FlagTest&>(d).Target({3, 0, 4})->transform();
                 },
                 [](DisplayTest& d) { return static_cast<FlagTest&>(d).t()->targetPointer.Get(); }},
        FlagCase{"StepObjects",
                 [](DisplayTest&, game::TutorialSubTask& s) {
                     // Here the step names an object of its own to show, and the display must
                     // switch it off again when the step is done.
                     s.subTaskUIObject = UiProbe::Find("ToolButtonTutorial");
                 },
                 [](DisplayTest&) { return UiProbe::Find("ToolButtonTutorial"); }}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TextsAndQuestCard) {
    auto& s = First();
    s.displayOverlayInstruction = true;
    s.taskInstruction = "Open your tools";
    s.questHeading = "Cleaning";
    ShowFirst();
    EXPECT_EQ(UiProbe::TextOf("OverlayInstructionTxt"), "Open your tools");
    // The step sets no text for this line; it comes along with the instruction box.
    EXPECT_EQ(UiProbe::TextOf("OverlayInstructionTapPress"), "Tap To Continue");
    EXPECT_EQ(UiProbe::TextOf("QuestHeadingTxt"), "Cleaning");
    EXPECT_EQ(ui->questAnimation, "ComingIn");
    // On top of its siblings by default.
    const auto& siblings = ui->questInstructionCntnr->transform().parent()->children();
    // The last child is drawn last and so covers the others, which is why the card has to be at
    // the back of the list.
    EXPECT_EQ(siblings.back(), &ui->questInstructionCntnr->transform());
    // Set before the report, because FinishFirst() shows S2 at once and the card's way out is
    // decided then.
    SubOf("A", "T1", "S2").updateQuestInstruction = false;
    FinishFirst();
    // The finished step had the card: it goes out; the next step brings none.
    EXPECT_EQ(ui->questAnimation, "GoingOut");
}

TEST_F(DisplayTest, OverlayDimsOnlyWhenAskedAndItsHoleLetsOnlyTheButtonThrough) {
    auto& s = First();
    s.displayUIOverlayScreen = true;
    s.btnToBeCutOut = UiProbe::Find("SaveButton");
    ShowFirst();
    // The fade flag is not set, so the alpha is 0. The panel still catches clicks, as the
    // PauseButton check below shows.
    EXPECT_FLOAT_EQ(tutorial->tutorialOverlayPanel->color().a, 0.0f);  // transparent, still covering
    engine::RectTransform* button = RectOf("SaveButton");
    engine::RectTransform* hole = tutorial->cutOutObject->rectTransform();
    // The hole moves under the button's own parent. With a common parent, size and anchored
    // position can be compared, and copied, as plain local values.
    EXPECT_EQ(hole->parent(), button->parent());
    EXPECT_EQ(hole->sizeDelta(), button->sizeDelta());
    EXPECT_EQ(hole->anchoredPosition(), button->anchoredPosition());
    EXPECT_EQ(tutorial->cutOutObject->sprite(), button->gameObject().GetComponent<engine::Image>()->sprite());
    // The streamed click is evaluated only if the first one fails, so a passing run presses the
    // button once.
    EXPECT_TRUE(UiProbe::Click("SaveButton")) << UiProbe::Click("SaveButton").message;
    EXPECT_FALSE(UiProbe::Click("PauseButton"));

    // Two frames later the cut-out hangs under its home again and still lets the button through.
    Step(2);
    EXPECT_EQ(hole->parent(), tutorial->cutOutObjectParent.Get());
    EXPECT_EQ(hole->GetSiblingIndex(), 0);
    // The two now have different parents, so their local positions no longer compare; the screen
    // rectangles do, within a small rounding tolerance.
    EXPECT_NEAR(hole->screenRect().x, button->screenRect().x, 1e-3f);
    EXPECT_TRUE(UiProbe::Click("SaveButton"));
    EXPECT_FALSE(UiProbe::Click("PauseButton"));

    FinishFirst();
    // S2 asks for no overlay, so the button that was covered a moment ago must take the click.
    EXPECT_TRUE(UiProbe::Click("PauseButton"));
    // Time runs at normal speed from here on, whatever the click on the pause button did to it.
    engine::Time::SetTimeScale(1.0f);

    SubOf("A", "T1", "S2").displayUIOverlayScreen = true;
    SubOf("A", "T1", "S2").fadeOverlayScreen = true;
    // S2 is already on screen when its flags change, so the display has to be asked again to apply
    // them.
    tutorial->CheckToDisplayTutorial();
    EXPECT_FLOAT_EQ(tutorial->tutorialOverlayPanel->color().a, 0.6f);
}

// Counts frames. The first placement at frame 0 has its reset due at frame 2. The second, at frame
// 1, must not start another, which would be due at frame 3. The third, at frame 2, must therefore
// still be in place at frame 3 and go home at frame 4.
TEST_F(DisplayTest, OneCutOutResetRunsWhileOneIsPending) {
    engine::RectTransform* save = RectOf("SaveButton");
    engine::RectTransform* inPanel = RectOf("HUD/ToolOpenPanel/BrushButton");
    // Both pointers are read below, so a missing button has to end the test here.
    ASSERT_TRUE(save && inPanel);
    engine::RectTransform* hole = tutorial->cutOutObject->rectTransform();
    tutorial->SetCutOutImageToTarget(save);
    Step(1);
    tutorial->SetCutOutImageToTarget(save);  // no second reset
    Step(1);
    EXPECT_EQ(hole->parent(), tutorial->cutOutObjectParent.Get());
    // The flag has to drop once the reset has run; while it is set, a new placement starts no
    // reset and the hole would stay under the button's parent.
    EXPECT_FALSE(tutorial->cutoutResetRoutineActive);
    tutorial->SetCutOutImageToTarget(inPanel);
    Step(1);  // a reset started by the second placement would fire now
    // The panel's parent differs from the cut-out's home, so this tells a hole still in place from
    // one that was sent back too early.
    EXPECT_EQ(hole->parent(), inPanel->parent());
    Step(1);
    EXPECT_EQ(hole->parent(), tutorial->cutOutObjectParent.Get());
}

struct HandCase {
    const char* name;
    float x, y;
    const char* anim;
    float angle;
};

class HandTest : public testing::TestWithParam<HandCase> {};

// HandAngle is static and works from its arguments alone, so these cases need neither the tutorial
// fixture nor a scene.
TEST_P(HandTest, TurnsByTheTargetsPivot) {
    const HandCase& c = GetParam();
    EXPECT_FLOAT_EQ(game::GameTutorialManager::HandAngle(c.x, c.y, c.anim), c.angle);
}

// Both the pivot and the animation name decide the angle: near the left top, Tap gives 90 and
// Point gives 180. Two rows sit on the limits: y 0.75 already counts as top (90, where left middle
// gives 0), and the pivot 0.75, 0.25 is listed as right middle. A name that is neither Tap nor
// Point, such as Wave, gets the Tap angles.
INSTANTIATE_TEST_SUITE_P(
    Pivots, HandTest,
    testing::Values(HandCase{"PointMiddleBottom", 0.5f, 0.1f, "Point", 270}, HandCase{"TapLeftMiddle", 0.1f, 0.5f, "Tap", 0},
                    HandCase{"TapRightTop", 0.9f, 0.9f, "Tap", 45}, HandCase{"PointLeftTop", 0.1f, 0.9f, "Point", 180},
                    HandCase{"PointRightMiddle", 0.75f, 0.25f, "Point", 90},
                    HandCase{"TapLeftBottom", 0.0f, 0.0f, "Tap", 225}, HandCase{"TapLeftTop", 0.2f, 0.75f, "Tap", 90},
                    HandCase{"TapRightBottom", 1.0f, 0.2f, "Tap", 315},
                    HandCase{"OtherNameTurnsLikeTap", 0.5f, 0.5f, "Wave", 45}),
    [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TheHandSitsOnTheButtonAndPlaysItsState) {
    auto& s = First();
    s.displayHandAnim = true;
    // Chooses the Tap state. The second half of the test leaves it unset on S2 and gets Point.
    s.isTapPressedAnim = true;
    s.btnToBeCutOut = UiProbe::Find("SaveButton");
    ShowFirst();
    engine::GameObject* hand = tutorial->animHandObj.Get();
    EXPECT_EQ(hand->transform().parent(), &UiProbe::Find("SaveButton")->transform());
    // Measured from the button, which is now the hand's parent, so zero means the hand sits right
    // on it.
    EXPECT_EQ(engine::RectTransform::From(&hand->transform())->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_NEAR(hand->transform().localEulerAngles().z, 45.0f, 1e-3f);
    // The animator needs a frame before its current state can be read.
    Step(1);
    EXPECT_EQ(hand->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name, "Tap");

    // Detached, it stays where it was placed.
    FinishFirst();
    auto& next = SubOf("A", "T1", "S2");
    next.displayHandAnim = true;
    // With this flag the hand is placed over the button but then hangs under its default parent
    // instead of the button.
    next.unchildhandAnim = true;
    next.btnToBeCutOut = UiProbe::Find("PauseButton");
    tutorial->CheckToDisplayTutorial();
    EXPECT_EQ(hand->transform().parent(), tutorial->handAnimDefaultParent.Get());
    // Left edge plus half the width gives the hand's centre on screen. Hand and button have
    // different parents here, so anchored positions would not compare.
    EXPECT_NEAR(engine::RectTransform::From(&hand->transform())->screenRect().x +
                    engine::RectTransform::From(&hand->transform())->screenRect().width / 2,
                UiProbe::CenterOf("PauseButton").x, 1e-2f);
    Step(1);
    EXPECT_EQ(hand->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name, "Point");
}

// The position is copied when the step is shown and not followed afterwards: the target moves from
// (3, 0, 4) to (9, 0, 9) and the pointer stays. The second half asks for a pointer to a target
// that has been switched off and must get none.
TEST_F(DisplayTest, ThePointerIsPlacedOnceOverAnActiveTarget) {
    engine::GameObject* target = WorldTarget({3, 0, 4});
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.taskTarget = &target->transform();
    ShowFirst();
    EXPECT_EQ(tutorial->targetPointer->transform().position(), engine::Vector3(3, 0, 4));
    EXPECT_TRUE(tutorial->targetArrow->GetComponent<engine::Outline>()->enabled());
    // Shown without delay, the pointer has its outline on and the arrow's mesh off. The delayed
    // pointer is checked for the opposite state of the mesh further down.
    EXPECT_FALSE(ArrowMeshShown());
    target->transform().SetPosition({9, 0, 9});
    Step(1);
    EXPECT_EQ(tutorial->targetPointer->transform().position(), engine::Vector3(3, 0, 4));

    FinishFirst();
    target->SetActive(false);
    auto& next = SubOf("A", "T1", "S2");
    next.displayNavigationToTarget = true;
    next.taskTarget = &target->transform();
    tutorial->CheckToDisplayTutorial();
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
}

// Counts frames around the one-second delay: 32 + 31 = 63 frames are still too few, 65 are enough.
// The step is finished in between, at frame 32, and the pointer appears all the same.
TEST_F(DisplayTest, TheDelayedPointerAppearsAfterOneSecondEvenWhenItsStepIsDone) {
    engine::GameObject* target = WorldTarget({1, 0, 2});
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.delayNavigate = true;
    s.taskTarget = &target->transform();
    ShowFirst();
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
    Step(32);
    FinishFirst();  // not stopped by the completion
    // S2 is on screen by now and asks for no pointer, so what shows up later can come only from
    // the delay that S1 started.
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
    Step(31);
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
    Step(2);
    EXPECT_TRUE(Active(tutorial->targetPointer.Get()));
    EXPECT_TRUE(ArrowMeshShown());  // the delayed pointer shows the arrow's mesh
    // The flag marks a delay that is still running and has to be down once the pointer is out.
    EXPECT_FALSE(tutorial->navgationDelay);
}

// Same frame count as for the delayed pointer: hidden after 63 frames, placed after 65. The click
// at the end shows that the late hole works like one placed at once.
TEST_F(DisplayTest, TheDelayedCutOutIsPlacedAfterOneSecond) {
    auto& s = First();
    s.displayUIOverlayScreen = true;
    s.delayCutOut = true;
    s.btnToBeCutOut = UiProbe::Find("SaveButton");
    ShowFirst();
    EXPECT_FALSE(Active(tutorial->cutOutObject.Get()));
    Step(63);
    EXPECT_FALSE(Active(tutorial->cutOutObject.Get()));
    Step(2);
    EXPECT_TRUE(Active(tutorial->cutOutObject.Get()));
    EXPECT_TRUE(UiProbe::Click("SaveButton"));
}

// Unlike the delayed pointer, the delayed cut-out is dropped when its step is reported. 70 frames
// are more than the 65 after which it would have been placed.
TEST_F(DisplayTest, ACompletedDelayedCutOutStepStopsItsCutOut) {
    auto& s = First();
    s.displayUIOverlayScreen = true;
    s.delayCutOut = true;
    s.btnToBeCutOut = UiProbe::Find("SaveButton");
    ShowFirst();
    FinishFirst();
    Step(70);
    EXPECT_FALSE(Active(tutorial->cutOutObject.Get()));
}

// Owners of looked-up targets, plugged as the real ones will be.
class FakeStore : public engine::Behaviour, public game::ITutorialStoreButtons {
public:
    // Stays empty until the store is asked with at least one id, so a test can check that no path
    // was passed on.
    std::vector<std::string> asked;
    engine::Ref<engine::GameObject> answer;
    // Plugged in Awake because the tests show a step right after AddComponent, with no frame in
    // between.
    void Awake() override { game::TutorialStoreButtonsSlot::Plug(this); }
    // Takes the pointer out of the slot again, so it does not outlive the component and reach the
    // next test.
    void OnDestroy() override { game::TutorialStoreButtonsSlot::Unplug(this); }
    engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& ids) override {
        asked = ids;
        return answer.Get();
    }
};

// One component stands in for both owners and plugs itself into both slots. A test sets just the
// target it needs; the other stays null and reads as not found.
class FakeWorldOwners : public engine::Behaviour, public game::ITutorialBoxes, public game::ITutorialParcels {
public:
    std::vector<std::string> boxIds;
    bool outline = false;
    int parcelsAsked = 0;
    // Means something only when parcelsAsked is above 0, since false is also the starting value.
    bool validAsked = false;
    engine::Ref<engine::Transform> box, parcel;
    void Awake() override {
        game::TutorialBoxesSlot::Plug(this);
        game::TutorialParcelsSlot::Plug(this);
    }
    void OnDestroy() override {
        game::TutorialBoxesSlot::Unplug(this);
        game::TutorialParcelsSlot::Unplug(this);
    }
    engine::Transform* GetBoxById(const std::vector<std::string>& ids, bool enableOutline) override {
        boxIds = ids;
        outline = enableOutline;
        return box.Get();
    }
    engine::Transform* ParcelTarget(bool valid) override {
        ++parcelsAsked;
        validAsked = valid;
        return parcel.Get();
    }
};

// No store is plugged in and the step has no button of its own, so nothing resolves. The hole and
// the hand both need a button and stay off, while the overlay itself still comes up.
TEST_F(DisplayTest, AStorePathThatDoesNotResolveLogsAndCutsNothingOut) {
    auto& s = First();
    s.displayUIOverlayScreen = true;
    s.displayHandAnim = true;
    s.dynamicBtnId = "Store_Products_2";
    // Captures from here on, so it has to exist before the step is shown.
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cut Out Image Not Found"));
    EXPECT_FALSE(Active(tutorial->cutOutObject.Get()));
    EXPECT_FALSE(Active(tutorial->animHandObj.Get()));
    EXPECT_TRUE(Active(tutorial->tutorialOverlayPanel.Get()));
}

TEST_F(DisplayTest, AStorePathGoesToTheStorePagesAndTheFoundButtonStays) {
    auto* store = engine::GameObject::Create("Store")->AddComponent<FakeStore>();
    store->answer = UiProbe::Find("SaveButton");
    auto& s = First();
    s.displayUIOverlayScreen = true;
    // The id is split at each underscore. The first part picks the owner and is dropped; the rest
    // goes to the store, so "Store_Products__0" arrives as "Products", "" and "0".
    s.dynamicBtnId = "Store_Products__0";  // an empty part is kept
    ShowFirst();
    EXPECT_EQ(store->asked, (std::vector<std::string>{"Products", "", "0"}));
    // The button that was found is written into the step itself.
    EXPECT_EQ(s.btnToBeCutOut.Get(), UiProbe::Find("SaveButton"));
    EXPECT_TRUE(Active(tutorial->cutOutObject.Get()));
}

// "Store" alone leaves no parts to pass on. The fake's answer is null, so if it were asked and its
// answer taken, the PauseButton set on the step would be lost.
TEST_F(DisplayTest, StoreWithoutAPathKeepsTheAuthoredButton) {
    auto* store = engine::GameObject::Create("Store")->AddComponent<FakeStore>();
    auto& s = First();
    s.displayUIOverlayScreen = true;
    s.dynamicBtnId = "Store";
    s.btnToBeCutOut = UiProbe::Find("PauseButton");
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(store->asked.empty());
    EXPECT_EQ(s.btnToBeCutOut.Get(), UiProbe::Find("PauseButton"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// No owner is plugged in. The ids are logged without the owner's part and with a dash after each
// one, so "Box_Products_2" gives "Products-2-".
TEST_F(DisplayTest, ABoxThatIsNotThereLogsItsIdsAndGetsNoPointer) {
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.dynamicItemId = "Box_Products_2";
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "BoxManager.GetBoxById skipped"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Products-2-"));
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
}

// The step has no target of its own, so the pointer's position (5, 0, 5) can come only from the
// box that the owner returned.
TEST_F(DisplayTest, ADeliveredBoxIsLookedUpWithItsOutlineOn) {
    auto* owners = engine::GameObject::Create("Owners")->AddComponent<FakeWorldOwners>();
    owners->box = &WorldTarget({5, 0, 5})->transform();
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.dynamicItemId = "Box_Products_2";
    ShowFirst();
    EXPECT_EQ(owners->boxIds, (std::vector<std::string>{"Products", "2"}));
    EXPECT_TRUE(owners->outline);
    EXPECT_TRUE(Active(tutorial->targetPointer.Get()));
    EXPECT_EQ(tutorial->targetPointer->transform().position(), engine::Vector3(5, 0, 5));
}

// The step does not ask for a pointer, yet the lookup still runs and logs its ids: it depends on
// the id being set, not on the navigation flag.
TEST_F(DisplayTest, ABoughtItemWithoutItsOwnerLogsItsIds) {
    auto& s = First();
    s.dynamicItemId = "Item_Products_2_0";
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Products-2-0-"));
}

// valid is compared only in rows where asks is true; a row that asks nobody leaves the fake's
// value untouched.
struct ParcelCase {
    const char* name;
    const char* id;
    bool asks;
    bool valid;
    const char* logged;
    engine::LogType type;
};

class ParcelTest : public DisplayTest, public testing::WithParamInterface<ParcelCase> {};

// Both the parcel and the step's own target exist, at different places, so the pointer's position
// tells which one was used. With an id that is neither true nor false, the owner is not asked and
// the step's own target stays.
TEST_P(ParcelTest, ChoosesTheParcelByItsDeclaration) {
    const ParcelCase& c = GetParam();
    auto* owners = engine::GameObject::Create("Owners")->AddComponent<FakeWorldOwners>();
    owners->parcel = &WorldTarget({2, 0, 7})->transform();
    engine::GameObject* authored = WorldTarget({0, 0, 1});
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.taskTarget = &authored->transform();
    s.dynamicParcelId = c.id;
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(log.Contains(c.type, c.logged));
    EXPECT_EQ(owners->parcelsAsked, c.asks ? 1 : 0);
    if (c.asks) {
        EXPECT_EQ(owners->validAsked, c.valid);
    }
    EXPECT_EQ(tutorial->targetPointer->transform().position(),
              c.asks ? engine::Vector3(2, 0, 7) : engine::Vector3(0, 0, 1));
}

// Letter case does not matter here: "PARCEL_True" counts as "Parcel_true". The gates, by contrast,
// compare their ids exactly.
INSTANTIATE_TEST_SUITE_P(
    Parcels, ParcelTest,
    testing::Values(
        ParcelCase{"Valid", "Parcel_true", true, true, "Dynamic Parcel condition: TRUE", engine::LogType::Log},
        ParcelCase{"ValidOtherCase", "PARCEL_True", true, true, "Dynamic Parcel condition: TRUE", engine::LogType::Log},
        ParcelCase{"Invalid", "Parcel_false", true, false, "Dynamic Parcel condition: FALSE", engine::LogType::Log},
        ParcelCase{"Unexpected", "Parcel_maybe", false, false, "Unexpected dynamicParcelId value: Parcel_maybe",
                   engine::LogType::Warning}),
    [](const testing::TestParamInfo<ParcelCase>& info) { return std::string(info.param.name); });

// Neither an owner nor a target on the step, so there is nothing to point at. The skipped lookup
// is a plain log line.
TEST_F(DisplayTest, AParcelThatIsNotThereGetsNoPointer) {
    auto& s = First();
    s.displayNavigationToTarget = true;
    s.dynamicParcelId = "Parcel_true";
    engine::LogCapture log;
    ShowFirst();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "ParcelManager.GetParcel skipped"));
    EXPECT_FALSE(Active(tutorial->targetPointer.Get()));
}

}  // namespace
}  // namespace tutorialtest
