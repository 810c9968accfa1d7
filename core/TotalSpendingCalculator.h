#pragma once
// The one-time cash refund for a profile of the older save layout: half the catalogue
// price of every item it had bought plus the cash it paid to hire staff. Reading and
// deleting the older files are separate so that the new profile is written before
// anything old goes away.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/storage/nrbf/Serialize.h"
#include "staff/Departments.h"

namespace game {

// One hired member as the older "EmployeesData" file holds it.
struct EmployeeSavableData {
    std::int32_t employeeType = 0;
    std::int32_t employeeId = 0;
    std::int32_t employeeState = 0;
    std::int32_t workPointIndex = 0;
    float remDutyTime = 0.0f;
    std::int32_t departmentID = 0;
    bool isPermanent = false;

    static constexpr std::string_view kNrbfClassName = "EmployeeSavableData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using E = EmployeeSavableData;
        return std::tuple{Field("employeeType", &E::employeeType),     Field("employeeId", &E::employeeId),
                          Field("employeeState", &E::employeeState),   Field("workPointIndex", &E::workPointIndex),
                          Field("remDutyTime", &E::remDutyTime),       Field("departmentID", &E::departmentID),
                          Field("isPermanent", &E::isPermanent)};
    }
};

struct EmplayeesSaveData {
    std::vector<EmployeeSavableData> savedEmployees;

    static constexpr const char* kRecordName = "EmployeesData";
    static constexpr std::string_view kNrbfClassName = "EmplayeesSaveData";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("savedEmployees", &EmplayeesSaveData::savedEmployees)};
    }
};

class TotalSpendingCalculator : public engine::Behaviour {
public:
    static inline TotalSpendingCalculator* instance = nullptr;

    std::int32_t totalSpent = 0;
    std::vector<Departments> departments;  // authored; prices the older staff records

    void Awake() override;
    void OnDestroy() override;

    // Sums the refund from the older files into totalSpent; deletes nothing.
    engine::Routine CalculateTotalSpendings();
    // Deletes the older files that were read, and the older "_gameData". An older
    // "EmployeesData" holding a member the departments cannot price is kept.
    void DeleteOlderFiles();

private:
    bool itemsRead_ = false;
    bool employeesRead_ = false;
    bool gameDataRead_ = false;
};

}  // namespace game
