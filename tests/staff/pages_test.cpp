// The laptop's management section: the staff page and the hiring page, with every
// answer of a hire and the money it takes, checked against the ledger.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "tests/staff/StaffFixture.h"

namespace test {
namespace {

// Drives the laptop's staff and hiring pages as a player would, then checks the labels, the
// members, the workplaces and the cash bookings left behind. Tests that read rows open the PC, go
// to its management tab and select a department first, since the rows belong to that page. A
// CashLedger made before a hire records what the hire books, so tests compare its whole list and
// would notice a second charge. Step() lets frames pass where clocks or row removal need them.
// Helpers such as HireOnLaptop, MemberAt and Events come from the StaffTest fixture.
class StaffPages : public StaffTest {
protected:
    // The rows of a department on the staff page.
    std::vector<game::EmployeeUIBtn*> Rows(int dept) {
        // Gives an empty vector when the department has no list. Rows already marked for
        // destruction are skipped, because they can still be children of the list until their
        // removal completes.
        std::vector<game::EmployeeUIBtn*> out;
        engine::Transform* list =
            game::EmployeesUIManager::RowsOf(staffPage().deptRefs[static_cast<size_t>(dept)].deptContainerPanel.Get());
        for (int i = 0; list && i < list->childCount(); ++i) {
            engine::GameObject& row = list->GetChild(i)->gameObject();
            if (!row.isDestroying()) out.push_back(row.GetComponent<game::EmployeeUIBtn>());
        }
        return out;
    }
    bool DeptLockShown(int dept) {
        engine::GameObject* button = hiring().deptRefs[static_cast<size_t>(dept)].deptBtn.Get();
        // The lock mark is found by position, as the button's second child, so reordering the
        // button's children breaks this helper.
        return button->transform().GetChild(1)->gameObject().activeSelf();
    }
};

TEST_F(StaffPages, ThreeDaysAtOneFiftyCostFourFiftyOnceAndAddARow) {
    hud().OnPressPC();
    hud().OnPcTabPressed(3);
    staffPage().OnSelectBtn(kCleanerDept);
    CashLedger ledger(profileManager());
    // The last argument is the number of days added to the first one: 1 + 2 = 3 days, at 150 a day
    // makes 450.
    HireOnLaptop(kCleanerDept, 0, 2.0f);
    EXPECT_EQ(hiring().hiringPeriodText->text(), "3");
    EXPECT_EQ(hiring().hiringPriceText->text(), "450");
    EXPECT_EQ(Response(), "Employee Hired Successfully!");
    // Comparing the whole list proves one booking of 450, not three of 150 or a repeated one.
    EXPECT_EQ(ledger.bookings, (std::vector<std::int32_t>{-450}));
    EXPECT_TRUE(ledger.Balanced());
    EXPECT_FALSE(hiring().hiringConfirmPanel->activeSelf());
    EXPECT_EQ(Events("Cshr_5_0_Hrd"), 1);
    ASSERT_EQ(Rows(kCleanerDept).size(), 1u);
    EXPECT_EQ(Rows(kCleanerDept)[0]->employeeHeading->text(), "Cleaner");
    Step();
    // Three 4-minute days, a frame or two under way.
    const float left = MemberAt(kCleanerDept, 0)->savableData->remDutyTime;
    EXPECT_GT(left, 719.0f);
    EXPECT_LT(left, 720.0f);
    // The label splits the seconds left by 240, then by 60. Just under 720 gives 2 x 240 + 3 x 60
    // + 59, so "H" counts real minutes and "M" real seconds.
    EXPECT_EQ(Rows(kCleanerDept)[0]->remTimeText->text(), "Remaining Time:2D : 3H : 59M");
}

TEST_F(StaffPages, APartPriceIsChargedInWholeCash) {
    staff().departments[kCleanerDept].avlEmployees[0].hiringCosts[0].price = 150.7f;
    CashLedger ledger(profileManager());
    HireOnLaptop(kCleanerDept, 0);
    // The fraction is cut off, not rounded: 150.7 would round to 151, but 150 is booked.
    EXPECT_EQ(ledger.bookings, (std::vector<std::int32_t>{-150}));
}

TEST_F(StaffPages, TheDaysNeverFallBelowOne) {
    hiring().OnSelectBtn(kCleanerDept);
    hiring().OnpurchaseEmployee(0);
    hiring().OnChangeHiringPeriod(-1.0f);
    EXPECT_FLOAT_EQ(hiring().hiringPeriod, 1.0f);
    // A step that would land between zero and one is also held at one: 1.5 - 1 = 0.5 becomes 1.
    // The next step starts from that held value, so 1 + 1.5 gives 2.5, and the label keeps the
    // half day.
    hiring().hiringPeriod = 1.5f;
    hiring().OnChangeHiringPeriod(-1.0f);
    EXPECT_FLOAT_EQ(hiring().hiringPeriod, 1.0f);
    hiring().OnChangeHiringPeriod(1.5f);
    EXPECT_EQ(hiring().hiringPeriodText->text(), "2.5");
}

// One refused hire: the state to set up and what the player should be told. An empty toast means
// the toast is not checked, while an empty response is compared like any other text.
struct Refusal {
    const char* name;
    int dept, employee, level, cash;
    bool lockGuards;
    const char* toast;
    const char* response;
    const char* event;
};

TEST_F(StaffPages, EveryRefusalSaysWhyAndTakesNothing) {
    // The numbers sit just past each limit: 299 cash against a price of 300, and level 5 where
    // level 6 is needed. The other values in a row are high enough that only the intended reason
    // can refuse the hire.
    const Refusal refusals[] = {
        {"desk staff into a closed business", 0, 0, 10, 5000, false, "Open Bank To Hire ServiceOfficer", "",
         "HirTryBfbnkOpn"},
        {"not enough cash", kGuardDept, 0, 10, 299, false, "", "", "NoCshEmp_1_0"},
        {"below the employee's level", kGuardDept, 1, 5, 5000, false, "", "Need Level 6 to Unlock", "EmpUnlkBfLev_1_1"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        profile().playerLevel = r.level;
        profile().playerCash = r.cash;
        // Closes the panel an earlier row may have opened, otherwise the check at the end of the
        // loop would see the old one.
        hud().OnCloseNoCashPanel();
        CashLedger ledger(profileManager());
        const std::string toastBefore = Toast();
        HireOnLaptop(r.dept, r.employee);
        EXPECT_TRUE(ledger.bookings.empty());
        EXPECT_TRUE(Members().empty());
        EXPECT_EQ(Response(), r.response);
        if (*r.toast) {
            EXPECT_EQ(Toast(), r.toast);
        }
        EXPECT_EQ(Events(r.event), 1);
        // Only the row with 299 cash may open this panel; the other two have 5000 and are refused
        // for other reasons.
        EXPECT_EQ(hud().notEnoughCashPanel->activeSelf(), r.cash < 300);
        hiring().CloseResponsePanel();
    }
    // A cleaner is hired whether the business is open or not.
    HireOnLaptop(kCleanerDept, 0);
    EXPECT_EQ(Response(), "Employee Hired Successfully!");
}

TEST_F(StaffPages, GuardsTakeALockedFreeWorkplaceOthersDoNot) {
    for (int i = 0; i < 2; ++i) {
        // False locks the workplace. Both places of both departments are locked, so no unlocked
        // one is left to fall back on.
        staff().SetDeptWorkPlaceLockState(game::EmployeeType::SecurityGuard, i, false);
        staff().SetDeptWorkPlaceLockState(game::EmployeeType::Cleaner, i, false);
    }
    CashLedger ledger(profileManager());
    HireOnLaptop(kCleanerDept, 0);
    EXPECT_EQ(Response(), "You do not have any counter for additional Employees!");
    // A refusal for lack of a workplace leaves the confirmation open, whereas a successful hire
    // closes it.
    EXPECT_TRUE(hiring().hiringConfirmPanel->activeSelf());
    hiring().CloseResponsePanel();
    HireOnLaptop(kGuardDept, 0);
    EXPECT_EQ(Response(), "Employee Hired Successfully!");
    // The ledger was opened before both attempts, so the single -300 for the guard also shows that
    // the refused cleaner cost nothing.
    EXPECT_EQ(ledger.bookings, (std::vector<std::int32_t>{-300}));
}

TEST_F(StaffPages, RowsFollowTheirMembers) {
    // Rows keep themselves up to date while the player looks at them. Desk staff stand
    // at their workplace, so the clock runs from the hire on.
    constexpr int kCashierDept = 2;
    // Desk staff are refused while the business is closed, so it has to be open before the cashier
    // is hired.
    gc().gameData.warehouseOpenStatus = true;
    hud().OnPressPC();
    hud().OnPcTabPressed(3);
    staffPage().OnSelectBtn(kCashierDept);
    HireOnLaptop(kCashierDept, 0);
    ASSERT_TRUE(staff().SpawnPermanentEmployee(kCashierDept));
    Step();
    std::vector<game::EmployeeUIBtn*> rows = Rows(kCashierDept);
    ASSERT_EQ(rows.size(), 2u);
    // Rows stand in the order of hiring: the timed cashier first, then the permanent one.
    game::EmployeeUIBtn* timed = rows[0];
    game::EmployeeUIBtn* permanent = rows[1];
    EXPECT_EQ(permanent->remTimeText->text(), "Hired Permanently");
    EXPECT_FALSE(permanent->fireBtn->activeSelf());
    EXPECT_TRUE(timed->fireBtn->activeSelf());
    // The timed row goes the frame after its member's time runs out.
    const engine::Ref<game::EmployeeUIBtn> timedRef(timed);
    // A frame lasts 1/64 s, about 0.016, so 0.01 runs out within a single frame.
    timed->Member()->savableData->remDutyTime = 0.01f;
    Step(3);
    EXPECT_EQ(timedRef.Get(), nullptr);
    EXPECT_EQ(Rows(kCashierDept).size(), 1u);
    // The permanent one cannot be fired.
    staffPage().EnableConfirmationPanel(permanent);
    staffPage().OnConfirmFire();
    EXPECT_EQ(Toast(), "Cannot fire this employee!");
    EXPECT_EQ(Rows(kCashierDept).size(), 1u);
}

TEST_F(StaffPages, FiringAsksFirstThenSendsTheMemberHome) {
    hud().OnPressPC();
    hud().OnPcTabPressed(3);
    staffPage().OnSelectBtn(kCleanerDept);
    HireOnLaptop(kCleanerDept, 0);
    Step();
    game::EmployeeUIBtn* row = Rows(kCleanerDept).at(0);
    // Fetched now because the row disappears after the firing, while the member is still examined
    // as it leaves.
    game::Employee* member = row->Member();
    row->OnFirePressed();
    EXPECT_TRUE(staffPage().firingConfirmPanel->activeSelf());
    // Closing the panel is the "no" answer: the member stays and can be asked about again.
    staffPage().OnCloseFirePanel();
    EXPECT_NE(member->employeestate, game::Employeestate::Leaving);
    row->OnFirePressed();
    staffPage().OnConfirmFire();
    EXPECT_EQ(Toast(), "Employee Fired");
    EXPECT_EQ(member->employeestate, game::Employeestate::Leaving);
    EXPECT_EQ(Events("EmpFrd_6_0"), 1);
    // The workplace is free and its post is back as soon as the firing is confirmed, before a
    // frame passes. Only the row and the saved record are checked after a step.
    EXPECT_FALSE(Place(kCleanerDept, 0).isOccupied);
    EXPECT_TRUE(PostShown(game::EmployeeType::Cleaner, 0));
    Step();
    EXPECT_TRUE(Rows(kCleanerDept).empty());
    EXPECT_TRUE(staff().saveData.savedEmployees.empty());
}

TEST_F(StaffPages, LockMarksFollowTheLevelOnTheManagementTab) {
    profile().playerLevel = 1;
    hud().OnPressPC();
    hud().OnPcTabPressed(3);
    game::ManagementTabUIManager& tabs = *game::ManagementTabUIManager::instance;
    EXPECT_EQ(tabs.currentSelectedTab, 0);
    tabs.OnPressManagementTab(1);
    EXPECT_TRUE(DeptLockShown(kGuardDept));  // guards from level 4
    EXPECT_FALSE(DeptLockShown(kCleanerDept));
    profile().playerLevel = 4;
    // The level is written straight into the profile, so the HUD's level update has to be called
    // by hand for the marks to follow.
    hud().OnUpdateLevel();  // what a level-up calls
    EXPECT_FALSE(DeptLockShown(kGuardDept));
    EXPECT_TRUE(DeptLockShown(4));  // operations officers from level 5
    // Pressing the selected tab again refreshes it instead of reselecting.
    profile().playerLevel = 5;
    tabs.OnPressManagementTab(1);
    EXPECT_FALSE(DeptLockShown(4));
    EXPECT_EQ(tabs.currentSelectedTab, 1);
}

TEST_F(StaffPages, TheManagementTabsWereBuiltAtStartUp) {
    game::ManagementTabUIManager& tabs = *game::ManagementTabUIManager::instance;
    ASSERT_EQ(tabs.managementTabs.size(), 2u);
    EXPECT_EQ(hiring().deptRefs.size(), 6u);
    EXPECT_EQ(staffPage().deptRefs.size(), 6u);
    EXPECT_EQ(hiring().deptRefs[kCleanerDept].deptBtn->name(), "DeptBtn_Cleaners");
    // RowsOf also finds the card list on the hiring page, since both pages hold their entries in a
    // department container.
    engine::Transform* cards = game::EmployeesUIManager::RowsOf(hiring().deptRefs[kCleanerDept].deptContainerPanel.Get());
    ASSERT_EQ(cards->childCount(), 3);
    EXPECT_EQ(cards->GetChild(0)->gameObject().name(), "EmpCard_5_0");
    auto* card = cards->GetChild(1)->gameObject().GetComponent<game::EmployeeDisplayButton>();
    // rfind with position 0 matches only at the start, so this checks the label's prefix and
    // leaves the time itself open.
    EXPECT_EQ(card->responseTimeTxt->text().rfind("Response Time: ", 0), 0u);
    EXPECT_EQ(card->lockLevTxt->text(), "Unlocks At Level 1");
}

}  // namespace
}  // namespace test
