#include "core/PurchasedItemsSnapshot.h"

#include <memory>

namespace game {

PurchasedItemsSnapshot::PurchasedItemsSnapshot(const PurchasedItemsData& data) {
    items_.reserve(data.savedItems.size());
    for (std::size_t i = 0; i < data.savedItems.size(); ++i) {
        if (const ItemSavingProps* record = data.savedItems[i].get())
            items_.push_back(*record);
        else
            nulls_.push_back(i);
    }
}

PurchasedItemsData PurchasedItemsSnapshot::Records() const {
    PurchasedItemsData out;
    out.savedItems.reserve(items_.size() + nulls_.size());
    std::size_t next = 0, nullAt = 0;
    for (std::size_t i = 0; i < items_.size() + nulls_.size(); ++i) {
        if (nullAt < nulls_.size() && nulls_[nullAt] == i) {
            out.savedItems.push_back(nullptr);
            ++nullAt;
        } else {
            out.savedItems.push_back(std::make_shared<ItemSavingProps>(items_[next++]));
        }
    }
    return out;
}

}  // namespace game
