#include "core/TotalSpendingCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/ItemSavingProps.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"

namespace game {
namespace {

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void TotalSpendingCalculator::Awake() { instance = this; }

void TotalSpendingCalculator::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine TotalSpendingCalculator::CalculateTotalSpendings() {
    totalSpent = 0;
    itemsRead_ = false;
    employeesRead_ = false;
    std::int64_t total = 0;

    if (auto items = SerializationManager::Load<PurchasedItemsData>(PurchasedItemsData::kRecordName)) {
        const GameManager* gm = GameManager::instance;
        if (!gm) LogSkipped("GameManager", "GetItem", "old bought items are not priced");
        std::int64_t sum = 0;
        for (const ItemSavingPropsPtr& record : items->savedItems) {
            if (!record || !gm) continue;
            if (const ItemData* entry =
                    gm->GetItem(static_cast<CategoryName>(record->mainCatId), record->subCatId, record->itemId))
                sum += entry->itemPrice;
        }
        co_await engine::NextFrame();
        itemsRead_ = true;
        total += sum / 2;
    }

    if (auto staff = SerializationManager::Load<EmplayeesSaveData>(EmplayeesSaveData::kRecordName)) {
        int unpriced = 0;
        for (const EmployeeSavableDataPtr& entry : staff->savedEmployees) {
            if (!entry) continue;  // an empty slot of the list paid nothing
            const EmployeeSavableData& member = *entry;
            auto dept = std::find_if(departments.begin(), departments.end(), [&](const Departments& d) {
                return static_cast<int>(d.deptEmployeeType) == member.employeeType;
            });
            if (dept == departments.end()) {
                engine::Debug::Log("Invalid Department");
                ++unpriced;
                continue;
            }
            if (member.employeeId < 0 || static_cast<std::size_t>(member.employeeId) >= dept->avlEmployees.size()) {
                engine::Debug::Log("Invalid Employe ID");
                ++unpriced;
                continue;
            }
            for (const HiringCost& cost : dept->avlEmployees[static_cast<std::size_t>(member.employeeId)].hiringCosts)
                if (cost.type == CostType::Cash && std::isfinite(cost.price))
                    total += static_cast<std::int64_t>(std::clamp(cost.price, -2.0e9f, 2.0e9f));
            co_await engine::NextFrame();
        }
        // What was not paid back is still owed: the file stays for a later look.
        employeesRead_ = unpriced == 0;
        if (unpriced > 0)
            engine::Debug::LogWarning("Refund: " + std::to_string(unpriced) + " of " +
                                      std::to_string(staff->savedEmployees.size()) + " staff records in the older " +
                                      EmplayeesSaveData::kRecordName +
                                      " match no authored department or employee; the file is kept");
    }
    totalSpent = Clamp32(total);
}

void TotalSpendingCalculator::DeleteOlderFiles() {
    // The older location lies outside the data folder: only a file that decoded as the
    // record it should be, with its refund booked, is deleted there.
    if (itemsRead_) SerializationManager::DeleteFile(PurchasedItemsData::kRecordName);
    if (employeesRead_) SerializationManager::DeleteFile(EmplayeesSaveData::kRecordName);
    gameDataRead_ = SerializationManager::Load<GameData>(GameData::kRecordName).has_value();
    if (gameDataRead_)
        SerializationManager::DeleteFile(GameData::kRecordName);
    else if (SerializationManager::IsFileSaved(GameData::kRecordName))
        engine::Debug::LogWarning("Older " + SerializationManager::OlderPath(GameData::kRecordName) +
                                  " is not a game record; it is left untouched");
}

}  // namespace game
