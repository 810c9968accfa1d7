#include "store/Catalogue.h"

#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/storage/Resources.h"

namespace game {
namespace {

void LoadError(const std::string& file, const std::string& what) {
    engine::Debug::LogError("Catalogue: " + file + ": " + what);
}

// The record in one file, or nothing (logged) when the file holds no record at all. The
// values are authored content and taken as they are.
std::optional<ItemData> ReadItem(const engine::TextAsset& asset, const std::string& file) {
    std::string reason;
    auto json = engine::TryParseJson(asset.text, &reason);
    if (!json) {
        LoadError(file, "not valid JSON (" + reason + "); left out");
        return std::nullopt;
    }
    if (!json->is_object()) {
        LoadError(file, std::string("holds ") + json->type_name() + ", not an item record; left out");
        return std::nullopt;
    }
    ItemData item;
    engine::ReadJson(*json, item, file);  // a missing or mistyped member keeps its default, with a warning
    return item;
}

}  // namespace

std::string Catalogue::CategoryPath(CategoryName category) { return "DataLoad/" + ToString(category); }

const CategoryUIData* Catalogue::GetCategoryUIData(CategoryName category) const {
    const int index = static_cast<int>(category);
    if (index < 0 || static_cast<size_t>(index) >= categoriesUIData.size()) return nullptr;
    return &categoriesUIData[static_cast<size_t>(index)];
}

const SubCategoryUIData* Catalogue::GetSubCategoryUIData(CategoryName category, int subCatId) const {
    const CategoryUIData* ui = GetCategoryUIData(category);
    if (!ui || subCatId < 0 || static_cast<size_t>(subCatId) >= ui->subCategoriesUIData.size()) return nullptr;
    return &ui->subCategoriesUIData[static_cast<size_t>(subCatId)];
}

int Catalogue::itemsProcessed(CategoryName category) const {
    auto it = itemsProcessed_.find(category);
    return it == itemsProcessed_.end() ? 0 : it->second;
}

engine::Routine Catalogue::LoadItems(CategoryName _categoryName, std::string _categoryPath) {
    const std::string categoryText = ToString(_categoryName);
    ItemCategories category;
    std::vector<engine::TextAsset> assets = engine::Resources::LoadAllText(_categoryPath);
    itemsProcessed_[_categoryName] = 0;

    const bool hasCategoryEntry = GetCategoryUIData(_categoryName) != nullptr;
    if (!hasCategoryEntry)
        engine::Debug::LogError("Catalogue: category " + categoryText + " has no entry in the store categories (" +
                                kCategoriesUIDataPath + "); its sub-categories unlock at level 0");

    for (const engine::TextAsset& asset : assets) {
        const std::string file = _categoryPath + "/" + asset.name + ".json";
        if (std::optional<ItemData> item = ReadItem(asset, file)) {
            auto [it, added] = category.subCategories.try_emplace(item->subCatID, item->subCatName);
            ItemSubCategories& sub = it->second;
            if (added) {
                sub.subCatId = item->subCatID;
                // The store entry is looked up by position; without one the sub-category
                // cannot take its level.
                if (const SubCategoryUIData* ui = GetSubCategoryUIData(_categoryName, item->subCatID)) {
                    sub.reqLevel = ui->reqLevel;
                } else {
                    sub.reqLevel = 0;
                    if (hasCategoryEntry)
                        LoadError(file, "sub-category " + std::to_string(item->subCatID) + " of " + categoryText +
                                            " has no store entry; it unlocks at level 0");
                }
            }
            sub.items.push_back(std::move(*item));
        }
        if (++itemsProcessed_[_categoryName] % kItemsPerFrame == 0) co_await engine::NextFrame();
    }

    if (itemCategories.contains(_categoryName)) {
        engine::Debug::LogError("Catalogue: category " + categoryText +
                                " is already loaded; the new load is dropped");
        co_return;
    }
    itemCategories.emplace(_categoryName, std::move(category));
}

const ItemData* Catalogue::GetItem(CategoryName _itemName, int _subCatId, int _itemId) const {
    auto it = itemCategories.find(_itemName);
    if (it == itemCategories.end()) return nullptr;
    return it->second.GetItem(_subCatId, _itemId);
}

}  // namespace game
