#pragma once
// The record of one bought item or delivered box, and the save record "PurchasedItems"
// that lists them. Records are shared objects: the world object that stands for an item
// holds the same record the list holds, so a record is known by its identity.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/storage/nrbf/Serialize.h"

namespace game {

struct ItemSavingProps {
    bool positionSaved = false;
    std::int32_t mainCatId = 0;
    std::int32_t subCatId = 0;
    std::int32_t itemId = 0;
    bool isInBox = false;
    std::int32_t itemCount = 0;
    std::int32_t placedAreaId = -1;
    std::int32_t itemUniqueId = -1;
    std::int32_t machineBalance = 0;
    bool isPlacedRight = false;
    bool isXpGiven = false;
    engine::Vector3 itemPosition{0.0f, 0.0f, 0.0f};
    engine::Quaternion itemRotation = engine::Quaternion::identity();
    engine::Quaternion itemScale{0.0f, 0.0f, 0.0f, 0.0f};  // never written, kept in the file
    std::int32_t rackId = 0;

    static constexpr std::string_view kNrbfClassName = "ItemSavingProps";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using P = ItemSavingProps;
        return std::tuple{Field("positionSaved", &P::positionSaved),   Field("mainCatId", &P::mainCatId),
                          Field("subCatId", &P::subCatId),             Field("itemId", &P::itemId),
                          Field("isInBox", &P::isInBox),               Field("itemCount", &P::itemCount),
                          Field("placedAreaId", &P::placedAreaId),     Field("itemUniqueId", &P::itemUniqueId),
                          Field("machineBalance", &P::machineBalance), Field("isPlacedRight", &P::isPlacedRight),
                          Field("isXpGiven", &P::isXpGiven),           Field("itemPosition", &P::itemPosition),
                          Field("itemRotation", &P::itemRotation),     Field("itemScale", &P::itemScale),
                          Field("rackId", &P::rackId)};
    }
};

using ItemSavingPropsPtr = std::shared_ptr<ItemSavingProps>;

}  // namespace game

// A shared record is written as the record itself; null stays null.
template <>
struct engine::nrbf::Codec<game::ItemSavingPropsPtr> {
    using Inner = Codec<game::ItemSavingProps>;
    static constexpr bool kValueType = false;
    static const TypeInfo& Type() { return Inner::Type(); }
    static const std::string& FullName() { return Inner::FullName(); }
    static std::string_view Library() { return Inner::Library(); }
    static Value ToValue(const game::ItemSavingPropsPtr& v) { return v ? Inner::ToValue(*v) : Value(); }
    static bool IsNull(const game::ItemSavingPropsPtr& v) { return !v; }
    static bool Stream(Encoder& e, const game::ItemSavingPropsPtr& v) {
        if (!v) {
            e.Null();
            return true;
        }
        return Inner::Stream(e, *v);
    }
    static bool FromValue(const Value& v, game::ItemSavingPropsPtr& out) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        auto record = std::make_shared<game::ItemSavingProps>();
        if (!Inner::FromValue(v, *record)) return false;
        out = std::move(record);
        return true;
    }
};

namespace game {

struct PurchasedItemsData {
    std::vector<ItemSavingPropsPtr> savedItems;

    static constexpr const char* kRecordName = "PurchasedItems";
    static constexpr std::string_view kNrbfClassName = "PurchasedItemsData";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("savedItems", &PurchasedItemsData::savedItems)};
    }
};

// An item just bought or taken out of a box, or recreated from its record (which then
// restores its own state: balance, units, rack).
class IRuntimeSpawn {
public:
    virtual ~IRuntimeSpawn() = default;
    virtual void OnNewSpawnItem() = 0;
    virtual void OnSpawnSavedItem() = 0;
};

struct ItemData;
enum class CategoryName : int;

// A fresh record of a bought item, not placed yet: its catalogue ids and units.
ItemSavingPropsPtr MakeItemRecord(CategoryName mainCat, int subCatId, int itemId, int itemCount);
// The same for a catalogue entry, with the units one box holds.
ItemSavingPropsPtr MakeItemRecord(const ItemData& item);

// A delivered box, told which catalogue item it holds (a new delivery, or an in-box
// record brought back at game start).
class IBoxedItem {
public:
    virtual ~IBoxedItem() = default;
    virtual void RefrenceBoxItemData(const ItemData& _ItemData) = 0;
};

// The component that keeps a bought item's record on its object.
class ISavedItemHolder {
public:
    virtual ~ISavedItemHolder() = default;
    virtual void UpdateItemSavingData(ItemSavingPropsPtr _data) = 0;
};

}  // namespace game
