#pragma once
// The record "EmployeesData": one entry per hired member. A member and the list share
// its entry, so the duty time the member counts down is what the next save writes.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/storage/nrbf/Serialize.h"

namespace game {

struct EmployeeSavableData {
    std::int32_t employeeType = 0;   // an EmployeeType
    std::int32_t employeeId = 0;     // index in the department's avlEmployees
    std::int32_t employeeState = 0;  // an Employeestate
    std::int32_t workPointIndex = 0;
    float remDutyTime = 0.0f;  // seconds left; -1 for a permanent member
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

using EmployeeSavableDataPtr = std::shared_ptr<EmployeeSavableData>;

}  // namespace game

// A shared record is written as the record itself; null stays null.
template <>
struct engine::nrbf::Codec<game::EmployeeSavableDataPtr> {
    using Inner = Codec<game::EmployeeSavableData>;
    static constexpr bool kValueType = false;
    static const TypeInfo& Type() { return Inner::Type(); }
    static const std::string& FullName() { return Inner::FullName(); }
    static std::string_view Library() { return Inner::Library(); }
    static Value ToValue(const game::EmployeeSavableDataPtr& v) { return v ? Inner::ToValue(*v) : Value(); }
    static bool IsNull(const game::EmployeeSavableDataPtr& v) { return !v; }
    static bool Stream(Encoder& e, const game::EmployeeSavableDataPtr& v) {
        if (!v) {
            e.Null();
            return true;
        }
        return Inner::Stream(e, *v);
    }
    static bool FromValue(const Value& v, game::EmployeeSavableDataPtr& out) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        auto record = std::make_shared<game::EmployeeSavableData>();
        if (!Inner::FromValue(v, *record)) return false;
        out = std::move(record);
        return true;
    }
};

namespace game {

struct EmplayeesSaveData {
    std::vector<EmployeeSavableDataPtr> savedEmployees;

    static constexpr const char* kRecordName = "EmployeesData";
    static constexpr std::string_view kNrbfClassName = "EmplayeesSaveData";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("savedEmployees", &EmplayeesSaveData::savedEmployees)};
    }
};

}  // namespace game
