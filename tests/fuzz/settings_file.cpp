// Any bytes as sortline.json: loading never crashes, every value the game asks for
// comes back as the asked kind, and a sound file that is saved loads the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzFolder.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Settings.h"

namespace {
using Json = nlohmann::ordered_json;

// Dotted keys of every leaf of `j`, at most `limit` of them.
void LeafKeys(const Json& j, const std::string& prefix, std::vector<std::string>& out, std::size_t limit) {
    if (!j.is_object()) {
        if (!prefix.empty()) out.push_back(prefix);
        return;
    }
    for (const auto& [k, v] : j.items()) {
        if (out.size() >= limit) return;
        LeafKeys(v, prefix.empty() ? k : prefix + "." + k, out, limit);
    }
}

const std::vector<std::string>& DefaultKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        LeafKeys(Json::parse(engine::Settings::DefaultsText()), "", k, 1000);
        return k;
    }();
    return keys;
}

struct Values {
    std::vector<std::string> strings;
    std::vector<std::int64_t> ints;
    std::vector<int> bools;
    std::vector<double> doubles;
    bool operator==(const Values&) const = default;
};

Values Read(const engine::Settings& s, const std::vector<std::string>& keys) {
    Values v;
    for (const std::string& k : keys) {
        v.strings.push_back(s.GetString(k, "fallback"));
        v.ints.push_back(s.GetInt(k, -7));
        v.bools.push_back(s.GetBool(k, true));
        const double d = s.GetDouble(k, 0.5);
        v.doubles.push_back(d == d ? d : 0.0);  // NaN never equals itself
        s.Describe(k);
    }
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzzsupport::Folder();
    folder.Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    folder.Write(engine::Settings::kFileName, text);

    std::vector<std::string> keys = DefaultKeys();
    const Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) LeafKeys(parsed, "", keys, keys.size() + 64);

    engine::Settings settings(folder.data() / engine::Settings::kFileName);
    const bool sound = settings.Load();
    const Values first = Read(settings, keys);
    settings.LogSummary();
    settings.ApplyDeviceSettings();
    engine::sdk::SdkConfigFromSettings(settings);

    if (sound) {
        if (!settings.Save()) std::abort();
        engine::Settings again(settings.path());
        if (!again.Load() || Read(again, keys) != first) std::abort();
    }
    return 0;
}
