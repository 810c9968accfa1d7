// The inspection counter: placing and taking a parcel with its locks, the counter view
// (controls off, the camera's glide in and back, the walking speed given back), the
// sticker printer's buttons, stickers put on, used up for nothing or replaced, and the
// taps the counter ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataManager.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Renderer.h"
#include "tests/counter/StationFixture.h"
#include "warehouse/WarehouseManager.h"

namespace test {
namespace {

using engine::Vector3;
using game::BankReceptionCounterCameraState;
using game::CounterComputer;

// Plays the inspection counter as a player would and checks its state, the HUD and the events
// sent. Interacting with a parcel in the hands places it; with empty hands it enters the counter
// view, where tapping the printer brings up the print buttons, a button prints a sticker, and
// tapping that sticker uses it up on the parcel. Locks and glides take time, so tests step whole
// frames of 1/64 s between actions. The tables at the end set the tutorial's completed steps and
// check what is refused or reported. Their plain functions reach the fixture from outside, hence
// the helpers made public here.
class CounterTest : public StationTest {
public:
    using StationTest::counter;
    using StationTest::counterCam;
    using StationTest::printer;
    using StationTest::PrintedSticker;
    using StationTest::Sent;
    using StationTest::TapOn;
    // True only with both buttons visible, so a false result means that at least one is hidden.
    bool PrintButtonsShown() { return Shown(panel().approvedButton) && Shown(panel().deniedButton); }
    engine::GameObject& LaptopObject() { return engine::FindObjectOfType<game::Laptop>()->gameObject(); }
    using StationTest::Lessons;

protected:
    bool ControlsShown() { return stick().gameObject().activeInHierarchy() && lookPad().gameObject().activeInHierarchy(); }
    float WalkSpeed() { return character().MaxStableMoveSpeed; }
    // The hand's transform stands for the eye: the camera's glide starts from its position and
    // comes back to it.
    engine::Transform& Eye() { return hand().transform(); }
    // Compares the length of the difference, with a small tolerance for the rounding that a
    // glide's interpolation leaves.
    bool Near(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; }
};

// ---- the parcel on the counter ----------------------------------------------------

TEST_F(CounterTest, APlacedParcelGlidesOntoTheCounterAndBothStayLockedForTwoSeconds) {
    game::Parcel& parcel = HeldParcel();
    counter().OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    EXPECT_EQ(counter().Parcel.Get(), &parcel.gameObject());
    EXPECT_TRUE(counter().parcelPointOccupied);
    EXPECT_EQ(parcel.Counter.Get(), &counter().gameObject());
    EXPECT_TRUE(parcel.isOnCounter);
    EXPECT_TRUE(Sent("ParcelPlaceInCounter"));
    EXPECT_FALSE(counter().enterCounter) << "placing does not enter the view";
    EXPECT_TRUE(counter().isInteract);
    EXPECT_TRUE(parcel.isInteract);
    // 127 frames are 1.984 s, just short of the two-second lock; the two after them make 129
    // frames, or 2.016 s. The frame that lands on exactly 2 s is left unchecked.
    Step(127);
    EXPECT_TRUE(counter().isInteract) << "just before 2 s";
    EXPECT_TRUE(parcel.isInteract);
    Step(2);
    EXPECT_FALSE(counter().isInteract);
    EXPECT_FALSE(parcel.isInteract);
    EXPECT_LT(Distance(parcel.transform(), *counter().parcelPoint), 0.01f) << "resting on the counter";
}

// ParcelOnCounter has already waited out the lock from placing, so the refusal below comes from
// the new lock that taking the parcel starts.
TEST_F(CounterTest, TakingTheParcelOffFreesTheCounterAndLocksItForTwoSeconds) {
    game::Parcel& parcel = ParcelOnCounter();
    parcel.OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &parcel.gameObject());
    EXPECT_EQ(counter().Parcel.Get(), nullptr);
    EXPECT_FALSE(counter().parcelPointOccupied);
    EXPECT_FALSE(parcel.isOnCounter);
    EXPECT_EQ(parcel.Counter.Get(), nullptr);
    EXPECT_TRUE(Sent("ParcelPicFromCounter"));
    counter().OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &parcel.gameObject()) << "locked: the parcel stays in the hands";
    // 130 frames are about 2.03 s, enough for the lock to run out, and the same interaction now
    // places the parcel again.
    Step(130);
    counter().OnInteract();
    EXPECT_EQ(counter().Parcel.Get(), &parcel.gameObject());
}

// ---- entering and leaving the view -----------------------------------------------

TEST_F(CounterTest, EnteringSwitchesTheControlsOffAndGlidesTheCameraInFromTheEyeInOneSecond) {
    const Vector3 eye = Eye().position();
    counter().OnInteract();
    EXPECT_TRUE(counter().enterCounter);
    EXPECT_FALSE(ControlsShown());
    EXPECT_FLOAT_EQ(WalkSpeed(), 0.0f);
    EXPECT_FALSE(hud().fpsModePanel->activeInHierarchy());
    EXPECT_FALSE(CaptionShown());
    ASSERT_TRUE(counter().ReceptionCounterCam->activeInHierarchy());
    engine::Transform& cam = counterView().transform();
    EXPECT_TRUE(Near(cam.position(), eye)) << "the glide starts at the player's eye";
    Step();
    EXPECT_TRUE(Near(cam.position(), eye)) << "the first frame does not move";
    // One frame plus these 62 make 63, with the camera still on its way. The next one, the 64th,
    // must finish the glide, although the first frame did not move the camera.
    Step(62);
    EXPECT_FALSE(Shown(panel().bankReceptionPanel)) << "63 frames: still gliding";
    EXPECT_TRUE(counterCam().startTransition);
    Step();
    EXPECT_TRUE(Near(cam.position(), counter().initialPos)) << "64 frames of 1/64 s";
    EXPECT_FLOAT_EQ(counterView().fieldOfView(), counter().focusCoustomerFieldOfView);
    EXPECT_TRUE(Shown(panel().bankReceptionPanel));
    EXPECT_FALSE(PrintButtonsShown()) << "the printer brings them up";
    EXPECT_TRUE(hud().CashText->transform().parent()->gameObject().activeInHierarchy());
    EXPECT_FALSE(hud().gameProgressContainer->activeInHierarchy());
    EXPECT_TRUE(Sent("PlyrEntrCntr"));
    EXPECT_EQ(counterCam().bankReceptionCounterCameraState, BankReceptionCounterCameraState::Enter);
}

TEST_F(CounterTest, InTheViewTheAimShowsNoOutlineCaptionOrInteractButton) {
    // Shows first that hovering does bring up the outline and the caption outside the view, so
    // that their absence later can be put down to the view.
    counter().OnHoverItems();
    EXPECT_TRUE(counter().GetComponent<engine::Outline>()->enabled());
    EXPECT_EQ(Caption(), CounterComputer::kEnterText);
    EnterCounterView();
    counter().OnHoverItems();  // the aim ray still finds the counter ahead
    EXPECT_FALSE(counter().GetComponent<engine::Outline>()->enabled());
    EXPECT_FALSE(CaptionShown());
    EXPECT_FALSE(hud().pickButton->activeInHierarchy()) << "nothing to tap the counter again with";
}

// Leaving sets one fixed walking speed even though the health of 15 calls for the slower one. That
// speed lasts only until CheckSpeed runs again, which the end of the test does after taking one
// point of health.
TEST_F(CounterTest, LeavingGlidesBackAndGivesFourAndAHalfWhateverTheHealthUntilTheNextChange) {
    profile().playerHealth = 15;
    game::WarehouseManager::instance->CheckSpeed();
    ASSERT_FLOAT_EQ(WalkSpeed(), game::WarehouseManager::kSpeedBelow20);
    const Vector3 eye = Eye().position();
    EnterCounterView();
    TapOn(printer().transform());
    // The buttons have to be up before leaving, or the check that leaving hides them would prove
    // nothing.
    ASSERT_TRUE(PrintButtonsShown());
    ASSERT_TRUE(engine::UiProbe::ClickDirect("LeaveCounterButton"));
    EXPECT_FALSE(PrintButtonsShown());
    EXPECT_FALSE(hud().CashText->transform().parent()->gameObject().activeInHierarchy());
    EXPECT_EQ(counterCam().bankReceptionCounterCameraState, BankReceptionCounterCameraState::Exit);
    // The glide back takes 64 frames as well. Until its last frame the counter still counts as
    // entered and the player cannot walk; the controls return only with the arrival.
    Step(63);
    EXPECT_TRUE(counter().enterCounter) << "still gliding back";
    EXPECT_FLOAT_EQ(WalkSpeed(), 0.0f);
    Step();
    EXPECT_FALSE(counter().enterCounter);
    EXPECT_TRUE(Near(counterView().transform().position(), eye));
    EXPECT_FALSE(counter().ReceptionCounterCam->activeInHierarchy());
    EXPECT_FALSE(Shown(panel().bankReceptionPanel));
    EXPECT_TRUE(hud().fpsModePanel->activeInHierarchy());
    EXPECT_TRUE(ControlsShown());
    EXPECT_FLOAT_EQ(WalkSpeed(), CounterComputer::kLeaveWalkSpeed);
    EXPECT_EQ(counterCam().bankReceptionCounterCameraState, BankReceptionCounterCameraState::Default);
    EXPECT_TRUE(Sent("PlyrLeaveCntr"));
    // The next health change applies the health-based speed again.
    game::PlayerDataManager::instance->UpdateHealth(-1);
    game::WarehouseManager::instance->CheckSpeed();
    EXPECT_FLOAT_EQ(WalkSpeed(), game::WarehouseManager::kSpeedBelow20);
}

// The 66 frames cover the 64-frame glide back with two to spare. Entering again before it ended
// would find the counter still entered.
TEST_F(CounterTest, TheViewCanBeEnteredAgainAfterLeaving) {
    EnterCounterView();
    counter().LeaveCounterBtnClicked();
    Step(66);
    EnterCounterView();
    EXPECT_TRUE(Near(counterView().transform().position(), counter().initialPos));
}

// The camera is already in the Enter state, so the request is dropped along with its callback. 70
// frames would be enough for a full glide of 64, so a glide wrongly started would have finished
// and been counted.
TEST_F(CounterTest, ASecondGlideToTheSameStateIsIgnored) {
    EnterCounterView();
    int completions = 0;
    counterCam().SetCameraState(BankReceptionCounterCameraState::Enter, [&] { ++completions; });
    Step(70);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(counterCam().startTransition);
}

// ---- the printer and the stickers -------------------------------------------------

TEST_F(CounterTest, TappingThePrinterShowsApproveAndDeny) {
    EnterCounterView();
    TapOn(printer().transform());
    EXPECT_TRUE(PrintButtonsShown());
    EXPECT_EQ(counterCam().currentInteractingObj.Get(), &printer().gameObject());
}

TEST_F(CounterTest, APrintedStickerGlidesToRestWithTheButtonsHiddenMeanwhile) {
    EnterCounterView();
    TapOn(printer().transform());
    ASSERT_TRUE(engine::UiProbe::ClickDirect("ApproveButton"));
    game::Sticker* sticker = PrintedSticker();
    ASSERT_NE(sticker, nullptr);
    EXPECT_TRUE(sticker->isStickerValid);
    EXPECT_TRUE(printer().isStickerMoving);
    EXPECT_FALSE(PrintButtonsShown());
    // Allows 5/64, about 0.078 units, as the sticker may already have moved a little from the
    // spawn point when it is measured.
    EXPECT_LE(Distance(sticker->transform(), *printer().spawnPoint), 5.0f / 64.0f + 1e-4f) << "out of the printer";
    // Tries the printer and both print buttons while the sticker moves. The printer must keep the
    // same sticker, and the world must hold just that one.
    printer().OnInteractMachine();
    EXPECT_FALSE(PrintButtonsShown()) << "the printer tapped while a sticker moves shows nothing";
    counter().onPressApproved();
    counter().onPressDenied();
    Step();
    EXPECT_EQ(PrintedSticker(), sticker) << "no print while one moves";
    EXPECT_EQ(StickersInTheWorld(), 1);
    // Stops the test if the sticker does not come to rest, since the position, rotation and button
    // checks below apply only to a resting one.
    ASSERT_TRUE(RunUntil(64, [&] { return !printer().isStickerMoving; }));
    EXPECT_TRUE(Near(sticker->transform().position(), printer().targetPoint->position()));
    // Compares the angle between the two rotations, because one orientation can be written as
    // several sets of Euler angles.
    EXPECT_LT(engine::Quaternion::Angle(sticker->transform().rotation(), engine::Quaternion::Euler(90, 120, 0)), 0.01f);
    EXPECT_TRUE(PrintButtonsShown());
}

TEST_F(CounterTest, PrintingAgainReplacesTheStickerThatWasNotTapped) {
    EnterCounterView();
    // Kept only to compare addresses. It must not be dereferenced after the second print, which
    // removes the sticker it points to.
    game::Sticker* first = &Print(true);
    ASSERT_TRUE(engine::UiProbe::ClickDirect("DenyButton"));
    Step();
    EXPECT_EQ(StickersInTheWorld(), 1);
    ASSERT_NE(PrintedSticker(), nullptr);
    EXPECT_NE(PrintedSticker(), first);
    EXPECT_FALSE(PrintedSticker()->isStickerValid);
}

// One verdict: approve picks the button to press and is also the validity expected on the parcel,
// while sprite is the picture the parcel should then show.
struct StickerCase {
    const char* name;
    bool approve;
    const char* sprite;
};

class StickerOnParcelTest : public CounterTest, public testing::WithParamInterface<StickerCase> {};

// The parcel goes on the counter before the view is entered, since interacting with it in the
// hands places it instead of entering. After the tap the sticker reference is no longer valid to
// use; only the parcel is checked.
TEST_P(StickerOnParcelTest, TappingThePrintedStickerPutsItOnTheParcel) {
    game::Parcel& parcel = ParcelOnCounter();
    EnterCounterView();
    game::Sticker& sticker = Print(GetParam().approve);
    TapOn(sticker.transform());
    EXPECT_EQ(PrintedSticker(), nullptr) << "the sticker is used up";
    EXPECT_EQ(StickersInTheWorld(), 0);
    EXPECT_TRUE(parcel.isHaveSticker);
    EXPECT_EQ(parcel.isStickerValid, GetParam().approve);
    EXPECT_EQ(parcel.Sticker->GetComponent<engine::Image>()->sprite(), GetParam().sprite);
    EXPECT_TRUE(Sent("AddStickerOnPrcl"));
}

// The case name becomes part of the test's name, so it must be unique in the list and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Verdicts, StickerOnParcelTest,
                         testing::Values(StickerCase{"Approved", true, "sticker_approved"},
                                         StickerCase{"Denied", false, "sticker_denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sticker disappears and the printer is freed just as with a parcel present, but the event for
// a sticker put on a parcel must not be sent.
TEST_F(CounterTest, AStickerTappedWithNoParcelOnTheCounterIsUsedUpForNothing) {
    EnterCounterView();
    game::Sticker& sticker = Print(true);
    TapOn(sticker.transform());
    EXPECT_EQ(StickersInTheWorld(), 0);
    EXPECT_FALSE(Sent("AddStickerOnPrcl"));
    EXPECT_TRUE(PrintButtonsShown()) << "the printer is ready for the next";
}

TEST_F(CounterTest, AStickerTappedWhileStillGlidingLeavesThePrinterReady) {
    game::Parcel& parcel = ParcelOnCounter();
    EnterCounterView();
    TapOn(printer().transform());
    ASSERT_TRUE(engine::UiProbe::ClickDirect("ApproveButton"));
    ASSERT_TRUE(printer().isStickerMoving);
    // TapOn would let two frames pass while the sticker glides on. Calling the two steps directly,
    // first taking the sticker and then handing its print to the counter, catches it in mid-glide.
    game::StickerPrint print = PrintedSticker()->OnInteractSticker();
    counter().AddStickerOnParcel(*print.sprite, print.isStickerValid);
    Step(2);
    // Taking the sticker has to end the moving state as well. If the flag stayed set with no
    // sticker left to arrive, the printer would go on refusing to print.
    EXPECT_FALSE(printer().isStickerMoving);
    EXPECT_TRUE(PrintButtonsShown());
    EXPECT_TRUE(parcel.isHaveSticker);
    counter().onPressDenied();
    EXPECT_NE(PrintedSticker(), nullptr) << "the printer prints again";
}

TEST_F(CounterTest, LeavingWithAParcelOnTheCounterLeavesItThereToBeTaken) {
    game::Parcel& parcel = ParcelOnCounter();
    EnterCounterView();
    counter().LeaveCounterBtnClicked();
    Step(66);
    EXPECT_EQ(counter().Parcel.Get(), &parcel.gameObject());
    EXPECT_TRUE(parcel.isOnCounter);
    parcel.OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &parcel.gameObject());
    EXPECT_FALSE(counter().parcelPointOccupied);
}

// The same tap is made with the panel open and then closed, so the panel is the only difference
// between the two results.
TEST_F(CounterTest, TapsAreNotCastWhileTheLaptopPanelIsOpen) {
    EnterCounterView();
    hud().pcClickPanel->SetActive(true);
    TapOn(printer().transform());
    EXPECT_FALSE(PrintButtonsShown());
    hud().pcClickPanel->SetActive(false);
    TapOn(printer().transform());
    EXPECT_TRUE(PrintButtonsShown());
}

TEST_F(CounterTest, TappingTheLaptopReportsItsStepSendsItsEventAndOpensTheLaptopPanel) {
    EnterCounterView();
    // With these steps complete the laptop's tap is let through; the gate table below has a case
    // where it is refused because "BS_backBtn" is still open.
    Lessons({"BS_Place", "BS_Interact_Counter", "BS_backBtn"});
    ASSERT_FALSE(hud().pcClickPanel->activeInHierarchy());
    TapOn(LaptopObject().transform());
    EXPECT_TRUE(Done("BS_Open", "Open_Gate", "BS_Interact_Laptop"));
    EXPECT_TRUE(Sent("tabOnLaptop"));
    EXPECT_TRUE(hud().pcClickPanel->activeInHierarchy());
}

// ---- what the counter refuses -----------------------------------------------------

struct CounterHandsCase {
    const char* name;
    // The flags can be combined, as in the case with a parcel on the counter and another in the
    // hands. parcelInHands and otherItem fill the same slot, so setting both would leave only the
    // item held.
    bool parcelOnCounter, parcelInHands, otherItem, tool, trolley;
    const char* caption;  // nullptr: the caption is not checked
};

class CounterHandsTest : public CounterTest, public testing::WithParamInterface<CounterHandsCase> {};

TEST_P(CounterHandsTest, OnlyEmptyHandsEnterTheView) {
    const CounterHandsCase& c = GetParam();
    // Must come first: this parcel passes through the hands on its way to the counter, so they
    // have to be empty. The helper also waits out the lock, so a refusal below is not caused by
    // it.
    if (c.parcelOnCounter) ParcelOnCounter();
    engine::GameObject* held = nullptr;
    if (c.parcelInHands) held = &HeldParcel().gameObject();
    if (c.otherItem) gc().currentPicketItem = held = engine::GameObject::Create("Lamp");
    if (c.tool) gc().currentPickedTool = engine::GameObject::Create("Hammer");
    if (c.trolley) gc().SetTrolleyMounting(true);
    // Null except in the occupied case. Comparing with it afterwards shows both that no parcel was
    // added and that the one already there was not replaced.
    const engine::GameObject* onCounter = counter().Parcel.Get();
    counter().OnInteract();
    EXPECT_FALSE(counter().enterCounter);
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(gc().currentPicketItem.Get(), held) << "the hands keep what they hold";
    EXPECT_EQ(counter().Parcel.Get(), onCounter);
    if (c.caption) {
        EXPECT_EQ(Caption(), c.caption);
    }
}

// "ParcelAndTool" differs from a normal placement only by the tool, so it shows that a tool blocks
// placing as well as entering.
INSTANTIATE_TEST_SUITE_P(
    Hands, CounterHandsTest,
    testing::Values(CounterHandsCase{"AnotherItem", false, false, true, false, false, nullptr},
                    CounterHandsCase{"ParcelOnAnOccupiedCounter", true, true, false, false, false, nullptr},
                    CounterHandsCase{"Tool", false, false, false, true, false, nullptr},
                    CounterHandsCase{"ParcelAndTool", false, true, false, true, false, nullptr},
                    CounterHandsCase{"Trolley", false, false, false, false, true, "Cannot use computer with trolly"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step of the counter lesson waits for the one before it.
struct GateCase {
    const char* name;
    std::vector<const char*> done;
    // Plain function pointers, so the lambdas in the table capture nothing and get the running
    // test as their argument. The second function tells whether the action had its effect, which a
    // refusal must prevent.
    void (*act)(CounterTest&);
    bool (*changed)(CounterTest&);
};

class CounterGateTest : public CounterTest, public testing::WithParamInterface<GateCase> {};

TEST_P(CounterGateTest, RefusedWithTheToastUntilTheStepBeforeIsDone) {
    ParcelOnCounter();
    EnterCounterView();
    Print(true);
    // Print leaves the buttons showing. Without hiding them, the printer case would see them up
    // and report a change that its tap never made.
    panel().approvedBTN(false);
    panel().deniedBTN(false);
    // Clears any earlier toast, so that the text checked below can come only from the action.
    hud().TurnOffInstruction();
    // Set only now, because the lesson steps would also hold back the preparation: with just
    // "BS_Place" complete, for example, the printer refuses its tap and nothing could be printed.
    Lessons(GetParam().done);
    GetParam().act(*this);
    EXPECT_EQ(Toast(), game::kFollowTutorialText);
    EXPECT_FALSE(GetParam().changed(*this));
}

// A case leaves out the step its action waits for. Leaving, for instance, has "BS_Approved"
// complete but not "BS_Sticker" and is refused; the report table below completes "BS_Sticker", and
// the same call goes through.
INSTANTIATE_TEST_SUITE_P(
    Lesson, CounterGateTest,
    testing::Values(
        GateCase{"LeaveBeforeTheSticker", {"BS_Place", "BS_Approved"},
                 [](CounterTest& t) { t.counter().LeaveCounterBtnClicked(); },
                 [](CounterTest& t) {
                     // The state turns to Exit as soon as leaving is accepted, so no frames need
                     // to pass before this check.
                     return t.counterCam().bankReceptionCounterCameraState == BankReceptionCounterCameraState::Exit;
                 }},
        GateCase{"PrinterBeforeTheBackButton", {"BS_Place"},
                 [](CounterTest& t) { t.printer().OnInteractMachine(); },
                 [](CounterTest& t) { return t.PrintButtonsShown(); }},
        GateCase{"ApproveBeforeThePrinter", {"BS_Place", "BS_backBtn"},
                 [](CounterTest& t) { t.counter().onPressApproved(); },
                 [](CounterTest& t) { return t.printer().isStickerMoving; }},
        GateCase{"StickerBeforeApproving", {"BS_Place", "BS_PrintMachine"},
                 [](CounterTest& t) { t.TapOn(t.PrintedSticker()->transform()); },
                 [](CounterTest& t) { return t.PrintedSticker() == nullptr; }},
        GateCase{"LaptopDuringThePrinterLesson", {"BS_Place", "BS_PrintMachine"},
                 [](CounterTest& t) { t.TapOn(t.LaptopObject().transform()); },
                 [](CounterTest& t) { return t.Sent("tabOnLaptop"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The lessons' reports: each moment reports its steps, the "if" ones only after the
// step they follow.
struct ReportCase {
    const char* name;
    // The steps complete beforehand in the two lessons: done for "Open_Gate", doneInvalid for
    // "Open_InvalidGate". The lists of expected reports are split the same way.
    std::vector<const char*> done, doneInvalid;
    enum Start { EmptyHands, ParcelInHands, InView } start;
    void (*act)(CounterTest&);
    std::vector<const char*> reported, reportedInvalid, notReportedInvalid;
};

class CounterReportTest : public CounterTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(CounterReportTest, ReportsTheLessonsSteps) {
    const ReportCase& c = GetParam();
    if (c.start == ReportCase::InView) {
        EnterCounterView();
        Print(true);
    }
    // Comes after the view and the print, so that the lessons start from exactly the listed steps
    // whatever that preparation reported. The parcel is picked up afterwards, just before the
    // action.
    Lessons(c.done, c.doneInvalid);
    if (c.start == ReportCase::ParcelInHands) HeldParcel();
    c.act(*this);
    for (const char* sub : c.reported) EXPECT_TRUE(Done("BS_Open", "Open_Gate", sub)) << sub;
    for (const char* sub : c.reportedInvalid) EXPECT_TRUE(Done("BS_InValid", "Open_InvalidGate", sub)) << sub;
    for (const char* sub : c.notReportedInvalid) EXPECT_FALSE(Done("BS_InValid", "Open_InvalidGate", sub)) << sub;
}

// Some cases come in pairs that differ in the invalid lesson alone. With "BS_Place_W" complete, a
// tap on the counter reports both "BS_Interact_Counter" and "BS_Interact_Counter_W"; with that
// list empty, the same tap reports only the first. Denying belongs to the invalid lesson, so its
// cases expect nothing in "Open_Gate".
INSTANTIATE_TEST_SUITE_P(
    Lesson, CounterReportTest,
    testing::Values(
        ReportCase{"CounterTap", {"BS_pickFweight", "BS_Place"}, {"BS_Place_W"}, ReportCase::EmptyHands,
                   [](CounterTest& t) { t.counter().OnInteract(); },
                   {"BS_Interact_Counter"}, {"BS_Interact_Counter_W"}, {}},
        ReportCase{"CounterTapOutsideTheInvalidLesson", {"BS_pickFweight", "BS_Place"}, {}, ReportCase::EmptyHands,
                   [](CounterTest& t) { t.counter().OnInteract(); },
                   {"BS_Interact_Counter"}, {}, {"BS_Interact_Counter_W"}},
        ReportCase{"Placing", {"BS_pickFweight"}, {"BS_pickFweight_W"}, ReportCase::ParcelInHands,
                   [](CounterTest& t) { t.counter().OnInteract(); }, {"BS_Place"}, {"BS_Place_W"}, {}},
        ReportCase{"Leaving", {"BS_Sticker"}, {"BS_Sticker_W"}, ReportCase::InView,
                   [](CounterTest& t) { t.counter().LeaveCounterBtnClicked(); }, {"BS_Leave"}, {"BS_Leave_W"}, {}},
        ReportCase{"LeavingOutsideTheInvalidLesson", {"BS_Sticker"}, {}, ReportCase::InView,
                   [](CounterTest& t) { t.counter().LeaveCounterBtnClicked(); }, {"BS_Leave"}, {}, {"BS_Leave_W"}},
        ReportCase{"Printer", {"BS_backBtn"}, {"BS_Interact_Counter_W"}, ReportCase::InView,
                   [](CounterTest& t) { t.printer().OnInteractMachine(); }, {"BS_PrintMachine"},
                   {"BS_PrintMachine_W"}, {}},
        ReportCase{"Approve", {"BS_PrintMachine"}, {}, ReportCase::InView, [](CounterTest& t) { t.counter().onPressApproved(); },
                   {"BS_Approved"}, {}, {}},
        ReportCase{"Deny", {}, {"BS_PrintMachine_W"}, ReportCase::InView, [](CounterTest& t) { t.counter().onPressDenied(); }, {},
                   {"BS_Denied"}, {}},
        ReportCase{"DenyOutsideTheInvalidLesson", {}, {}, ReportCase::InView, [](CounterTest& t) { t.counter().onPressDenied(); },
                   {}, {}, {"BS_Denied"}},
        ReportCase{"Sticker", {"BS_Approved"}, {"BS_Denied"}, ReportCase::InView,
                   [](CounterTest& t) { t.TapOn(t.PrintedSticker()->transform()); }, {"BS_Sticker"},
                   {"BS_Sticker_W"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
