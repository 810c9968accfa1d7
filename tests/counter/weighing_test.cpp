// The scale: the glide onto the plate, the displays' count with its rounding and pace,
// the locks, and the taps it ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/counter/StationFixture.h"

namespace test {
namespace {

using game::WeightMachine;

class WeighingTest : public StationTest {
protected:
    std::string Plate() { return scale().weightText->text(); }
    std::string Meter() { return scale().weightMeterText->text(); }
};

TEST_F(WeighingTest, TheParcelGlidesOntoThePlateAtFiveUnitsASecond) {
    game::Parcel& parcel = HeldParcel();
    scale().OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr) << "the plate took it from the hands";
    EXPECT_TRUE(parcel.isOnWeightMachine);
    EXPECT_EQ(parcel.WeightMachine.Get(), &scale().gameObject());
    EXPECT_TRUE(scale().parcelPointOccupied);
    EXPECT_EQ(scale().parcelOnMachine.Get(), &parcel.gameObject());
    EXPECT_TRUE(Sent("ParcelPlaceInWeightMachine"));
    const engine::Transform& plate = *scale().parcelPoint;
    const float before = Distance(parcel.transform(), plate);
    Step();
    EXPECT_NEAR(before - Distance(parcel.transform(), plate), 5.0f / 64.0f, 1e-3f);
    ASSERT_TRUE(RunUntil(200, [&] { return Distance(parcel.transform(), plate) < 1e-4f; }));
}

// A parcel of 7 kg: nothing for 0.5 s, then each frame of the 1.5 s count shows
// round(7 x elapsed / 1.5), halves to even, on both displays; then 7 for good.
TEST_F(WeighingTest, TheDisplaysCountFromZeroToTheWeightAtTheirPace) {
    scale().weightText->SetText("-");
    scale().weightMeterText->SetText("-");
    HeldParcel(7);
    scale().OnInteract();
    for (int frame = 1; frame < 32; ++frame) {
        Step();
        ASSERT_EQ(Plate(), "-") << "frame " << frame << " is still in the wait";
    }
    std::vector<std::string> shown, expected;
    for (int k = 1; k <= 96; ++k) {
        Step();
        shown.push_back(Plate());
        EXPECT_EQ(Meter(), Plate());
        expected.push_back(std::to_string(WeightMachine::ShownWeight(7, k / 64.0f, 1.5f)) + " KG");
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.front(), "0 KG");
    EXPECT_EQ(shown[47], "4 KG") << "3.5 after 0.75 s rounds to the even 4";
    EXPECT_EQ(shown.back(), "7 KG");
    Step();
    EXPECT_EQ(Plate(), "7 KG");
    EXPECT_EQ(Meter(), "7 KG");
}

struct RoundingCase {
    const char* name;
    int weight;
    float elapsed;
    int shown;
};

class RoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, ShowsTheNearestWholeKilogramWithHalvesToEven) {
    EXPECT_EQ(WeightMachine::ShownWeight(GetParam().weight, GetParam().elapsed, 1.5f), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Count, RoundingTest,
                         testing::Values(RoundingCase{"AtTheStart", 7, 0.0f, 0},
                                         RoundingCase{"HalfGoesDownToEven", 5, 0.75f, 2},
                                         RoundingCase{"HalfGoesUpToEven", 7, 0.75f, 4},
                                         RoundingCase{"BelowHalf", 9, 0.25f, 2},
                                         RoundingCase{"AboveHalf", 9, 0.3f, 2},
                                         RoundingCase{"AtTheEnd", 7, 1.5f, 7},
                                         RoundingCase{"PastTheEndStaysAtTheWeight", 24, 2.0f, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeighingTest, TheParcelStaysLockedOnThePlateUntilTheCountEnds) {
    game::Parcel& parcel = HeldParcel(7);
    scale().OnInteract();
    EXPECT_TRUE(parcel.isInteract);
    Step(100);  // 0.5 s wait and most of the count
    parcel.OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr) << "a tap during the count is ignored";
    EXPECT_TRUE(parcel.isOnWeightMachine);
    Step(40);
    EXPECT_FALSE(parcel.isInteract);
    parcel.OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &parcel.gameObject());
}

TEST_F(WeighingTest, TakingTheParcelOffZeroesThePlateAndTheMeterKeepsTheWeight) {
    game::Parcel& parcel = HeldParcel(7);
    scale().OnInteract();
    Step(140);
    parcel.OnInteract();
    EXPECT_EQ(Plate(), "0 KG");
    EXPECT_EQ(Meter(), "7 KG");
    EXPECT_EQ(scale().weightOfParcel, 0);
    EXPECT_FALSE(scale().parcelPointOccupied);
    EXPECT_EQ(scale().parcelOnMachine.Get(), nullptr);
    EXPECT_FALSE(parcel.isOnWeightMachine);
    EXPECT_EQ(parcel.WeightMachine.Get(), nullptr);
    EXPECT_TRUE(Sent("ParcelPicFromWeightMachine"));
}

TEST_F(WeighingTest, ASecondParcelIsRefusedWhileThePlateIsTakenAndForOneSecondAfter) {
    game::Parcel& first = HeldParcel(7);
    scale().OnInteract();
    Step(140);
    game::Parcel& second = NewParcel(3);
    gc().currentPicketItem = &second.gameObject();  // in the hands beside the weighed one
    scale().OnInteract();
    EXPECT_EQ(scale().parcelOnMachine.Get(), &first.gameObject()) << "the plate is taken";
    EXPECT_FALSE(second.isOnWeightMachine);

    gc().currentPicketItem.Reset();
    first.OnInteract();
    engine::Destroy(&first.gameObject());
    gc().currentPicketItem = &second.gameObject();
    Step(60);
    scale().OnInteract();
    EXPECT_FALSE(second.isOnWeightMachine) << "still within the second after the first was taken";
    Step(5);
    scale().OnInteract();
    EXPECT_TRUE(second.isOnWeightMachine);
    EXPECT_EQ(scale().weightOfParcel, 3);
}

struct HandsCase {
    const char* name;
    bool parcel, tool, otherItem;
};

class ScaleHandsTest : public WeighingTest, public testing::WithParamInterface<HandsCase> {};

TEST_P(ScaleHandsTest, ATapWithoutAParcelAloneInTheHandsDoesNothing) {
    engine::GameObject* other = engine::GameObject::Create("Lamp");
    if (GetParam().parcel) HeldParcel();
    if (GetParam().otherItem) gc().currentPicketItem = other;
    if (GetParam().tool) gc().currentPickedTool = engine::GameObject::Create("Dust Bin");
    scale().OnInteract();
    EXPECT_FALSE(scale().parcelPointOccupied);
    EXPECT_FALSE(scale().isInteract);
    EXPECT_FALSE(Sent("ParcelPlaceInWeightMachine"));
}

INSTANTIATE_TEST_SUITE_P(Hands, ScaleHandsTest,
                         testing::Values(HandsCase{"EmptyHands", false, false, false},
                                         HandsCase{"AnotherItem", false, false, true},
                                         HandsCase{"ParcelAndTool", true, true, false},
                                         HandsCase{"ToolAlone", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeighingTest, HoverCaptionSaysWhetherTheParcelInTheHandsCanGoOnThePlate) {
    scale().OnHoverItems();
    EXPECT_EQ(Caption(), WeightMachine::kNameText);
    EXPECT_TRUE(scale().GetComponent<engine::Outline>()->enabled());
    HeldParcel();
    scale().OnHoverItems();
    EXPECT_EQ(Caption(), WeightMachine::kPlaceText);
    scale().TurnOffOutline();
    EXPECT_FALSE(scale().GetComponent<engine::Outline>()->enabled());
}

// ---- the tutorial's lessons ---------------------------------------------------------

TEST_F(WeighingTest, BeforeTheParcelIsPickedInTheLessonTheScaleRefuses) {
    HeldParcel();
    Lessons({"BS_Place"});  // anything but "BS_Pick"
    scale().OnInteract();
    EXPECT_EQ(Toast(), game::kFollowTutorialText);
    EXPECT_FALSE(scale().parcelPointOccupied);
}

TEST_F(WeighingTest, TheCountAndTheTakingOffReportTheLessonsSteps) {
    game::Parcel& parcel = HeldParcel();
    Lessons({"BS_Pick"}, {"BS_Pick_W"});
    scale().OnInteract();
    Step(140);
    EXPECT_TRUE(Done("BS_Open", "Open_Gate", "BS_placeWeight"));
    EXPECT_TRUE(Done("BS_InValid", "Open_InvalidGate", "BS_placeWeight_W"));
    EXPECT_FALSE(Done("BS_Open", "Open_Gate", "BS_pickFweight"));
    parcel.OnInteract();
    EXPECT_TRUE(Done("BS_Open", "Open_Gate", "BS_pickFweight"));
    EXPECT_TRUE(Done("BS_InValid", "Open_InvalidGate", "BS_pickFweight_W"));
}

}  // namespace
}  // namespace test
