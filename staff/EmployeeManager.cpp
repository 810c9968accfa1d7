/*
 * Keeps departments, scene members and saved records in step while staff are hired, moved,
 * restored and dismissed. A hire checks its indices and the workplace, builds the member through
 * CreateMember, and only then files its record in saveData.savedEmployees. Members and records are
 * separate lists tied by shared record pointers, so removal goes by pointer identity and not by
 * content. InitializeEmployeeData has to finish before SaveData writes anything. Lookups answer
 * bad indices with null or -1, and those answers can be passed on to the next lookup unchecked.
 */
#include "staff/EmployeeManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/GameController.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "hud/EmployeesUIManager.h"
#include "staff/Employee.h"
#include "staff/StaffCalls.h"

namespace game {
namespace {

// A position in `departments`, not an EmployeeType value: reordering that list would hand the
// locked-workplace exemption in GetWorkplaceIndex to another department.
constexpr int kGuardDepartment = 1;

// The sign is tested before the cast, as -1 would turn into a huge size_t. With three entries 0 to
// 2 pass, -1 and 3 fail; an empty list passes nothing.
bool InsideStaffList(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// Reads the record without a null test, so callers check the pointer first.
std::string StaffRecordName(const EmployeeSavableData& r) {
    return "staff record (type " + std::to_string(r.employeeType) + ", employee " + std::to_string(r.employeeId) +
           ", workplace " + std::to_string(r.workPointIndex) + ")";
}

}  // namespace

void EmployeeManager::Awake() { Instance = this; }

// A newer registry may have taken over Instance already; the test keeps the old one's destruction
// from clearing it.
void EmployeeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Points into the vector, so the result must not be kept across a change to the size of
// `departments`.
const Departments* EmployeeManager::Department(int deptId) const {
    return InsideStaffList(deptId, departments.size()) ? &departments[static_cast<size_t>(deptId)] : nullptr;
}

// Hands out the live entry: occupancy and lock flags are changed through this pointer.
DepartmentsWorkPlace* EmployeeManager::WorkPlace(int deptId, int workPlaceIndex) {
    if (!InsideStaffList(deptId, departments.size())) return nullptr;
    auto& places = departments[static_cast<size_t>(deptId)].departmentsWorkPlaces;
    return InsideStaffList(workPlaceIndex, places.size()) ? &places[static_cast<size_t>(workPlaceIndex)] : nullptr;
}

// The cast is only there to share the lookup; the other overload writes nothing, and the result is
// const again.
const DepartmentsWorkPlace* EmployeeManager::WorkPlace(int deptId, int workPlaceIndex) const {
    return const_cast<EmployeeManager*>(this)->WorkPlace(deptId, workPlaceIndex);
}

// The -1 for an unknown type needs no test by callers, since Department and WorkPlace turn it into
// null.
int EmployeeManager::DepartmentOfType(int employeeType) const {
    for (size_t i = 0; i < departments.size(); ++i)
        if (static_cast<int>(departments[i].deptEmployeeType) == employeeType) return static_cast<int>(i);
    return -1;
}

// Builds a fresh list on each call, so a caller can dismiss members while looping over it. Entries
// whose object is gone or carries no Employee are skipped but stay in spawnedEmployees.
std::vector<Employee*> EmployeeManager::Members() const {
    std::vector<Employee*> out;
    for (const auto& ref : spawnedEmployees)
        if (engine::GameObject* go = ref.Get())
            if (Employee* e = go->GetComponent<Employee>()) out.push_back(e);
    return out;
}

// Does not touch saveData: the caller files the record after a non-null answer, so a failed
// creation leaves no record of a member that does not exist.
Employee* EmployeeManager::CreateMember(const EmployeeData& data, DepartmentsWorkPlace& workPlace,
                                        const EmployeeSavableDataPtr& record, engine::Transform* parent) {
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(data.emplyeePrefab);
    if (!prefab) {
        engine::Debug::LogError("Staff: no template \"" + data.emplyeePrefab + "\"; nobody was hired");
        return nullptr;
    }
    // A member stands at its workplace until its work takes it elsewhere.
    const engine::Transform* at = workPlace.workPoint.Get();
    // Without a work point the member starts at the origin, unrotated.
    engine::GameObject* go = engine::Instantiate(*prefab, at ? at->position() : engine::Vector3(),
                                                 at ? at->rotation() : engine::Quaternion(0, 0, 0, 1), parent);
    if (!go) {
        engine::Debug::LogError("Staff: template \"" + data.emplyeePrefab + "\" built nothing; nobody was hired");
        return nullptr;
    }
    Employee* member = go->GetComponent<Employee>();
    if (!member) {
        engine::Debug::LogError("Staff: template \"" + data.emplyeePrefab + "\" has no employee; nobody was hired");
        // No list holds this object yet, so it would stay in the scene unowned if it were not
        // destroyed here.
        engine::Destroy(go);
        return nullptr;
    }
    // The member is listed only after OnSpawn, so lookups through Members() do not find it while
    // OnSpawn runs.
    member->OnSpawn(record, workPlace, data.servingTime, data.managerCommunicationDelay);
    spawnedEmployees.emplace_back(go);
    return member;
}

bool EmployeeManager::SpawnNewEmployee(int departmentId, int emloyeeId, int workPlaceIndex, float dutyTimeInDays) {
    const Departments* dept = Department(departmentId);
    DepartmentsWorkPlace* place = WorkPlace(departmentId, workPlaceIndex);
    if (!dept || !place || !InsideStaffList(emloyeeId, dept->avlEmployees.size())) {
        engine::Debug::LogWarning("Staff: no hire for department " + std::to_string(departmentId) + ", employee " +
                                  std::to_string(emloyeeId) + ", workplace " + std::to_string(workPlaceIndex) +
                                  ": outside the lists");
        return false;
    }
    if (place->isOccupied) {
        engine::Debug::LogWarning("Staff: workplace " + std::to_string(workPlaceIndex) + " of " + dept->deptName +
                                  " is taken; nobody was hired");
        return false;
    }
    // The finite test catches NaN, for which `<= 0.0f` is false, and infinity, which would give a
    // duty without end.
    if (!std::isfinite(dutyTimeInDays) || dutyTimeInDays <= 0.0f) {
        engine::Debug::LogWarning("Staff: a hire needs a duty of more than 0 days; nobody was hired");
        return false;
    }
    const EmployeeData& data = dept->avlEmployees[static_cast<size_t>(emloyeeId)];
    auto record = std::make_shared<EmployeeSavableData>();
    record->workPointIndex = workPlaceIndex;
    record->departmentID = departmentId;
    record->employeeType = static_cast<int>(dept->deptEmployeeType);
    record->employeeId = emloyeeId;
    record->isPermanent = false;
    record->employeeState = static_cast<int>(dept->defaultState);
    // Game days become seconds: with a day cycle of 30 minutes, 2 days give 30 * 2 * 60 = 3600,
    // and half a day gives 900.
    record->remDutyTime = static_cast<float>(staffcalls::DayCycleMinutes()) * dutyTimeInDays * 60.0f;
    Employee* member = CreateMember(data, *place, record, nullptr);
    if (!member) return false;
    saveData.savedEmployees.push_back(record);
    if (EmployeesUIManager* page = EmployeesUIManager::instance) page->OnSpawnNewEmployee(data, &member->gameObject());
    return true;
}

// The lowest index wins. With workplace 0 taken, 1 free but locked and 2 free and unlocked, the
// answer is 2, or 1 for the guard department.
int EmployeeManager::GetWorkplaceIndex(int _deptIndex) const {
    const Departments* dept = Department(_deptIndex);
    if (!dept) return -1;
    for (size_t i = 0; i < dept->departmentsWorkPlaces.size(); ++i) {
        const DepartmentsWorkPlace& w = dept->departmentsWorkPlaces[i];
        if (!w.isOccupied && (w.isUnlocked || _deptIndex == kGuardDepartment)) return static_cast<int>(i);
    }
    return -1;
}

// An unknown type or index changes nothing. Only the flag is set here; no member is told.
void EmployeeManager::SetDeptWorkPlaceLockState(EmployeeType deptType, int workPlaceIndex, bool _isUnlocked) {
    if (DepartmentsWorkPlace* w = WorkPlace(DepartmentOfType(static_cast<int>(deptType)), workPlaceIndex))
        w->isUnlocked = _isUnlocked;
}

// A workplace outside the lists counts as locked.
bool EmployeeManager::IsWorkplaceUnlocked(int deptId, int workplaceIndex) const {
    const DepartmentsWorkPlace* w = WorkPlace(deptId, workplaceIndex);
    return w && w->isUnlocked;
}

// Acts as well as asks: true means the member has already been moved, with a new permanent record.
bool EmployeeManager::isWorkPlaceFreeAndUnlockYet(int deptId, Employee& employee) {
    const Departments* dept = Department(deptId);
    if (!dept) return false;
    for (size_t i = 0; i < dept->departmentsWorkPlaces.size(); ++i) {
        const DepartmentsWorkPlace& w = dept->departmentsWorkPlaces[i];
        if (!w.isUnlocked || w.isOccupied) continue;
        // The old workplace is free before its post is given back, so the post shows.
        if (DepartmentsWorkPlace* old = employee.WorkPlace()) old->isOccupied = false;
        // The old registration has to go first, because OnSpawn, reached through ReassignData,
        // registers the member again for the new workplace.
        employee.UnRegisterWithWorkManager();
        ReassignData(deptId, static_cast<int>(i), employee);
        return true;
    }
    return false;
}

// Keeps the same scene object and runs OnSpawn on it again, so spawnedEmployees needs no change.
void EmployeeManager::ReassignData(int departmentId, int workPlaceIndex, Employee& _employeeScript) {
    const Departments* dept = Department(departmentId);
    DepartmentsWorkPlace* place = WorkPlace(departmentId, workPlaceIndex);
    // The reassigned member is entry 2 of its department (entry 0 in a list of one).
    const int entry = dept && dept->avlEmployees.size() == 1 ? 0 : 2;
    if (!dept || !place || !InsideStaffList(entry, dept->avlEmployees.size())) return;
    auto record = std::make_shared<EmployeeSavableData>();
    record->isPermanent = true;
    record->employeeType = static_cast<int>(dept->deptEmployeeType);
    record->employeeId = entry;
    // Permanent records carry -1 here, in SpawnPermanentEmployee and after a restore, in place of
    // a remaining time.
    record->remDutyTime = -1.0f;
    record->departmentID = departmentId;
    record->employeeState = static_cast<int>(dept->defaultState);
    record->workPointIndex = workPlaceIndex;
    // The new record takes the old one's place in the list: one record per member.
    const EmployeeSavableDataPtr old = _employeeScript.savableData;
    auto& list = saveData.savedEmployees;
    // Compares pointers, not contents. `old` is tested below as well, since a null pointer would
    // match an empty entry in the list.
    auto found = std::find(list.begin(), list.end(), old);
    if (old && found != list.end())
        *found = record;
    else
        list.push_back(record);
    const EmployeeData& data = dept->avlEmployees[static_cast<size_t>(entry)];
    _employeeScript.OnSpawn(record, *place, data.servingTime, data.managerCommunicationDelay);
}

// Takes a free workplace if there is one, otherwise the workplace of a timed member, who is
// dismissed for it.
bool EmployeeManager::SpawnPermanentEmployee(int _departmentId) {
    const Departments* dept = Department(_departmentId);
    if (!dept) return false;
    const int index = GetWorkplaceIndexByDeptId(_departmentId);
    if (index == -1) {
        staffcalls::Toast("No More Workplace Available!");
        return false;
    }
    // Must precede the occupied test: OnEndDuty frees the workplace, and testing first would
    // refuse every workplace held by a timed member.
    FireNonPermanentEmployee(_departmentId, index);
    DepartmentsWorkPlace* place = WorkPlace(_departmentId, index);
    if (!place || place->isOccupied) {
        // A permanent member still holds it.
        staffcalls::Toast("No More Workplace Available!");
        return false;
    }
    // A list of one gives entry 0, three or more give entry 2. With none or two, entry 2 is
    // outside the list and nobody is hired.
    const int entry = dept->avlEmployees.size() == 1 ? 0 : 2;
    if (!InsideStaffList(entry, dept->avlEmployees.size())) {
        engine::Debug::LogWarning("Staff: " + dept->deptName + " has no employee to hire permanently");
        return false;
    }
    auto record = std::make_shared<EmployeeSavableData>();
    record->workPointIndex = index;
    record->employeeType = static_cast<int>(dept->deptEmployeeType);
    record->employeeId = entry;
    record->isPermanent = true;
    record->remDutyTime = -1.0f;
    record->departmentID = _departmentId;
    // GetWorkplaceIndexByDeptId ignores locks, so the workplace may still be locked; the member
    // then starts out waiting for it.
    record->employeeState = static_cast<int>(place->isUnlocked ? dept->defaultState
                                                               : Employeestate::WaitingForWorkPlaceToUnlock);
    const EmployeeData& data = dept->avlEmployees[static_cast<size_t>(entry)];
    Employee* member = CreateMember(data, *place, record, permeanentSpawnPointForEmployee.Get());
    if (!member) return false;
    saveData.savedEmployees.push_back(record);
    if (EmployeesUIManager* page = EmployeesUIManager::instance) page->OnSpawnNewEmployee(data, &member->gameObject());
    return true;
}

// Two passes: any free workplace, locked or not, then the one held by the earliest spawned timed
// member. With all taken and a timed member on workplace 1 the answer is 1; with only permanent
// members it is -1.
int EmployeeManager::GetWorkplaceIndexByDeptId(int _deptIndex) const {
    const Departments* dept = Department(_deptIndex);
    if (!dept) return -1;
    for (size_t i = 0; i < dept->departmentsWorkPlaces.size(); ++i)
        if (!dept->departmentsWorkPlaces[i].isOccupied) return static_cast<int>(i);
    for (Employee* e : Members())
        if (e->departmentId == _deptIndex && !e->isPermanent && e->savableData &&
            InsideStaffList(e->savableData->workPointIndex, dept->departmentsWorkPlaces.size()))
            return e->savableData->workPointIndex;
    return -1;
}

// Permanent members are out of reach here, as the lookup skips them; an empty workplace is no
// error.
void EmployeeManager::FireNonPermanentEmployee(int deptId, int workPlaceId) {
    if (Employee* e = GetEmployeeByDeptIdAndWorkPlace(deptId, workPlaceId)) e->OnEndDuty();
}

bool EmployeeManager::SpawnSavedEmployee(const EmployeeSavableDataPtr& _emp) {
    // Always answers false, so each failed check can log, remove the record and return in one
    // statement. An empty record is removed the same way, one null entry per call.
    auto drop = [this, &_emp](const std::string& why) {
        engine::Debug::LogWarning("Staff: " + (_emp ? StaffRecordName(*_emp) : std::string("empty staff record")) +
                                  " not restored: " + why + "; it is dropped");
        OnRemoveEmployeeData(_emp);
        return false;
    };
    if (!_emp) return drop("nothing saved");
    // The saved type decides, not the saved departmentID, so records still find their department
    // after the list is reordered.
    const int deptId = DepartmentOfType(_emp->employeeType);
    const Departments* dept = Department(deptId);
    if (!dept) return drop("no department of that type");
    if (!InsideStaffList(_emp->employeeId, dept->avlEmployees.size())) return drop("no such employee in " + dept->deptName);
    DepartmentsWorkPlace* place = WorkPlace(deptId, _emp->workPointIndex);
    if (!place) return drop("no such workplace in " + dept->deptName);
    // When two different records name the same workplace, the one restored first keeps it.
    if (place->isOccupied) return drop("its workplace is taken");
    // The department is the one of the type; the record says so from now on.
    if (_emp->departmentID != deptId) {
        engine::Debug::LogWarning("Staff: " + StaffRecordName(*_emp) + " named department " +
                                  std::to_string(_emp->departmentID) + "; restored in " + dept->deptName);
        _emp->departmentID = deptId;
    }
    // The state comes from the save as a plain int, so it is range-checked before use. A state
    // added after PlacedBriefCaseInLocker would be reset here unless this bound moves too. Leaving
    // is reset so that a restored member goes back to work.
    if (_emp->employeeState < 0 || _emp->employeeState > static_cast<int>(Employeestate::PlacedBriefCaseInLocker) ||
        _emp->employeeState == static_cast<int>(Employeestate::Leaving))
        _emp->employeeState = static_cast<int>(dept->defaultState);
    if (_emp->isPermanent)
        _emp->remDutyTime = -1.0f;
    else if (!std::isfinite(_emp->remDutyTime))
        _emp->remDutyTime = 0.0f;  // leaves at its first counted frame
    const EmployeeData& data = dept->avlEmployees[static_cast<size_t>(_emp->employeeId)];
    // On success nothing is added to savedEmployees: the record is expected to be there already.
    if (!CreateMember(data, *place, _emp, permeanentSpawnPointForEmployee.Get())) return drop("it could not be created");
    return true;
}

// Only unlists the object and does not destroy it. A null argument would match the first entry
// whose object is gone.
void EmployeeManager::OnRemoveEmployee(engine::GameObject* _employee) {
    auto& list = spawnedEmployees;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == _employee; });
    if (found != list.end()) list.erase(found);
}

// Erases the first listing of this very record; another record with equal contents stays.
void EmployeeManager::OnRemoveEmployeeData(const EmployeeSavableDataPtr& _data) {
    auto& list = saveData.savedEmployees;
    auto found = std::find(list.begin(), list.end(), _data);
    if (found != list.end()) list.erase(found);
}

// Finds timed members only: a workplace held by a permanent member gives null, just like an empty
// one.
Employee* EmployeeManager::GetEmployeeByDeptIdAndWorkPlace(int departmentId, int workPlaceId) const {
    if (!WorkPlace(departmentId, workPlaceId)) return nullptr;
    for (Employee* e : Members())
        if (!e->isPermanent && e->departmentId == departmentId && e->savableData &&
            e->savableData->workPointIndex == workPlaceId)
            return e;
    return nullptr;
}

// Not a plain lookup: it ends the member's duty. The id is read after OnEndDuty, which therefore
// must not delete the member on the spot.
int EmployeeManager::GetEmployeeIdByDeptId(int departmentId, int workPlaceId) {
    Employee* e = GetEmployeeByDeptIdAndWorkPlace(departmentId, workPlaceId);
    if (!e) return -1;
    e->OnEndDuty();
    return e->employeeId;
}

// Counts permanent and timed members alike.
bool EmployeeManager::isAlreadyEmployeedSpawnedWithId(int deptId, int empId) const {
    for (Employee* e : Members())
        if (e->departmentId == deptId && e->employeeId == empId) return true;
    return false;
}

engine::Routine EmployeeManager::InitializeEmployeeData() {
    LoadData();
    co_await engine::NextFrame();
    // A record listed twice is one member: the later listings go.
    std::set<const EmployeeSavableData*> seen;
    // The loop needs its own copy, because duplicates and failed restores erase from
    // savedEmployees. SpawnSavedEmployee also holds its argument by reference, which such an erase
    // would shift if it were an element of the live list.
    const std::vector<EmployeeSavableDataPtr> saved = saveData.savedEmployees;
    for (const EmployeeSavableDataPtr& record : saved) {
        // Null entries skip this test, so each one reaches SpawnSavedEmployee and is dropped
        // there.
        if (record && !seen.insert(record.get()).second) {
            auto& list = saveData.savedEmployees;
            auto last = std::find(list.rbegin(), list.rend(), record);
            // base() of a reverse iterator points one past its element, hence the step. In A, B, A
            // the search from the back stops at index 2, and next(last).base() is index 2, so the
            // first A stays.
            list.erase(std::next(last).base());
            engine::Debug::LogWarning("Staff: " + StaffRecordName(*record) + " is listed twice; restored once");
            continue;
        }
        SpawnSavedEmployee(record);
    }
    // Set only after the whole list is restored, so no earlier save can overwrite the file with
    // partial data.
    isDataInitialized = true;
    if (GameController* gc = GameController::instance) {
        // The saving action may outlive this component, so it holds a Ref and not `this`. Once the
        // registry is gone it answers true, and the game's save does not count as failed.
        const engine::Ref<EmployeeManager> self(this);
        gc->AddSavingAction([self] {
            EmployeeManager* staff = self.Get();
            return !staff || staff->SaveData();
        });
    }
}

// When nothing can be loaded the game starts with an empty staff list, and earlier contents of
// saveData are replaced either way.
void EmployeeManager::LoadData() {
    auto loaded = SerializationManager::LoadFile<EmplayeesSaveData>(EmplayeesSaveData::kRecordName);
    saveData = loaded ? std::move(*loaded) : EmplayeesSaveData{};
}

bool EmployeeManager::SaveData() {
    if (!isDataInitialized) return true;
    return SerializationManager::Save(saveData, EmplayeesSaveData::kRecordName);
}

}  // namespace game
