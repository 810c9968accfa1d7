// The rental hoverboards' offer panel and their coming back after a ride, the owned
// vehicles kept in "VehiclesData", and the trolley on its ramp.
#include <gtest/gtest.h>

#include <string>

#include "VehicleFixture.h"
#include "content/MenuScene.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/device/Intents.h"
#include "engine/physics/Collider.h"
#include "engine/core/Time.h"

namespace test {
namespace {

using game::VehicleType;
using engine::Vector3;

const Vector3 kNorth{0.0f, 0.0f, 1.0f};

// ---- the offer panel ----------------------------------------------------------------

class OfferPanel : public VehicleTest {
protected:
    bool PanelShown() const { return hud().vehicleRVPanel.Get()->activeSelf(); }
};

TEST_F(OfferPanel, AimedRentalOpensItsOfferAndLookingAwayClosesIt) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(0);
    board.OnHoverItems();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(hud().vehicleRVPanelHeadingText.Get()->text(), "ACQUIRE A Hoverboard");
    EXPECT_EQ(hud().vehicleBenifit.Get()->text(), "<b>+50% Speed</b>\n (For 4 Minutes)");
    EXPECT_EQ(hud().totalRVNeededVehicleText.Get()->text(), "1");
    EXPECT_EQ(hud().vehicleIcon.Get()->sprite(), "icon_hoverboard");
    board.TurnOffOutline();
    EXPECT_FALSE(PanelShown());
    // A tap opens it as the aim does; nothing is ridden before the video.
    board.OnInteract();
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(rider().IsRiding());
}

TEST_F(OfferPanel, OfflineOpensTheNoInternetPanelAndRequestsNoVideo) {
    EnterWorld(1);
    Rental(0).OnHoverItems();
    game::InternetConnectivity::instance->InterNetAvailable = false;
    hud().OnPressWatchRVMonetization();
    EXPECT_EQ(Sent("Clickhoverbox_no_net"), 1);
    EXPECT_EQ(Sent("watchhoverboardad"), 0);
    EXPECT_EQ(ads->rewardedRequests, 0);
    EXPECT_TRUE(hud().turnInternetOnPanel.Get()->activeSelf());
    const std::size_t before = engine::OpenRequests::Count(engine::OpenRequest::Kind::AndroidIntent);
    hud().OpenOSInternetSettings();
    EXPECT_EQ(engine::OpenRequests::Count(engine::OpenRequest::Kind::AndroidIntent), before + 1);
    EXPECT_TRUE(hud().turnInternetOnPanel.Get()->activeSelf());
    hud().CloseNoNetPanel();
    EXPECT_FALSE(hud().turnInternetOnPanel.Get()->activeSelf());
}

TEST_F(OfferPanel, FailedVideoGrantsNothingAndSaysWhy) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(0);
    board.OnHoverItems();
    game::InternetConnectivity::instance->InterNetAvailable = true;
    ads->outcome = FakeAds::Outcome::Failure;
    ads->failureMessage = "Reward Failed!";
    hud().OnPressWatchRVMonetization();
    EXPECT_EQ(Sent("hoverboardnoad"), 1);
    EXPECT_EQ(Sent("hoverboardadacquired"), 0);
    EXPECT_EQ(board.totalRVWatched, 0);
    EXPECT_FALSE(rider().IsRiding());
    EXPECT_EQ(Toast(), "Reward Failed!");
    EXPECT_EQ(RentalsShown(), 3);
}

// The video answers for the board that was offered when the button was pressed.
TEST_F(OfferPanel, ALateRewardGoesToTheBoardThatWasOffered) {
    EnterWorld(1);
    game::PlayerVechicle& first = Rental(0);
    first.OnHoverItems();
    game::InternetConnectivity::instance->InterNetAvailable = true;
    ads->outcome = FakeAds::Outcome::Hold;
    hud().OnPressWatchRVMonetization();
    first.TurnOffOutline();
    Rental(2).OnHoverItems();  // another offer replaces the stored one
    ads->heldSuccess("Reward Received!");
    EXPECT_EQ(first.totalRVWatched, 1);
    EXPECT_EQ(Rental(2).totalRVWatched, 0);
    EXPECT_EQ(rider().recentAcquiredVehicleId, first.vehicleId);
}

// ---- the rental boards coming back --------------------------------------------------

class RentalBoards : public VehicleTest {
protected:
    void RideAndLeave() {
        RentWithVideo(Rental(0));
        ASSERT_EQ(RentalsShown(), 0);
        Step(64 * 5);
        rider().OnExitVehicle();
    }
    // Seconds until the boards are shown again, at most `limit`.
    double SecondsUntilShown(double limit) {
        const double from = engine::Time::time();
        const bool shown = RunUntil(static_cast<int>(limit * 64), [] { return RentalsShown() == 3; });
        return shown ? engine::Time::time() - from : -1.0;
    }
};

TEST_F(RentalBoards, ShownAfterStartHiddenWhileTakenBackSixteenSecondsAfterTheRide) {
    EnterWorld(1);
    EXPECT_EQ(RentalsShown(), 3);
    RideAndLeave();
    EXPECT_EQ(RentalsShown(), 1);  // the one left on the floor
    EXPECT_NEAR(SecondsUntilShown(30), 16.0, 0.1);
    // The early-dismounted board stays where it was left while its time runs.
    EXPECT_NE(Rental(0).transform().localPosition(), Rental(0).GetInitialPosition());
    EXPECT_EQ(Rental(1).transform().localPosition(), Rental(1).GetInitialPosition());
}

TEST_F(RentalBoards, AfterTheThirdRideTheyWaitTheLongCoolDown) {
    EnterWorld(1);
    for (int ride = 1; ride <= 3; ++ride) {
        game::PlayerVechicle& board = Rental(ride - 1);
        RentWithVideo(board);
        ASSERT_TRUE(rider().IsRiding()) << ride;
        Step(64 * 5);
        rider().OnExitVehicle();
        const double expected = ride < 3 ? 16.0 : offers().reSpawnTimerVehicleInitial + 1.0;
        EXPECT_NEAR(SecondsUntilShown(expected + 10), expected, 0.1) << ride;
    }
    EXPECT_EQ(offers().totalHoverBoardsAdsWatched, 0);
}

// A board mounted again during the cool-down stops it: no second copy of the ridden
// board comes back while it is ridden.
TEST_F(RentalBoards, MountingAgainStopsTheCoolDown) {
    EnterWorld(1);
    game::PlayerVechicle& board = Rental(0);
    RideAndLeave();
    Step(64 * 5);
    board.OnInteract();
    ASSERT_TRUE(rider().IsRiding());
    Step(64 * 20);
    EXPECT_EQ(RentalsShown(), 0);
    EXPECT_FALSE(board.gameObject().activeSelf());
}

TEST_F(RentalBoards, AnOwnedBoardHidesThemForTheVisitAndItsRideStartsNoCoolDown) {
    EnterWorld(1);
    owned().SpawnNewVehicle(VehicleType::HoverBoard);
    EXPECT_EQ(RentalsShown(), 0);
    game::PlayerVechicle* mine = OwnedOf(VehicleType::HoverBoard);
    ASSERT_NE(mine, nullptr);
    mine->OnInteract();
    Step(64 * 5);
    rider().OnExitVehicle();
    EXPECT_FALSE(offers().startResponeVehicleTimer);
    Step(64 * 30);
    EXPECT_EQ(RentalsShown(), 0);
    EXPECT_TRUE(mine->gameObject().activeSelf());
}

// ---- owned vehicles in "VehiclesData" -------------------------------------------------

class OwnedVehicles : public VehicleTest {
protected:
    void GoHomeAndBack() {
        hud().OnPressHome();
        ASSERT_TRUE(RunUntil(64 * 20, [] {
            return engine::SceneManager::GetActiveScene().buildIndex() == content::kMenuSceneIndex;
        }));
        Step(64 * 3);  // the menu's start-up
        ASSERT_TRUE(EnterGameWorld());
        Step(90);
    }
    static Vector3 Spot(const char* name) { return engine::GameObject::Find(name)->transform().position(); }
};

TEST_F(OwnedVehicles, SurviveGoingHomeAndBackAtTheirSpots) {
    EnterWorld(2);
    game::PlayerVechicle* trolley = OwnedOf(VehicleType::Trolly);
    ASSERT_NE(trolley, nullptr);
    EXPECT_EQ(trolley->transform().position(), Spot("TrolleyParkingSpot"));
    ASSERT_EQ(owned().saveData.savedVehicles.size(), 1u);
    owned().SpawnNewVehicle(VehicleType::HoverBoard);
    // Ride the trolley elsewhere and leave it there.
    trolley->OnInteract();
    PutPlayer(Vector3(3.0f, 0.0f, 2.0f), kNorth);
    rider().OnExitVehicle();
    ASSERT_FALSE(rider().IsRiding());

    GoHomeAndBack();
    ASSERT_EQ(owned().saveData.savedVehicles.size(), 2u);
    EXPECT_EQ(owned().spawnedVehciles.size(), 2u);
    ASSERT_NE(OwnedOf(VehicleType::Trolly), nullptr);
    ASSERT_NE(OwnedOf(VehicleType::HoverBoard), nullptr);
    EXPECT_EQ(OwnedOf(VehicleType::Trolly)->transform().position(), Spot("TrolleyParkingSpot"));
    EXPECT_EQ(OwnedOf(VehicleType::HoverBoard)->transform().position(), Spot("HoverboardParkingSpot"));
    EXPECT_TRUE(OwnedOf(VehicleType::Trolly)->purchasedVehicle);
    EXPECT_EQ(RentalsShown(), 0);  // a hoverboard of one's own: no rentals
    // No second trolley is handed over to a player who has one.
    EXPECT_EQ(owned().saveData.savedVehicles.size(), 2u);
}

TEST_F(OwnedVehicles, ARestartReadsThemFromTheRecord) {
    game::VehiclesSaveableData record;
    record.savedVehicles = {{static_cast<int>(VehicleType::HoverBoard), 0},
                            {static_cast<int>(VehicleType::Scooter), 0},  // a kind with no spot: skipped
                            {static_cast<int>(VehicleType::Trolly), 5}};  // a spot that does not exist
    ASSERT_TRUE(game::SerializationManager::Save(record, "VehiclesData"));
    engine::LogCapture log;
    EnterWorld(1);
    EXPECT_EQ(owned().spawnedVehciles.size(), 1u);
    ASSERT_NE(OwnedOf(VehicleType::HoverBoard), nullptr);
    EXPECT_EQ(OwnedOf(VehicleType::HoverBoard)->transform().position(), Spot("HoverboardParkingSpot"));
    int missing = 0;
    for (const auto& e : log.entries()) missing += e.message == "Vehicle properties or spawn position is null." ? 1 : 0;
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(RentalsShown(), 0);
    // The record is written back as it was read: entries are never dropped.
    hud().SaveGameData();
    ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
    auto back = game::SerializationManager::LoadFile<game::VehiclesSaveableData>("VehiclesData");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->savedVehicles.size(), 3u);
}

TEST_F(OwnedVehicles, NoFreeSpotAddsNothing) {
    EnterWorld(2);
    ASSERT_NE(OwnedOf(VehicleType::Trolly), nullptr);
    owned().SpawnNewVehicle(VehicleType::Trolly);  // its one spot is taken
    owned().SpawnNewVehicle(VehicleType::GolfCart);  // a kind the table does not hold
    EXPECT_EQ(owned().spawnedVehciles.size(), 1u);
    EXPECT_EQ(owned().saveData.savedVehicles.size(), 1u);
}

// ---- the trolley on its ramp -----------------------------------------------------------

TEST_F(VehicleTest, TrolleyTiltsOnTheRampAndTheFloorNeverBlocksIt) {
    EnterWorld(2);
    OwnedOf(VehicleType::Trolly)->OnInteract();
    engine::Transform& mount = *rider().trollyParent.Get();
    const Vector3 level = mount.localPosition();
    PutPlayer(Vector3(-10.0f, 0.0f, 5.5f), kNorth, 64);  // the trolley over the ramp
    EXPECT_NEAR(mount.localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(mount.localRotation(), engine::Quaternion::Euler(-45, 0, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(mount.localScale().x, 0.6f, 1e-4f);
    // Standing on the ramp's floor holds nothing back.
    EXPECT_FALSE(rider().trolleyCollision.Get()->IsBlocked());
    EXPECT_FLOAT_EQ(speed(), 4.5f);

    PutPlayer(Vector3(-6.0f, 0.0f, 0.0f), kNorth, 64);
    EXPECT_EQ(mount.localPosition(), level);
    EXPECT_NEAR(mount.localScale().x, 1.0f, 1e-4f);
    rider().OnExitVehicle();
    EXPECT_FALSE(rider().IsRiding());
}

// What the trolley carries rides along without colliding while it is pushed.
TEST_F(VehicleTest, CarriedThingsRideAlongWithTheirCollidersOffWhilePushed) {
    EnterWorld(2);
    game::PlayerVechicle& trolley = *OwnedOf(VehicleType::Trolly);
    engine::GameObject* parcel = engine::GameObject::Create("Carried Box", trolley.itemsContainer.Get());
    auto* box = parcel->AddComponent<engine::BoxCollider>();
    trolley.OnInteract();
    EXPECT_FALSE(box->enabled());
    PutPlayer(Vector3(2.0f, 0.0f, 0.0f), kNorth);
    const Vector3 pushedTo = parcel->transform().position();
    EXPECT_NEAR(pushedTo.x, 2.0f, 0.05f);
    rider().OnExitVehicle();
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(parcel->transform().position(), pushedTo);
}

}  // namespace
}  // namespace test
