// Hires last across visits: through the real save file, home and back and in a new
// session; an older profile's staff are refunded once and never come back as members.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SerializationManager.h"
#include "core/TotalSpendingCalculator.h"
#include "engine/core/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/staff/StaffFixture.h"

namespace test {
namespace {

using game::SerializationManager;

// Hires a cleaner through videos and a guard for cash, lets time pass, then leaves and returns to
// check that members, clocks, workplaces, posts and rows agree again. HomeAndBack stays in one
// engine run, while NewSession tears the engine down and keeps only the data folder. The remaining
// times are read before leaving and serve as upper limits afterwards. A second fixture writes an
// older profile and staff file before the world is entered, then checks the refund on the first
// and the second entry.
class StaffPersistence : public StaffTest {
protected:
    // The home button: saves, then the menu; then play again.
    void HomeAndBack() {
        // Kept only for comparison, so that the last wait accepts a newly made controller and not
        // the one being left.
        const game::GameController* first = &gc();
        hud().OnPressHome();
        ASSERT_TRUE(RunUntil(1200, [] {
            return engine::SceneManager::GetActiveScene().buildIndex() == 0 && !game::GameController::instance;
        }));
        ASSERT_TRUE(EnterGameWorld());
        ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
    }
    // A new session: whatever is only in memory is gone; the files are read again.
    void NewSession() {
        gc().SaveData(false);
        // Saving goes on after the call returns. Tearing down before it ends could leave the new
        // session without the complete file.
        ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
        // Taken out of the fixture before TearDown, so the folder outlives the old engine.
        std::unique_ptr<testsupport::TempDataDir> kept = std::move(data);
        TearDown();
        PlayerTest::SetUp();
        // The same data folder as before: a new engine, a new start.
        data = std::move(kept);
        // The path and the preferences must point at the kept folder before EnterWorld, because
        // the staff are restored from there on the way in.
        engine::Application::SetPersistentDataPath(data->path().string());
        engine::PlayerPrefs::Reload();
        EnterWorld();
    }
    // The cleaner is earned with videos and costs no cash; the guard costs 2 x 300 = 600.
    void HireBoth() {
        game::EmployeeRV& post = Post(game::EmployeeType::Cleaner, 0);
        WatchAtPost(post, post.requiredRVToUnlock);
        HireOnLaptop(kGuardDept, 0, 1.0f);  // two days
        ASSERT_EQ(Members().size(), 2u);
    }
    // The clocks may only have gone down since they were read, so a hire restored with its full
    // time fails the upper limit. The lower limits catch a clock that lost far more than the trip:
    // the guard started with 2 x 240 = 480 and must keep over 440.
    void ExpectBothAtWork(float cleanerLeftAtMost, float guardLeftAtMost) {
        game::Employee* cleaner = MemberAt(kCleanerDept, 0);
        game::Employee* guard = MemberAt(kGuardDept, 0);
        ASSERT_NE(cleaner, nullptr);
        ASSERT_NE(guard, nullptr);
        EXPECT_FALSE(cleaner->isPermanent);
        EXPECT_GT(cleaner->savableData->remDutyTime, 200.0f);
        EXPECT_LE(cleaner->savableData->remDutyTime, cleanerLeftAtMost);
        EXPECT_GT(guard->savableData->remDutyTime, 440.0f);
        EXPECT_LE(guard->savableData->remDutyTime, guardLeftAtMost);
        EXPECT_TRUE(Place(kCleanerDept, 0).isOccupied);
        EXPECT_TRUE(Place(kGuardDept, 0).isOccupied);
        EXPECT_FALSE(PostShown(game::EmployeeType::Cleaner, 0));
        EXPECT_FALSE(PostShown(game::EmployeeType::SecurityGuard, 0));
        // The second cleaner workplace is still free, so its post must stay; restoring hides only
        // the posts of held places.
        EXPECT_TRUE(PostShown(game::EmployeeType::Cleaner, 1));
        EXPECT_EQ(staff().saveData.savedEmployees.size(), 2u);
        // The staff page lists both.
        int rows = 0;
        // Counts across all departments, so a row listed under the wrong department or listed
        // twice changes the total. Departments without a list are skipped.
        for (const auto& dept : staffPage().deptRefs)
            if (engine::Transform* list = game::EmployeesUIManager::RowsOf(dept.deptContainerPanel.Get()))
                rows += list->childCount();
        EXPECT_EQ(rows, 2);
    }
};

TEST_F(StaffPersistence, HiresComeBackAfterHomeAndBack) {
    HireBoth();
    // 64 frames make a second, so this is five seconds of work before leaving.
    Step(64 * 5);
    const float cleanerLeft = MemberAt(kCleanerDept, 0)->savableData->remDutyTime;
    const float guardLeft = MemberAt(kGuardDept, 0)->savableData->remDutyTime;
    HomeAndBack();
    ExpectBothAtWork(cleanerLeft, guardLeft);
    // Cash was taken once, at the hire, not again at the return.
    EXPECT_EQ(profile().playerCash, 5000 - 600);
}

TEST_F(StaffPersistence, HiresComeBackInANewSessionFromTheFile) {
    HireBoth();
    Step(64 * 3);
    const float cleanerLeft = MemberAt(kCleanerDept, 0)->savableData->remDutyTime;
    const float guardLeft = MemberAt(kGuardDept, 0)->savableData->remDutyTime;
    NewSession();
    // Reads the file itself, so the check does not depend on what the running game holds in
    // memory.
    auto file = SerializationManager::LoadFile<game::EmplayeesSaveData>("EmployeesData");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->savedEmployees.size(), 2u);
    ExpectBothAtWork(cleanerLeft, guardLeft);
}

TEST_F(StaffPersistence, AMemberWhoLeftIsNotSavedOrRestored) {
    HireBoth();
    // Less than one frame of duty is left, so the cleaner is gone before HomeAndBack saves.
    MemberAt(kCleanerDept, 0)->savableData->remDutyTime = 0.01f;
    Step(2);
    HomeAndBack();
    EXPECT_EQ(MemberAt(kCleanerDept, 0), nullptr);
    EXPECT_NE(MemberAt(kGuardDept, 0), nullptr);
    EXPECT_TRUE(PostShown(game::EmployeeType::Cleaner, 0));
    EXPECT_EQ(staff().saveData.savedEmployees.size(), 1u);
}

// Starts from GameWorldTest because the older files have to be written before the game world is
// first entered.
class OlderStaffRefund : public GameWorldTest {};

TEST_F(OlderStaffRefund, IsPaidOnceAndTheOlderMembersDoNotWork) {
    game::PlayerData older;
    older.playerRewardGivenState = 0;
    older.playerCash = 2000;
    ASSERT_TRUE(SerializationManager::Save(older, "Player"));
    EnterMenuAndDismissNoInternet();
    game::EmplayeesSaveData staff;
    // A basic guard (300 a day) and a skilled cleaner (225).
    staff.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(
        game::EmployeeSavableData{5, 0, 1, 0, 100.0f, 1, false}));
    staff.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(
        game::EmployeeSavableData{6, 1, 1, 0, 100.0f, 5, false}));
    WriteOlder(staff, "EmployeesData");
    ASSERT_TRUE(EnterGameWorld());
    // The refund is one day's price of each member: 300 + 225 = 525.
    EXPECT_EQ(profile().playerCash, 2000 + 525);
    EXPECT_FALSE(engine::Files::Exists(SerializationManager::OlderPath("EmployeesData")));
    ASSERT_NE(game::EmployeeManager::Instance, nullptr);
    EXPECT_TRUE(game::EmployeeManager::Instance->spawnedEmployees.empty());

    // The second entry must leave the cash at 2525; another refund would make it 3050.
    game::UIController::instance->OnPressHome();
    ASSERT_TRUE(RunUntil(1200, [] { return engine::SceneManager::GetActiveScene().buildIndex() == 0; }));
    ASSERT_TRUE(EnterGameWorld());
    EXPECT_EQ(profile().playerCash, 2000 + 525);
    EXPECT_TRUE(game::EmployeeManager::Instance->spawnedEmployees.empty());
}

}  // namespace
}  // namespace test
