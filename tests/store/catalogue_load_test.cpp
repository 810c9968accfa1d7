#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

using engine::LogCapture;
using engine::LogType;
using game::CategoryName;
using game::ItemData;

namespace {

class CatalogueLoadTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        catalogue.categoriesUIData = TwoCategories();
    }
    int ItemCount(CategoryName cat) const {
        int n = 0;
        for (const auto& [id, sub] : catalogue.itemCategories.at(cat).subCategories)
            n += static_cast<int>(sub.items.size());
        return n;
    }
};

TEST_F(CatalogueLoadTest, AFrameFollowsEveryThirdRecordAndTheCategoryComesLast) {
    struct Case {
        int records;
        std::vector<int> seen;  // records read at each look, one look per frame
    };
    const std::vector<Case> cases = {
        {0, {0}},           // empty folder: added at once
        {2, {2}},           // no third record: no frame
        {3, {3, 3}},        // one frame after the third, then added
        {6, {3, 6, 6}},     // frames after the 3rd and the 6th
        {7, {3, 6, 7}},     // frames after the 3rd and 6th; added after the 7th
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        catalogue.itemCategories.clear();
        std::filesystem::remove_all(root.path() / "DataLoad");
        std::filesystem::create_directories(root.path() / "DataLoad/Products");
        for (int i = 0; i < c.records; ++i)
            WriteItem("item" + std::to_string(i), Item(CategoryName::Products, i % 3, i));

        LogCapture log;
        EXPECT_EQ(LoadAndWatch(CategoryName::Products), c.seen);
        EXPECT_EQ(ItemCount(CategoryName::Products), c.records);
        EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    }
}

TEST_F(CatalogueLoadTest, SubCategoriesTakeTheirStoreLevelAndKeepLoadOrder) {
    WriteItem("a", Item(CategoryName::Products, 1, 5, "Blue"));
    WriteItem("b", Item(CategoryName::Products, 0, 0, "Belt"));
    WriteItem("c", Item(CategoryName::Products, 1, 2, "Red"));
    Load(CategoryName::Products);

    const auto& subs = catalogue.itemCategories.at(CategoryName::Products).subCategories;
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs.at(0).subCatId, 0);
    EXPECT_EQ(subs.at(0).reqLevel, 1);
    EXPECT_EQ(subs.at(1).subCatId, 1);
    EXPECT_EQ(subs.at(1).reqLevel, 4);
    ASSERT_EQ(subs.at(1).items.size(), 2u);
    EXPECT_EQ(subs.at(1).items[0].itemName, "Blue");  // file order, not id order
    EXPECT_EQ(subs.at(1).items[1].itemName, "Red");
    EXPECT_TRUE(catalogue.itemCategories.at(CategoryName::Products).IsSubCategoryAvailable(1));
    EXPECT_FALSE(catalogue.itemCategories.at(CategoryName::Products).IsSubCategoryAvailable(2));
}

TEST_F(CatalogueLoadTest, GetItemFindsLoadedItemsAndNothingElse) {
    WriteItem("a", Item(CategoryName::Products, 0, 0, "Short Belt"));
    WriteItem("b", Item(CategoryName::Products, 0, 1, "Long Belt"));
    WriteItem("c", Item(CategoryName::Products, 2, 0, "ATM"));
    Load(CategoryName::Products);

    const ItemData* atm = catalogue.GetItem(CategoryName::Products, 2, 0);
    ASSERT_NE(atm, nullptr);
    EXPECT_EQ(atm->itemName, "ATM");
    ASSERT_NE(catalogue.GetItem(CategoryName::Products, 0, 1), nullptr);
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 1)->itemName, "Long Belt");

    EXPECT_EQ(catalogue.GetItem(CategoryName::Racks, 0, 0), nullptr);      // category not loaded
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 1, 0), nullptr);   // no such sub-category
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 7), nullptr);   // no such item
    EXPECT_EQ(catalogue.GetItem(static_cast<CategoryName>(9), 0, 0), nullptr);
}

TEST_F(CatalogueLoadTest, RepeatedIdsLoadAndTheFirstLoadedAnswers) {
    WriteItem("a_first", Item(CategoryName::Products, 0, 3, "First"));
    WriteItem("b_second", Item(CategoryName::Products, 0, 3, "Second"));
    LogCapture log;
    Load(CategoryName::Products);
    ASSERT_NE(catalogue.GetItem(CategoryName::Products, 0, 3), nullptr);
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 3)->itemName, "First");
    const auto& items = catalogue.itemCategories.at(CategoryName::Products).subCategories.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].itemName, "Second");
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CatalogueLoadTest, FilesWithoutARecordAreLeftOutWithAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"itemID\": 1,", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"a list", engine::ToJson(std::vector<int>{1, 2}), "holds array, not an item record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue.itemCategories.clear();
        std::filesystem::remove_all(root.path() / "DataLoad");
        WriteItem("0_0_good", Item(CategoryName::Products, 0, 0, "Good"));
        WriteText("DataLoad/Products/0_1_bad.json", c.text);
        WriteItem("0_2_after", Item(CategoryName::Products, 0, 2, "After"));

        LogCapture log;
        Load(CategoryName::Products);
        EXPECT_TRUE(log.Contains(LogType::Error, "Catalogue: DataLoad/Products/0_1_bad.json"));
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 1), nullptr);
        ASSERT_NE(catalogue.GetItem(CategoryName::Products, 0, 0), nullptr);
        EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 0)->itemName, "Good");
        EXPECT_NE(catalogue.GetItem(CategoryName::Products, 0, 2), nullptr);
        // A refused record still counts towards the frame pacing.
        EXPECT_EQ(catalogue.itemsProcessed(CategoryName::Products), 3);
    }
}

TEST_F(CatalogueLoadTest, AuthoredValuesLoadAsTheyAre) {
    struct Case {
        const char* name;
        int price;
        float selling;
        int quantity;
        int mainCat;
    };
    const std::vector<Case> cases = {
        {"negative price", -1, 0.0f, 1, 0},
        {"negative selling price", 10, -0.5f, 1, 0},
        {"no units", 10, 0.0f, 0, 0},
        {"negative units", 10, 0.0f, -4, 0},
        {"other category", 10, 0.0f, 1, 1},
        {"unknown category", 10, 0.0f, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue.itemCategories.clear();
        std::filesystem::remove_all(root.path() / "DataLoad");
        ItemData item = Item(static_cast<CategoryName>(c.mainCat), 0, 1, "Odd");
        item.itemPrice = c.price;
        item.itemSellingPrice = c.selling;
        item.itemquantity = c.quantity;
        WriteText("DataLoad/Products/0_1_odd.json", engine::ToJson(item));

        LogCapture log;
        Load(CategoryName::Products);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        // It joins the category of its folder.
        const ItemData* loaded = catalogue.GetItem(CategoryName::Products, 0, 1);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(static_cast<int>(loaded->mainCatID), c.mainCat);
        EXPECT_EQ(loaded->itemPrice, c.price);
        EXPECT_EQ(loaded->itemSellingPrice, c.selling);
        EXPECT_EQ(loaded->itemquantity, c.quantity);
    }
}

TEST_F(CatalogueLoadTest, MissingMembersKeepTheirDefaultsWithAWarning) {
    WriteText("DataLoad/Products/short.json", "{\"mainCatID\": 0, \"subCatID\": 2, \"itemID\": 4, \"itemPrice\": 50}");
    LogCapture log;
    Load(CategoryName::Products);
    const ItemData* item = catalogue.GetItem(CategoryName::Products, 2, 4);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemPrice, 50);
    EXPECT_EQ(item->itemquantity, 1);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "DataLoad/Products/short.json"));
}

TEST_F(CatalogueLoadTest, ASubCategoryWithoutStoreEntryUnlocksAtLevelZero) {
    WriteItem("a", Item(CategoryName::Products, 7, 0, "Orphan"));
    WriteItem("b", Item(CategoryName::Products, 7, 1, "Orphan too"));
    WriteItem("c", Item(CategoryName::Products, -1, 0, "Negative"));
    WriteItem("d", Item(CategoryName::Products, 2, 0, "Known"));
    LogCapture log;
    Load(CategoryName::Products);

    const auto& subs = catalogue.itemCategories.at(CategoryName::Products).subCategories;
    EXPECT_EQ(subs.at(7).reqLevel, 0);
    EXPECT_EQ(subs.at(7).items.size(), 2u);  // items are kept
    EXPECT_EQ(subs.at(-1).reqLevel, 0);
    EXPECT_EQ(subs.at(2).reqLevel, 9);
    EXPECT_EQ(log.Count(LogType::Error), 2u);  // once per sub-category, naming its first file
    EXPECT_TRUE(
        log.Contains(LogType::Error, "DataLoad/Products/a.json: sub-category 7 of Products has no store entry"));
    EXPECT_TRUE(log.Contains(LogType::Error, "sub-category -1 of Products"));
}

TEST_F(CatalogueLoadTest, ACategoryWithoutStoreEntryIsLoggedOnce) {
    catalogue.categoriesUIData.resize(1);  // Products only
    WriteItem("a", Item(CategoryName::Racks, 0, 0));
    WriteItem("b", Item(CategoryName::Racks, 1, 0));
    LogCapture log;
    Load(CategoryName::Racks);
    const auto& subs = catalogue.itemCategories.at(CategoryName::Racks).subCategories;
    EXPECT_EQ(subs.at(0).reqLevel, 0);
    EXPECT_EQ(subs.at(1).reqLevel, 0);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "category Racks has no entry"));
    EXPECT_NE(catalogue.GetItem(CategoryName::Racks, 1, 0), nullptr);
}

TEST_F(CatalogueLoadTest, MissingFolderGivesAnEmptyCategory) {
    LogCapture log;
    EXPECT_EQ(LoadAndWatch(CategoryName::Racks), std::vector<int>{0});
    EXPECT_TRUE(catalogue.itemCategories.at(CategoryName::Racks).subCategories.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "DataLoad/Racks"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CatalogueLoadTest, ASecondLoadOfACategoryIsRefused) {
    WriteItem("a", Item(CategoryName::Products, 0, 0, "Original"));
    Load(CategoryName::Products);
    WriteItem("a", Item(CategoryName::Products, 0, 0, "Changed"));
    WriteItem("b", Item(CategoryName::Products, 0, 1));

    LogCapture log;
    host->StartCoroutine(catalogue.LoadItems(CategoryName::Products, "DataLoad/Products"));
    Step(3);
    EXPECT_TRUE(log.Contains(LogType::Error, "category Products is already loaded"));
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 0)->itemName, "Original");
    EXPECT_EQ(catalogue.GetItem(CategoryName::Products, 0, 1), nullptr);
}

TEST_F(CatalogueLoadTest, CategoriesLoadOneAfterTheOtherAsAtStartUp) {
    for (int i = 0; i < 4; ++i) WriteItem("p" + std::to_string(i), Item(CategoryName::Products, 0, i));
    for (int i = 0; i < 2; ++i) WriteItem("r" + std::to_string(i), Item(CategoryName::Racks, 0, i));

    struct StartUp : engine::Behaviour {
        game::Catalogue* catalogue = nullptr;
        std::vector<std::int64_t> addedAt;
        engine::Routine Run() {
            for (CategoryName c : game::kCategoryNames) {
                co_await catalogue->LoadItems(c, game::Catalogue::CategoryPath(c));
                addedAt.push_back(engine::Time::frameCount());
                co_await engine::NextFrame();
            }
        }
    };
    auto* startUp = engine::GameObject::Create("StartUp")->AddComponent<StartUp>();
    startUp->catalogue = &catalogue;
    const std::int64_t start = engine::Time::frameCount();
    startUp->StartCoroutine(startUp->Run());
    Step(5);
    // Products: 3 records, a frame, the 4th; then a frame; Racks: 2 records, no frame.
    ASSERT_EQ(startUp->addedAt.size(), 2u);
    EXPECT_EQ(startUp->addedAt[0] - start, 1);
    EXPECT_EQ(startUp->addedAt[1] - start, 2);
    EXPECT_EQ(catalogue.itemCategories.size(), 2u);
}

}  // namespace
