// The level table, the store entries and the staff departments read from broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelTable.h"
#include "engine/core/Debug.h"
#include "engine/storage/Resources.h"
#include "staff/Departments.h"
#include "store/ItemCategories.h"
#include "support/TempDir.h"

using engine::LogCapture;
using engine::LogType;

namespace {

class AuthoredTablesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(root.path().string()); }
    void TearDown() override { engine::Resources::SetRoot(""); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root.path() / relative).parent_path());
        testsupport::WriteFile(root.path() / relative, text);
    }
    testsupport::TempDir root{"sortline-tables"};
};

struct BrokenFile {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* error;
};
const std::vector<BrokenFile> kBrokenFiles = {
    {"missing", nullptr, "could not be loaded"},
    {"not JSON", "[{\"level\": 1,", "not valid JSON"},
    {"empty", "", "not valid JSON"},
    {"an object", "{\"level\": 1}", "holds object"},
    {"a number", "12", "holds number"},
};

// Each authored list, its file broken in each way: an empty list and an error naming it.
struct AuthoredList {
    const char* name;
    const char* path;
    const char* prefix;  // of the error line
    bool (*loadsEmpty)();
};
const AuthoredList kLists[] = {
    {"levels", game::kLevelTablePath, "Level table: levels.json: ", [] { return game::LoadLevelTable().empty(); }},
    {"store", game::kCategoriesUIDataPath, "Store categories: DataLoad/categories.json: ",
     [] { return game::LoadCategoriesUIData().empty(); }},
    {"staff", game::kDepartmentsPath, "Staff departments: staff/departments.json: ",
     [] { return game::LoadDepartments().empty(); }},
};

TEST_F(AuthoredTablesTest, BrokenListsAreEmptyAndLogged) {
    for (const AuthoredList& list : kLists)
        for (const auto& c : kBrokenFiles) {
            SCOPED_TRACE(std::string(list.name) + ", " + c.name);
            std::filesystem::remove(root.path() / list.path);
            if (c.text) Write(list.path, c.text);
            LogCapture log;
            EXPECT_TRUE(list.loadsEmpty());
            EXPECT_TRUE(log.Contains(LogType::Error, std::string(list.prefix) + c.error));
        }
}

TEST_F(AuthoredTablesTest, BadLevelRowsKeepTheirPlace) {
    Write("levels.json",
          "[{\"level\": 1, \"xpRequired\": 400, \"blitzReward\": 2, \"cashReward\": 200},"
          " 17,"
          " {\"level\": 3, \"xpRequired\": 1800, \"blitzReward\": -4, \"cashReward\": -400},"
          " {\"level\": 9, \"xpRequired\": 2800, \"blitzReward\": 5, \"cashReward\": 500}]");
    LogCapture log;
    const auto rows = game::LoadLevelTable();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].level, 2);  // the broken row stands in as an empty level 2
    EXPECT_EQ(rows[1].cashReward, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "row 1 is number, not a record"));
    EXPECT_EQ(rows[2].cashReward, 0);
    EXPECT_EQ(rows[2].blitzReward, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "row 2 has a negative reward"));
    EXPECT_EQ(rows[3].cashReward, 500);  // paid by place even when its level is off
    EXPECT_TRUE(log.Contains(LogType::Error, "row 3 is for level 9"));
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

TEST_F(AuthoredTablesTest, BadStoreEntriesKeepTheirPlace) {
    Write(game::kCategoriesUIDataPath,
          "[\"Products\","
          " {\"catName\": \"Racks\", \"catSprite\": \"r\", \"subCategoriesUIData\": ["
          "   {\"subName\": \"Shelves\", \"reqLevel\": 1, \"subSprite\": \"s\"},"
          "   null,"
          "   {\"subName\": \"Heavy\", \"reqLevel\": 7, \"subSprite\": \"h\"}]}]");
    LogCapture log;
    const auto ui = game::LoadCategoriesUIData();
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_TRUE(ui[0].catName.empty());
    EXPECT_EQ(ui[1].catName, "Racks");
    ASSERT_EQ(ui[1].subCategoriesUIData.size(), 3u);
    EXPECT_EQ(ui[1].subCategoriesUIData[1].reqLevel, 0);
    EXPECT_EQ(ui[1].subCategoriesUIData[2].subName, "Heavy");  // still sub-category 2
    EXPECT_EQ(ui[1].subCategoriesUIData[2].reqLevel, 7);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "categories.json[0] is string"));
    EXPECT_TRUE(log.Contains(LogType::Error, "categories.json[1].subCategoriesUIData[1] is null"));
}

TEST_F(AuthoredTablesTest, BadDepartmentsKeepTheirPlace) {
    Write(game::kDepartmentsPath,
          "[{\"deptName\": \"Service\", \"reqLevel\": 1, \"deptEmployeeType\": 0, \"defaultState\": 1,"
          "  \"avlEmployees\": []},"
          " \"guards\","
          " {\"deptName\": \"Cashiers\", \"reqLevel\": 3, \"deptEmployeeType\": 3, \"defaultState\": 1,"
          "  \"avlEmployees\": [{\"employeeId\": 0, \"employeeType\": 3, \"hiringCosts\": [{\"type\": 0, \"price\": 99.5}],"
          "   \"unlockLevel\": 3, \"employeeTag\": \"\", \"tagSprite\": \"\", \"displayImg\": \"\", \"servingTime\": 2,"
          "   \"managerCommunicationDelay\": 1, \"empDescription\": \"\", \"emplyeePrefab\": \"\"}]}]");
    LogCapture log;
    const auto departments = game::LoadDepartments();
    ASSERT_EQ(departments.size(), 3u);
    EXPECT_TRUE(departments[1].avlEmployees.empty());  // the broken entry stands in as an empty one
    EXPECT_TRUE(log.Contains(LogType::Error, "entry 1 is string, not a department"));
    // Position 2 is for cashiers; a teller department there is read but logged.
    EXPECT_EQ(departments[2].deptEmployeeType, game::EmployeeType::Teller);
    ASSERT_EQ(departments[2].avlEmployees.size(), 1u);
    EXPECT_EQ(departments[2].avlEmployees[0].hiringCosts[0].price, 99.5f);
    EXPECT_TRUE(log.Contains(LogType::Error, "entry 2 holds employee type 3; that position is for type 1"));
}

}  // namespace
