#include "store/ItemCategories.h"

#include "engine/core/Debug.h"
#include "engine/storage/Resources.h"

namespace game {

const ItemData* ItemCategories::GetItem(int _subCatId, int _itemId) const {
    auto it = subCategories.find(_subCatId);
    if (it == subCategories.end()) return nullptr;
    for (const ItemData& item : it->second.items)
        if (item.itemID == _itemId) return &item;
    return nullptr;
}

bool ItemCategories::IsSubCategoryAvailable(int _catId) const { return subCategories.contains(_catId); }

namespace {
// The lists are indexed by position, so an element that is not a record becomes an
// empty one rather than being dropped.
void KeepPlaces(engine::Json& list, const engine::Json& blank, const std::string& where) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_object()) continue;
        engine::Debug::LogError(where + "[" + std::to_string(i) + "] is " + list[i].type_name() +
                                ", not a record; kept as an empty entry");
        list[i] = blank;
    }
}
}  // namespace

std::vector<CategoryUIData> LoadCategoriesUIData(const std::string& path) {
    std::string problem;
    auto json = engine::Resources::LoadJsonList(path, "categories", problem);
    if (!json) {
        engine::Debug::LogError("Store categories: " + path + ": " + problem + "; the store has no entries");
        return {};
    }
    KeepPlaces(*json, engine::ToJsonValue(CategoryUIData{}), "Store categories: " + path);
    for (size_t i = 0; i < json->size(); ++i) {
        auto subs = (*json)[i].find("subCategoriesUIData");
        if (subs != (*json)[i].end() && subs->is_array())
            KeepPlaces(*subs, engine::ToJsonValue(SubCategoryUIData{}),
                       "Store categories: " + path + "[" + std::to_string(i) + "].subCategoriesUIData");
    }
    std::vector<CategoryUIData> out;
    engine::ReadJson(*json, out, path);
    return out;
}

}  // namespace game
