#include "store/ItemData.h"

#include <charconv>

namespace game {

std::string ToString(CategoryName value) {
    switch (value) {
        case CategoryName::Products: return "Products";
        case CategoryName::Racks: return "Racks";
    }
    return std::to_string(static_cast<int>(value));
}

std::optional<CategoryName> ParseCategoryName(std::string_view text) {
    for (CategoryName value : kCategoryNames)
        if (ToString(value) == text) return value;
    return std::nullopt;
}

std::optional<int> ParseCatalogueId(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

namespace {
std::string JoinIds(std::string first, int subCatId, int itemId) {
    return first + "_" + std::to_string(subCatId) + "_" + std::to_string(itemId);
}
}  // namespace

std::string CatalogueItemKey(CategoryName mainCat, int subCatId, int itemId) {
    return JoinIds(ToString(mainCat), subCatId, itemId);
}

std::string CatalogueItemKey(const ItemData& item) {
    return CatalogueItemKey(item.mainCatID, item.subCatID, item.itemID);
}

std::string CatalogueAnalyticsKey(CategoryName mainCat, int subCatId, int itemId) {
    return JoinIds(std::to_string(static_cast<int>(mainCat)), subCatId, itemId);
}

std::string CatalogueAnalyticsKey(const ItemData& item) {
    return CatalogueAnalyticsKey(item.mainCatID, item.subCatID, item.itemID);
}

}  // namespace game
