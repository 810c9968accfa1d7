// The gates judge what falls into them: pay or charge on the profile and the HUD, the
// submission statistics and boards, the walk out; a parcel being walked out is judged
// and paid once.
#include <gtest/gtest.h>

#include <string>

#include "tests/warehouse/WarehouseFixture.h"

namespace {

using game::ValidAreaType;

struct Facts {
    bool declaration, weight, hasSticker, approved;
    ValidAreaType route;
};

struct GateCase {
    const char* name;
    bool invalidGate;  // else the Road gate
    Facts facts;
    bool correct;
};

const GateCase kGates[] = {
    {"road_gate_valid_approved_road", false, {true, true, true, true, ValidAreaType::ByRoad}, true},
    {"road_gate_valid_approved_rail", false, {true, true, true, true, ValidAreaType::ByTrain}, false},
    {"road_gate_valid_denied", false, {true, true, true, false, ValidAreaType::ByRoad}, false},
    {"road_gate_invalid_no_sticker", false, {false, true, false, false, ValidAreaType::ByRoad}, false},
    {"invalid_gate_overweight_denied", true, {true, false, true, false, ValidAreaType::ByRoad}, true},
    {"invalid_gate_bad_declaration_denied", true, {false, true, true, false, ValidAreaType::BySea}, true},
    {"invalid_gate_invalid_no_sticker", true, {false, true, false, false, ValidAreaType::ByRoad}, false},
    {"invalid_gate_valid_denied", true, {true, true, true, false, ValidAreaType::ByRoad}, false},
    {"invalid_gate_invalid_approved", true, {false, false, true, true, ValidAreaType::ByAir}, false},
};

class GateTest : public test::WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        EnterAsReturningPlayer(1000);
        ASSERT_TRUE(WaitForBatch());
        Step(30);
    }

    game::ParcelGate& GateFor(bool invalidGate) {
        if (invalidGate) return GateNamed<game::InvalidParcelGateTrigger>("InvalidParcelGate");
        return GateNamed<game::ValidParcelGateTrigger>("Road Gate");
    }

    // A parcel with these facts drops into the gate.
    game::Parcel& Submit(bool invalidGate, const Facts& f) {
        game::Parcel& p = NewParcel();
        Step();  // its draws
        p.isParcelDetailsValid = f.declaration;
        p.isWeightValid = f.weight;
        p.isHaveSticker = f.hasSticker;
        p.isStickerValid = f.approved;
        p.validRouteType = f.route;
        GateFor(invalidGate).OnTriggerEnter(ColliderOf(p));
        return p;
    }
};

class GateVerdicts : public GateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateVerdicts, PayOrChargeOnTheProfileAndTheHud) {
    const GateCase& c = GetParam();
    const int cash = profile().playerCash, xp = profile().playerXP;
    game::Parcel& p = Submit(c.invalidGate, c.facts);
    // Booked on the profile at once; the HUD shows the change beside its counter.
    EXPECT_EQ(profile().playerCash, cash + (c.correct ? 5 : -2));
    EXPECT_EQ(profile().playerXP, xp + (c.correct ? 2 : 0));
    EXPECT_EQ(engine::UiProbe::TextOf("CashTextAnimation"), c.correct ? "+$5" : "-$2");
    if (c.correct) {
        EXPECT_EQ(engine::UiProbe::TextOf("XPTextAnimation"), "+2");
    }
    EXPECT_EQ(Toast(), c.correct ? "Great job! Your submission is valid." : "Your submission is Invalid.");
    const char* event = c.invalidGate ? (c.correct ? "validParcelAtInvalidGate" : "InvalidParcelAtInvalidGate")
                                      : (c.correct ? "validParcelAtvalidGate" : "InvalidParcelAtvalidGate");
    EXPECT_TRUE(analytics->Requested(event)) << event;
    EXPECT_EQ(record().DailyValidSubmission, c.correct ? 1 : 0);
    EXPECT_EQ(record().DailyinValidSubmission, c.correct ? 0 : 1);
    EXPECT_EQ(Board("DailyAccuracy"), c.correct ? "100.0%" : "0.0%");
    EXPECT_TRUE(GateFor(c.invalidGate).IsWalking(&p.gameObject()));
}

INSTANTIATE_TEST_SUITE_P(Gates, GateVerdicts, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, StatisticsAndAccuracyAfterAMixOfVerdicts) {
    const Facts good{true, true, true, true, ValidAreaType::ByRoad};
    const Facts bad{true, true, true, false, ValidAreaType::ByRoad};
    Submit(false, good);
    Submit(false, good);
    Submit(false, bad);
    EXPECT_EQ(Board("ValidSubmissionsToday"), "2");
    EXPECT_EQ(Board("InvalidSubmissionsToday"), "1");
    EXPECT_EQ(Board("DailyAccuracy"), "66.7%");
    EXPECT_EQ(Board("AllTimeStreak"), "0");
    Submit(true, Facts{false, true, true, false, ValidAreaType::ByRoad});
    EXPECT_EQ(Board("AllTimeValid"), "3");
    EXPECT_EQ(Board("AllTimeInvalid"), "1");
    EXPECT_EQ(Board("AllTimeAccuracy"), "75.0%");
    EXPECT_EQ(Board("AllTimeStreak"), "1");
    EXPECT_EQ(record().streak, 1);
    // A new day clears today's counts, not the all-time ones.
    wm().ResetDailySubmissions();
    EXPECT_EQ(Board("DailyAccuracy"), "100.0%");
    EXPECT_EQ(Board("ValidSubmissionsToday"), "0");
    EXPECT_EQ(record().allTimeValidSubmission, 3);
}

TEST_F(GateTest, AJudgedParcelWalksOutIsDestroyedAndCannotBePickedOrPaidAgain) {
    const Facts good{true, true, true, true, ValidAreaType::ByRoad};
    game::Parcel& p = Submit(false, good);
    const int cash = profile().playerCash;
    engine::Ref<engine::GameObject> ref(&p.gameObject());
    pm().spawnedParcels.emplace_back(&p.gameObject());
    // A tap on it and a second entry into the gate change nothing.
    p.OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    EXPECT_EQ(profile().playerHealth, 100);
    GateFor(false).OnTriggerEnter(ColliderOf(p));
    GateFor(true).OnTriggerEnter(ColliderOf(p));
    EXPECT_EQ(profile().playerCash, cash);
    EXPECT_EQ(record().allTimeValidSubmission, 1);
    ASSERT_TRUE(RunUntil(600, [&] { return ref.IsNull(); })) << "destroyed at the end of its path";
    EXPECT_TRUE(GateFor(false).activeParcels.empty());
    for (const auto& r : pm().spawnedParcels) EXPECT_NE(r.Get(), nullptr);
}

TEST_F(GateTest, AParcelDroppedIntoTheGateIsJudgedByItsTrigger) {
    game::Parcel& p = NewParcel(engine::UiProbe::FindByName("Road Gate")->transform().position());
    const int cash = profile().playerCash;
    ASSERT_TRUE(RunUntil(120, [&] { return profile().playerCash != cash; }));
    EXPECT_TRUE(GateFor(false).IsWalking(&p.gameObject()));
}

}  // namespace
