#pragma once
// Catalogue records: what the laptop store sells. One ItemData per JSON file under
// DataLoad/<CategoryName>/. Pictures, templates and materials are referred to by
// name; templates resolve through engine::PrefabRegistry when an item is spawned.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"

namespace game {

enum class CategoryName : int { Products = 0, Racks = 1 };

// Every value in declaration order: the order the catalogue loads in.
inline constexpr std::array<CategoryName, 2> kCategoryNames{CategoryName::Products, CategoryName::Racks};

// "Products", "Racks"; a value outside the enumeration gives its number ("7").
std::string ToString(CategoryName value);
// The value whose name is `text` exactly, or nothing.
std::optional<CategoryName> ParseCategoryName(std::string_view text);
// A whole decimal id ("3", "-1") of a lookup by text, or nothing.
std::optional<int> ParseCatalogueId(std::string_view text);

// The parts of a look-up by text: category name, sub-category id and, when there is a
// third text, item id (else -1). Nothing, with "Invalid SubCat Id", "Invalid SubCat Id!"
// or "Invalid Item Id" in the error log, when a part does not read; the caller checks
// that there are at least two texts.
struct CatalogueIds {
    CategoryName category = CategoryName::Products;
    int subCatId = 0;
    int itemId = -1;
};
std::optional<CatalogueIds> ParseCatalogueIds(const std::vector<std::string>& ids);

enum class ItemQuality : int { Basic = 0, Average = 1, Premium = 2 };

struct ItemData {
    CategoryName mainCatID = CategoryName::Products;
    int subCatID = 0;
    int itemID = 0;
    std::string itemName;
    std::string subCatName;
    ItemQuality itemQuality = ItemQuality::Basic;
    int unlockLevel = 0;
    int itemPrice = 0;  // cash for one box
    float itemSellingPrice = 0.0f;
    float unitItemPurPrice = 0.0f;
    int itemquantity = 1;  // units in one box
    bool oneTimePurchaseItem = false;
    bool isSpawnOnSelection = false;
    std::string itemSprite;
    std::string itemBoxPrefab;
    std::string itemPrefab;
    std::string singleItemPrefab;
    // The store row built for this item. Bookkeeping of the store page, not catalogue
    // data: the store sets it through the catalogue's read-only view, and it is never
    // read from or written to a file.
    mutable engine::Ref<engine::GameObject> uiItemObject;
    std::string PaintMaterial;
};
SORTLINE_JSON_RECORD(ItemData, mainCatID, subCatID, itemID, itemName, subCatName, itemQuality, unlockLevel,
                     itemPrice, itemSellingPrice, unitItemPurPrice, itemquantity, oneTimePurchaseItem,
                     isSpawnOnSelection, itemSprite, itemBoxPrefab, itemPrefab, singleItemPrefab, PaintMaterial)

// The catalogue item key: category name, sub-category id and item id joined by "_"
// ("Products_1_3"). Tutorial ids and the lookups by text use it.
std::string CatalogueItemKey(CategoryName mainCat, int subCatId, int itemId);
std::string CatalogueItemKey(const ItemData& item);
// The same ids with the category's number in front ("0_1_3"), as analytics names
// carry them after their prefix ("ItemBuy_" + ...).
std::string CatalogueAnalyticsKey(CategoryName mainCat, int subCatId, int itemId);
std::string CatalogueAnalyticsKey(const ItemData& item);

// A canteen menu line; declared for the canteen's menu and not used yet.
enum class ItemCategory : int { fries = 0, burger = 1 };

struct MenuItems {
    ItemCategory itemCategory = ItemCategory::fries;
    std::string itemName;
    int itemId = 0;
    float makingTime = 0.0f;
    int itemPrice = 0;
    std::string itemDisplayImg;  // sprite name
    bool isUnlocked = false;
};
SORTLINE_JSON_RECORD(MenuItems, itemCategory, itemName, itemId, makingTime, itemPrice, itemDisplayImg, isUnlocked)

}  // namespace game
