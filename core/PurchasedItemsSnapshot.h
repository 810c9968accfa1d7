#pragma once
// The bought items as they stand at one save point, copied by value in one block: a
// frame pays for the copy of 20,000 records, not for their encoding, which the save
// writer's thread does from this copy while the game goes on changing the list. The
// block of the last save is used again once the writer has let go of it, so a save's
// frame does not fault in fresh memory for the copy.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/ItemSavingProps.h"

namespace game {

class PurchasedItemsSnapshot {
public:
    // Main thread only.
    explicit PurchasedItemsSnapshot(const PurchasedItemsData& data);
    // The record again, each item a record of its own as in the list (null stays null).
    PurchasedItemsData Records() const;

private:
    std::shared_ptr<std::vector<ItemSavingProps>> items_;
    std::vector<std::size_t> nulls_;  // positions of null entries, ascending
};

inline PurchasedItemsSnapshot SnapshotOfItems(const PurchasedItemsData& data) { return PurchasedItemsSnapshot(data); }

}  // namespace game
