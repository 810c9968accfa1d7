#pragma once
// The in-memory item catalogue the menu manager owns for the whole run: loaded once
// per category at start-up, read-only afterwards.
//
//   catalogue.categoriesUIData = LoadCategoriesUIData();
//   for (CategoryName c : kCategoryNames) co_await catalogue.LoadItems(c, Catalogue::CategoryPath(c));
//   if (const ItemData* item = catalogue.GetItem(CategoryName::Racks, 0, 1)) ...
//
// The records are authored content and load as they are: an item keeps its values
// (whatever its mainCatID says, it joins the category of its folder) and a repeated
// (sub-category, item id) loads too, GetItem answering with the first. Only a file that
// holds no record (not JSON, not an object) is logged and left out; a sub-category (or a
// whole category) without its store entry is logged and unlocks at level 0.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "store/ItemCategories.h"
#include "store/ItemData.h"

namespace game {

class Catalogue {
public:
    // Items per frame while loading: the loading screen keeps drawing in between.
    static constexpr int kItemsPerFrame = 3;

    // "DataLoad/" + the category's name.
    static std::string CategoryPath(CategoryName category);

    // Loads one category from the resources and adds it when done. Reads
    // kItemsPerFrame records, waits one frame, reads the next ones, and so on (the
    // wait also follows a last record that completes its group); then the category is
    // added. An empty or missing folder gives an empty category, added at once. A
    // category already present is kept and the new load dropped with a logged error.
    // The catalogue must outlive the routine.
    engine::Routine LoadItems(CategoryName _categoryName, std::string _categoryPath);

    // Nothing when the category is not loaded, the sub-category or the item is absent.
    // Pointers stay valid while the catalogue lives and no category is loaded again.
    const ItemData* GetItem(CategoryName _itemName, int _subCatId, int _itemId) const;

    // The store entries by category value and sub-category id; nothing when absent.
    const CategoryUIData* GetCategoryUIData(CategoryName category) const;
    const SubCategoryUIData* GetSubCategoryUIData(CategoryName category, int subCatId) const;

    // Records taken in turn (kept or refused) by the running or last load of a category.
    int itemsProcessed(CategoryName category) const;

    std::map<CategoryName, ItemCategories> itemCategories;
    std::vector<CategoryUIData> categoriesUIData;  // index = CategoryName value

private:
    std::map<CategoryName, int> itemsProcessed_;
};

}  // namespace game
