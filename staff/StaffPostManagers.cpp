/*
 * Decides which hire posts are visible and tracks the members registered for them. Register and
 * Unregister keep staff and totalSpawned in step and switch the affected post, while the level and
 * game-start calls work on the whole row. Each concrete manager supplies Post and PostCount, and
 * visibility changes here go through ShowPost.
 */
#include "staff/StaffPostManagers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "staff/Employee.h"
#include "staff/EmployeeManager.h"
#include "staff/EmployeeRV.h"
#include "staff/StaffCalls.h"

namespace game {

// Null for a restocker, and also when the scene has no manager of that kind, so callers have to
// check.
StaffPostManager* StaffPostManager::For(EmployeeType type) {
    switch (type) {
        case EmployeeType::ServiceOfficer: return ServiceofficerManager::instance;
        case EmployeeType::CashierOfficer: return CashierManager::instance;
        case EmployeeType::OperationsOfficer: return OperationOfficerManager::instance;
        case EmployeeType::Teller: return TellerManager::instance;
        case EmployeeType::SecurityGuard: return SecurityGuardManager::instance;
        case EmployeeType::Cleaner: return CleanerManager::instance;
        case EmployeeType::StoreRestocker: break;
    }
    return nullptr;
}

// An index outside the row gives a null post and is ignored.
void StaffPostManager::ShowPost(int id, bool show) {
    engine::GameObject* post = Post(id);
    // Nothing is shown again while the scene is being taken down.
    if (post && !post->isDestroying() && !gameObject().isDestroying()) post->SetActive(show);
}

void StaffPostManager::EnableAllUponRequiredLevelReached() {
    if (staffcalls::PlayerLevel() < requiredLevel) return;
    EmployeeManager* registry = EmployeeManager::Instance;
    for (int i = 0; i < PostCount(); ++i) {
        ShowPost(i, true);
        if (registry) registry->SetDeptWorkPlaceLockState(unlocks, i, true);
    }
    // Runs after the loop because that shows every post: with four posts and workplace 1 held,
    // posts 0, 2 and 3 stay visible.
    for (int held : GetOccupiedWorkPlaces(scannedDepartment)) ShowPost(held, false);
}

std::vector<int> StaffPostManager::GetOccupiedWorkPlaces(int deptId) const {
    std::vector<int> out;
    if (EmployeeManager* registry = EmployeeManager::Instance)
        for (Employee* e : registry->Members())
            if (e->departmentId == deptId && e->savableData) out.push_back(e->savableData->workPointIndex);
    return out;
}

engine::Routine StaffPostManager::EnableRVOnGameStart() {
    // A member that registers during this second makes totalSpawned non-zero, and EnableAtStart
    // then shows nothing.
    co_await engine::Seconds(1.0);
    engine::GameObject* first = Post(0);
    const EmployeeRV* post = first ? first->GetComponent<EmployeeRV>() : nullptr;
    // Post 0 sets the unlock level for the whole row.
    if (post && staffcalls::PlayerLevel() >= post->employeeData.unlockLevel) EnableAtStart();
}

void StaffPostManager::EnableAtStart() {
    if (totalSpawned != 0) return;
    for (int i = 0; i < PostCount(); ++i) ShowPost(i, true);
}

// Compares employeeId, not the workplace: false once a registered member has this id.
bool StaffPostManager::CanEnable(int id) const {
    for (const auto& ref : staff)
        if (engine::GameObject* go = ref.Get())
            if (const Employee* e = go->GetComponent<Employee>(); e && e->employeeId == id) return false;
    return true;
}

void StaffPostManager::Register(engine::GameObject* member, int workPlace) {
    staff.emplace_back(member);
    ++totalSpawned;
    ShowPost(workPlace, false);
}

void StaffPostManager::Unregister(engine::GameObject* member, int workPlace) {
    auto found = std::find_if(staff.begin(), staff.end(), [&](const auto& r) { return r.Get() == member; });
    // The count drops only when an entry was removed, so unregistering the same member twice
    // lowers it once.
    if (found != staff.end()) {
        staff.erase(found);
        --totalSpawned;
    }
    // The post shows again only once nobody holds its workplace.
    const EmployeeManager* registry = EmployeeManager::Instance;
    const DepartmentsWorkPlace* place = registry ? registry->WorkPlace(scannedDepartment, workPlace) : nullptr;
    if (!place || !place->isOccupied) ShowPost(workPlace, true);
}

}  // namespace game
