// The catalogue, store entries, level table and staff departments that ship with the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "CatalogueFixture.h"
#include "core/LevelTable.h"
#include "engine/core/Debug.h"
#include "staff/Departments.h"

using engine::LogCapture;
using engine::LogType;
using game::CategoryName;

namespace {

constexpr int kStartingCash = 7200;

class ShippedContentTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        engine::Resources::SetRoot("");  // the content folder itself
    }
};

TEST_F(ShippedContentTest, CatalogueLoadsCleanAndEverySubCategoryHasItsStoreEntry) {
    LogCapture log;
    catalogue.categoriesUIData = game::LoadCategoriesUIData();
    for (CategoryName c : game::kCategoryNames) Load(c);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    for (const auto& e : log.entries()) ADD_FAILURE() << e.message;

    ASSERT_EQ(catalogue.categoriesUIData.size(), game::kCategoryNames.size());
    for (CategoryName c : game::kCategoryNames) {
        SCOPED_TRACE(game::ToString(c));
        const auto& ui = *catalogue.GetCategoryUIData(c);
        EXPECT_FALSE(ui.catName.empty());
        const auto& subs = catalogue.itemCategories.at(c).subCategories;
        // Both ways: no item without a store page, no store page without items.
        EXPECT_EQ(subs.size(), ui.subCategoriesUIData.size());
        for (const auto& [id, sub] : subs) {
            SCOPED_TRACE(id);
            const auto* subUi = catalogue.GetSubCategoryUIData(c, id);
            ASSERT_NE(subUi, nullptr);
            EXPECT_FALSE(subUi->subName.empty());
            EXPECT_GE(sub.reqLevel, 1);
            EXPECT_EQ(sub.reqLevel, subUi->reqLevel);
            EXPECT_FALSE(sub.items.empty());
            std::set<int> ids;  // the loader takes repeats; only the first could be bought
            for (const auto& item : sub.items) {
                const std::string key = game::CatalogueItemKey(item);
                SCOPED_TRACE(key);
                EXPECT_EQ(item.mainCatID, c);  // the loader files it by folder
                EXPECT_TRUE(ids.insert(item.itemID).second) << "repeated item id";
                EXPECT_FALSE(item.itemName.empty());
                EXPECT_GT(item.itemPrice, 0);
                EXPECT_EQ(item.itemquantity, 1);  // one box opens into one item
                EXPECT_EQ(item.subCatName, subUi->subName);
                EXPECT_EQ(item.unlockLevel, sub.reqLevel);
                EXPECT_EQ(item.itemSprite, "Sprite_" + key);
                EXPECT_EQ(item.itemBoxPrefab, "Box_" + key);
                EXPECT_EQ(item.itemPrefab, "Item_" + key);
                EXPECT_EQ(item.singleItemPrefab, "Single_" + key);
                // Sub-category 1 of Products is floor paint, and only paint has a material.
                const bool paint = c == CategoryName::Products && id == 1;
                EXPECT_EQ(item.PaintMaterial.empty(), !paint);
            }
        }
    }
}

TEST_F(ShippedContentTest, StartingCashBuysOneOfEachFirstLevelEssential) {
    catalogue.categoriesUIData = game::LoadCategoriesUIData();
    for (CategoryName c : game::kCategoryNames) Load(c);
    int essentials = 0;
    int firstLevelPages = 0;
    for (const auto& [cat, category] : catalogue.itemCategories) {
        for (const auto& [id, sub] : category.subCategories) {
            if (sub.reqLevel > 1) continue;
            ++firstLevelPages;
            int cheapest = INT32_MAX;
            for (const auto& item : sub.items) cheapest = std::min(cheapest, item.itemPrice);
            essentials += cheapest;
        }
    }
    EXPECT_GE(firstLevelPages, 4);  // belts, paint, bank machines, shelves
    EXPECT_LE(essentials, kStartingCash);
}

TEST_F(ShippedContentTest, LevelTableFollowsTheXpFormula) {
    LogCapture log;
    const auto rows = game::LoadLevelTable();
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    ASSERT_EQ(rows.size(), 30u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t level = static_cast<std::int32_t>(i) + 1;
        SCOPED_TRACE(level);
        EXPECT_EQ(rows[i].level, level);
        EXPECT_EQ(rows[i].xpRequired, level * (level + 3) * 100);
        EXPECT_GT(rows[i].cashReward, 0);
        EXPECT_GT(rows[i].blitzReward, 0);
        if (i > 0) {
            EXPECT_GT(rows[i].cashReward, rows[i - 1].cashReward);
            EXPECT_GE(rows[i].blitzReward, rows[i - 1].blitzReward);
        }
    }
}

TEST_F(ShippedContentTest, DepartmentsStandInTheirFixedPlacesWithCashPrices) {
    LogCapture log;
    const auto departments = game::LoadDepartments();
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    for (const auto& e : log.entries()) ADD_FAILURE() << e.message;
    ASSERT_EQ(departments.size(), game::kDepartmentOrder.size());
    for (size_t i = 0; i < departments.size(); ++i) {
        const auto& dept = departments[i];
        SCOPED_TRACE(dept.deptName);
        EXPECT_EQ(dept.deptEmployeeType, game::kDepartmentOrder[i]);
        EXPECT_FALSE(dept.deptName.empty());
        EXPECT_GE(dept.reqLevel, 1);
        // A permanent hire takes entry 2 of a department with more than one employee.
        ASSERT_EQ(dept.avlEmployees.size(), 3u);
        for (size_t id = 0; id < dept.avlEmployees.size(); ++id) {
            const auto& emp = dept.avlEmployees[id];
            SCOPED_TRACE(id);
            EXPECT_EQ(emp.employeeId, static_cast<int>(id));
            EXPECT_EQ(emp.employeeType, dept.deptEmployeeType);
            EXPECT_GE(emp.unlockLevel, dept.reqLevel);
            // The hiring page charges entry 0 per day; the refund pays back its cash.
            ASSERT_FALSE(emp.hiringCosts.empty());
            EXPECT_EQ(emp.hiringCosts[0].type, game::CostType::Cash);
            EXPECT_GT(emp.hiringCosts[0].price, 0.0f);
            EXPECT_GT(emp.servingTime, 0.0f);
            EXPECT_GT(emp.managerCommunicationDelay, 0.0f);
            EXPECT_FALSE(emp.emplyeePrefab.empty());
            if (id > 0) {
                EXPECT_GT(emp.hiringCosts[0].price, dept.avlEmployees[id - 1].hiringCosts[0].price);
            }
        }
    }
}

}  // namespace
