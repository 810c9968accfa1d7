#include "staff/Departments.h"

#include "engine/core/Debug.h"
#include "engine/storage/Resources.h"

namespace game {
namespace {
void DepartmentsError(const std::string& path, const std::string& what) {
    engine::Debug::LogError("Staff departments: " + path + ": " + what);
}
}  // namespace

std::string EmployeeTypeName(EmployeeType type) {
    switch (type) {
        case EmployeeType::ServiceOfficer: return "ServiceOfficer";
        case EmployeeType::CashierOfficer: return "CashierOfficer";
        case EmployeeType::OperationsOfficer: return "OperationsOfficer";
        case EmployeeType::Teller: return "Teller";
        case EmployeeType::StoreRestocker: return "StoreRestocker";
        case EmployeeType::SecurityGuard: return "SecurityGuard";
        case EmployeeType::Cleaner: return "Cleaner";
    }
    return std::to_string(static_cast<int>(type));
}

std::vector<Departments> LoadDepartments(const std::string& path) {
    std::string problem;
    auto json = engine::Resources::LoadJsonList(path, "departments", problem);
    if (!json) {
        DepartmentsError(path, problem + "; no staff can be hired or priced");
        return {};
    }
    // Departments are addressed by position, so a broken entry stays as an empty one.
    for (size_t i = 0; i < json->size(); ++i) {
        if ((*json)[i].is_object()) continue;
        DepartmentsError(path, "entry " + std::to_string(i) + " is " + (*json)[i].type_name() +
                                   ", not a department; kept as an empty one");
        (*json)[i] = engine::ToJsonValue(Departments{});
    }
    std::vector<Departments> departments;
    engine::ReadJson(*json, departments, path);

    for (size_t i = 0; i < departments.size() && i < kDepartmentOrder.size(); ++i)
        if (departments[i].deptEmployeeType != kDepartmentOrder[i])
            DepartmentsError(path, "entry " + std::to_string(i) + " holds employee type " +
                                       std::to_string(static_cast<int>(departments[i].deptEmployeeType)) +
                                       "; that position is for type " +
                                       std::to_string(static_cast<int>(kDepartmentOrder[i])));
    return departments;
}

}  // namespace game
