#include "core/ItemSavingProps.h"

#include "store/ItemData.h"

namespace game {

ItemSavingPropsPtr MakeItemRecord(CategoryName mainCat, int subCatId, int itemId, int itemCount) {
    auto record = std::make_shared<ItemSavingProps>();
    record->mainCatId = static_cast<std::int32_t>(mainCat);
    record->subCatId = subCatId;
    record->itemId = itemId;
    record->itemCount = itemCount;
    return record;
}

ItemSavingPropsPtr MakeItemRecord(const ItemData& item) {
    return MakeItemRecord(item.mainCatID, item.subCatID, item.itemID, item.itemquantity);
}

}  // namespace game
