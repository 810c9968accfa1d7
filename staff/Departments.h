#pragma once
// The authored staff departments (staff/departments.json): who can be hired in each
// department and at what price. Position in the list is the department's id; the
// positions are fixed (kDepartmentOrder). The workplaces of a department are places in
// the world and are added by the world that builds them.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/json/Json.h"

namespace engine {
class Transform;
}

namespace game {

enum class EmployeeType : int {
    ServiceOfficer = 0,
    CashierOfficer = 1,
    OperationsOfficer = 2,
    Teller = 3,
    StoreRestocker = 4,
    SecurityGuard = 5,
    Cleaner = 6
};
enum class CostType : int { Cash = 0, Blitz = 1, RV = 2 };
enum class Employeestate : int {
    MovingToWorkPlace = 0,
    Waiting = 1,
    Serving = 2,
    MovingToRestingPlace = 3,
    Rest = 4,
    Leaving = 5,
    SwitchingAgentSurface = 6,
    WaitingForWorkPlaceToUnlock = 7,
    PickCashBox = 8,
    MoveTowardSafe = 9,
    PlaceMoneyInSafe = 10,
    MoveBackTowardWorkPoint = 11,
    PlaceMoneyBoxOnCounter = 12,
    PickMoneyFromSafe = 13,
    PickBriefCase = 14,
    MoveTowardLocker = 15,
    PlacedBriefCaseInLocker = 16
};

// The name of the value, as the staff pages and the offer show it ("SecurityGuard").
std::string EmployeeTypeName(EmployeeType type);

// The department type each position holds: the hire posts and the robbery's guard hire
// address departments by these positions.
inline constexpr std::array<EmployeeType, 6> kDepartmentOrder{
    EmployeeType::ServiceOfficer, EmployeeType::SecurityGuard,     EmployeeType::CashierOfficer,
    EmployeeType::Teller,         EmployeeType::OperationsOfficer, EmployeeType::Cleaner};

struct HiringCost {
    CostType type = CostType::Cash;
    float price = 0.0f;
};
SORTLINE_JSON_RECORD(HiringCost, type, price)

// One hireable employee. Pictures and the template are referred to by name.
struct EmployeeData {
    int employeeId = 0;  // index in its department's avlEmployees
    EmployeeType employeeType = EmployeeType::ServiceOfficer;
    std::vector<HiringCost> hiringCosts;  // entry 0 is the price of one game day
    int unlockLevel = 0;
    std::string employeeTag;
    std::string tagSprite;
    std::string displayImg;
    float servingTime = 0.0f;                // seconds of one work action
    float managerCommunicationDelay = 0.0f;  // seconds between checks for work
    std::string empDescription;
    std::string emplyeePrefab;
};
SORTLINE_JSON_RECORD(EmployeeData, employeeId, employeeType, hiringCosts, unlockLevel, employeeTag, tagSprite,
                     displayImg, servingTime, managerCommunicationDelay, empDescription, emplyeePrefab)

// One workplace of a department: where its member starts, works, rests and leaves.
// Built by the world, not read from the file.
struct DepartmentsWorkPlace {
    engine::Ref<engine::Transform> workPoint, spawnPoint, restPoint, leavingPoint;
    bool isOccupied = false;  // a member holds it
    bool isUnlocked = true;   // members may work there
};

struct Departments {
    std::string deptName;
    int reqLevel = 0;
    EmployeeType deptEmployeeType = EmployeeType::ServiceOfficer;
    Employeestate defaultState = Employeestate::MovingToWorkPlace;  // where a new timed hire starts
    std::vector<EmployeeData> avlEmployees;
    std::vector<DepartmentsWorkPlace> departmentsWorkPlaces;  // added by the world
};
SORTLINE_JSON_RECORD(Departments, deptName, reqLevel, deptEmployeeType, defaultState, avlEmployees)

inline constexpr const char* kDepartmentsPath = "staff/departments.json";

// The list from the resources. A missing or broken file gives an empty list and a
// logged error. An entry that is not a record is logged and kept as an empty
// department so the later ones keep their position; a position holding another type
// than kDepartmentOrder says is logged.
std::vector<Departments> LoadDepartments(const std::string& path = kDepartmentsPath);

}  // namespace game
