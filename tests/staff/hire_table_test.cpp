// Every way of hiring against every state of the workplace: who is placed, what is
// charged (checked against the ledger), what the player is told, what is sent and what
// "EmployeesData" will hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "tests/staff/StaffFixture.h"

namespace test {
namespace {

// The route a case takes into the staff registry; the switch in the test body runs exactly one of
// them.
enum class Way { VideoPost, Laptop, Permanent, Restored };
// Occupied and Locked apply to both cleaner workplaces. BadIndex means something different for
// each way: workplace 7 for a post or a restored record, employee 9 on the laptop, department 99
// for a permanent hire.
enum class Workplace { Free, Occupied, Locked, BadIndex };

struct HireCase {
    Way way;
    Workplace place;
    // A net count: a permanent hire that replaces a member adds 0, just like a refused hire.
    int membersAdded;   // members in the registry afterwards, less before
    int recordsAdded;   // records in "EmployeesData", less before
    // Signed as the ledger records it, so a cost of 150 is -150.
    int cash;           // the one booking, 0 for none
    std::string told;   // toast or response; empty: nothing new
    std::string event;  // the hire event sent once; empty: none
};

const char* WayName(Way w) {
    switch (w) {
        case Way::VideoPost: return "VideoPost";
        case Way::Laptop: return "Laptop";
        case Way::Permanent: return "Permanent";
        case Way::Restored: return "Restored";
    }
    return "";
}
const char* PlaceName(Workplace p) {
    switch (p) {
        case Workplace::Free: return "Free";
        case Workplace::Occupied: return "Occupied";
        case Workplace::Locked: return "Locked";
        case Workplace::BadIndex: return "BadIndex";
    }
    return "";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HireCase; without it a failure prints the raw bytes of the case.
void PrintTo(const HireCase& c, std::ostream* os) { *os << WayName(c.way) << "_" << PlaceName(c.place); }

constexpr const char* kNoCounter = "You do not have any counter for additional Employees!";

// Cleaners: employee 0 costs 150 a day; a post hires for a day with 2 videos.
const HireCase kCases[] = {
    {Way::VideoPost, Workplace::Free, 1, 1, 0, "Cleaner hired", "CleanerRVhired"},
    {Way::VideoPost, Workplace::Occupied, 0, 0, 0, "", ""},
    {Way::VideoPost, Workplace::Locked, 1, 1, 0, "Cleaner hired", "CleanerRVhired"},
    {Way::VideoPost, Workplace::BadIndex, 0, 0, 0, "", ""},
    {Way::Laptop, Workplace::Free, 1, 1, -150, "Employee Hired Successfully!", "Cshr_5_0_Hrd"},
    {Way::Laptop, Workplace::Occupied, 0, 0, 0, kNoCounter, ""},
    {Way::Laptop, Workplace::Locked, 0, 0, 0, kNoCounter, ""},
    {Way::Laptop, Workplace::BadIndex, 0, 0, 0, "", ""},
    // A permanent hire sends the first timed member home and takes its place.
    {Way::Permanent, Workplace::Free, 1, 1, 0, "", ""},
    {Way::Permanent, Workplace::Occupied, 0, 0, 0, "", ""},
    {Way::Permanent, Workplace::Locked, 1, 1, 0, "", ""},
    {Way::Permanent, Workplace::BadIndex, 0, 0, 0, "", ""},
    // A restored record is in the list already; one that cannot be placed leaves it.
    {Way::Restored, Workplace::Free, 1, 1, 0, "", ""},
    {Way::Restored, Workplace::Occupied, 0, 0, 0, "", ""},
    {Way::Restored, Workplace::Locked, 1, 1, 0, "", ""},
    {Way::Restored, Workplace::BadIndex, 0, 0, 0, "", ""},
};

// StaffTest brings the fixture and WithParamInterface adds GetParam, so the world is entered
// afresh for each row of the table.
class HireTable : public StaffTest, public testing::WithParamInterface<HireCase> {
protected:
    // Two members never share a workplace, and every held workplace is marked so.
    void ExpectWorkplacesSound() {
        // Keyed by department and index together, because the same index occurs in several
        // departments.
        std::set<std::pair<int, int>> held;
        for (game::Employee* e : Members()) {
            ASSERT_TRUE(e->savableData);
            const std::pair<int, int> at{e->departmentId, e->savableData->workPointIndex};
            EXPECT_TRUE(held.insert(at).second) << "two members on workplace " << at.second;
            EXPECT_TRUE(Place(at.first, at.second).isOccupied);
        }
    }
};

TEST_P(HireTable, PlacesChargesTellsAndRecordsAsOnce) {
    const HireCase c = GetParam();
    const int workplaces = static_cast<int>(staff().departments[kCleanerDept].departmentsWorkPlaces.size());
    ASSERT_EQ(workplaces, 2);
    if (c.place == Workplace::Occupied) FillDepartment(kCleanerDept);
    // Both are locked, otherwise a hire could still find the other one open.
    if (c.place == Workplace::Locked)
        for (int i = 0; i < workplaces; ++i) staff().SetDeptWorkPlaceLockState(game::EmployeeType::Cleaner, i, false);
    Step();

    // The baselines are taken after the workplaces are prepared, so members placed by
    // FillDepartment do not count as added.
    const size_t membersBefore = Members().size();
    const size_t recordsBefore = staff().saveData.savedEmployees.size();
    const std::string toastBefore = Toast();
    engine::LogCapture log;
    // Subscribes here so that it sees the bookings of the hire alone.
    CashLedger ledger(profileManager());

    switch (c.way) {
        case Way::VideoPost: {
            game::EmployeeRV& post = Post(game::EmployeeType::Cleaner, 0);
            // The post is still looked up as number 0; only the index it hires for is moved past
            // the two workplaces.
            if (c.place == Workplace::BadIndex) post.workPlaceIndex = 7;
            WatchAtPost(post, post.requiredRVToUnlock);
            break;
        }
        case Way::Laptop:
            if (c.place == Workplace::BadIndex) {
                // HireOnLaptop goes from selection to confirmation in one call, so the steps are
                // spelled out here to swap the chosen id just before confirming.
                hiring().OnSelectBtn(kCleanerDept);
                hiring().OnpurchaseEmployee(0);
                hiring().purchasingEmployeeId = 9;  // no such employee
                hiring().OnConfirmPurchase();
            } else {
                HireOnLaptop(kCleanerDept, 0);
            }
            break;
        case Way::Permanent:
            staff().SpawnPermanentEmployee(c.place == Workplace::BadIndex ? 99 : kCleanerDept);
            break;
        case Way::Restored: {
            auto record = std::make_shared<game::EmployeeSavableData>(
                game::EmployeeSavableData{6, 0, 1, c.place == Workplace::BadIndex ? 7 : 0, 120.0f, 5, false});
            // The record goes in before the spawn call, as with a loaded list. The baseline was
            // taken earlier, so a placed record counts as 1 and a refused one, taken out again, as
            // 0.
            staff().saveData.savedEmployees.push_back(record);
            EXPECT_EQ(staff().SpawnSavedEmployee(record), c.membersAdded == 1);
            break;
        }
    }
    Step(2);

    // Cast before subtracting: the sizes are unsigned and a drop would wrap round.
    EXPECT_EQ(static_cast<int>(Members().size()) - static_cast<int>(membersBefore), c.membersAdded);
    EXPECT_EQ(static_cast<int>(staff().saveData.savedEmployees.size()) - static_cast<int>(recordsBefore),
              c.recordsAdded);
    ExpectWorkplacesSound();
    // Every record in the list is a member's, and every member's record is in it.
    for (game::Employee* e : Members())
        EXPECT_EQ(std::count(staff().saveData.savedEmployees.begin(), staff().saveData.savedEmployees.end(),
                             e->savableData),
                  1);
    // Together with the loop above this makes a one-to-one match; the loop alone would miss a
    // record left without a member.
    EXPECT_EQ(staff().saveData.savedEmployees.size(), Members().size());

    EXPECT_TRUE(ledger.Balanced());
    if (c.cash == 0) {
        // Balanced would accept a charge followed by an equal refund, so a free case must show no
        // booking whatsoever.
        EXPECT_TRUE(ledger.bookings.empty());
    } else {
        // For the free laptop case the list must be exactly {-150}, taking 5000 to 4850; a second
        // booking fails even if the sum still agrees.
        EXPECT_EQ(ledger.bookings, (std::vector<std::int32_t>{c.cash}));
    }
    EXPECT_GE(ledger.now(), 0);

    if (c.way == Way::Laptop) {
        // Response is empty while the panel is hidden, so the BadIndex row expects no panel.
        EXPECT_EQ(Response(), c.told);
    } else if (c.told.empty()) {
        // An earlier toast may still hold its text, so silence means unchanged rather than empty.
        EXPECT_EQ(Toast(), toastBefore);
    } else {
        EXPECT_EQ(Toast(), c.told);
    }
    for (const char* hireEvent : {"CleanerRVhired", "Cshr_5_0_Hrd", "EmpHrRV_6"}) {
        // A video hire sends two events: its row names CleanerRVhired, and EmpHrRV_6 is expected
        // along with it. The std::string wrapper makes the last comparison one of text, not of
        // pointers.
        const bool expected = !c.event.empty() && (c.event == hireEvent || (c.event == "CleanerRVhired" &&
                                                                             std::string(hireEvent) == "EmpHrRV_6"));
        EXPECT_EQ(Events(hireEvent), expected ? 1 : 0) << hireEvent;
    }
    if (c.way == Way::Laptop && c.place != Workplace::Free && c.place != Workplace::BadIndex) {
        EXPECT_EQ(Events("NoCntrEmp_5_0"), 1);
    }
    if (c.way == Way::Restored && c.membersAdded == 0) {
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not restored"));
    }
    if (c.way == Way::Permanent && c.place == Workplace::Locked) {
        game::Employee* e = MemberAt(kCleanerDept, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isPermanent);
        // The member is placed and recorded although the workplace is locked, but waits instead of
        // starting work.
        EXPECT_EQ(e->employeestate, game::Employeestate::WaitingForWorkPlaceToUnlock);
    }
    if (c.way == Way::Permanent && c.place == Workplace::Occupied) {
        game::Employee* e = MemberAt(kCleanerDept, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isPermanent);
        EXPECT_FLOAT_EQ(e->savableData->remDutyTime, -1.0f);
        // FillDepartment hired employee 0, so id 2 on workplace 0 proves the swap that the
        // unchanged counts cannot show.
        EXPECT_EQ(e->savableData->employeeId, 2);  // three hireable cleaners: entry 2
    }
}

INSTANTIATE_TEST_SUITE_P(Hires, HireTable, testing::ValuesIn(kCases), [](const testing::TestParamInfo<HireCase>& info) {
    // Gives names such as Laptop_Free, which must be unique and hold only letters, digits and
    // underscores.
    return std::string(WayName(info.param.way)) + "_" + PlaceName(info.param.place);
});

}  // namespace
}  // namespace test
