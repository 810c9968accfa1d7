// The busy warehouse frame with 4 guards, 2 cleaners and a thief at work, beside the same
// busy frame without them: compare BM_BusyWarehouseWithStaffAndThief with
// BM_BusyWarehouseWithoutStaff of the same run (500 parcels each).
#include <benchmark/benchmark.h>

#include <limits>

#include "BusyWarehouse.h"
#include "bank/TheifManager.h"
#include "bank/Theifcontroller.h"
#include "core/PlayerDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffPostManagers.h"
#include "warehouse/WarehouseManager.h"

namespace {

constexpr int kParcels = 500;
constexpr int kGuards = 4;
constexpr int kCleaners = 2;
constexpr int kGuardDepartment = 1;
constexpr int kCleanerDepartment = 5;

// Keeps the work going: a thief that cannot die (a new robbery when one has escaped),
// and trash again whenever the cleaners have cleared it.
class KeepBusy : public engine::Behaviour {
public:
    long robberies = 0;

    void Update() override {
        game::TheifManager* director = game::TheifManager::instance;
        if (director) {
            director->robberyDuration = std::numeric_limits<float>::max();
            if (director->Thieves().empty() && !director->startRobberyTimer) {
                director->RobberyBtnPressed();
                ++robberies;
            }
            for (game::Theifcontroller* thief : director->Thieves()) thief->currentHealth = 1.0e9f;
        }
        game::WarehouseManager* wm = game::WarehouseManager::instance;
        if (wm && wm->ActiveTrashInWarehouse.empty()) wm->CheckTrashStatus();
    }
};

// Two more guard workplaces beside the two of the shipped world, each with its patrol.
void AddGuardWorkplaces(game::EmployeeManager& staff, game::SecurityGuardManager& guards) {
    game::Departments& dept = staff.departments[kGuardDepartment];
    const size_t shipped = dept.departmentsWorkPlaces.size();
    for (size_t i = 0; dept.departmentsWorkPlaces.size() < static_cast<size_t>(kGuards); ++i) {
        dept.departmentsWorkPlaces.push_back(dept.departmentsWorkPlaces[i % shipped]);
        dept.departmentsWorkPlaces.back().isOccupied = false;
        guards.securityGuards.push_back(guards.securityGuards[i % shipped]);
    }
}

void StartStaffAndThief() {
    if (game::PlayerData* p = game::PlayerDataManager::Profile()) p->playerCash = 5000;
    if (game::WarehouseManager* wm = game::WarehouseManager::instance) wm->warehouseSaveableData.openStatus = true;
    game::EmployeeManager* staff = game::EmployeeManager::Instance;
    game::SecurityGuardManager* guards = game::SecurityGuardManager::instance;
    if (!staff || !guards) return;
    AddGuardWorkplaces(*staff, *guards);
    for (int i = 0; i < kGuards; ++i) staff->SpawnNewEmployee(kGuardDepartment, 0, i, 1000.0f);
    for (int i = 0; i < kCleaners; ++i) staff->SpawnNewEmployee(kCleanerDepartment, 0, i, 1000.0f);
    if (game::TheifManager* director = game::TheifManager::instance) director->InitilizeTheifManager();
    engine::GameObject::Create("BenchKeepBusy")->AddComponent<KeepBusy>();
}

void BM_BusyWarehouseWithoutStaff(benchmark::State& state) {
    warehousebench::BusyWarehouse world(kParcels);
    if (!world.started()) state.SkipWithError("the game world did not start");
    world.Run(600);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_BusyWarehouseWithoutStaff)->Unit(benchmark::kMicrosecond);

void BM_BusyWarehouseWithStaffAndThief(benchmark::State& state) {
    warehousebench::BusyWarehouse world(kParcels);
    if (!world.started()) state.SkipWithError("the game world did not start");
    StartStaffAndThief();
    world.Run(600);  // the guards are on patrol and after the thief, the cleaners under way
    const game::EmployeeManager* staff = game::EmployeeManager::Instance;
    if (!staff || staff->spawnedEmployees.size() != static_cast<size_t>(kGuards + kCleaners))
        state.SkipWithError("the staff were not all hired");
    for (auto _ : state) world.Step();
    const game::TheifManager* director = game::TheifManager::instance;
    state.counters["thieves"] = director ? static_cast<double>(director->Thieves().size()) : 0.0;
}
BENCHMARK(BM_BusyWarehouseWithStaffAndThief)->Unit(benchmark::kMicrosecond);

}  // namespace
