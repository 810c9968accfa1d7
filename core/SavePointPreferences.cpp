#include "core/SavePointPreferences.h"

#include <string>
#include <vector>

#include "canteen/CanteenCounterUI.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveTransaction.h"
#include "interaction/FloorPaintManager.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace game::SavePointPreferences {
namespace {

// Enough keys in a log line to tell what moved; the count says the rest.
std::string SavePointKeyList(const std::vector<std::string>& keys) {
    constexpr std::size_t kShown = 6;
    std::string out;
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) out += (i ? ", " : "") + keys[i];
    if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
    return out;
}

}  // namespace

bool Belongs(std::string_view key) {
    if (key == VanParcelTrigger::SaveKey || key == CanteenCounterUI::kSaveKey || key == FloorPaintManager::kSaveKey ||
        key == WarehouseManager::NextIdKey)
        return true;
    // Rack shelves: "<product>:SHELF:<rack id>:<shelf>:<suffix>".
    const std::string product = engine::Application::productName();
    return key.size() > product.size() && key.starts_with(product) && key.substr(product.size()).starts_with(":SHELF:");
}

engine::SaveFiles::StagedFile Snapshot() {
    const std::string text = engine::prefs_detail::Serialize(engine::PlayerPrefs::EntriesWhere(Belongs));
    return {kFileName, std::vector<std::uint8_t>(text.begin(), text.end())};
}

void Restore(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    if (!engine::Files::Exists(path)) return;  // saved before this file was written
    std::string reason = "it cannot be read";
    std::optional<engine::prefs_detail::Map> entries;
    if (auto text = engine::Files::ReadAll(path, engine::PlayerPrefs::kMaxFileBytes))
        entries = engine::prefs_detail::Parse(*text, &reason);
    if (!entries) {
        const auto aside = engine::Files::KeepAside(path);
        engine::Debug::LogError("Saved object preferences " + path.string() + " are damaged (" + reason + ")" +
                                (aside ? "; kept them as " + aside->string() : std::string()) +
                                "; the preferences stay as they are");
        return;
    }
    const std::vector<std::string> changed = engine::PlayerPrefs::ReplaceEntriesWhere(Belongs, *entries);
    if (changed.empty()) return;
    engine::Debug::LogWarning("Set " + std::to_string(changed.size()) +
                              " preference entries of saved objects back to the last save, which the records"
                              " are from (the game stopped after they changed): " +
                              SavePointKeyList(changed));
    engine::PlayerPrefs::Save();
}

}  // namespace game::SavePointPreferences
