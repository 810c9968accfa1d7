#pragma once
// The staff registry of the game scene: the departments with their workplaces, the
// members now in the scene, the hires (timed, permanent, restored from the save) and
// the record "EmployeesData". A hire that cannot place its member (a position or index
// outside the lists, a workplace already held, a missing template) hires nothing and
// says so with its answer; nobody is charged for it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "staff/Departments.h"
#include "staff/EmployeeRecords.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Employee;

class EmployeeManager : public engine::Behaviour {
public:
    // The latest registry created is the one.
    static inline EmployeeManager* Instance = nullptr;

    std::vector<Departments> departments;
    std::vector<engine::Ref<engine::GameObject>> spawnedEmployees;
    engine::Ref<engine::Transform> permeanentSpawnPointForEmployee;
    EmplayeesSaveData saveData;
    bool isDataInitialized = false;

    void Awake() override;
    void OnDestroy() override;

    // A timed hire of employee `emloyeeId` of department `departmentId` on workplace
    // `workPlaceIndex` for `dutyTimeInDays` game days. True when the member was placed.
    bool SpawnNewEmployee(int departmentId, int emloyeeId, int workPlaceIndex, float dutyTimeInDays);
    // The first free and unlocked workplace (for the guards, free only); -1 for none.
    int GetWorkplaceIndex(int _deptIndex) const;
    void SetDeptWorkPlaceLockState(EmployeeType deptType, int workPlaceIndex, bool _isUnlocked);
    bool IsWorkplaceUnlocked(int deptId, int workplaceIndex) const;
    // Moves `employee` to the first free and unlocked workplace of the department.
    bool isWorkPlaceFreeAndUnlockYet(int deptId, Employee& employee);
    // Re-spawns the member in place as a permanent member of workplace `workPlaceIndex`;
    // its record is replaced in the list, never left behind.
    void ReassignData(int departmentId, int workPlaceIndex, Employee& _employeeScript);
    bool SpawnPermanentEmployee(int _departmentId);
    int GetWorkplaceIndexByDeptId(int _deptIndex) const;
    void FireNonPermanentEmployee(int deptId, int workPlaceId);
    // Restores one saved member; false (the record is dropped from the list, logged)
    // when it cannot be placed.
    bool SpawnSavedEmployee(const EmployeeSavableDataPtr& _emp);
    void OnRemoveEmployee(engine::GameObject* _employee);
    void OnRemoveEmployeeData(const EmployeeSavableDataPtr& _data);
    Employee* GetEmployeeByDeptIdAndWorkPlace(int departmentId, int workPlaceId) const;
    int GetEmployeeIdByDeptId(int departmentId, int workPlaceId);
    bool isAlreadyEmployeedSpawnedWithId(int deptId, int empId) const;

    // Loads the record, restores its members, then saves with the game.
    engine::Routine InitializeEmployeeData();
    void LoadData();
    // False when the write failed; true (nothing written) before the data is loaded.
    bool SaveData();

    const Departments* Department(int deptId) const;
    DepartmentsWorkPlace* WorkPlace(int deptId, int workPlaceIndex);
    const DepartmentsWorkPlace* WorkPlace(int deptId, int workPlaceIndex) const;
    // The position of the first department of a type; -1 for none.
    int DepartmentOfType(int employeeType) const;
    // The members now in the scene, in spawn order.
    std::vector<Employee*> Members() const;

private:
    // Creates the member and takes it into service; nothing (logged) on a failure.
    Employee* CreateMember(const EmployeeData& data, DepartmentsWorkPlace& workPlace, const EmployeeSavableDataPtr& record,
                           engine::Transform* parent);
};

}  // namespace game
