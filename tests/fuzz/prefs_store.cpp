// Any bytes as the preference file, read through the store itself: never a crash, a
// sound file gives exactly its values, a damaged one defaults, and a value set and
// saved reads back after a reload (bad UTF-8 replaced, never written raw).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
using namespace engine;
using prefs_detail::Value;

Value Stored(const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) return PlayerPrefs::GetInt(key, -1);
    if (std::holds_alternative<float>(like)) return PlayerPrefs::GetFloat(key, -1.0f);
    return PlayerPrefs::GetString(key, "-");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzzsupport::Folder();
    folder.Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    folder.Write(PlayerPrefs::kFileName, text);
    PlayerPrefs::Reload();

    const auto parsed = prefs_detail::Parse(text);
    if (parsed) {
        for (const auto& [key, value] : *parsed)
            if (!PlayerPrefs::HasKey(key) || !prefs_detail::SameValue(Stored(key, value), value)) std::abort();
    } else if (PlayerPrefs::HasKey("Music") || PlayerPrefs::GetInt("Music", 3) != 3) {
        std::abort();
    }

    // The input's tail as a key and a text the game stores.
    const std::string_view half = text.substr(text.size() / 2);
    PlayerPrefs::SetString("SavedCart", half);
    PlayerPrefs::SetInt(half, static_cast<int>(size));
    if (!PlayerPrefs::Save()) std::abort();
    const std::string cart = PlayerPrefs::GetString("SavedCart");
    const int count = PlayerPrefs::GetInt(half, -1);
    PlayerPrefs::Reload();
    if (PlayerPrefs::GetString("SavedCart") != cart || PlayerPrefs::GetInt(half, -1) != count) std::abort();
    if (count != static_cast<int>(size)) std::abort();
    return 0;
}
