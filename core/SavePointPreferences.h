#pragma once
// The preference entries that belong to saved objects (the rack shelves and the rack id
// counter, the van's load, the canteen's bought food, the floor paint) are written to
// the preference store when they change, the records only at a save. So that a start
// after any interruption finds the two agreeing, every save also writes those entries,
// as they stand at its save point, to "ObjectPreferences.json" in the save folder, in
// the same transaction as the records; the start sets the store's entries back to that
// file's. A folder from before this file keeps the store as it is.
#include <filesystem>
#include <string_view>

namespace engine::SaveFiles {
struct StagedFile;
}

namespace game::SavePointPreferences {

constexpr const char* kFileName = "ObjectPreferences.json";

// Whether the preference entry `key` belongs to a saved object.
bool Belongs(std::string_view key);

// The entries as they stand now, as the file a save writes beside its records.
engine::SaveFiles::StagedFile Snapshot();

// Sets the store's entries to those of the save point in `folder` (logged when they
// differed) and saves the store. Nothing when the folder holds no such file; a damaged
// one is logged and kept aside, and the store is left as it is.
void Restore(const std::filesystem::path& folder);

}  // namespace game::SavePointPreferences
