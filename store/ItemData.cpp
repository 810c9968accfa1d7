#include "store/ItemData.h"

#include <charconv>

#include "engine/core/Debug.h"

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

std::optional<CatalogueIds> ParseCatalogueIds(const std::vector<std::string>& ids) {
    if (ids.size() < 2) return std::nullopt;
    CatalogueIds out;
    const auto category = ParseCategoryName(ids[0]);
    if (!category) {
        engine::Debug::LogError("Invalid SubCat Id");
        return std::nullopt;
    }
    out.category = *category;
    const auto subCat = ParseCatalogueId(ids[1]);
    if (!subCat) {
        engine::Debug::LogError("Invalid SubCat Id!");
        return std::nullopt;
    }
    out.subCatId = *subCat;
    if (ids.size() >= 3) {
        const auto itemId = ParseCatalogueId(ids[2]);
        if (!itemId) {
            engine::Debug::LogError("Invalid Item Id");
            return std::nullopt;
        }
        out.itemId = *itemId;
    }
    return out;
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
