#pragma once
// The one-time cash refund for a profile of the older save layout: half the catalogue
// price of every item it had bought plus the cash it paid to hire staff. Reading and
// deleting the older files are separate so that the new profile is written before
// anything old goes away.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "staff/Departments.h"
#include "staff/EmployeeRecords.h"

namespace game {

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
