// A delivery parcel's draws, the pick-up's health cost with the walking speed that
// follows, and the facts a parcel keeps while it is carried, thrown and picked again.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "interaction/Charactercontroller.h"
#include "tests/warehouse/WarehouseFixture.h"

namespace {

using game::ValidAreaType;

struct DrawCase {
    const char* name;
    int day;
    float u;          // flag draw
    int route;        // index into the weekday's routes
    int type;         // 0 documents 1..3, 1 clothes 2..6, 2 tools 5..9
    int r;            // weight draw 0..99
    int weight;       // queued weight draw (clamped into the range asked for)
    bool flagValid;
    ValidAreaType expectRoute;
    int expectWeight;
    bool weightValid;
};

// Tuesday (day 1) has Road, Rail, Sea; Wednesday (2) Road, Rail, Air; day 7 is a Monday.
const DrawCase kDraws[] = {
    {"u_0_8_is_valid", 1, 0.8f, 0, 2, 10, 7, true, ValidAreaType::ByRoad, 7, true},
    {"u_0_81_is_invalid", 1, 0.81f, 1, 2, 10, 7, false, ValidAreaType::ByTrain, 7, true},
    {"tuesday_third_route_sea", 1, 0.1f, 2, 0, 0, 3, true, ValidAreaType::BySea, 3, true},
    {"wednesday_third_route_air", 2, 0.1f, 2, 0, 0, 1, true, ValidAreaType::ByAir, 1, true},
    {"day7_is_monday_rail", 7, 0.1f, 1, 0, 0, 1, true, ValidAreaType::ByTrain, 1, true},
    {"r89_normal_weight", 1, 0.1f, 0, 2, 89, 9, true, ValidAreaType::ByRoad, 9, true},
    {"r90_overweight_lowest", 1, 0.1f, 0, 2, 90, 11, true, ValidAreaType::ByRoad, 11, false},
    {"r99_overweight_highest", 1, 0.1f, 0, 2, 99, 24, true, ValidAreaType::ByRoad, 24, false},
    {"overweight_never_max_plus_one", 1, 0.1f, 0, 2, 90, 10, true, ValidAreaType::ByRoad, 11, false},
};

class ParcelTest : public test::WarehouseTest {};

class ParcelDraws : public test::WarehouseTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ParcelDraws, FlagRouteAndWeight) {
    const DrawCase& c = GetParam();
    EnterAsReturningPlayer();
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    gc().gameData.currentDay = c.day;
    engine::LogCapture log;  // a clamped draw warns
    auto script = Script();
    script->QueueFloat(c.u);
    script->QueueInts({0 /*flag picture*/, c.route, 0 /*address*/, c.type, c.r, c.weight});
    game::Parcel& p = NewParcel();
    Step();
    EXPECT_EQ(p.isParcelDetailsValid, c.flagValid);
    EXPECT_EQ(p.validRouteType, c.expectRoute);
    EXPECT_EQ(p.FinalWeight, c.expectWeight);
    EXPECT_EQ(p.isWeightValid, c.weightValid);
    EXPECT_TRUE(p.finalFlag->activeSelf());
    EXPECT_EQ(script->pendingInts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Draws, ParcelDraws, ::testing::ValuesIn(kDraws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParcelTest, AnEmptyInvalidFlagListLeavesAFreshParcelInvalidAndShowsTheFlag) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    auto script = Script();
    script->QueueFloat(0.95f);
    game::Parcel& p = NewParcel();
    p.invalidFlagSprites.clear();
    Step();
    EXPECT_FALSE(p.isParcelDetailsValid);
    EXPECT_TRUE(p.finalFlag->activeSelf());
}

struct SpeedCase {
    const char* name;
    int health;
    float speed;  // 0: unchanged
    const char* toast;
};

const SpeedCase kSpeeds[] = {
    {"h100", 100, 4.5f, ""},
    {"h51", 51, 4.5f, ""},
    {"h50_unchanged", 50, 0.0f, ""},
    {"h49", 49, 3.5f, "Your health is below 50%. Speed reduced \u2014 eat food now"},
    {"h21", 21, 3.5f, "Your health is below 50%. Speed reduced \u2014 eat food now"},
    {"h20", 20, 2.5f, "Your health is below 20%. Speed reduced \u2014 eat food now"},
    {"h10", 10, 2.5f, "Your health is below 20%. Speed reduced \u2014 eat food now"},
    {"h9", 9, 1.5f, "Your health is below 10%. Speed reduced \u2014 eat food now"},
};

class WalkingSpeed : public test::WarehouseTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WalkingSpeed, FollowsHealth) {
    const SpeedCase& c = GetParam();
    EnterAsReturningPlayer();
    game::Controlsmanager& controls = *game::Controlsmanager::instance;
    controls.UpdateCharacterSpeed(0.7f);
    profile().playerHealth = c.health;
    wm().CheckSpeed();
    EXPECT_FLOAT_EQ(controls.charactercontroller->MaxStableMoveSpeed, c.speed == 0.0f ? 0.7f : c.speed);
    EXPECT_EQ(Toast(), c.toast);
}

INSTANTIATE_TEST_SUITE_P(Health, WalkingSpeed, ::testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParcelTest, PickUpCostsHealthLeavesTheAreaAndSetsTheSpeed) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    profile().playerHealth = 50;
    game::Parcel* p = Parcels().front();
    ASSERT_TRUE(p->Area);
    game::ParcelTriggerChecker& area = *p->Area->GetComponent<game::ParcelTriggerChecker>();
    p->OnInteract();
    EXPECT_EQ(profile().playerHealth, 49);
    EXPECT_EQ(gc().currentPicketItem.Get(), &p->gameObject());
    EXPECT_FALSE(p->Area);
    for (const auto& tracked : area.trackedParcels) EXPECT_NE(tracked.Get(), &p->gameObject());
    EXPECT_FLOAT_EQ(game::Controlsmanager::instance->charactercontroller->MaxStableMoveSpeed, 3.5f);
    EXPECT_EQ(Toast(), "Your health is below 50%. Speed reduced \u2014 eat food now");
}

TEST_F(ParcelTest, AParcelHeldThrownAndPickedAgainKeepsItsFacts) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    game::Parcel* p = Parcels().front();
    const bool flag = p->isParcelDetailsValid, weightOk = p->isWeightValid;
    const int weight = p->FinalWeight;
    const ValidAreaType route = p->validRouteType;
    p->OnInteract();
    Step(60);
    p->ThrowPickedObjects();
    Step(120);
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    p->OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &p->gameObject());
    EXPECT_EQ(p->isParcelDetailsValid, flag);
    EXPECT_EQ(p->isWeightValid, weightOk);
    EXPECT_EQ(p->FinalWeight, weight);
    EXPECT_EQ(p->validRouteType, route);
    EXPECT_EQ(profile().playerHealth, 98);
}

TEST_F(ParcelTest, HandsBusyRefuseThePickUp) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    auto parcels = Parcels();
    ASSERT_GE(parcels.size(), 1u);
    game::Parcel* p = parcels.front();
    gc().isMountedOnTrolley = true;
    p->OnInteract();
    EXPECT_EQ(Toast(), "Item Already Picked");
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    EXPECT_TRUE(p->Area) << "still in its delivery area";
    EXPECT_EQ(profile().playerHealth, 100);
}

}  // namespace
