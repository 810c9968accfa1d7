// The warehouse's day: the clock and its wrap, the batches, tasks counted from cleared
// delivery areas, the quota, the bed and the new day with its routes and doors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SerializationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "tests/warehouse/WarehouseFixture.h"
#include "warehouse/WarehouseBed.h"

namespace {

constexpr float kFrame = static_cast<float>(test::kFrame);

class DayTest : public test::WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        EnterAsReturningPlayer();
        ASSERT_TRUE(WaitForBatch());
        Step(30);
    }

    // The player takes every delivered parcel out of its area (standing outside) and
    // puts it away.
    void ClearAreas() {
        for (game::Parcel* p : Parcels()) {
            if (!p->Area) continue;
            p->OnInteract();
            gc().currentPicketItem.Reset();
            pm().RemoveSpawnedParcel(&p->gameObject());
            engine::Destroy(&p->gameObject());
        }
        Step();
    }

    void ClearBatches(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(WaitForBatch());
            Step(30);
            ClearAreas();
        }
    }

    engine::Collider& PlayerCollider() {
        return *engine::FindObjectOfType<game::Controlsmanager>()->gameObject().GetComponent<engine::Collider>();
    }

    game::DoorOpen& GateDoor(const char* gate) {
        return *engine::UiProbe::FindByName(std::string(gate) + " Door")->GetComponent<game::DoorOpen>();
    }

    game::WarehouseBed& Bed() { return *engine::UiProbe::FindByName("Warehouse Bed")->GetComponent<game::WarehouseBed>(); }
};

TEST_F(DayTest, ExactlyTheDayLengthDoesNotEndTheDayTheFirstFramePastItDoes) {
    gc().gameData.currentTime = 240.0f - kFrame;
    Step();
    EXPECT_FLOAT_EQ(gc().gameData.currentTime, 240.0f);
    EXPECT_EQ(Shown("TimeDisplay"), "04:00 AM");
    Step();
    EXPECT_FLOAT_EQ(gc().gameData.currentTime, 0.0f) << "the quota is unmet: the same day starts over";
    EXPECT_EQ(gc().gameData.currentDay, 1);
    EXPECT_EQ(Shown("TimeDisplay"), "12:00 AM");
}

TEST_F(DayTest, OnceTheQuotaIsMetTheClockRunsOnAndAsksForSleep) {
    record().currentTaskProgress = pm().GetTotalTasksForToday();
    gc().gameData.currentTime = 240.0f - kFrame;
    Step(3);
    EXPECT_GT(gc().gameData.currentTime, 240.0f);
    EXPECT_EQ(Progress(), game::ParcelManager::kAllTasksDone);
    gc().gameData.currentTime = 720.0f - kFrame;
    Step(2);
    EXPECT_EQ(Shown("TimeDisplay"), "12:00 PM");
}

// Leaving the warehouse or tapping the bed with full hands hides the line; while the quota
// is met and nobody has slept, the prompt comes back.
TEST_F(DayTest, TheSleepPromptComesBackUntilThePlayerSleeps) {
    record().currentTaskProgress = pm().GetTotalTasksForToday();
    wm().UpdateAroundWarehouseTrigger(false);  // out of the warehouse
    Step(2);
    EXPECT_EQ(Progress(), game::ParcelManager::kAllTasksDone);
    gc().currentPicketItem = engine::GameObject::Create("Held");
    Bed().OnInteract();
    EXPECT_EQ(Toast(), "Item Already Picked");
    Step(2);
    EXPECT_EQ(Progress(), game::ParcelManager::kAllTasksDone);
}

// The refusal goes after a toast's time, and not before.
TEST_F(DayTest, TheBedsRefusalLeavesTheProgressLineAfterThreeSeconds) {
    Bed().OnInteract();
    EXPECT_EQ(Progress(), game::WarehouseBed::kNotYet);
    Step(static_cast<int>(2.5f / kFrame));
    EXPECT_EQ(Progress(), game::WarehouseBed::kNotYet);
    Step(static_cast<int>(1.0f / kFrame));
    EXPECT_EQ(Progress(), "");
}

TEST_F(DayTest, TheWeekdayAndItsQuota) {
    EXPECT_EQ(Shown("DayDisplay"), "Tuesday");
    EXPECT_EQ(pm().GetTotalTasksForToday(), 3);
    gc().gameData.currentDay = 5;
    EXPECT_EQ(pm().GetTotalTasksForToday(), 2) << "Saturday";
    gc().gameData.currentDay = 7;
    Step();
    EXPECT_EQ(Shown("DayDisplay"), "Monday");
}

TEST_F(DayTest, ABatchBringsItsSizeToEverySpawnPointOneParcelEveryThreeTenths) {
    ClearAreas();  // the first task; the next batch begins
    EXPECT_FALSE(pm().AllParcelSpawn);
    pm().minSpawn = pm().maxSpawn = 2;
    // This batch was drawn already; the one after uses the fixed size.
    ASSERT_TRUE(WaitForBatch());
    Step(30);
    ClearAreas();
    const double start = engine::Time::timeAsDouble();
    std::vector<int> before;
    for (const auto& p : pm().spawnPoints) before.push_back(p.parcelCount);
    std::vector<double> arrivals;
    size_t seen = pm().spawnedParcels.size();
    ASSERT_TRUE(RunUntil(600, [&] {
        if (pm().spawnedParcels.size() > seen) {
            seen = pm().spawnedParcels.size();
            arrivals.push_back(engine::Time::timeAsDouble() - start);
        }
        return pm().AllParcelSpawn;
    }));
    ASSERT_EQ(arrivals.size(), 6u);
    EXPECT_NEAR(arrivals[0], 1.0, 2 * test::kFrame);
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 0.3, 2 * test::kFrame);
    for (size_t j = 0; j < pm().spawnPoints.size(); ++j) EXPECT_EQ(pm().spawnPoints[j].parcelCount - before[j], 2);
}

TEST_F(DayTest, AClearedBatchCountsOneTaskAndBringsTheNext) {
    EXPECT_EQ(record().currentTaskProgress, 0);
    ClearAreas();
    EXPECT_EQ(record().currentTaskProgress, 1);
    EXPECT_EQ(Board("CompletedTaskToday"), "1");
    EXPECT_EQ(Board("TotalTaskToday"), "3");
    EXPECT_FALSE(pm().AllParcelSpawn) << "the next batch is on its way";
    EXPECT_TRUE(WaitForBatch());
}

TEST_F(DayTest, WalkingInAndOutOfAnEmptyAreaDoesNotCountTheClearedBatchAgain) {
    ClearAreas();
    ASSERT_EQ(record().currentTaskProgress, 1);
    // Before the next batch's first parcel arrives, the player crosses an empty area.
    game::ParcelTriggerChecker& area = Area(2);
    area.OnTriggerEnter(PlayerCollider());
    area.OnTriggerExit(PlayerCollider());
    area.OnTriggerEnter(PlayerCollider());
    area.OnTriggerExit(PlayerCollider());
    EXPECT_EQ(record().currentTaskProgress, 1);
    ASSERT_TRUE(WaitForBatch());
    Step(60);
    const size_t delivered = Parcels().size();
    Step(300);
    EXPECT_EQ(Parcels().size(), delivered) << "no second batch ran";
}

TEST_F(DayTest, TheQuotaMetEndsTheDeliveriesAndTheStorageDoorWaits) {
    ClearBatches(3);
    EXPECT_EQ(record().currentTaskProgress, 3);
    EXPECT_EQ(Progress(), game::ParcelManager::kAllTasksDone);
    Step(200);
    EXPECT_FALSE(pm().AllParcelSpawn);
    EXPECT_TRUE(Parcels().empty()) << "no batch after the last task";
    auto* storage = engine::UiProbe::FindByName("StorageDoor")->GetComponent<game::DoorOpenBtn>();
    storage->OnInteract();
    EXPECT_EQ(Toast(), "Waiting For Deliver Truck");
}

TEST_F(DayTest, TheBedRefusesBeforeTheQuotaAndStartsOneNewDayAfterIt) {
    Bed().OnInteract();
    EXPECT_TRUE(analytics->Requested("TrySleep"));
    EXPECT_EQ(Progress(), "Finish all deliveries first. Then it's bedtime!");
    EXPECT_EQ(gc().gameData.currentDay, 1);

    record().currentTaskProgress = 3;
    record().DailyValidSubmission = 4;
    gc().gameData.currentTime = 250.0f;
    Bed().OnInteract();
    Bed().OnInteract();  // a second tap while the night begins
    EXPECT_TRUE(analytics->Requested("PlayerSleep"));
    ASSERT_TRUE(RunUntil(600, [&] { return Progress() == game::ParcelManager::kGoodMorning; }));
    EXPECT_EQ(gc().gameData.currentDay, 2) << "one new day";
    EXPECT_LT(gc().gameData.currentTime, 2.0f);
    EXPECT_EQ(record().currentTaskProgress, 0);
    EXPECT_EQ(record().DailyValidSubmission, 0);
    EXPECT_EQ(Shown("DayDisplay"), "Wednesday");
    // Wednesday: Road, Rail, Air.
    EXPECT_FALSE(GateDoor("Road Gate").isLock);
    EXPECT_FALSE(GateDoor("Rail Gate").isLock);
    EXPECT_FALSE(GateDoor("Air Gate").isLock);
    EXPECT_TRUE(GateDoor("Sea Gate").isLock);
    EXPECT_TRUE(WaitForBatch()) << "the new day's first batch";
    Step(600);
    EXPECT_EQ(gc().gameData.currentDay, 2);
}

// The night's fade takes a few seconds; a save in it writes the day and its counts together.
TEST_F(DayTest, TheNewDayAndItsEmptyDailyCountsComeInOneStep) {
    record().currentTaskProgress = 3;
    record().DailyValidSubmission = 4;
    record().DailyinValidSubmission = 2;
    Bed().OnInteract();
    ASSERT_TRUE(RunUntil(900, [&] { return gc().gameData.currentDay == 2; }));
    EXPECT_EQ(record().DailyValidSubmission, 0);
    EXPECT_EQ(record().DailyinValidSubmission, 0);
    EXPECT_EQ(record().currentTaskProgress, 0);
    EXPECT_NE(Progress(), game::ParcelManager::kGoodMorning) << "still in the fade";
}

TEST_F(DayTest, TodaysRouteDoorsAreUnlockedAndTheOthersLocked) {
    // Tuesday: Road, Rail, Sea.
    EXPECT_FALSE(GateDoor("Road Gate").isLock);
    EXPECT_FALSE(GateDoor("Sea Gate").isLock);
    EXPECT_TRUE(GateDoor("Air Gate").isLock);
    EXPECT_TRUE(GateDoor("Air Gate").DoorLock->activeSelf());
    EXPECT_FALSE(GateDoor("Air Gate").DoorUnlock->activeSelf());
    EXPECT_EQ(engine::UiProbe::FindByName("RouteBoard3")->GetComponent<engine::Image>()->sprite(), "tag_sea");

    // The locked gate's button refuses in a toast that outlasts the next frames' aim.
    auto* button = engine::UiProbe::FindByName("Air Gate Button")->GetComponent<game::DoorOpenBtn>();
    ASSERT_NE(button, nullptr);
    button->OnInteract();
    Step();
    button->OnHoverItems();
    Step(60);
    EXPECT_EQ(Toast(), "Locked");
    EXPECT_FALSE(GateDoor("Air Gate").isOpen);
}

class DayLoadTest : public test::WarehouseTest {};

TEST_F(DayLoadTest, AGameSavedWithTheQuotaMetShowsTheSleepTextAndDeliversNothing) {
    EnterMenuAndDismissNoInternet();
    game::WarehouseSavableData saved;
    saved.currentTaskProgress = 3;
    ASSERT_TRUE(game::SerializationManager::Save(saved, "_WarehouseData"));
    profile().playerXP = 10;
    ASSERT_TRUE(EnterGameWorld());
    Step(300);
    EXPECT_EQ(Progress(), game::ParcelManager::kAllTasksDone);
    EXPECT_TRUE(pm().spawnedParcels.empty());
}

struct DamagedClock {
    const char* name;
    int day;
    float time;
    int dayAfter;  // a bad clock alone keeps the day
    const char* weekday;
    const char* logged;
};

const DamagedClock kDamaged[] = {
    {"negative_day", -3, 10.0f, 1, "Tuesday", "starting at day 1, 12:00 AM"},
    {"day_zero", 0, 10.0f, 1, "Tuesday", "starting at day 1, 12:00 AM"},
    {"absurd_day", 2000000000, 10.0f, 1, "Tuesday", "starting at day 1, 12:00 AM"},
    {"negative_time", 4, -50.0f, 4, "Friday", "starting at day 4, 12:00 AM"},
    {"absurd_time", 4, 3.0e9f, 4, "Friday", "starting at day 4, 12:00 AM"},
    {"both", -1, 3.0e9f, 1, "Tuesday", "starting at day 1, 12:00 AM"}};

class DamagedGameRecord : public test::WarehouseTest, public ::testing::WithParamInterface<DamagedClock> {};

TEST_P(DamagedGameRecord, StartsAtMidnightOfAGoodDayWithALogLine) {
    EnterMenuAndDismissNoInternet();
    game::GameData saved;
    saved.currentDay = GetParam().day;
    saved.currentTime = GetParam().time;
    ASSERT_TRUE(game::SerializationManager::Save(saved, "_gameData"));
    engine::LogCapture log;
    ASSERT_TRUE(EnterGameWorld());
    Step(2);
    EXPECT_EQ(gc().gameData.currentDay, GetParam().dayAfter);
    EXPECT_LT(gc().gameData.currentTime, 1.0f);
    EXPECT_EQ(Shown("DayDisplay"), GetParam().weekday);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedGameRecord, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
