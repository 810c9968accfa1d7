// The two working staff: the guard's patrol and end of duty, the cleaner's passes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshAgent.h"
#include "staff/Cleaner.h"
#include "tests/robbery/RobberyFixture.h"
#include "warehouse/WarehouseTrash.h"

namespace test {
namespace {

// Hires a guard or a cleaner through the staff registry and lets it work in the shipped world,
// stepping frames until it reaches an expected state or a time limit passes. An employee is
// destroyed when it has walked out, so the tests watch it through a Ref, whose Get() then returns
// null. The guard tests cover the patrol cycle and an early end of duty; the cleaner tests cover a
// clean warehouse, a dirty one and one whose trash lies on no known point.
class Guards : public RobberyTest {};

TEST_F(Guards, APatrolVisitsItsPointsInTurnPausingAtEach) {
    game::GuardController* guard = HireGuard();
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(guard->patrolPoints.size(), 4u);
    EXPECT_EQ(guard->employeeName, "Security Guard");
    std::vector<int> visited{guard->currentPatrolIndex};
    float waited = 0.0f;
    const engine::Ref<game::GuardController> ref(guard);
    ASSERT_TRUE(RunUntil(120 * kSecond, [&] {
        // Waiting counts only after the first change of point. From there to the sixth entry in
        // the list there are four more changes, each with one pause of 2 s, which makes 8 s.
        if (ref->guardActiveState == game::GuardState::Waiting && visited.size() > 1) waited += 1.0f / 64;
        if (ref->currentPatrolIndex != visited.back()) visited.push_back(ref->currentPatrolIndex);
        return visited.size() >= 6;
    }));
    EXPECT_EQ(visited, std::vector<int>({0, 1, 2, 3, 0, 1}));
    EXPECT_NEAR(waited, 4 * 2.0f, 0.2f) << "2 s at each of the four points passed";
}

TEST_F(Guards, AGuardEndedRightAfterItsHireNeverGoesOnPatrol) {
    game::GuardController* guard = HireGuard();
    ASSERT_NE(guard, nullptr);
    Step();  // the start step is still 0.2 s away
    guard->OnEndDuty();
    const engine::Ref<game::GuardController> ref(guard);
    // This second runs past the moment the start step was due. If that step still fired, it would
    // replace the leaving state and the way to the exit with a patrol.
    Step(kSecond);
    ASSERT_TRUE(ref.Get());
    EXPECT_EQ(ref->employeestate, game::Employeestate::Leaving);
    EXPECT_EQ(ref->agent->destination(), ref->leavePoint->position());
    EXPECT_TRUE(RunUntil(60 * kSecond, [ref] { return !ref.Get(); })) << "it walks out and is gone";
    EXPECT_TRUE(PostShown(game::EmployeeType::SecurityGuard, 0));
}

TEST_F(Guards, AimedAtItsCaptionIsItsName) {
    game::GuardController* guard = HireGuard();
    ASSERT_NE(guard, nullptr);
    guard->OnHoverItems();
    EXPECT_EQ(Caption(), "Security Guard");
}

class Cleaners : public RobberyTest {
protected:
    game::Cleaner* HireCleaner() {
        // Null comes back both when the registry refuses the hire and when the member at that
        // workplace is not a Cleaner.
        if (!staff().SpawnNewEmployee(kCleanerDept, 0, 0, 2.0f)) return nullptr;
        return dynamic_cast<game::Cleaner*>(MemberAt(kCleanerDept, 0));
    }
};

TEST_F(Cleaners, InACleanWarehouseTheCleanerRests) {
    game::Cleaner* cleaner = HireCleaner();
    ASSERT_NE(cleaner, nullptr);
    const engine::Ref<game::Cleaner> ref(cleaner);
    ASSERT_TRUE(RunUntil(60 * kSecond, [ref] { return ref->employeestate == game::Employeestate::Rest; }));
    // Ten more seconds show that the rest lasts and is not just a state passed through between two
    // rounds.
    Step(10 * kSecond);
    EXPECT_EQ(ref->employeestate, game::Employeestate::Rest);
    cleaner->OnHoverItems();
    EXPECT_EQ(Caption(), "Cleaner");
}

TEST_F(Cleaners, TheCleanerClearsEveryTrashPointOfADirtyWarehouseThenRests) {
    game::Cleaner* cleaner = HireCleaner();
    ASSERT_NE(cleaner, nullptr);
    warehouse().CheckTrashStatus();
    Step(kSecond);
    ASSERT_TRUE(warehouse().warehouseDirty);
    const size_t spawned = warehouse().ActiveTrashInWarehouse.size();
    ASSERT_EQ(spawned, game::BankTrashManager::instance->trashSpawnPoints.size());
    const engine::Ref<game::Cleaner> ref(cleaner);
    ASSERT_TRUE(RunUntil(240 * kSecond, [this] { return warehouse().ActiveTrashInWarehouse.empty(); }))
        << warehouse().ActiveTrashInWarehouse.size() << " pieces left";
    // In this list a point counts as available while trash lies on it, so it is empty once
    // everything has been cleared.
    EXPECT_TRUE(game::BankTrashManager::instance->GetAllAvailableSpawnPoints().empty());
    ASSERT_TRUE(RunUntil(60 * kSecond, [ref] { return ref->employeestate == game::Employeestate::Rest; }));
    EXPECT_FALSE(warehouse().warehouseDirty);
}

TEST_F(Cleaners, WithNoTrashPointsTheCleanerIsNotStuck) {
    game::Cleaner* cleaner = HireCleaner();
    ASSERT_NE(cleaner, nullptr);
    const engine::Ref<game::Cleaner> ref(cleaner);
    ASSERT_TRUE(RunUntil(60 * kSecond, [ref] { return ref->employeestate == game::Employeestate::Rest; }));
    // Dirty, but nothing lies on a point.
    engine::GameObject* loose = engine::GameObject::Create("Loose Trash");
    // The piece is put into the list by hand, so the dirty flag calls for cleaning while no spawn
    // point offers a target.
    warehouse().ActiveTrashInWarehouse.emplace_back(loose);
    warehouse().warehouseDirty = true;
    engine::LogCapture log;
    const float duty = ref->savableData->remDutyTime;
    Step(5 * kSecond);
    bool warned = false;
    for (const auto& e : log.entries()) warned = warned || e.message == game::Cleaner::kNoPointsText;
    EXPECT_TRUE(warned);
    // Both states are accepted, since the cleaner may still be walking back when the five seconds
    // end.
    EXPECT_TRUE(ref->employeestate == game::Employeestate::Rest ||
                ref->employeestate == game::Employeestate::MovingToRestingPlace);
    EXPECT_LT(ref->savableData->remDutyTime, duty - 4.0f) << "its duty clock goes on";
}

}  // namespace
}  // namespace test
