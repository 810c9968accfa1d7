#pragma once
// The rows of hire posts, one manager per kind of staff: a post per workplace of its
// department, shown while the workplace is free. Every member registers with the
// manager of its type when it takes a workplace (its post hides) and unregisters when
// it leaves it (the post shows again). The six managers are one design; each keeps its
// own names for the shared fields and calls.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "staff/Departments.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class StaffPostManager : public engine::Behaviour {
public:
    StaffPostManager(EmployeeType type, int departmentIndex) : unlocks(type), scannedDepartment(departmentIndex) {}

    const EmployeeType unlocks;    // the EmployeeType it unlocks
    const int scannedDepartment;   // its department's position in EmployeeManager.departments
    std::vector<engine::Ref<engine::GameObject>> staff;
    int requiredLevel = 0;
    int totalSpawned = 0;

    // The post of workplace `id`, or none.
    virtual engine::GameObject* Post(int id) const = 0;
    virtual int PostCount() const = 0;

    void ShowPost(int id, bool show);
    void EnableAllUponRequiredLevelReached();
    std::vector<int> GetOccupiedWorkPlaces(int deptId) const;
    engine::Routine EnableRVOnGameStart();
    void EnableAtStart();
    void DisableRV(int workPlace) {
        if (workPlace != -1) ShowPost(workPlace, false);
    }
    void EnableRV() { StartCoroutine(EnableRVOnGameStart()); }
    bool CanEnable(int id) const;

    // A member takes / leaves workplace `workPlace` of this manager's department.
    void Register(engine::GameObject* member, int workPlace);
    void Unregister(engine::GameObject* member, int workPlace);

    // The manager of a type's posts in this scene, or none.
    static StaffPostManager* For(EmployeeType type);
};

// One per scene; the first stays and a later copy destroys itself.
template <class Self>
class SingleStaffPostManager : public StaffPostManager {
public:
    using StaffPostManager::StaffPostManager;
    static inline Self* instance = nullptr;

    void Awake() override {
        if (instance && instance != this) {
            engine::Destroy(&gameObject());
            return;
        }
        instance = static_cast<Self*>(this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// Desk staff: the posts are a plain list by workplace index.
template <class Self>
class DeskPostManager : public SingleStaffPostManager<Self> {
public:
    using SingleStaffPostManager<Self>::SingleStaffPostManager;
    std::vector<engine::Ref<engine::GameObject>> cashierRV;
    std::vector<engine::Ref<engine::GameObject>>& cashierStaff = this->staff;
    int& cashierRequiredLevel = this->requiredLevel;
    int& totalCashierSpawned = this->totalSpawned;

    engine::GameObject* Post(int id) const override {
        return id >= 0 && id < static_cast<int>(cashierRV.size()) ? cashierRV[static_cast<size_t>(id)].Get() : nullptr;
    }
    int PostCount() const override { return static_cast<int>(cashierRV.size()); }

    void DisableCashierRV(int id) { this->ShowPost(id, false); }
    void EnableCashierRV(int id) { this->ShowPost(id, true); }
    void EnableAllCashierUponRequiredLevelReached() { this->EnableAllUponRequiredLevelReached(); }
    std::vector<int> GetOccopiedCashierWorkPlaces(int deptId) const { return this->GetOccupiedWorkPlaces(deptId); }
    engine::Routine EnableRVCashierOnGmaeStart() { return this->EnableRVOnGameStart(); }
    void EnableCashierAtStart() { this->EnableAtStart(); }
    void EnableDisableCashierAtWorkPlace(int i) { this->ShowPost(i, true); }
    void DisableDisableCashierAtWorkPlace(int i) { this->ShowPost(i, false); }
    void DisableRVCashier(int workPlace) { this->DisableRV(workPlace); }
    void EnableCashierRV() { this->EnableRV(); }
    bool CanEnableCashier(int id) const { return this->CanEnable(id); }
};

class ServiceofficerManager : public DeskPostManager<ServiceofficerManager> {
public:
    ServiceofficerManager() : DeskPostManager(EmployeeType::ServiceOfficer, 0) {}
};
class CashierManager : public DeskPostManager<CashierManager> {
public:
    CashierManager() : DeskPostManager(EmployeeType::CashierOfficer, 2) {}
};
class OperationOfficerManager : public DeskPostManager<OperationOfficerManager> {
public:
    OperationOfficerManager() : DeskPostManager(EmployeeType::OperationsOfficer, 4) {}
};
class TellerManager : public DeskPostManager<TellerManager> {
public:
    TellerManager() : DeskPostManager(EmployeeType::Teller, 3) {}
};

class CleanerManager : public SingleStaffPostManager<CleanerManager> {
public:
    CleanerManager() : SingleStaffPostManager(EmployeeType::Cleaner, 5) {}
    std::vector<engine::Ref<engine::GameObject>> cleanerRV;
    std::vector<engine::Ref<engine::GameObject>>& cleaningStaff = staff;
    int& cleanerRequiredLevel = requiredLevel;
    int& totalCleanerSpawned = totalSpawned;

    engine::GameObject* Post(int id) const override {
        return id >= 0 && id < static_cast<int>(cleanerRV.size()) ? cleanerRV[static_cast<size_t>(id)].Get() : nullptr;
    }
    int PostCount() const override { return static_cast<int>(cleanerRV.size()); }

    void DisableCleanerRV(int id) { ShowPost(id, false); }
    void EnableCleanerRV(int id) { ShowPost(id, true); }
    void EnableAllCleanersUponRequiredLevelReached() { EnableAllUponRequiredLevelReached(); }
    std::vector<int> GetOccopiedCleanerWorkPlaces(int deptId) const { return GetOccupiedWorkPlaces(deptId); }
    engine::Routine EnableRVCleanerOnGmaeStart() { return EnableRVOnGameStart(); }
    void EnableCleanersAtStart() { EnableAtStart(); }
    void EnableDisableCleanerAtWorkPlace(int i) { ShowPost(i, true); }
    void DisableDisableCleanerAtWorkPlace(int i) { ShowPost(i, false); }
    void DisableRVCleaner(int workPlace) { DisableRV(workPlace); }
    void EnableClanersRV() { EnableRV(); }
    bool CanEnableCleaner(int id) const { return CanEnable(id); }
};

// One guard workplace: its patrol points (the children of the parent) and its post.
struct AllGuardsData {
    engine::Ref<engine::Transform> guardPetrolPointsParent;
    engine::Ref<engine::GameObject> securityGuardRV;
};

class SecurityGuardManager : public SingleStaffPostManager<SecurityGuardManager> {
public:
    SecurityGuardManager() : SingleStaffPostManager(EmployeeType::SecurityGuard, 1) {}
    std::vector<AllGuardsData> securityGuards;
    std::vector<engine::Ref<engine::GameObject>>& securityStaffHired = staff;
    int& securityGuardRequiredLevel = requiredLevel;
    int& totalsecurityGuardSpawned = totalSpawned;

    engine::GameObject* Post(int id) const override {
        return id >= 0 && id < static_cast<int>(securityGuards.size())
                   ? securityGuards[static_cast<size_t>(id)].securityGuardRV.Get()
                   : nullptr;
    }
    int PostCount() const override { return static_cast<int>(securityGuards.size()); }

    void DisableSecurityGuardRV(int id) { ShowPost(id, false); }
    void EnableSecurityGuardRV(int id) { ShowPost(id, true); }
    void EnableAllSceuritysUponRequiredLevelReached() { EnableAllUponRequiredLevelReached(); }
    std::vector<int> GetOccopiedSecurityGuardWorkPlaces(int deptId) const { return GetOccupiedWorkPlaces(deptId); }
    engine::Routine EnableRVSecurityGuardOnGmaeStart() { return EnableRVOnGameStart(); }
    void EnableSecurityGuardsAtStart() { EnableAtStart(); }
    void EnableDisableSecurityGuardAtWorkPlace(int i) { ShowPost(i, true); }
    void DisableDisableSecurityGuardAtWorkPlace(int i) { ShowPost(i, false); }
    void DisableRVSecurityGuard(int workPlace) { DisableRV(workPlace); }
    void EnableSecurityGuardsRV() { EnableRV(); }
    bool CanEnableSecurityGuard(int id) const { return CanEnable(id); }

    // The robbery's calls (SecurityGuardRobbery.cpp).
    void Awake() override;
    // Every hired guard without a thief gets the nearest free one.
    void AssignNearestThiefToGuard();
    void AssignNearestThiefWithDelay();
    // Fewer guards are hired than there are guard posts.
    bool CanShowThiefBusterBtn() const;
    // The thief buster's reward: a guard for 0.85 game day on the first free guard
    // workplace; false (nobody hired) without one.
    bool ThiefBusterRewardSuccess();
};

}  // namespace game
