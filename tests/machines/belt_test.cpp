#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "core/ItemsSavingManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Engine.h"
#include "engine/media/Material.h"
#include "tests/machines/MachinesFixture.h"

namespace test {
namespace {

using engine::Vector3;
using game::ConveyorBelt;
using game::Parcel;

bool Registered(const game::WarehouseManager& wm, const ConveyorBelt& belt) {
    return std::count_if(wm.warehouseBelt.begin(), wm.warehouseBelt.end(),
                         [&](const auto& r) { return r.Get() == &belt.gameObject(); }) == 1;
}

// Records how close a parcel came to each of a belt's points while it rode.
struct RideLog {
    std::vector<float> closest;
    std::vector<engine::GameObject*> belts;  // every belt it rode, in order

    void Watch(const Parcel& p, const std::vector<Vector3>& points) {
        if (closest.size() < points.size()) closest.resize(points.size(), std::numeric_limits<float>::max());
        for (size_t i = 0; i < points.size(); ++i)
            closest[i] = std::min(closest[i], Vector3::Distance(p.transform().position(), points[i]));
        engine::GameObject* b = p.Conveyorbelt.Get();
        if (b && (belts.empty() || belts.back() != b)) belts.push_back(b);
    }
};

std::vector<Vector3> Points(const ConveyorBelt& belt) {
    std::vector<Vector3> out;
    for (const auto& t : belt.targetPoints) out.push_back(t->position());
    return out;
}

class BeltTest : public MachinesTest {
protected:
    // Steps until the parcel has dropped off its last belt, watching the points.
    bool RideToTheEnd(Parcel& p, const std::vector<Vector3>& points, RideLog& log, int maxFrames = 1200) {
        bool started = false;
        return RunUntil(maxFrames, [&] {
            log.Watch(p, points);
            if (p.Conveyorbelt) started = true;
            return started && !p.Conveyorbelt && !Body(p).isKinematic();
        });
    }
};

// ---- carrying ------------------------------------------------------------------------

struct ArrivalCase {
    const char* name;
    bool tapped;  // handed over with a tap, else dropped into the loading zone
};

class BeltArrivalTest : public BeltTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(BeltArrivalTest, TheParcelTravelsEveryPointAndFallsOffTheEnd) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    Parcel& parcel = MakeParcel(GetParam().tapped ? kFloor + Vector3(1.0f, 0.3f, 1.0f)
                                                  : belt.placingPoint->position() + Vector3(0, 0.5f, 0));
    Step();
    if (GetParam().tapped) {
        PickUp(parcel);
        belt.OnInteract();
        EXPECT_EQ(Held(), nullptr) << "handed over";
        EXPECT_TRUE(belt.isInteract);
    }
    RideLog log;
    ASSERT_TRUE(RideToTheEnd(parcel, Points(belt), log));
    // Each point is reached (within the arrival reach; the last one exactly, as it waits there).
    for (size_t i = 0; i < log.closest.size(); ++i) EXPECT_LE(log.closest[i], game::ParcelMover::kArrived) << i;
    EXPECT_LT(log.closest.back(), 1e-4f);
    EXPECT_EQ(log.belts, std::vector<engine::GameObject*>{&belt.gameObject()});
    EXPECT_FALSE(parcel.isOnBelt);
    EXPECT_FALSE(belt.isBeltOcuupied);
    const float endY = PointOf(belt, 1).y;
    Step(60);
    EXPECT_LT(parcel.transform().position().y, endY - 0.3f) << "it dropped";
}

INSTANTIATE_TEST_SUITE_P(Arrivals, BeltArrivalTest,
                         testing::Values(ArrivalCase{"tapped", true}, ArrivalCase{"dropped_in_zone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockerCase {
    const char* name;
    bool door;  // an object tagged "Door", else another parcel
};

class BeltBlockerTest : public BeltTest, public testing::WithParamInterface<BlockerCase> {};

TEST_P(BeltBlockerTest, HaltsWithinHalfAUnitAndGoesOnOnceNothingIsWithinOne) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f), 0.0f, 4.5f);
    const Vector3 ride = PointOf(belt, 0);  // mid-belt, at the riding height
    engine::GameObject* blocker = nullptr;
    if (GetParam().door) {
        blocker = content::BuildSolid({.name = "Closed Door", .position = ride + Vector3(0, 0, 0.5f),
                                       .size = Vector3(1.0f, 1.0f, 0.1f), .tag = "Door"});
    } else {
        Parcel& ahead = MakeParcel(ride + Vector3(0, 0, 0.5f), true);
        Body(ahead).SetUseGravity(false);
        blocker = &ahead.gameObject();
    }
    const float blockerHalf = GetParam().door ? 0.05f : 0.25f;
    Parcel& parcel = MakeParcel(belt.placingPoint->position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(RunUntil(600, [&] { return Mover(parcel).isPaused; }));
    // Reach is measured from the parcel's centre along its way.
    const float gap = blocker->transform().position().z - blockerHalf - parcel.transform().position().z;
    EXPECT_LE(gap, 0.5f);
    EXPECT_GT(gap, 0.5f - 0.05f - 1e-3f) << "halted as soon as it came within reach (one frame's move)";
    const Vector3 halted = parcel.transform().position();
    Step(30);
    EXPECT_EQ(parcel.transform().position(), halted);
    EXPECT_TRUE(belt.isBeltOcuupied) << "a halted parcel keeps the belt occupied";

    // Cleared to about 0.9: still within the clearance reach.
    blocker->transform().SetPosition(blocker->transform().position() + Vector3(0, 0, 0.9f - gap));
    Step(10);
    EXPECT_TRUE(Mover(parcel).isPaused);
    EXPECT_EQ(parcel.transform().position(), halted);
    // Out of reach: it goes on.
    blocker->transform().SetPosition(blocker->transform().position() + Vector3(2.0f, 0, 0));
    Step(2);
    EXPECT_FALSE(Mover(parcel).isPaused);
    EXPECT_GT(parcel.transform().position().z, halted.z);
    RideLog log;
    ASSERT_TRUE(RideToTheEnd(parcel, Points(belt), log));
    EXPECT_LT(log.closest.back(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Blockers, BeltBlockerTest,
                         testing::Values(BlockerCase{"parcel", false}, BlockerCase{"door", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeltTest, AParcelDroppedOffOneBeltOntoAnotherRidesOn) {
    ConveyorBelt& first = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    const Vector3 end = PointOf(first, 1);
    // The second runs along +x with its loading zone round the first one's end.
    const float back = 3.0f * 0.5f - 0.45f;
    ConveyorBelt& second = MakeBelt(Vector3(end.x + back, 0.0f, end.z), 90.0f);
    ASSERT_LT(Vector3::Distance(second.placingPoint->position(), end), 0.05f);
    Parcel& parcel = MakeParcel(first.placingPoint->position() + Vector3(0, 0.5f, 0));
    std::vector<Vector3> points = Points(first);
    for (const Vector3& p : Points(second)) points.push_back(p);
    RideLog log;
    ASSERT_TRUE(RideToTheEnd(parcel, points, log));
    EXPECT_EQ(log.belts, (std::vector<engine::GameObject*>{&first.gameObject(), &second.gameObject()}));
    for (size_t i = 0; i < log.closest.size(); ++i) EXPECT_LE(log.closest[i], game::ParcelMover::kArrived) << i;
    EXPECT_FALSE(first.isBeltOcuupied);
    EXPECT_FALSE(second.isBeltOcuupied);
}

// ---- taps on the belt -------------------------------------------------------------------

TEST_F(BeltTest, HandOverIsRefusedForTwoSecondsAfterOneAndWhileTheLoadingZoneHoldsAParcel) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    // A closed door just past the loading zone keeps the first parcel in it.
    engine::GameObject* door =
        content::BuildSolid({.name = "Closed Door", .position = belt.placingPoint->position() + Vector3(0, 0, 0.7f),
                             .size = Vector3(1.0f, 1.0f, 0.1f), .tag = "Door"});
    Parcel& first = MakeParcel(kFloor + Vector3(1.0f, 0.3f, 1.0f));
    Parcel& second = MakeParcel(kFloor + Vector3(1.5f, 0.3f, 1.0f));
    Step();
    PickUp(first);
    belt.OnInteract();
    PickUp(second);
    belt.OnInteract();
    EXPECT_EQ(Held(), &second.gameObject()) << "locked, without a word";
    EXPECT_EQ(Toast(), "");
    ASSERT_TRUE(RunUntil(400, [&] { return !belt.isInteract; }));
    ASSERT_TRUE(belt.isBeltFull);
    belt.OnInteract();
    EXPECT_EQ(Held(), &second.gameObject());
    EXPECT_EQ(Toast(), ConveyorBelt::kOutOfSpaceText);
    door->transform().SetPosition(door->transform().position() + Vector3(5.0f, 0, 0));
    ASSERT_TRUE(RunUntil(400, [&] { return !belt.isBeltFull; }));
    belt.OnInteract();
    EXPECT_EQ(Held(), nullptr) << "taken once the zone is clear";
}

struct PickBeltCase {
    const char* name;
    bool carrying, trolley;
    const char* toast;
};

class PickBeltTest : public BeltTest, public testing::WithParamInterface<PickBeltCase> {};

TEST_P(PickBeltTest, PickingTheBeltUpIsRefused) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    if (GetParam().carrying) {
        MakeParcel(belt.placingPoint->position() + Vector3(0, 0.5f, 0));
        ASSERT_TRUE(RunUntil(200, [&] { return belt.isBeltOcuupied; }));
    }
    gc().SetTrolleyMounting(GetParam().trolley);
    belt.OnInteract();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(belt.isObjectInteracting);
    EXPECT_EQ(Toast(), GetParam().toast);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PickBeltTest,
                         testing::Values(PickBeltCase{"carrying", true, false, ConveyorBelt::kOccupiedText},
                                         PickBeltCase{"on_the_trolley", false, true,
                                                      ConveyorBelt::kAlreadySelectedText}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PickParcelCase {
    const char* name;
    bool pastTheEnd;  // within the short wait past the last point, else mid-belt
};

class PickParcelOffBeltTest : public BeltTest, public testing::WithParamInterface<PickParcelCase> {};

TEST_P(PickParcelOffBeltTest, ThePickedParcelStaysInTheHandsAndTheBeltIsFree) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    Parcel& parcel = MakeParcel(belt.placingPoint->position() + Vector3(0, 0.5f, 0));
    if (GetParam().pastTheEnd)
        ASSERT_TRUE(RunUntil(600, [&] { return parcel.Conveyorbelt && !parcel.isOnBelt; }));
    else
        ASSERT_TRUE(RunUntil(600, [&] { return parcel.transform().position().z > PointOf(belt, 0).z; }));
    PickUp(parcel);
    EXPECT_FALSE(belt.isBeltOcuupied);
    EXPECT_FALSE(belt.isBeltFull);
    EXPECT_FALSE(parcel.isOnBelt);
    Step(90);  // past the 0.7 s after which a carry lets go
    EXPECT_EQ(Held(), &parcel.gameObject());
    EXPECT_EQ(parcel.transform().parent(), &gc().parentOFPickedObj->transform());
    EXPECT_TRUE(Body(parcel).isKinematic()) << "still held, not dropped by the carry";
}

INSTANTIATE_TEST_SUITE_P(Moments, PickParcelOffBeltTest,
                         testing::Values(PickParcelCase{"mid_belt", false}, PickParcelCase{"past_the_end", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeltTest, AJudgeTakingAParcelJustPastTheEndEndsItsCarry) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    Parcel& parcel = MakeParcel(belt.placingPoint->position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(RunUntil(600, [&] { return parcel.Conveyorbelt && !parcel.isOnBelt; }));
    ConveyorBelt::ReleaseParcelToJudge(parcel);  // as a gate under the belt's end does
    EXPECT_EQ(parcel.Conveyorbelt.Get(), nullptr);
    Step(90);
    EXPECT_TRUE(Body(parcel).isKinematic()) << "not dropped from the judge's walk";
    EXPECT_FALSE(belt.isBeltOcuupied);
}

TEST_F(BeltTest, TheSurfaceBlinksGreenForTwoSecondsAndDarkForTwo) {
    ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    ASSERT_TRUE(belt.mat);
    EXPECT_TRUE(belt.mat->IsKeywordEnabled("_EMISSION"));
    const engine::Color green(0, 1, 0, 1), dark(0, 0, 0, 1);
    EXPECT_EQ(belt.mat->emissionColor(), green);
    Step(127);
    EXPECT_EQ(belt.mat->emissionColor(), green);
    Step(2);
    EXPECT_EQ(belt.mat->emissionColor(), dark);
    Step(128);
    EXPECT_EQ(belt.mat->emissionColor(), green);
    ConveyorBelt& other = MakeBelt(kFloor + Vector3(-4.0f, 0.0f, 4.0f));
    EXPECT_NE(other.mat, belt.mat) << "each belt blinks its own material";
}

// ---- the belt as a bought machine -------------------------------------------------------

class BeltPlacementTest : public BeltTest {
protected:
    // A short belt with its record, as opening its delivered box hands it over.
    ConveyorBelt& TakeBelt() {
        const game::ItemData* entry = gm().GetItem(game::CategoryName::Products, 0, 0);
        const engine::Prefab* prefab = entry ? engine::PrefabRegistry::Find(entry->itemPrefab) : nullptr;
        EXPECT_NE(prefab, nullptr);
        if (prefab) {
            engine::GameObject* go = engine::Instantiate(*prefab, kFloor + Vector3(-3.0f, 1.4f, 0.5f),
                                                         engine::Quaternion::identity());
            auto* item = go->GetComponent<game::ItemPickandPlace>();
            item->SetSpawnedItemProp(*entry, go);
            item->AddItemToSavingList();
            if (auto* spawn = go->GetComponent<game::IRuntimeSpawn>()) spawn->OnNewSpawnItem();
        }
        auto* belt = Held() ? Held()->GetComponent<ConveyorBelt>() : nullptr;
        EXPECT_NE(belt, nullptr);
        return *belt;
    }
    void Place(ConveyorBelt& belt) {
        Step(4);  // the preview rests on the floor and its overlaps are counted
        ASSERT_TRUE(belt.canPlaceObject);
        hud().PlaceDynamicItem();
        ASSERT_FALSE(belt.isObjectInteracting);
    }
    int PlacedEvents() const {
        return static_cast<int>(std::count(analytics->requested.begin(), analytics->requested.end(),
                                           std::string("BnkConveyorPlcd_0_0_0")));
    }
};

TEST_F(BeltPlacementTest, PlacedInTheWarehouseItRegistersOnceAndEarnsItsXpOnce) {
    const auto xp = profile().playerXP;
    ConveyorBelt& belt = TakeBelt();
    Place(belt);
    EXPECT_TRUE(Registered(warehouse(), belt));
    EXPECT_TRUE(belt.itemsSavingProps->isPlacedRight);
    EXPECT_EQ(PlacedEvents(), 1);
    EXPECT_EQ(profile().playerXP, xp + 450 / 3);
    EXPECT_EQ(Held(), nullptr);

    // Picked up and put down again: still one entry, the event again, no more XP.
    Step(10);
    belt.OnInteract();
    EXPECT_FALSE(belt.itemsSavingProps->isPlacedRight);
    EXPECT_TRUE(Registered(warehouse(), belt)) << "picking up does not unregister";
    Place(belt);
    EXPECT_TRUE(Registered(warehouse(), belt));
    EXPECT_EQ(PlacedEvents(), 2);
    EXPECT_EQ(profile().playerXP, xp + 450 / 3);
}

TEST_F(BeltPlacementTest, PlacedOutsideTheWarehouseItDoesNotRegisterAndLeavesTheHandsEmpty) {
    StandAt(Vector3());  // back in the test room, outside the warehouse
    ConveyorBelt& belt = TakeBelt();
    Place(belt);
    EXPECT_FALSE(Registered(warehouse(), belt));
    EXPECT_FALSE(belt.itemsSavingProps->isPlacedRight);
    EXPECT_EQ(PlacedEvents(), 0);
    EXPECT_EQ(Held(), nullptr);
    const Vector3 at = belt.transform().position();
    hand().currentInteractingObj.Reset();
    hud().OnInteractBtnPressed();  // a tap at nothing throws only what is held
    Step(30);
    EXPECT_LT(Vector3::Distance(belt.transform().position(), at), 0.01f);
}

TEST_F(BeltPlacementTest, ThrownAwayItLeavesTheRegistry) {
    ConveyorBelt& belt = TakeBelt();
    Place(belt);
    ASSERT_TRUE(Registered(warehouse(), belt));
    Step(10);
    belt.OnInteract();
    Step(2);
    hand().currentInteractingObj.Reset();
    hud().OnInteractBtnPressed();
    EXPECT_EQ(std::count_if(warehouse().warehouseBelt.begin(), warehouse().warehouseBelt.end(),
                            [&](const auto& r) { return r.Get() == &belt.gameObject(); }),
              0);
    Step(10);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(belt.transform().parent(), nullptr);
}

TEST_F(BeltPlacementTest, APlacedBeltComesBackWhereItStoodAndRegistered) {
    ConveyorBelt& belt = TakeBelt();
    Place(belt);
    const Vector3 at = belt.transform().position();
    ASSERT_TRUE(game::ItemsSavingManager::instance->SaveGameData());

    ASSERT_TRUE(EnterGameWorld());
    ConveyorBelt* back = nullptr;
    for (ConveyorBelt* b : engine::FindObjectsOfType<ConveyorBelt>(true))
        if (b->gameObject().name() == "Item_Products_0_0(Clone)") back = b;
    ASSERT_NE(back, nullptr);
    EXPECT_LT(Vector3::Distance(back->transform().position(), at), 1e-3f);
    EXPECT_TRUE(Registered(warehouse(), *back));
    EXPECT_EQ(back->itemName, "Short Conveyor Belt");
}

}  // namespace
}  // namespace test
