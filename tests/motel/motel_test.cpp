// The motel's guests arrive by car, park, queue at the reception and move up; a declined
// guest drives off and frees its spot once its car has backed out of it; a check-in gives
// XP only without a receptionist. Nothing in the shipped world opens the motel: these
// tests do.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/motel/MotelFixture.h"

namespace test {
namespace {

// Follows one car from opening to the counter. The spot is taken as soon as the car appears and
// the queue slot as soon as the guest does, so neither can be given away while its owner is still
// on the move.
TEST_F(MotelTest, ACarParksAndItsGuestWalksToTheCounter) {
    game::CustomerManager& m = BuildMotel(1, 3);
    m.OpenMotel(true);
    Step();
    ASSERT_EQ(m.spawnedVehicleParent->childCount(), 1) << "the first car comes on the next frame";
    EXPECT_TRUE(m.parkingPoints[0].isOccupied);
    game::Vehicle* car = m.spawnedVehicleParent->GetChild(0)->gameObject().GetComponent<game::Vehicle>();
    EXPECT_EQ(car->vehicleStatus, VehicleStatus::MovingIn);
    EXPECT_EQ(m.spawnedVehicleIndex, 1);
    EXPECT_EQ(m.spawnedCustomerIndex, 1);
    ASSERT_TRUE(RunUntil(1000, [&] { return car->vehicleStatus == VehicleStatus::Parked; }));
    // Its wheel turned 5 degrees a frame about its right axis.
    const engine::Transform* wheel = car->transform().Find("Wheel");
    ASSERT_NE(wheel, nullptr);
    // At 5 degrees a frame a full turn takes 72 frames, so the check asks only that the wheel is
    // off its starting angle, not for an exact one.
    EXPECT_GT(engine::Quaternion::Angle(wheel->localRotation(), engine::Quaternion::identity()), 1.0f);
    EXPECT_LT(FlatDist(car->transform().position(), m.parkingPoints[0].parkingPoint->position()), 1e-4f);
    EXPECT_TRUE(m.customersList.empty()) << "the guest gets out a second after parking";
    // 80 frames are 1.25 s at 64 frames a second, enough for the one-second wait.
    ASSERT_TRUE(RunUntil(80, [&] { return !m.customersList.empty(); }));
    game::CustomerMovement* guest = Guest(m.customersList.front());
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->customerStatus, CustomerStatus::Idle);
    // The slot is already held although the guest is still idle beside its car.
    EXPECT_TRUE(m.counterQueue[0].isOccupied);
    ASSERT_TRUE(RunUntil(3000, [&] { return Settled(guest); }));
    EXPECT_EQ(guest->customerStatus, CustomerStatus::AtCounter);
    EXPECT_EQ(m.GetCustomerAtCounter(), guest);
    EXPECT_EQ(m.customersInWaiting, 1);
    EXPECT_EQ(Toast(), game::CustomerMovement::kArrivedText);
    EXPECT_EQ(guest->animator->GetInteger("move"), 0);

    // One spot: the next attempts wait 5 s each while the car stands there.
    m.spawningTimer = 0.0f;
    // A timer at zero forces an attempt in this frame. With the only spot taken it is set back to
    // 5 s, and one frame takes off no more than about 0.016 s, hence the bound of 4.9.
    Step();
    EXPECT_GT(m.spawningTimer, 4.9f);
    EXPECT_EQ(m.spawnedVehicleParent->childCount(), 1);
}

TEST_F(MotelTest, ADeclinedGuestDrivesOffAndItsSpotIsFreedOnceTheCarIsOut) {
    game::CustomerManager& m = BuildMotel(1, 3);
    auto guests = QueueUp(m, 1);
    ASSERT_EQ(guests.size(), 1u);
    game::CustomerMovement* guest = guests[0].Get();
    // Held as a Ref because the car is destroyed before the test ends; the Ref then gives null,
    // where a plain pointer would dangle.
    engine::Ref<game::Vehicle> car = guest->customerVehicle;
    guest->OnRejectRoomRequest();
    EXPECT_EQ(m.totalDeclinedCustomers, 1);
    EXPECT_EQ(guest->customerStatus, CustomerStatus::Leaving);
    EXPECT_TRUE(m.customersList.empty());
    // The order checked here is guest leaving, car reversing, car moving out. The spot is freed
    // only at the last step, so no new car can be sent into one that is still backing out.
    ASSERT_TRUE(RunUntil(3000, [&] { return car->vehicleStatus == VehicleStatus::Reversed; }));
    EXPECT_EQ(guests[0].Get(), nullptr) << "the guest got back in";
    EXPECT_FALSE(m.counterQueue[0].isOccupied) << "the queue moved up a second after the decline";
    EXPECT_EQ(m.customersInWaiting, 0);
    EXPECT_TRUE(m.parkingPoints[0].isOccupied) << "backing out, the car still stands in its spot";
    ASSERT_TRUE(RunUntil(600, [&] { return car->vehicleStatus == VehicleStatus::MovingOut; }));
    EXPECT_FALSE(m.parkingPoints[0].isOccupied);
    // Back along the entering route to its first point, where it is removed.
    const engine::Vector3 first = m.vehicleRoutePoints[0].routePoints[0]->position();
    engine::Vector3 last = car->transform().position();
    // The position is saved in each frame while the car exists, since it cannot be read once the
    // car is gone.
    ASSERT_TRUE(RunUntil(1500, [&] {
        if (car.Get()) last = car->transform().position();
        return car.Get() == nullptr;
    }));
    // At speed 8 a car covers 8 / 64 = 0.125 units a frame, so the last position seen can be one
    // such step short of the point where it was removed; the 0.2 covers that.
    EXPECT_LT(engine::Vector3::Distance(last, first), game::Vehicle::kReach + 0.2f);
    Step();
    EXPECT_EQ(m.spawnedVehicleParent->childCount(), 0);
}

// The first call takes the guest out of the AtCounter state, so its repeats do nothing, whether
// they come from the player's side or the receptionist's. Each call that got through would also
// start a shift of the queue.
TEST_F(MotelTest, ADeclineIsCountedOnce) {
    game::CustomerManager& m = BuildMotel(2, 3);
    auto guests = QueueUp(m, 2);
    ASSERT_EQ(guests.size(), 2u);
    guests[0]->OnRejectRoomRequest();
    guests[0]->OnRejectRoomRequest();
    guests[0]->OnRejectRoomRequestReceptionist();
    guests[1]->OnRejectRoomRequest();  // not at the counter: nothing
    EXPECT_EQ(m.totalDeclinedCustomers, 1);
    ASSERT_TRUE(RunUntil(3000, [&] { return guests[1]->customerStatus == CustomerStatus::AtCounter; }));
    // About 3 s, well past the one-second delay of a shift, so a surplus shift would have shown by
    // now.
    Step(200);
    EXPECT_EQ(guests[1]->queueIndex, 0);
    EXPECT_EQ(m.counterQueue[0].queCustomerRef.Get(), &guests[1]->gameObject());
    EXPECT_FALSE(m.counterQueue[1].isOccupied) << "one shift, not three";
    EXPECT_EQ(m.customersInWaiting, 1);
}

// With slots 0, 1 and 2 full, the decline empties slot 0; the second guest moves from 1 to 0, the
// third from 2 to 1, and slot 2 falls free.
TEST_F(MotelTest, TheQueueMovesUpEveryWaitingGuest) {
    game::CustomerManager& m = BuildMotel(3, 3);
    auto guests = QueueUp(m, 3);
    ASSERT_EQ(guests.size(), 3u);
    EXPECT_EQ(m.customersInWaiting, 3);
    // Clears the arrival message left by the first guest, so that the last check can only see a
    // new one.
    hud().instructionsText->SetText("");
    guests[0]->OnRejectRoomRequest();
    // The queue moves a second after the decline, and until then both guests still count as
    // settled. Without these 70 frames the wait below would end at once on the old places.
    Step(70);
    ASSERT_TRUE(RunUntil(3000, [&] { return Settled(guests[1].Get()) && Settled(guests[2].Get()); }));
    EXPECT_EQ(guests[1]->customerStatus, CustomerStatus::AtCounter);
    EXPECT_EQ(guests[1]->queueIndex, 0);
    EXPECT_EQ(guests[2]->customerStatus, CustomerStatus::InQueue);
    EXPECT_EQ(guests[2]->queueIndex, 1);
    EXPECT_EQ(m.counterQueue[0].queCustomerRef.Get(), &guests[1]->gameObject());
    EXPECT_EQ(m.counterQueue[1].queCustomerRef.Get(), &guests[2]->gameObject());
    EXPECT_FALSE(m.counterQueue[2].isOccupied);
    EXPECT_EQ(m.customersInWaiting, 2);
    EXPECT_NE(Toast(), game::CustomerMovement::kArrivedText) << "moving up is no new arrival";
}

// A guest holds a slot before it starts walking. If the queue shifts in that time, it has to walk
// to the new slot and not to the one it was first given.
TEST_F(MotelTest, AGuestInItsFirstSecondMovesUpToo) {
    game::CustomerManager& m = BuildMotel(2, 3);
    auto guests = QueueUp(m, 1);
    ASSERT_EQ(guests.size(), 1u);
    SendCar(m);
    ASSERT_TRUE(RunUntil(2000, [&] { return m.customersList.size() == 2; }));
    engine::Ref<game::CustomerMovement> late(Guest(m.customersList.back()));
    ASSERT_EQ(late->customerStatus, CustomerStatus::Idle);
    EXPECT_EQ(late->queueIndex, 1);
    // Both steps are called directly instead of through a decline, whose shift comes a second
    // later and would miss the short time in which the late guest is still idle.
    guests[0]->OnLeavingArea(-1);
    m.OnRemoveCustomerFromQueue();  // still in its first second
    ASSERT_TRUE(RunUntil(3000, [&] { return Settled(late.Get()); }));
    EXPECT_EQ(late->customerStatus, CustomerStatus::AtCounter);
    EXPECT_EQ(late->queueIndex, 0);
    // Slots are 2 units apart, so this tolerance tells slot 0 from the guest's first slot, 1.
    EXPECT_LT(FlatDist(late->transform().position(), m.counterQueue[0].queuePoint->position()), 0.11f);
}

TEST_F(MotelTest, AGuestSentBackInItsFirstSecondDoesNotSetOffForTheQueue) {
    game::CustomerManager& m = BuildMotel(1, 3);
    SendCar(m);
    ASSERT_TRUE(RunUntil(2000, [&] { return m.customersList.size() == 1; }));
    engine::Ref<game::CustomerMovement> guest(Guest(m.customersList.back()));
    engine::Ref<game::Vehicle> car = guest->customerVehicle;
    guest->OnLeavingArea(-1);
    bool setOff = false;
    // The state is watched in every frame, because a short spell of walking to the counter would
    // not show at the end. The wait lasts until the car is gone, which covers the whole departure.
    ASSERT_TRUE(RunUntil(1500, [&] {
        if (guest.Get() && guest->customerStatus == CustomerStatus::MovingToCounter) setOff = true;
        return car.Get() == nullptr;
    }));
    EXPECT_FALSE(setOff) << "its first-second call ended with its state";
}

// One row of the table; name also becomes the end of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct CheckInCase {
    const char* name;
    bool receptionist;
    int xp;
};

class CheckInTable : public MotelTest, public testing::WithParamInterface<CheckInCase> {};

TEST_P(CheckInTable, XpOnlyWithoutAReceptionist) {
    game::CustomerManager& m = BuildMotel(1, 3);
    // Set before the first guest arrives; a bare object is enough to stand for a receptionist
    // here.
    if (GetParam().receptionist) m.receptionist.Reset(engine::GameObject::Create("Receptionist"));
    // The served flag is kept in the stored preferences, so a value from an earlier check-in would
    // spoil the first expectation.
    engine::PlayerPrefs::DeleteKey(game::CustomerManager::kServedKey);
    EXPECT_FALSE(m.IsCustomerServed());
    auto guests = QueueUp(m, 1);
    ASSERT_EQ(guests.size(), 1u);
    const auto xpBefore = profile().playerXP;
    // The manager counts the allotment and the guest takes the key; a check-in needs both calls.
    m.OnAllotRoom();
    guests[0]->OnRoomAssigned();
    guests[0]->OnRoomAssigned();  // the key is handed over once
    EXPECT_EQ(guests[0]->customerStatus, CustomerStatus::Idle);
    EXPECT_EQ(guests[0]->animator->CountHistory(engine::AnimatorEventKind::TriggerSet, "takeKey"), 1);
    // 3.2 * 64 is 204.8, cut to 204 frames or about 3.19 s: long enough for the guest to take the
    // key and set off, but too short for the queue's further second.
    Step(static_cast<int>(3.2 * 64));
    EXPECT_EQ(guests[0]->customerStatus, CustomerStatus::MovingToRoom);
    EXPECT_TRUE(m.customersList.empty());
    EXPECT_TRUE(m.counterQueue[0].isOccupied) << "the queue moves up a second later";
    Step(70);
    EXPECT_FALSE(m.counterQueue[0].isOccupied);
    // Compared as a difference, since the profile may already hold XP.
    EXPECT_EQ(profile().playerXP - xpBefore, GetParam().xp);
    EXPECT_EQ(m.totalAllotedCustomers, 1);
    EXPECT_TRUE(m.IsCustomerServed());
}

INSTANTIATE_TEST_SUITE_P(CheckIn, CheckInTable,
                         testing::Values(CheckInCase{"WithoutReceptionist", false, 10},
                                         CheckInCase{"WithReceptionist", true, 0}),
                         [](const testing::TestParamInfo<CheckInCase>& info) { return std::string(info.param.name); });

// Each case empties one list and leaves the others whole, so the expected line can only come from
// that list. A manager refused this way must stay idle even when it is told to open.
TEST_F(MotelTest, EmptyListsAreRefusedWithALogLine) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the manager as their argument.
        void (*spoil)(game::CustomerManager&);
        const char* line;
    };
    const Case cases[] = {
        {"no guests", [](game::CustomerManager& m) { m.availableCustomers.clear(); }, "no guest templates"},
        {"no cars", [](game::CustomerManager& m) { m.availableCars.clear(); }, "no car templates"},
        {"no routes", [](game::CustomerManager& m) { m.vehicleRoutePoints.clear(); }, "no entering routes with points"},
        {"empty route", [](game::CustomerManager& m) { m.vehicleRoutePoints[0].routePoints.clear(); },
         "no entering routes with points"},
        {"no spots", [](game::CustomerManager& m) { m.parkingPoints.clear(); }, "no parking spots"},
        {"no slots", [](game::CustomerManager& m) { m.counterQueue.clear(); }, "no queue slots"},
    };
    // Supplies the intact lists and is never opened itself, so its car parent has to stay empty
    // throughout.
    game::CustomerManager& good = BuildMotel(1, 1);
    for (const Case& c : cases) {
        // A new capture for each case; two of them expect the same line, and an older entry would
        // satisfy the second.
        engine::LogCapture log;
        auto* go = engine::GameObject::Create(std::string("Spoilt ") + c.name);
        go->SetActive(false);
        auto* m = go->AddComponent<game::CustomerManager>();
        m->availableCustomers = good.availableCustomers;
        m->availableCars = good.availableCars;
        m->vehicleRoutePoints = good.vehicleRoutePoints;
        m->parkingPoints = good.parkingPoints;
        m->counterQueue = good.counterQueue;
        // Spoiled before the object is activated, because the lists are checked when the manager
        // starts.
        c.spoil(*m);
        go->SetActive(true);
        Step(2);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.line)) << c.name;
        EXPECT_FALSE(m->CanSpawn()) << c.name;
        m->UpdateGameStatus(true);
        m->OpenMotel(true);
        Step(5);
        EXPECT_EQ(good.spawnedVehicleParent->childCount(), 0) << c.name;
        // Removed before the next case, so spoilt managers do not pile up beside the good one.
        engine::Destroy(go);
        Step();
    }
    // The guest and car lists hold two entries each and the spot list one, so 5 is outside them
    // all; the call gives null and spawns nothing.
    EXPECT_EQ(good.SpawnSavedCustomer(5, 0, 0, false, nullptr, {}), nullptr) << "an index outside its list";
}

// A restored guest skips the drive and the queue: its car is Parked from the first frame and the
// guest starts at a room point.
TEST_F(MotelTest, ASavedGuestComesBackInItsRoomWithItsCarParked) {
    game::CustomerManager& m = BuildMotel(1, 1);
    std::vector<engine::Ref<engine::Transform>> room = {engine::Ref<engine::Transform>(Point("Room A", 10.0f, 10.0f)),
                                                        engine::Ref<engine::Transform>(Point("Room B", 12.0f, 10.0f))};
    engine::GameObject* go = m.SpawnSavedCustomer(0, 1, 0, false, room[0].Get(), room);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(m.parkingPoints[0].isOccupied);
    game::Vehicle* car = m.spawnedVehicleParent->GetChild(0)->gameObject().GetComponent<game::Vehicle>();
    EXPECT_EQ(car->vehicleStatus, VehicleStatus::Parked);
    // The same call again finds the spot occupied and gives null, so a spot cannot get two cars.
    EXPECT_EQ(m.SpawnSavedCustomer(0, 1, 0, false, room[0].Get(), room), nullptr) << "its spot is taken";
    game::CustomerMovement* guest = go->GetComponent<game::CustomerMovement>();
    // The room points are 2 units apart and a guest walks at 3 units a second, so five seconds
    // leave ample time.
    ASSERT_TRUE(RunUntil(5 * 64, [&] { return guest->customerStatus == CustomerStatus::InRoom; }));
    EXPECT_EQ(guest->targetPoint.Get(), room[1].Get());
    // An agent name index with no match gives -1.
    EXPECT_EQ(game::CustomerMovement::GetAgentId(99), -1);
}

}  // namespace
}  // namespace test
