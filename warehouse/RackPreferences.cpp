/*
 * Brings stored shelf keys and the rack id counter into line with the bought items.
 * ReconcileRackPreferences gathers the rack ids in the records, deletes shelf keys whose id is not
 * among them, then raises the counter and saves once. The records must be loaded beforehand: with
 * an empty list every shelf key with a positive id counts as orphaned.
 */
#include "warehouse/RackPreferences.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

// The rack id of a shelf key "<product>:SHELF:<id>:<shelf>:<suffix>"; 0 for "RackUNK"
// and anything else that is not a positive id.
int ShelfKeyRackId(std::string_view key, std::string_view prefix) {
    // The key must start with the prefix. A remainder of "7:0:OCC" is cut to "7" and gives 7,
    // while "7x" gives 0 because parsing stops before the end.
    std::string_view rest = key.substr(prefix.size());
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return 0;
    rest = rest.substr(0, colon);
    int id = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    return r.ec == std::errc{} && r.ptr == rest.data() + rest.size() && id > 0 ? id : 0;
}

}  // namespace

void RaiseRackIdCounterAbove(int maxRackId) {
    // Zero means there is no rack to stay above, and the largest int has no successor, so adding 1
    // would overflow.
    if (maxRackId <= 0 || maxRackId == std::numeric_limits<int>::max()) return;
    const int next = engine::PlayerPrefs::GetInt(WarehouseManager::NextIdKey, 1);
    // The counter only ever goes up: with highest rack 5, a stored 3 becomes 6 and a stored 6
    // stays.
    if (next > maxRackId) return;
    engine::Debug::LogWarning("Rack id counter " + std::string(WarehouseManager::NextIdKey) + " was " +
                              std::to_string(next) + ", not above rack " + std::to_string(maxRackId) +
                              " of the bought items; raised to " + std::to_string(maxRackId + 1));
    engine::PlayerPrefs::SetInt(WarehouseManager::NextIdKey, maxRackId + 1);
}

void ReconcileRackPreferences(const PurchasedItemsData& records) {
    std::set<int> held;
    for (const ItemSavingPropsPtr& record : records.savedItems)
        if (record && record->rackId > 0) held.insert(record->rackId);

    const std::string prefix = engine::Application::productName() + ":SHELF:";
    // Keys are grouped by rack so that each dropped rack is logged once, and deletion waits until
    // the scan is over.
    std::map<int, std::vector<std::string>> orphans;
    for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix(prefix))
        if (const int id = ShelfKeyRackId(key, prefix); id > 0 && !held.count(id)) orphans[id].push_back(key);
    for (const auto& [id, keys] : orphans) {
        for (const std::string& key : keys) engine::PlayerPrefs::DeleteKey(key);
        engine::Debug::LogWarning("Dropped the shelves of rack " + std::to_string(id) +
                                  " from the preferences: no bought item holds that rack (the last save did not"
                                  " reach it)");
    }
    // The set is ordered, so its last element is the highest id. The function sets the counter
    // without saving; the Save below covers both it and the deletions.
    RaiseRackIdCounterAbove(held.empty() ? 0 : *held.rbegin());
    engine::PlayerPrefs::Save();
}

}  // namespace game
