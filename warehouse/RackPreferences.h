#pragma once
// Rack shelves and the rack id counter live in the preference store, written at every
// change; the bought items, which hold the racks' ids, only at a save. A save cut
// short can therefore leave shelves of a rack no bought-item record holds: at load,
// before any rack starts, those shelves are dropped (logged) and the counter is kept
// above every rack id in the records.
namespace game {

struct PurchasedItemsData;

void ReconcileRackPreferences(const PurchasedItemsData& records);

// Keeps "WAREHOUSE_NEXT_RACK_ID" above `maxRackId`, so no id in use is handed out again.
void RaiseRackIdCounterAbove(int maxRackId);

}  // namespace game
