/*
 * Connects robberies with the hired guards and grants a guard as a reward.
 * AssignNearestThiefToGuard goes through the hired list and asks TheifManager for a thief for each
 * guard that holds none; it can be called directly or through a delayed call.
 * ThiefBusterRewardSuccess finds a workplace through EmployeeManager and spawns a guard there.
 */
#include <limits>
#include <vector>

#include "bank/TheifManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "staff/EmployeeManager.h"
#include "staff/GuardController.h"
#include "staff/StaffCalls.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

constexpr int kGuardDepartment = 1;
constexpr float kThiefBusterDays = 0.85f;
constexpr double kAssignDelay = 0.5;

}  // namespace

void SecurityGuardManager::Awake() {
    // This override replaces the base Awake, which sets instance, so it has to be called
    // explicitly.
    SingleStaffPostManager<SecurityGuardManager>::Awake();
    RegisterMethod("AssignNearestThiefToGuard", [this] { AssignNearestThiefToGuard(); });
}

void SecurityGuardManager::AssignNearestThiefToGuard() {
    TheifManager* director = TheifManager::instance;
    if (!director) return;
    // A copy: assigning can send a guard back to patrol, which changes nothing here.
    const std::vector<engine::Ref<engine::GameObject>> hired = securityStaffHired;
    for (const engine::Ref<engine::GameObject>& member : hired) {
        engine::GameObject* go = member.Get();
        GuardController* guard = go ? go->GetComponent<GuardController>() : nullptr;
        if (guard && !guard->nearestThief.Get()) director->AssignTheifToGuard(*guard, std::numeric_limits<float>::infinity());
    }
}

void SecurityGuardManager::AssignNearestThiefWithDelay() {
    // Requests closer together than the delay merge into one run, half a second after the last.
    CancelInvoke("AssignNearestThiefToGuard");
    Invoke("AssignNearestThiefToGuard", kAssignDelay);
}

bool SecurityGuardManager::CanShowThiefBusterBtn() const {
    return totalsecurityGuardSpawned < static_cast<int>(securityGuards.size());
}

bool SecurityGuardManager::ThiefBusterRewardSuccess() {
    EmployeeManager* staff = EmployeeManager::Instance;
    if (!staff) {
        LogSkipped("EmployeeManager", "GetWorkplaceIndex", "no guard hired");
        return false;
    }
    const int workplace = staff->GetWorkplaceIndex(kGuardDepartment);
    if (workplace < 0) return false;
    // The post is hidden and the toast shown only after the spawn succeeds, so a refusal changes
    // neither.
    if (!staff->SpawnNewEmployee(kGuardDepartment, 0, workplace, kThiefBusterDays)) return false;
    DisableSecurityGuardRV(workplace);
    staffcalls::Toast("SecurityGuard hired");
    return true;
}

}  // namespace game
