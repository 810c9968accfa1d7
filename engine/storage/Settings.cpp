#include "engine/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/device/SystemInfo.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"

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

// A copy with every secret leaf redacted, for logs.
Json Redacted(const Json& v, const std::string& key) {
    if (v.is_object()) {
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = Redacted(it.value(), key + "." + it.key());
        return out;
    }
    if (!Settings::IsSecret(key)) return v;
    return Settings::Redact(v.is_string() ? v.get_ref<const std::string&>() : Dump(v));
}

void Flatten(const Json& v, const std::string& prefix, std::vector<std::string>& keys) {
    if (v.is_object() && !v.empty()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            Flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), keys);
        return;
    }
    if (!prefix.empty() && std::find(keys.begin(), keys.end(), prefix) == keys.end()) keys.push_back(prefix);
}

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
        parsed = Json::parse(*text, nullptr, false);
        if (parsed.is_discarded())
            problem = "not valid JSON";
        else if (!parsed.is_object())
            problem = "not a JSON object";
    }
    if (problem.empty()) {
        *values_ = std::move(parsed);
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

template <class T, class Check, class Read>
T Settings::Lookup(std::string_view key, T fallback, std::string_view expected, Check check, Read read) const {
    if (const Json* v = FindIn(*values_, key)) {
        if (check(*v)) return read(*v);
        const std::string k(key);
        if (std::find(reported_.begin(), reported_.end(), k) == reported_.end()) {
            reported_.push_back(k);
            const std::string found = IsSecret(key) ? Redact(Dump(*v)) : Dump(*v);
            Debug::LogWarning("Settings: " + k + " should be " + std::string(expected) + ", found " + found +
                              "; using the default");
        }
    }
    if (const Json* d = FindIn(Defaults(), key); d && check(*d)) return read(*d);
    return fallback;
}

bool Settings::Has(std::string_view key) const { return FindIn(*values_, key) || FindIn(Defaults(), key); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    return Lookup<std::string>(
        key, std::string(fallback), "text", [](const Json& v) { return v.is_string(); },
        [](const Json& v) { return v.get<std::string>(); });
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) const {
    // Whole numbers written as 5.0 count; fractions and out-of-range numbers do not.
    auto check = [](const Json& v) {
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
        if (v.is_number_integer()) return true;
        if (v.is_number_float()) {
            const double d = v.get<double>();
            return std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18 && std::floor(d) == d;
        }
        return false;
    };
    auto read = [](const Json& v) {
        return v.is_number_float() ? static_cast<std::int64_t>(v.get<double>()) : v.get<std::int64_t>();
    };
    return Lookup<std::int64_t>(key, fallback, "a whole number", check, read);
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    return Lookup<bool>(
        key, fallback, "true or false", [](const Json& v) { return v.is_boolean(); },
        [](const Json& v) { return v.get<bool>(); });
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    return Lookup<double>(
        key, fallback, "a number", [](const Json& v) { return v.is_number(); },
        [](const Json& v) { return v.get<double>(); });
}

// --- writing ------------------------------------------------------------------

void Settings::Set(std::string_view key, Json value) {
    const auto parts = SplitKey(key);
    if (parts.empty()) {
        Debug::LogError("Settings: invalid key \"" + std::string(key) + "\"");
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
    if (!v) return k + " = (not set)";
    return k + " = " + Dump(Redacted(*v, k));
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
        Debug::LogError("Settings: device.internetReachability \"" + reach +
                        "\" is not NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork");
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    const std::int64_t memory = GetInt("device.systemMemorySize", 0);
    SystemInfo::SetSystemMemorySize(memory > 0 && memory < INT32_MAX ? static_cast<int>(memory) : 0);

    const std::string typeName = GetString("device.graphicsDeviceType", "Null");
    auto type = ParseGraphicsDeviceType(typeName);
    if (!type) {
        Debug::LogError("Settings: device.graphicsDeviceType \"" + typeName + "\" is unknown; using Null");
        type = GraphicsDeviceType::Null;
    }
    const std::int64_t gfxMemory = GetInt("device.graphicsMemorySize", 1024);
    SystemInfo::SetGraphicsDevice(*type, GetString("device.graphicsDeviceName", "Null Device"),
                                  gfxMemory > 0 && gfxMemory < INT32_MAX ? static_cast<int>(gfxMemory) : 0);
}

}  // namespace engine
