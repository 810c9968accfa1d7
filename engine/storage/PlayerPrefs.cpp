#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace prefs_detail {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 (overlong forms, surrogates and
// code points above U+10FFFF are invalid, as the JSON writer sees them).
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceBadUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Quoted(std::string_view s) { return DumpJson(Json(std::string(s))); }

// The float a JSON number token reads back as, the way Parse reads it.
std::optional<float> ReadBack(const std::string& token) {
    Json j = Json::parse(token, nullptr, false);
    if (!j.is_number()) return std::nullopt;
    return static_cast<float>(j.get<double>());
}

// Shortest text that reads back to exactly these bits; a ".0" keeps it a float
// token (and keeps the sign of -0).
std::string FloatToken(float f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    std::string token(buffer, result.ptr);
    if (token.find_first_of(".eE") == std::string::npos) token += ".0";
    if (auto back = ReadBack(token); back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(f))
        return token;
    // The double's own shortest form is always exact for a float.
    return DumpJson(Json(static_cast<double>(f)));
}

bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

bool ParseEntry(const std::string& key, const Json& entry, Value& out, std::string* reason) {
    const std::string where = "\"" + key + "\"";
    if (!entry.is_object() || entry.size() != 1)
        return Fail(reason, where + " is not {\"int\"|\"float\"|\"string\": value}");
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const Json& value = member.value();
    if (tag == "int") {
        if (!value.is_number_integer()) return Fail(reason, where + " int is " + json_detail::KindName(value));
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Fail(reason, where + " int is out of range");
        } else {
            auto v = value.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return Fail(reason, where + " int is out of range");
        }
        out = static_cast<int>(value.get<std::int64_t>());
        return true;
    }
    if (tag == "float") {
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
            else return Fail(reason, where + " float is the text " + Quoted(s));
            return true;
        }
        if (!value.is_number()) return Fail(reason, where + " float is " + json_detail::KindName(value));
        double d = value.get<double>();
        if (!std::isfinite(d) || !json_detail::FitsFloat(d)) return Fail(reason, where + " float is out of range");
        out = static_cast<float>(d);
        return true;
    }
    if (tag == "string") {
        if (!value.is_string()) return Fail(reason, where + " string is " + json_detail::KindName(value));
        out = value.get<std::string>();
        return true;
    }
    return Fail(reason, where + " has unknown type " + Quoted(tag));
}

}  // namespace

std::optional<Map> Parse(std::string_view text, std::string* reason) {
    std::string why;
    auto json = TryParseJson(text, &why);
    if (!json) {
        Fail(reason, "not JSON: " + why);
        return std::nullopt;
    }
    if (!json->is_object()) {
        Fail(reason, "top level is " + json_detail::KindName(*json) + ", not an object");
        return std::nullopt;
    }
    Map values;
    for (const auto& [key, entry] : json->items()) {
        Value value;
        if (!ParseEntry(key, entry, value, reason)) return std::nullopt;
        values.insert_or_assign(key, std::move(value));
    }
    return values;
}

std::string Serialize(const Map& values) {
    if (values.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Quoted(key) + ": ";
        if (const int* i = std::get_if<int>(&value)) out += "{\"int\": " + std::to_string(*i) + "}";
        else if (const float* f = std::get_if<float>(&value)) out += "{\"float\": " + FloatToken(*f) + "}";
        else out += "{\"string\": " + Quoted(std::get<std::string>(value)) + "}";
    }
    out += "\n}\n";
    return out;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace prefs_detail

namespace {
using prefs_detail::Map;
using prefs_detail::Value;

struct Store {
    std::mutex mutex;
    bool loaded = false;
    fs::path file;
    Map values;
    bool dirty = false;
    // The file on disk could not be read nor moved aside: never write over it.
    bool writeBlocked = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Load(Store& s) {
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    s.writeBlocked = false;
    s.file = fs::path(Application::persistentDataPath()) / PlayerPrefs::kFileName;
    Files::RemoveStrayTemps(s.file.parent_path(), [](std::string_view target) { return target == PlayerPrefs::kFileName; });

    std::error_code ec;
    if (!fs::exists(fs::symlink_status(s.file, ec))) return;  // first run

    std::string reason = "cannot be read";
    std::optional<Map> parsed;
    if (auto text = Files::ReadAll(s.file, PlayerPrefs::kMaxFileBytes)) parsed = prefs_detail::Parse(*text, &reason);
    if (parsed) {
        s.values = std::move(*parsed);
        return;
    }
    if (auto aside = Files::KeepAside(s.file)) {
        Debug::LogError("Preferences file " + s.file.string() + " is damaged (" + reason + "); kept it as " +
                        aside->string() + " and started from defaults");
    } else {
        s.writeBlocked = true;
        Debug::LogError("Preferences file " + s.file.string() + " is damaged (" + reason +
                        ") and could not be moved aside; using defaults and leaving the file alone");
    }
}

// Locks the store and loads it on first use.
struct Access {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock{s.mutex};
    Access() {
        if (!s.loaded) Load(s);
    }
};

// Keys and texts must be valid UTF-8 to be written as JSON.
std::string CleanText(std::string_view text, const char* what) {
    if (prefs_detail::IsValidUtf8(text)) return std::string(text);
    Debug::LogWarning(std::string("PlayerPrefs: ") + what + " is not valid UTF-8; bad bytes replaced with U+FFFD");
    return prefs_detail::ReplaceBadUtf8(text);
}

void Set(std::string_view key, Value value) {
    Access a;
    std::string k = CleanText(key, "key");
    auto it = a.s.values.find(k);
    if (it != a.s.values.end()) {
        if (prefs_detail::SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        a.s.values.emplace(std::move(k), std::move(value));
    }
    a.s.dirty = true;
}

// Looks a key up as Set would have stored it.
Map::iterator Find(Store& s, std::string_view key) {
    if (prefs_detail::IsValidUtf8(key)) return s.values.find(key);
    return s.values.find(prefs_detail::ReplaceBadUtf8(key));
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    Access a;
    auto it = Find(a.s, key);
    if (it == a.s.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}
}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, CleanText(value, "value"));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Access a;
    return Find(a.s, key) != a.s.values.end();
}

std::vector<std::string> PlayerPrefs::KeysWithPrefix(std::string_view prefix) {
    Access a;
    std::vector<std::string> keys;
    for (auto it = a.s.values.lower_bound(prefix); it != a.s.values.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Access a;
    auto it = Find(a.s, key);
    if (it == a.s.values.end()) return;
    a.s.values.erase(it);
    a.s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Access a;
    if (a.s.values.empty()) return;
    a.s.values.clear();
    a.s.dirty = true;
}

prefs_detail::Map PlayerPrefs::EntriesWhere(const std::function<bool(std::string_view)>& select) {
    Access a;
    Map out;
    for (const auto& [key, value] : a.s.values)
        if (select(key)) out.emplace(key, value);
    return out;
}

std::vector<std::string> PlayerPrefs::ReplaceEntriesWhere(const std::function<bool(std::string_view)>& select,
                                                          const prefs_detail::Map& entries) {
    Access a;
    std::vector<std::string> changed;
    for (auto it = a.s.values.begin(); it != a.s.values.end();) {
        if (select(it->first) && !entries.count(it->first)) {
            changed.push_back(it->first);
            it = a.s.values.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, value] : entries) {
        if (!select(key)) continue;
        auto it = a.s.values.find(key);
        if (it != a.s.values.end() && prefs_detail::SameValue(it->second, value)) continue;
        changed.push_back(key);
        a.s.values.insert_or_assign(key, value);
    }
    if (!changed.empty()) a.s.dirty = true;
    std::sort(changed.begin(), changed.end());
    return changed;
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!s.loaded || !s.dirty) return true;
    if (s.writeBlocked) {
        Debug::LogError("Preferences not saved: " + s.file.string() + " could not be read and is left alone");
        return false;
    }
    if (!Files::CreateDirectories(s.file.parent_path())) return false;
    if (!Files::WriteAtomic(s.file, prefs_detail::Serialize(s.values))) return false;
    s.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Load(s);
}

fs::path PlayerPrefs::FilePath() {
    Access a;
    return a.s.file;
}

}  // namespace engine
