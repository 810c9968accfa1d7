// Mounting and leaving the trolley and the hoverboards in the real game world: what the
// player rides, at what speed, what the HUD shows and which ride events are sent.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "VehicleFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace test {
namespace {

using game::VehicleType;
using engine::Vector3;

// Beside the north wall between the guard posts and the office, facing it: the pushed
// trolley overlaps the wall.
const Vector3 kAtNorthWall{4.5f, 0.0f, 13.5f};
const Vector3 kClearOfWall{4.5f, 0.0f, 10.0f};
const Vector3 kNorth{0.0f, 0.0f, 1.0f};

struct MountCase {
    const char* name;
    int level;  // 2 brings the owned trolley
    std::function<void(class MountTable&)> act;
    bool riding;
    VehicleType type;
    bool onTrolley;
    bool onBoard;
    float speed;  // 1.5 s after the act
    std::string toast;
    bool timer;
    std::map<std::string, int> events;
};

std::ostream& operator<<(std::ostream& os, const MountCase& c) { return os << c.name; }

class MountTable : public VehicleTest, public testing::WithParamInterface<MountCase> {
public:
    void Frames(int n) { Step(n); }
    void TapTrolley() { OwnedOf(VehicleType::Trolly)->OnInteract(); }
    void Hold() { HoldSomething(); }
    void FreeHands() { gc().currentPicketItem.Reset(); }
    void Put(const Vector3& at) { PutPlayer(at, kNorth); }
    void Dismount() { rider().OnExitVehicle(); }
    void OwnBoard() {
        owned().SpawnNewVehicle(VehicleType::HoverBoard);
        OwnedOf(VehicleType::HoverBoard)->OnInteract();
    }
    void Rent() { RentWithVideo(Rental(0)); }
    void RentLeaveAndRemountAfterRefusedTrolley() {
        Rent();
        Step(120);
        Dismount();
        Hold();
        TapTrolley();  // refused: hands full
        FreeHands();
        Rental(0).OnInteract();  // paid for: mounted again, its time runs on
    }
    void StepSeconds(float s) { Step(static_cast<int>(s * 64.0f)); }
};

TEST_P(MountTable, StateSpeedAndEvents) {
    const MountCase& c = GetParam();
    EnterWorld(c.level);
    PutPlayer(kClearOfWall, kNorth);
    c.act(*this);
    StepSeconds(1.5f);

    EXPECT_EQ(rider().IsRiding(), c.riding);
    EXPECT_EQ(rider().VehicleType, c.type);
    EXPECT_EQ(gc().isMountedOnTrolley, c.onTrolley);
    EXPECT_EQ(game::Controlsmanager::instance->isOnHoverBoard, c.onBoard);
    EXPECT_FLOAT_EQ(speed(), c.speed);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(TimerShown(), c.timer);
    EXPECT_EQ(hud().vehicleInteractionPanel.Get()->activeSelf(), c.riding);
    for (const auto& [event, count] : c.events) EXPECT_EQ(Sent(event), count) << event;
}

std::vector<MountCase> MountCases() {
    const float walk = 4.5f, stop = 1.0f, board = 6.75f;
    return {
        {"TrolleyFree", 2, [](MountTable& t) { t.TapTrolley(); }, true, VehicleType::Trolly, true, false, walk, "",
         false, {{"usingtrolley", 1}}},
        {"TrolleyFreeDismounted", 2,
         [](MountTable& t) {
             t.TapTrolley();
             t.Frames(10);
             t.Dismount();
         },
         false, VehicleType::Trolly, false, false, walk, "", false, {{"usingtrolley", 1}, {"unmounttrolley", 1}}},
        {"TrolleyTouchingWallRefusesDismount", 2,
         [](MountTable& t) {
             t.TapTrolley();
             t.Put(kAtNorthWall);
             t.Dismount();
         },
         true, VehicleType::Trolly, true, false, stop, "Move the Trolley to a proper spot first!", false,
         {{"usingtrolley", 1}, {"unmounttrolley", 0}}},
        {"TrolleyClearOfWallDismounts", 2,
         [](MountTable& t) {
             t.TapTrolley();
             t.Put(kAtNorthWall);
             t.Dismount();
             t.Put(kClearOfWall);
             t.Dismount();
         },
         false, VehicleType::Trolly, false, false, walk, "Move the Trolley to a proper spot first!", false,
         {{"unmounttrolley", 1}}},
        {"TrolleyHandsFullChangesNothing", 2,
         [](MountTable& t) {
             t.Hold();
             t.TapTrolley();
         },
         false, VehicleType::Walk, false, false, walk, "Already picked item!", false, {{"usingtrolley", 0}}},
        {"BoardOwned", 1, [](MountTable& t) { t.OwnBoard(); }, true, VehicleType::HoverBoard, false, true, board, "",
         false, {{"usinghoverboard", 1}, {"hoverboardtaken", 0}}},
        {"BoardRental", 1, [](MountTable& t) { t.Rent(); }, true, VehicleType::HoverBoard, false, true, board, "",
         true,
         {{"watchhoverboardad", 1}, {"hoverboardadacquired", 1}, {"hoverboardtaken", 1}, {"usinghoverboard", 1}}},
        {"RentalAfterRefusedTrolley", 2, [](MountTable& t) { t.RentLeaveAndRemountAfterRefusedTrolley(); }, true,
         VehicleType::HoverBoard, false, true, board, "Already picked item!", true,
         {{"usingtrolley", 0}, {"usinghoverboard", 2}, {"unmounthoverboard", 1}, {"hoverboardtaken", 1}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Vehicles, MountTable, testing::ValuesIn(MountCases()),
                         [](const testing::TestParamInfo<MountCase>& info) { return std::string(info.param.name); });

// A rental ridden again after a refused trolley mount is still a timed ride: it ends.
TEST_F(MountTable, RentalMountedAgainAfterARefusedTrolleyEnds) {
    EnterWorld(2);
    PutPlayer(kClearOfWall, kNorth);
    RentLeaveAndRemountAfterRefusedTrolley();
    ASSERT_TRUE(rider().IsRiding());
    EXPECT_FALSE(rider().isPurchasedVehicle);
    const float left = rider().acquireTime;
    StepSeconds(2.0f);
    EXPECT_LT(rider().acquireTime, left - 1.5f);
    EXPECT_TRUE(RunUntil(64 * 250, [] { return !rider().IsRiding(); }));
}

// A destroyed obstacle stops holding the trolley back within 1.5 s.
TEST_F(MountTable, ADestroyedObstacleLeavesTheContactsWithinTheRecheck) {
    EnterWorld(2);
    PutPlayer(kClearOfWall, kNorth);
    TapTrolley();
    engine::GameObject* pillar = engine::GameObject::Create("Pillar");
    pillar->transform().SetPosition(kClearOfWall + Vector3(0.0f, 0.5f, 1.6f));
    pillar->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.4f, 1.0f, 0.4f));
    StepSeconds(0.25f);
    game::TrolleyCollision& contact = *rider().trolleyCollision.Get();
    ASSERT_TRUE(contact.IsBlocked());
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    engine::Destroy(pillar);
    Frames(1);
    EXPECT_FALSE(contact.IsBlocked());  // getting off is allowed at once
    ASSERT_TRUE(RunUntil(static_cast<int>(1.6f * 64), [&] { return contact.invalidColliders.empty(); }));
    Frames(1);
    EXPECT_FLOAT_EQ(speed(), 4.5f);
}

// ---- the rental clock ---------------------------------------------------------------

class RentalClock : public VehicleTest {};

TEST_F(RentalClock, FourMinutesFirstShowThreeFiftyNineAndEndAtZero) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(0);
    RentWithVideo(board);
    ASSERT_TRUE(rider().IsRiding());
    EXPECT_EQ(board.totalAdsText.Get()->text(), "0");
    EXPECT_FLOAT_EQ(rider().acquireTime, 240.0f);
    Step(1);
    EXPECT_EQ(TimerText(), "3H : 59M");
    EXPECT_TRUE(TimerShown());

    Step(64 * 235);
    EXPECT_TRUE(rider().IsRiding());
    EXPECT_EQ(TimerText(), "0H : 4M");
    ASSERT_TRUE(RunUntil(64 * 6, [] { return !rider().IsRiding(); }));
    EXPECT_FLOAT_EQ(rider().acquireTime, 0.0f);
    EXPECT_FALSE(TimerShown());
    EXPECT_FALSE(game::Controlsmanager::instance->isOnHoverBoard);
    EXPECT_FLOAT_EQ(speed(), 4.5f);
    // The board went back to its stand and needs its video again.
    EXPECT_TRUE(board.gameObject().activeSelf());
    EXPECT_EQ(board.transform().localPosition(), board.GetInitialPosition());
    EXPECT_EQ(board.totalRVWatched, 0);
    EXPECT_EQ(board.totalAdsText.Get()->text(), "1");
    EXPECT_EQ(Sent("unmounthoverboard"), 0);  // the clock ended it, not the button
}

TEST_F(RentalClock, EarlyDismountKeepsTheTimeAndMountingAgainGoesOn) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(1);
    RentWithVideo(board);
    Step(64 * 60);
    rider().OnExitVehicle();
    const float left = rider().acquireTime;
    EXPECT_NEAR(left, 180.0f, 0.1f);
    // Left on the floor in front of the player, time and all.
    const engine::Transform& body = game::Controlsmanager::instance->transform();
    const Vector3 expected = body.position() + body.forward() * 0.2f;
    EXPECT_NEAR(board.transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(board.transform().position().z, expected.z, 1e-3f);
    EXPECT_FLOAT_EQ(board.transform().position().y, 0.0f);
    EXPECT_TRUE(board.gameObject().activeSelf());

    Step(64 * 30);  // time is counted only while riding
    EXPECT_FLOAT_EQ(rider().acquireTime, left);
    // Leaving a counter view meanwhile leaves the walking speed alone.
    game::Controlsmanager::instance->ActivateControls(true, 3.0f);
    EXPECT_FLOAT_EQ(speed(), 4.5f);

    board.OnInteract();  // paid for: no offer, mounted again
    EXPECT_TRUE(rider().IsRiding());
    EXPECT_FLOAT_EQ(rider().acquireTime, left);
    Step(64);
    EXPECT_TRUE(TimerShown());
    EXPECT_LT(rider().acquireTime, left);
    EXPECT_EQ(TimerText(), "2H : 59M");
    EXPECT_EQ(ads->rewardedRequests, 1);
}

// Left on a raised floor, the board lies at the player's feet, not inside the floor.
TEST_F(RentalClock, ABoardLeftOnTheRampLiesOnIt) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(0);
    RentWithVideo(board);
    PutPlayer(Vector3(-10.0f, 0.0f, 7.0f), Vector3(0.0f, 0.0f, 1.0f), 64);  // the top of the hump
    const float feet = game::Controlsmanager::instance->transform().position().y;
    ASSERT_GT(feet, 0.2f);
    rider().OnExitVehicle();
    EXPECT_FLOAT_EQ(board.transform().position().y, feet);
}

}  // namespace
}  // namespace test
