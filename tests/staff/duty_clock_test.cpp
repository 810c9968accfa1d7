// The duty clock above a timed member: what it reads, when it counts, and the walk out
// when it runs out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Graphic.h"
#include "tests/staff/StaffFixture.h"

namespace test {
namespace {

struct LabelCase {
    float seconds;
    int dayMinutes;
    const char* label;
};

TEST(DutyClockLabel, DaysHoursAndMinutesWithoutPadding) {
    const LabelCase cases[] = {
        {240.0f, 4, "1D : 0H : 0M"},    {230.0f, 4, "0D : 3H : 50M"}, {250.0f, 4, "1D : 0H : 10M"},
        {229.99f, 4, "0D : 3H : 49M"},  {0.5f, 4, "0D : 0H : 0M"},    {600.0f, 4, "2D : 2H : 0M"},
        {-3.0f, 4, "0D : 0H : 0M"},     {90.0f, 0, "1D : 0H : 30M"},  // a day never lasts 0 minutes
    };
    for (const LabelCase& c : cases) EXPECT_EQ(game::DutyClockLabel(c.seconds, c.dayMinutes), c.label) << c.seconds;
}

class DutyClock : public StaffTest {
protected:
    // A desk member stands at its workplace: its clock is the base's alone (the cleaner
    // and the guard walk about as they work).
    game::Employee& HireForADay() {
        EXPECT_TRUE(staff().SpawnNewEmployee(kServiceDept, 0, 0, 1.0f));
        game::Employee* e = MemberAt(kServiceDept, 0);
        EXPECT_NE(e, nullptr);
        return *e;
    }
    static std::string Shown(const game::Employee& e) {
        return e.timerCanvas->activeInHierarchy() ? e.remaningutyTimeText->text() : std::string();
    }
};

TEST_F(DutyClock, ADayHireReadsThreeHoursFiftyAfterTenSecondsServing) {
    game::Employee& e = HireForADay();
    EXPECT_FLOAT_EQ(e.savableData->remDutyTime, 240.0f);
    e.ChangeEmployeeState(game::Employeestate::Serving);
    Step(640);  // 10 s
    EXPECT_FLOAT_EQ(e.savableData->remDutyTime, 230.0f);
    EXPECT_EQ(Shown(e), "0D : 3H : 50M");
}

TEST_F(DutyClock, StandsStillWhileWalkingOrPaused) {
    game::Employee& e = HireForADay();
    Step(64);
    const float before = e.savableData->remDutyTime;
    // Walking to the rest point and back is not time at work.
    ASSERT_TRUE(e.WalkTo(e.restPoint.Get()));
    e.ChangeEmployeeState(game::Employeestate::MovingToRestingPlace);
    Step(2);
    ASSERT_TRUE(e.IsWalking());
    const float walking = e.savableData->remDutyTime;
    EXPECT_LT(before - walking, 0.1f);
    Step(32);
    EXPECT_FLOAT_EQ(e.savableData->remDutyTime, walking);
    ASSERT_TRUE(RunUntil(600, [&] { return e.Arrived(e.restPoint.Get()) && !e.IsWalking(); }));
    Step(3);
    EXPECT_LT(e.savableData->remDutyTime, walking);  // standing again, it counts

    const float atPause = e.savableData->remDutyTime;
    hud().OnPressPause();
    Step(320);
    EXPECT_FLOAT_EQ(e.savableData->remDutyTime, atPause);
    hud().OnPressResume();
    Step(64);
    EXPECT_NEAR(e.savableData->remDutyTime, atPause - 1.0f, 0.05f);
}

TEST_F(DutyClock, AtZeroTheMemberWalksOutAndItsPostShowsAgain) {
    game::Employee& e = HireForADay();
    const engine::Ref<engine::GameObject> member(&e.gameObject());
    EXPECT_FALSE(PostShown(game::EmployeeType::ServiceOfficer, 0));
    e.savableData->remDutyTime = 0.02f;
    Step(2);
    // The workplace is free and the post back in the frame the clock ran out.
    EXPECT_FALSE(Place(kServiceDept, 0).isOccupied);
    EXPECT_TRUE(PostShown(game::EmployeeType::ServiceOfficer, 0));
    EXPECT_EQ(Events("EmpLeav_0_0"), 1);
    EXPECT_TRUE(staff().saveData.savedEmployees.empty());
    EXPECT_TRUE(staff().spawnedEmployees.empty());
    ASSERT_NE(member.Get(), nullptr);
    EXPECT_EQ(e.employeestate, game::Employeestate::Leaving);
    EXPECT_FALSE(e.timerCanvas->activeSelf());
    ASSERT_TRUE(RunUntil(64 * 20, [&] { return member.Get() == nullptr; }));
    EXPECT_EQ(Events("EmpLeav_0_0"), 1);
}

TEST_F(DutyClock, AMemberSentWhereItCannotGetGivesUpInsteadOfStaying) {
    game::Employee& e = HireForADay();
    const engine::Ref<engine::GameObject> member(&e.gameObject());
    // A leave point up in the air, off the navigation mesh: the walk ends at the mesh's
    // nearest point or, failing that, at the time-out.
    e.leavePoint->SetPosition(e.leavePoint->position() + engine::Vector3(0, 6, 0));
    e.savableData->remDutyTime = 0.01f;
    Step(2);
    ASSERT_EQ(e.employeestate, game::Employeestate::Leaving);
    const int limit = static_cast<int>((game::Employee::kWalkTimeOutSeconds + 20.0f) * 64.0f);
    EXPECT_TRUE(RunUntil(limit, [&] { return member.Get() == nullptr; }));
}

TEST_F(DutyClock, PermanentAndSessionMembersShowNoClock) {
    ASSERT_TRUE(staff().SpawnPermanentEmployee(kServiceDept));
    game::Employee* e = MemberAt(kServiceDept, 0);
    ASSERT_NE(e, nullptr);
    Step(64);
    EXPECT_FLOAT_EQ(e->savableData->remDutyTime, -1.0f);
    EXPECT_FALSE(e->timerCanvas->activeSelf());
}

}  // namespace
}  // namespace test
