#include "core/PurchasedItemsSnapshot.h"

#include <atomic>

namespace game {
namespace {

// The last snapshot's block, kept for the next one (main thread only).
std::shared_ptr<std::vector<ItemSavingProps>>& SpareItemsBlock() {
    static std::shared_ptr<std::vector<ItemSavingProps>> spare;
    return spare;
}

std::shared_ptr<std::vector<ItemSavingProps>> FreeItemsBlock() {
    std::shared_ptr<std::vector<ItemSavingProps>>& spare = SpareItemsBlock();
    if (spare && spare.use_count() == 1) {
        // The writer's release of its copy comes before this: its reads are over.
        std::atomic_thread_fence(std::memory_order_acquire);
        spare->clear();
    } else {
        spare = std::make_shared<std::vector<ItemSavingProps>>();
    }
    return spare;
}

}  // namespace

PurchasedItemsSnapshot::PurchasedItemsSnapshot(const PurchasedItemsData& data) : items_(FreeItemsBlock()) {
    items_->reserve(data.savedItems.size());
    for (std::size_t i = 0; i < data.savedItems.size(); ++i) {
        if (const ItemSavingProps* record = data.savedItems[i].get())
            items_->push_back(*record);
        else
            nulls_.push_back(i);
    }
}

PurchasedItemsData PurchasedItemsSnapshot::Records() const {
    PurchasedItemsData out;
    const std::vector<ItemSavingProps>& items = *items_;
    out.savedItems.reserve(items.size() + nulls_.size());
    std::size_t next = 0, nullAt = 0;
    for (std::size_t i = 0; i < items.size() + nulls_.size(); ++i) {
        if (nullAt < nulls_.size() && nulls_[nullAt] == i) {
            out.savedItems.push_back(nullptr);
            ++nullAt;
        } else {
            out.savedItems.push_back(std::make_shared<ItemSavingProps>(items[next++]));
        }
    }
    return out;
}

}  // namespace game
