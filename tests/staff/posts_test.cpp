// The hire posts and their managers, and the HUD's rewarded hiring offer.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Intents.h"
#include "engine/ui/Graphic.h"
#include "tests/staff/StaffFixture.h"

namespace test {
namespace {

// Exercises the posts where a member is hired by watching videos, the managers that show or hide
// those posts, and the workplace rules beneath both. A post, its workplace and the member there
// are tied together: taking the workplace hides the post and freeing it brings the post back,
// whichever way the hire was made. Videos are played by the fake ad service, whose outcome is set
// to fail or to be held until the test ends it. Some tests go through the HUD's offer, others call
// the managers or the staff manager directly to reach states such as locked places.
class StaffPosts : public StaffTest {};

TEST_F(StaffPosts, APostShowsExactlyWhileItsWorkplaceIsFreeForEveryDepartment) {
    gc().gameData.warehouseOpenStatus = true;  // desk staff are hired into an open business
    // Department numbers and employee types are separate numberings, so each pair is written out
    // instead of converting one into the other.
    const struct {
        int dept;
        game::EmployeeType type;
    } kinds[] = {{0, game::EmployeeType::ServiceOfficer}, {1, game::EmployeeType::SecurityGuard},
                 {2, game::EmployeeType::CashierOfficer}, {3, game::EmployeeType::Teller},
                 {4, game::EmployeeType::OperationsOfficer}, {5, game::EmployeeType::Cleaner}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.type));
        ASSERT_TRUE(PostShown(k.type, 0));
        HireOnLaptop(k.dept, 0);
        EXPECT_EQ(Response(), "Employee Hired Successfully!");
        EXPECT_FALSE(PostShown(k.type, 0));
        game::Employee* e = MemberAt(k.dept, 0);
        ASSERT_NE(e, nullptr);
        // Ends the duty directly instead of waiting for the clock. The post must be back at once,
        // with no frame in between.
        e->OnEndDuty();
        EXPECT_TRUE(PostShown(k.type, 0));
    }
}

TEST_F(StaffPosts, APostNeedingThreeVideosCountsDownHiresOnTheThirdAndStartsAgain) {
    game::EmployeeRV& post = Post(game::EmployeeType::SecurityGuard, 0);
    ASSERT_EQ(post.requiredRVToUnlock, 3);
    // The label shows the videos still needed, required minus watched: 3, 2, 1. The third one
    // hires and sets the count to 0, so the label reads 3 again although the post is now hidden.
    EXPECT_EQ(post.remaningAdsText->text(), "3");
    WatchAtPost(post, 1);
    EXPECT_EQ(post.remaningAdsText->text(), "2");
    WatchAtPost(post, 1);
    EXPECT_EQ(post.remaningAdsText->text(), "1");
    EXPECT_TRUE(Members().empty());
    WatchAtPost(post, 1);
    EXPECT_NE(MemberAt(kGuardDept, 0), nullptr);
    EXPECT_EQ(post.remaningAdsText->text(), "3");
    EXPECT_EQ(post.totalRVWatched, 0);
    EXPECT_EQ(Toast(), "Security Guard hired");
    EXPECT_EQ(Events("GuardRVhired"), 1);
    EXPECT_EQ(Events("EmpHrRV_5"), 1);
    EXPECT_FALSE(PostShown(game::EmployeeType::SecurityGuard, 0));
}

TEST_F(StaffPosts, TheOfferHiresAtThePostThatAskedWhateverIsAimedAtWhenTheVideoEnds) {
    // Hold keeps the video open, so the test decides when it ends and can move the aim in the
    // meantime.
    ads->outcome = FakeAds::Outcome::Hold;
    game::EmployeeRV& cleanerPost = Post(game::EmployeeType::Cleaner, 0);
    game::EmployeeRV& guardPost = Post(game::EmployeeType::SecurityGuard, 1);
    // One video short of the hire, so the single held video is enough to complete it.
    cleanerPost.totalRVWatched = cleanerPost.requiredRVToUnlock - 1;
    cleanerPost.OnHoverItems();
    hud().OnPressHiringRV();
    // During the video the player aims at another post, whose offer takes the panel.
    cleanerPost.TurnOffOutline();
    guardPost.OnHoverItems();
    ASSERT_TRUE(ads->heldSuccess);
    // Ending the video now must credit the post that asked for it, not the one whose offer is on
    // the panel. The guard's post therefore keeps a count of 0.
    ads->heldSuccess("Reward Received!");
    Step();
    EXPECT_NE(MemberAt(kCleanerDept, 0), nullptr);
    EXPECT_EQ(MemberAt(kGuardDept, 1), nullptr);
    EXPECT_EQ(guardPost.totalRVWatched, 0);
}

TEST_F(StaffPosts, AFailedVideoCountsNothingAndSaysWhy) {
    ads->outcome = FakeAds::Outcome::Failure;
    ads->failureMessage = "Ad Not Available!";
    game::EmployeeRV& post = Post(game::EmployeeType::Cleaner, 1);
    WatchAtPost(post, 1);
    // The failed video leaves the count where it was, so the player neither gains nor loses
    // progress; the offer still closes.
    EXPECT_EQ(post.totalRVWatched, 0);
    EXPECT_EQ(Toast(), "Ad Not Available!");
    EXPECT_FALSE(hud().hiringRvPanel->activeSelf());
    EXPECT_TRUE(Members().empty());
}

TEST_F(StaffPosts, TheOfferShowsTheHireAndClosesWhenTheAimLeaves) {
    game::EmployeeRV& post = Post(game::EmployeeType::Cleaner, 0);
    post.employeeName = "";
    post.dutyTime = 2.5f;
    post.OnHoverItems();
    EXPECT_TRUE(hud().hiringRvPanel->activeSelf());
    EXPECT_EQ(hud().hiringHeadingText->text(), "Hire A Cleaner");
    // One day of duty is shown as four hours: 2.5 x 4 = 10, and 0.25 x 4 = 1 further down.
    EXPECT_EQ(hud().hiringTimeText->text(), "10:00h");
    EXPECT_EQ(hud().rvCountText->text(), "2");
    post.dutyTime = 0.25f;
    // The post is aimed at again because the offer's texts are written when it opens.
    post.OnHoverItems();
    EXPECT_EQ(hud().hiringTimeText->text(), "01:00h");
    post.TurnOffOutline();
    EXPECT_FALSE(hud().hiringRvPanel->activeSelf());
}

TEST_F(StaffPosts, TheNoInternetPanelClosesOrOpensTheWirelessSettings) {
    // The list of requests is shared, so earlier entries are dropped before counting.
    engine::OpenRequests::Clear();
    hud().OpenNoNetPanel();
    hud().OpenOSInternetSettings();
    // Opening the settings leaves the panel up; only CloseNoNetPanel takes it away.
    EXPECT_TRUE(hud().turnInternetOnPanel->activeSelf());
    ASSERT_EQ(engine::OpenRequests::Count(engine::OpenRequest::Kind::AndroidIntent), 1u);
    EXPECT_EQ(engine::OpenRequests::All().back().target, "android.settings.WIRELESS_SETTINGS");
    hud().CloseNoNetPanel();
    EXPECT_FALSE(hud().turnInternetOnPanel->activeSelf());
}

TEST_F(StaffPosts, ManagersShowAndHideByTheirRules) {
    game::CleanerManager& cleaners = *game::CleanerManager::instance;
    EXPECT_TRUE(cleaners.CanEnableCleaner(0));  // nobody registered
    // An index below zero matches no post, so both stay visible.
    cleaners.DisableRVCleaner(-1);
    EXPECT_TRUE(PostShown(game::EmployeeType::Cleaner, 0));
    EXPECT_TRUE(PostShown(game::EmployeeType::Cleaner, 1));

    ASSERT_TRUE(staff().SpawnNewEmployee(kCleanerDept, 0, 0, 1.0f));
    ASSERT_TRUE(staff().SpawnNewEmployee(kCleanerDept, 1, 1, 1.0f));
    EXPECT_EQ(cleaners.totalCleanerSpawned, 2);
    EXPECT_FALSE(cleaners.CanEnableCleaner(1));
    // The level-gated operation shows every post and hides those of held workplaces.
    cleaners.EnableCleanerRV(0);
    cleaners.EnableAllCleanersUponRequiredLevelReached();
    EXPECT_FALSE(PostShown(game::EmployeeType::Cleaner, 0));
    EXPECT_FALSE(PostShown(game::EmployeeType::Cleaner, 1));
    EXPECT_EQ(cleaners.GetOccopiedCleanerWorkPlaces(kCleanerDept), (std::vector<int>{0, 1}));
    // With a member registered the start-up showing changes nothing.
    cleaners.EnableCleanersAtStart();
    EXPECT_FALSE(PostShown(game::EmployeeType::Cleaner, 1));

    // The guards' lookup takes a free but locked workplace; the others skip it.
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::SecurityGuard, 0, false);
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::CashierOfficer, 0, false);
    // Both departments have place 0 locked and free. Guards still get 0, while cashiers pass over
    // it and get 1.
    EXPECT_EQ(staff().GetWorkplaceIndex(kGuardDept), 0);
    EXPECT_EQ(staff().GetWorkplaceIndex(2), 1);
    // An index equal to the count changes nothing.
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::CashierOfficer, 2, false);
    EXPECT_TRUE(staff().IsWorkplaceUnlocked(2, 1));
    EXPECT_FALSE(staff().IsWorkplaceUnlocked(2, 2));
    // An unknown department gives -1, the same kind of answer a caller must check before using it
    // as an index.
    EXPECT_EQ(staff().GetWorkplaceIndex(99), -1);
}

TEST_F(StaffPosts, ARestoredRecordNamingAnotherDepartmentWorksInTheDepartmentOfItsType) {
    // The record describes a cleaner but names department 2 at workplace 1. The type wins: the
    // member works among the cleaners and the record's department is rewritten.
    auto record = std::make_shared<game::EmployeeSavableData>(game::EmployeeSavableData{6, 0, 1, 1, 100.0f, 2, false});
    staff().saveData.savedEmployees.push_back(record);
    ASSERT_TRUE(staff().SpawnSavedEmployee(record));
    game::Employee* e = MemberAt(kCleanerDept, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(record->departmentID, kCleanerDept);
    EXPECT_TRUE(Place(kCleanerDept, 1).isOccupied);
    // The department wrongly named in the record must not have its workplace taken.
    EXPECT_FALSE(Place(2, 1).isOccupied);
    EXPECT_FALSE(PostShown(game::EmployeeType::Cleaner, 1));
}

TEST_F(StaffPosts, ALockedPermanentMemberMovesToAFreeUnlockedWorkplaceWithoutAStaleRecord) {
    // Desk staff stand at their workplace; a cleaner would be off to work already.
    constexpr int kCashierDept = 2;
    // With both places locked the permanent cashier takes place 0 but has to wait there instead of
    // working.
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::CashierOfficer, 0, false);
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::CashierOfficer, 1, false);
    ASSERT_TRUE(staff().SpawnPermanentEmployee(kCashierDept));
    game::Employee* e = MemberAt(kCashierDept, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->employeestate, game::Employeestate::WaitingForWorkPlaceToUnlock);
    staff().SetDeptWorkPlaceLockState(game::EmployeeType::CashierOfficer, 1, true);
    // Four seconds give the waiting member time to notice that place 1 has opened.
    Step(64 * 4);
    EXPECT_EQ(e->savableData->workPointIndex, 1);
    EXPECT_EQ(e->employeestate, game::Employeestate::MovingToWorkPlace);
    // Moving has to release the old place as well as take the new one, otherwise place 0 would
    // stay held with nobody there and its post would never return.
    EXPECT_FALSE(Place(kCashierDept, 0).isOccupied);
    EXPECT_TRUE(Place(kCashierDept, 1).isOccupied);
    EXPECT_TRUE(PostShown(game::EmployeeType::CashierOfficer, 0));
    EXPECT_FALSE(PostShown(game::EmployeeType::CashierOfficer, 1));
    ASSERT_EQ(staff().saveData.savedEmployees.size(), 1u);
    // Compares shared pointers, so the saved entry must be the very record the member uses, not an
    // equal copy left from the first place.
    EXPECT_EQ(staff().saveData.savedEmployees[0], e->savableData);
}

TEST_F(StaffPosts, PermanentHiresTakeTheRightEntryAndStopWhenEveryPlaceIsPermanent) {
    // A department listing one employee hires that one.
    staff().departments[kCleanerDept].avlEmployees.resize(1);
    // The cleaners have two workplaces, so two permanent hires fill them and the third below has
    // nowhere to go.
    ASSERT_TRUE(staff().SpawnPermanentEmployee(kCleanerDept));
    ASSERT_TRUE(staff().SpawnPermanentEmployee(kCleanerDept));
    for (game::Employee* e : Members()) EXPECT_EQ(e->savableData->employeeId, 0);
    // Opened after the two hires, so it records only the refused one.
    CashLedger ledger(profileManager());
    EXPECT_FALSE(staff().SpawnPermanentEmployee(kCleanerDept));
    EXPECT_EQ(Toast(), "No More Workplace Available!");
    EXPECT_EQ(Members().size(), 2u);
    EXPECT_TRUE(ledger.bookings.empty());
}

TEST_F(StaffPosts, AgentIdsOutsideTheSettingsAreRefused) {
    ASSERT_TRUE(staff().SpawnNewEmployee(kCleanerDept, 0, 0, 1.0f));
    game::Employee* e = MemberAt(kCleanerDept, 0);
    // Must exist before the calls below, as it collects what is logged while it is alive.
    engine::LogCapture log;
    EXPECT_EQ(e->GetAgentId(-1), -1);
    EXPECT_EQ(e->GetAgentId(1000), -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid Agent Index!"));
    // The smallest valid index still gives a usable id, so the guard on the range does not refuse
    // everything.
    EXPECT_GE(e->GetAgentId(0), 0);
}

}  // namespace
}  // namespace test
