#include "engine/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/device/SystemInfo.h"
#include "engine/json/Json.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Every address is empty: a fresh data folder points at nothing outside this machine.
const Json& Defaults() {
    static const Json defaults = {
        {"web",
         {
             {"translationTableUrl", ""},
             {"connectivityProbeUrl", ""},
         }},
        {"pages",
         {
             {"privacyUrl", ""},
             {"communityUrl", ""},
             {"storePageUrl", ""},
             {"otherGameUrl", ""},
         }},
        {"device",
         {
             {"internetReachability", "ReachableViaLocalAreaNetwork"},
             {"systemMemorySize", 0},  // 0: the machine's own figure
             {"graphicsDeviceType", "Null"},
             {"graphicsDeviceName", "Null Device"},
             {"graphicsMemorySize", 1024},
         }},
        {"ads",
         {
             {"profile", "fill"},  // fill | nofill | offline | flaky
             {"seed", 1},
             {"firstNetwork",
              {
                  {"appKey", ""},
                  {"bannerUnitId", ""},
                  {"interstitialUnitId", ""},
                  {"rewardedUnitId", ""},
              }},
             {"secondNetwork",
              {
                  {"sdkKey", ""},
                  {"interstitialUnitId", ""},
                  {"rewardedUnitId", ""},
              }},
         }},
        {"analytics",
         {
             {"apiKey", ""},
             {"appId", ""},
         }},
        {"attribution",
         {
             {"androidKey", ""},
         }},
        // The versions the update prompt compares with; empty means no prompt.
        {"update",
         {
             {"requiredVersion", ""},
             {"latestVersion", ""},
         }},
    };
    return defaults;
}

// Keys some reader takes with its own default; a fresh file leaves them out.
struct OptionalKey {
    const char* key;
    const char* kind;  // "text", "a whole number", "true or false", "a number"
};
constexpr OptionalKey kOptionalKeys[] = {
    {"ads.countryCode", "text"},        {"ads.consentRequired", "true or false"},
    {"ads.loadSeconds", "a number"},    {"ads.watchSeconds", "a number"},
    {"update.panelText", "text"},
};

// Numbers whose readers take only part of what the kind allows.
struct KeyRange {
    const char* key;
    double min;
    double max;
};
constexpr double kWholeMax = 9.2e18;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr KeyRange kRanges[] = {
    {"ads.seed", 0, kNoLimit},
    {"ads.loadSeconds", 0, kNoLimit},
    {"ads.watchSeconds", 0, kNoLimit},
    {"device.systemMemorySize", 0, INT32_MAX - 1},
    {"device.graphicsMemorySize", 0, INT32_MAX - 1},
};

const KeyRange* RangeOf(std::string_view key) {
    for (const KeyRange& r : kRanges)
        if (key == r.key) return &r;
    return nullptr;
}

std::string RangeText(const KeyRange& r) {
    auto number = [](double v) { return std::to_string(static_cast<std::int64_t>(v)); };
    if (r.max == kNoLimit) return "at least " + number(r.min);
    return "from " + number(r.min) + " to " + number(r.max);
}

bool InRange(std::string_view key, const Json& v) {
    const KeyRange* r = RangeOf(key);
    if (!r || !v.is_number()) return true;
    const double d = v.get<double>();
    return d >= r->min && d <= r->max;
}

// The kind checks of the readers.
bool IsText(const Json& v) { return v.is_string(); }
bool IsFlag(const Json& v) { return v.is_boolean(); }
bool IsNumber(const Json& v) { return v.is_number(); }
// Whole numbers written as 5.0 count; fractions and out-of-range numbers do not.
bool IsWhole(const Json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
    if (v.is_number_integer()) return true;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) && d >= -kWholeMax && d <= kWholeMax && std::floor(d) == d;
    }
    return false;
}

bool IsKind(const Json& v, std::string_view kind) {
    if (kind == "text") return IsText(v);
    if (kind == "true or false") return IsFlag(v);
    if (kind == "a whole number") return IsWhole(v);
    return IsNumber(v);
}

// The kind a built-in default has.
const char* KindOf(const Json& def) {
    if (def.is_string()) return "text";
    if (def.is_boolean()) return "true or false";
    if (def.is_number_integer()) return "a whole number";
    return "a number";
}

std::mutex secretMutex;
std::vector<std::string>& SecretList() {
    static std::vector<std::string> list;
    return list;
}

std::vector<std::string_view> SplitKey(std::string_view key) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t dot = key.find('.');
        parts.push_back(key.substr(0, dot));
        if (parts.back().empty()) return {};
        if (dot == std::string_view::npos) return parts;
        key.remove_prefix(dot + 1);
    }
}

const Json* FindIn(const Json& root, std::string_view key) {
    const auto parts = SplitKey(key);
    if (parts.empty()) return nullptr;
    const Json* node = &root;
    for (std::string_view part : parts) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string Dump(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }
// A value or key of the file as it may be logged.
std::string Shown(const Json& v) { return utf8::EscapeForLog(Dump(v)); }
std::string ShownKey(std::string_view key) { return utf8::EscapeForLog(key); }

std::string RedactValue(const Json& v) {
    return Settings::Redact(v.is_string() ? v.get_ref<const std::string&>() : Dump(v));
}

// A copy with every secret leaf redacted, for logs.
Json Redacted(const Json& v, const std::string& key) {
    if (v.is_object()) {
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = Redacted(it.value(), key + "." + it.key());
        return out;
    }
    if (!Settings::IsSecret(key)) return v;
    return RedactValue(v);
}

void Flatten(const Json& v, const std::string& prefix, std::vector<std::string>& keys) {
    if (v.is_object() && !v.empty()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            Flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), keys);
        return;
    }
    if (!prefix.empty() && std::find(keys.begin(), keys.end(), prefix) == keys.end()) keys.push_back(prefix);
}

// Every key the game reads: the defaults' leaves and the optional keys.
const std::vector<std::string>& KnownKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        Flatten(Defaults(), "", k);
        for (const OptionalKey& o : kOptionalKeys) k.emplace_back(o.key);
        return k;
    }();
    return keys;
}

bool IsKnownKey(std::string_view key) {
    const auto& keys = KnownKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsKnownGroup(std::string_view key) {
    for (const std::string& k : KnownKeys())
        if (k.size() > key.size() && k.compare(0, key.size(), key) == 0 && k[key.size()] == '.') return true;
    return false;
}

std::string_view LastPart(std::string_view key) {
    const size_t dot = key.rfind('.');
    return dot == std::string_view::npos ? key : key.substr(dot + 1);
}

// A known key of the same name elsewhere: where a misplaced one belongs.
std::string SameNameElsewhere(std::string_view key) {
    for (const std::string& k : KnownKeys())
        if (k != key && LastPart(k) == LastPart(key)) return k;
    return {};
}

// Lines about ignored keys from one file; a file of garbage keys gets a summary.
constexpr int kMaxIgnoredLines = 20;

std::optional<NetworkReachability> ParseReachability(std::string_view name) {
    if (name == "NotReachable") return NetworkReachability::NotReachable;
    if (name == "ReachableViaCarrierDataNetwork") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (name == "ReachableViaLocalAreaNetwork") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

std::mutex currentMutex;
std::unique_ptr<Settings> current;
}  // namespace

// --- the data folder's settings -----------------------------------------------

Settings& Settings::Current() {
    std::lock_guard lock(currentMutex);
    const std::filesystem::path file = std::filesystem::path(Application::persistentDataPath()) / kFileName;
    if (!current || current->path() != file) {
        current = std::make_unique<Settings>(file);
        current->Load();
    }
    return *current;
}

void Settings::ResetCurrent() {
    std::lock_guard lock(currentMutex);
    current.reset();
}

Settings::Settings(std::filesystem::path file) : path_(std::move(file)), values_(std::make_unique<Json>(Json::object())) {}
Settings::~Settings() = default;

std::string Settings::DefaultsText() { return Defaults().dump(2) + "\n"; }

bool Settings::Load() {
    *values_ = Json::object();
    reported_.clear();
    const std::string shown = path_.string();
    const std::string ownName = path_.filename().string();
    Files::RemoveStrayTemps(path_.parent_path(), [&](std::string_view target) { return target == ownName; });
    if (!Files::Exists(path_)) {
        if (path_.has_parent_path()) Files::CreateDirectories(path_.parent_path());
        if (Files::WriteAtomic(path_, DefaultsText())) Debug::Log("Settings: created " + shown + " with defaults");
        return false;
    }
    std::string problem;
    Json parsed;
    if (auto text = Files::ReadAll(path_, kMaxFileBytes); !text) {
        problem = "unreadable, or larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        std::string reason;
        if (auto json = TryParseJson(*text, &reason); !json)
            problem = "not valid JSON: " + reason;
        else if (!json->is_object())
            problem = "not a JSON object";
        else
            parsed = std::move(*json);
    }
    if (problem.empty()) {
        *values_ = std::move(parsed);
        CheckValues();
        return true;
    }
    const auto aside = Files::KeepAside(path_);
    Debug::LogError("Settings: " + shown + " is damaged (" + problem + "); using the defaults" +
                    (aside ? "; the file was kept as " + aside->string() : "; the file could not be moved aside"));
    if (aside) Files::WriteAtomic(path_, DefaultsText());
    return false;
}

bool Settings::Save() const {
    if (path_.has_parent_path()) Files::CreateDirectories(path_.parent_path());
    return Files::WriteAtomic(path_, values_->dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

// --- reading ------------------------------------------------------------------

void Settings::Report(std::string_view key, const std::string& problem, const Json& def) const {
    const std::string k(key);
    if (std::find(reported_.begin(), reported_.end(), k) != reported_.end()) return;
    reported_.push_back(k);
    const std::string shownDefault = IsSecret(key) ? RedactValue(def) : Dump(def);
    Debug::LogWarning("Settings: " + ShownKey(k) + " " + problem + "; using the default " + shownDefault);
}

std::string Settings::Found(std::string_view key, const Json& v) {
    if (IsSecret(key)) return utf8::EscapeForLog(RedactValue(v));
    // A line, not the file: long values are cut (at a character, not inside one).
    constexpr size_t kShownBytes = 80;
    std::string shown = Dump(v);
    if (shown.size() <= kShownBytes) return utf8::EscapeForLog(shown);
    size_t cut = kShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    return utf8::EscapeForLog(std::string_view(shown).substr(0, cut)) + "… (" + std::to_string(shown.size()) +
           " bytes)";
}

void Settings::CheckValue(std::string_view key, const Json& v) const {
    const Json* def = FindIn(Defaults(), key);
    if (!def) return;  // an optional key: checked by its reader, against that reader's default
    const std::string kind = KindOf(*def);
    if (!IsKind(v, kind))
        Report(key, "should be " + kind + ", found " + Found(key, v), *def);
    else if (!InRange(key, v))
        Report(key, "= " + Found(key, v) + " is out of range (" + RangeText(*RangeOf(key)) + ")", *def);
}

void Settings::CheckValues() const {
    int ignored = 0;
    auto ignore = [&](const std::string& line) {
        if (++ignored <= kMaxIgnoredLines) Debug::LogWarning(line);
    };
    // Only known groups are entered, so the walk is as deep as the defaults.
    auto walk = [&](auto& self, const Json& node, const std::string& prefix) -> void {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
            if (IsKnownKey(key)) {
                CheckValue(key, it.value());
            } else if (IsKnownGroup(key)) {
                if (it.value().is_object())
                    self(self, it.value(), key);
                else
                    ignore("Settings: " + ShownKey(key) + " should hold settings, found " + it.value().type_name() +
                           "; ignored, the settings under it keep their defaults");
            } else {
                std::string line = "Settings: " + ShownKey(key) + " is not a setting; ignored";
                if (const std::string other = SameNameElsewhere(key); !other.empty())
                    line += " (did you mean " + other + "?)";
                ignore(line);
            }
        }
    };
    walk(walk, *values_, "");
    if (ignored > kMaxIgnoredLines)
        Debug::LogWarning("Settings: " + std::to_string(ignored - kMaxIgnoredLines) + " more keys ignored");
}

template <class T, class Check, class Read>
T Settings::Lookup(std::string_view key, T fallback, std::string_view expected, Check check, Read read) const {
    const Json* d = FindIn(Defaults(), key);
    const T def = d && check(*d) ? read(*d) : fallback;
    if (const Json* v = FindIn(*values_, key)) {
        if (!check(*v))
            Report(key, "should be " + std::string(expected) + ", found " + Found(key, *v), Json(def));
        else if (!InRange(key, *v))
            Report(key, "= " + Found(key, *v) + " is out of range (" + RangeText(*RangeOf(key)) + ")", Json(def));
        else
            return read(*v);
    }
    return def;
}

bool Settings::Has(std::string_view key) const { return FindIn(*values_, key) || FindIn(Defaults(), key); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    return Lookup<std::string>(key, std::string(fallback), "text", IsText,
                               [](const Json& v) { return v.get<std::string>(); });
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) const {
    auto read = [](const Json& v) {
        return v.is_number_float() ? static_cast<std::int64_t>(v.get<double>()) : v.get<std::int64_t>();
    };
    return Lookup<std::int64_t>(key, fallback, "a whole number", IsWhole, read);
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    return Lookup<bool>(key, fallback, "true or false", IsFlag, [](const Json& v) { return v.get<bool>(); });
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    return Lookup<double>(key, fallback, "a number", IsNumber, [](const Json& v) { return v.get<double>(); });
}

// --- writing ------------------------------------------------------------------

void Settings::Set(std::string_view key, Json value) {
    const auto parts = SplitKey(key);
    if (parts.empty()) {
        Debug::LogError("Settings: invalid key \"" + ShownKey(key) + "\"");
        return;
    }
    Json* node = values_.get();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        Json& next = (*node)[std::string(parts[i])];
        if (!next.is_object()) next = Json::object();
        node = &next;
    }
    (*node)[std::string(parts.back())] = std::move(value);
    reported_.erase(std::remove(reported_.begin(), reported_.end(), std::string(key)), reported_.end());
}

void Settings::SetString(std::string_view key, std::string_view value) { Set(key, Json(std::string(value))); }
void Settings::SetInt(std::string_view key, std::int64_t value) { Set(key, Json(value)); }
void Settings::SetBool(std::string_view key, bool value) { Set(key, Json(value)); }
void Settings::SetDouble(std::string_view key, double value) { Set(key, Json(value)); }

// --- secrets and logging --------------------------------------------------------

bool Settings::IsSecret(std::string_view key) {
    {
        std::lock_guard lock(secretMutex);
        for (const std::string& s : SecretList())
            if (key == s || (key.size() > s.size() && key.substr(0, s.size()) == s && key[s.size()] == '.'))
                return true;
    }
    const bool guarded = key.rfind("ads.", 0) == 0 || key.rfind("analytics.", 0) == 0 ||
                         key.rfind("attribution.", 0) == 0;
    if (!guarded) return false;
    const size_t dot = key.rfind('.');
    const std::string_view last = key.substr(dot + 1);
    return EndsWith(last, "Key") || EndsWith(last, "Keys") || EndsWith(last, "Id") || EndsWith(last, "Ids") ||
           last == "key" || last == "id";
}

void Settings::AddSecretKey(std::string key) {
    if (key.empty()) return;
    std::lock_guard lock(secretMutex);
    auto& list = SecretList();
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(std::move(key));
}

std::string Settings::Redact(std::string_view value) {
    if (value.empty()) return "(empty)";
    // Characters, not bytes: continuation bytes of UTF-8 do not start one.
    size_t chars = 0;
    size_t cut = value.size();
    for (size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
        if (chars == 2) cut = i;
        ++chars;
    }
    const std::string length = "(" + std::to_string(chars) + ")";
    if (chars <= 4) return "…" + length;
    return std::string(value.substr(0, cut)) + "…" + length;
}

std::string Settings::Describe(std::string_view key) const {
    const std::string k(key);
    const Json* v = FindIn(*values_, key);
    if (!v) v = FindIn(Defaults(), key);
    if (!v) return ShownKey(k) + " = (not set)";
    return ShownKey(k) + " = " + Shown(Redacted(*v, k));
}

void Settings::LogSummary() const {
    std::vector<std::string> keys;
    Flatten(Defaults(), "", keys);
    Flatten(*values_, "", keys);
    Debug::Log("Settings: " + path_.string());
    for (const std::string& k : keys) Debug::Log("Settings: " + Describe(k));
}

void Settings::ApplyDeviceSettings() const {
    const std::string reach = GetString("device.internetReachability", "ReachableViaLocalAreaNetwork");
    if (auto r = ParseReachability(reach)) {
        Application::SetInternetReachability(*r);
    } else {
        Debug::LogError("Settings: device.internetReachability \"" + utf8::EscapeForLog(reach) +
                        "\" is not NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork");
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    const std::int64_t memory = GetInt("device.systemMemorySize", 0);
    SystemInfo::SetSystemMemorySize(memory > 0 && memory < INT32_MAX ? static_cast<int>(memory) : 0);

    const std::string typeName = GetString("device.graphicsDeviceType", "Null");
    auto type = ParseGraphicsDeviceType(typeName);
    if (!type) {
        Debug::LogError("Settings: device.graphicsDeviceType \"" + utf8::EscapeForLog(typeName) +
                        "\" is unknown; using Null");
        type = GraphicsDeviceType::Null;
    }
    const std::int64_t gfxMemory = GetInt("device.graphicsMemorySize", 1024);
    SystemInfo::SetGraphicsDevice(*type, GetString("device.graphicsDeviceName", "Null Device"),
                                  gfxMemory > 0 && gfxMemory < INT32_MAX ? static_cast<int>(gfxMemory) : 0);
}

}  // namespace engine
