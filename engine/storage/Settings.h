#pragma once
// The settings file sortline.json in the data folder: addresses, the ad profile, keys
// and unit ids, device figures. Created with defaults when missing; read tolerantly
// (a damaged file is kept aside and defaults apply). Values are found by dotted key:
// "web.translationTableUrl" is {"web": {"translationTableUrl": ...}}.
//
// Lookup order: the file, then the built-in defaults, then the caller's fallback. Loading
// logs every key of the file that is not a setting (misspelled or misplaced) as ignored.
// A value of the wrong kind or out of range is logged once, with the default used
// instead. Every key the game reads is listed in the defaults (Settings.cpp), or among
// the optional keys there when its reader brings its own default. Secrets (keys, unit
// ids) never reach the log in the clear: log lines go through Describe() or Redact().
// Log lines escape whatever in the file is not printable UTF-8.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Settings {
public:
    static constexpr std::string_view kFileName = "sortline.json";

    // The settings of the data folder, loaded on first use and again whenever
    // Application::persistentDataPath() has changed since.
    static Settings& Current();
    // Forgets the loaded settings; the next Current() reads the file again.
    static void ResetCurrent();

    explicit Settings(std::filesystem::path file);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the file; writes the defaults when it is missing. A damaged file (not a JSON
    // object, unreadable, too large) is logged, kept aside and replaced by the defaults.
    // Returns whether values were read from an existing, sound file.
    bool Load();
    bool Save() const;  // atomic
    const std::filesystem::path& path() const { return path_; }

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    double GetDouble(std::string_view key, double fallback = 0.0) const;

    // In memory only until Save().
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int64_t value);
    void SetBool(std::string_view key, bool value);
    void SetDouble(std::string_view key, double value);

    // Secret: a key listed (or under a listed key), or one whose last part ends in
    // "Key", "Keys", "Id" or "Ids" below "ads.", "analytics." or "attribution.".
    // The list is shared by every Settings object.
    static bool IsSecret(std::string_view key);
    static void AddSecretKey(std::string key);
    // "key = value" as it may be logged: secrets redacted, missing keys "(not set)".
    std::string Describe(std::string_view key) const;
    // Logs every value of the file (redacted), one line each.
    void LogSummary() const;

    // Sets Application::internetReachability and the SystemInfo figures from "device.*".
    void ApplyDeviceSettings() const;

    // "ca…(14)": first two characters, an ellipsis and the length in characters.
    // Four characters or fewer show only the length; empty is "(empty)".
    static std::string Redact(std::string_view value);
    static std::string DefaultsText();  // the file a fresh data folder gets

private:
    template <class T, class Check, class Read>
    T Lookup(std::string_view key, T fallback, std::string_view expected, Check check, Read read) const;
    // Logs, once per key, a value that is not used and the default used instead.
    void Report(std::string_view key, const std::string& problem, const nlohmann::ordered_json& def) const;
    static std::string Found(std::string_view key, const nlohmann::ordered_json& value);
    // After a load: every key that is not a setting, and every value of the wrong kind
    // or out of range, is logged.
    void CheckValues() const;
    void CheckValue(std::string_view key, const nlohmann::ordered_json& value) const;
    void Set(std::string_view key, nlohmann::ordered_json value);

    std::filesystem::path path_;
    std::unique_ptr<nlohmann::ordered_json> values_;
    mutable std::vector<std::string> reported_;  // keys whose unusable value was logged
};

}  // namespace engine
