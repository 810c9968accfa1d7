#pragma once
// Small typed key/value store in the data folder ("prefs.json").
//
// A key holds one type at a time (setting another type replaces it); reading it as
// another type gives the caller's default. The file is read on first use from the
// data folder current at that moment and written only by Save (atomically, and only
// when something changed). A damaged file is kept aside, logged, and the store
// starts from defaults.
//
// File format: one JSON object, keys sorted, each value tagged with its type:
//   { "Music": {"int": 1}, "Sensitivity": {"float": 8.0}, "SavedCart": {"string": "{}"} }
// Floats are written in their shortest exact form; NaN and infinities as the strings
// "NaN", "Infinity", "-Infinity".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

namespace prefs_detail {
using Value = std::variant<int, float, std::string>;
using Map = std::map<std::string, Value, std::less<>>;

// Strict: nothing unless the text is a JSON object whose every member is exactly one
// of {"int": integer in int range}, {"float": number or "NaN"/"Infinity"/"-Infinity"},
// {"string": string}. `reason` (when given) receives why the text was refused.
std::optional<Map> Parse(std::string_view text, std::string* reason = nullptr);
std::string Serialize(const Map& values);
// Same value, floats compared by bits (so NaN equals itself and -0 differs from 0).
bool SameValue(const Value& a, const Value& b);
}  // namespace prefs_detail

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    // Files larger than this are treated as damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Text that is not valid UTF-8 is stored with U+FFFD in place of the bad bytes.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    // Every key starting with `prefix`, in sorted order.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every entry whose key `select` accepts, with its typed value.
    static prefs_detail::Map EntriesWhere(const std::function<bool(std::string_view)>& select);
    // Makes the entries `select` accepts exactly those of `entries` that it accepts (the
    // rest of the store is left alone); returns the keys that changed, sorted.
    static std::vector<std::string> ReplaceEntriesWhere(const std::function<bool(std::string_view)>& select,
                                                        const prefs_detail::Map& entries);

    // Writes the store if it changed since it was loaded or last saved. True when the
    // file is up to date afterwards. The file written is the one the store was loaded
    // from, even if the data folder has been changed since (Reload to follow it).
    static bool Save();

    // Drops everything in memory (unsaved changes included) and reads the file of the
    // current data folder again.
    static void Reload();

    // The file the store is bound to (loads the store if it was not yet).
    static std::filesystem::path FilePath();
};

}  // namespace engine
