#include "engine/sdk/SdkTypes.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/storage/Settings.h"
#include "engine/text/Utf8.h"

namespace engine::sdk {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "unknown";
}

std::string_view RevenuePrecisionName(RevenuePrecision precision) {
    switch (precision) {
        case RevenuePrecision::Unknown: return "unknown";
        case RevenuePrecision::Estimated: return "estimated";
        case RevenuePrecision::PublisherDefined: return "publisher_defined";
        case RevenuePrecision::Exact: return "exact";
    }
    return "unknown";
}

std::string_view SdkProfileName(SdkProfile profile) {
    switch (profile) {
        case SdkProfile::Fill: return "fill";
        case SdkProfile::NoFill: return "nofill";
        case SdkProfile::Offline: return "offline";
        case SdkProfile::Flaky: return "flaky";
    }
    return "fill";
}

SdkProfile ParseSdkProfile(std::string_view name) {
    for (SdkProfile p : {SdkProfile::Fill, SdkProfile::NoFill, SdkProfile::Offline, SdkProfile::Flaky})
        if (name == SdkProfileName(p)) return p;
    Debug::LogError("Unknown ad profile \"" + utf8::EscapeForLog(name) +
                    "\" (known: fill, nofill, offline, flaky); using fill");
    return SdkProfile::Fill;
}

// One rule for every log line: the settings file's.
std::string Redact(std::string_view secret) { return Settings::Redact(secret); }

void Redactor::Add(std::string_view secret) {
    if (secret.size() < kMinLength) return;
    if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
    secrets_.emplace_back(secret);
    std::stable_sort(secrets_.begin(), secrets_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Redactor::Scrub(std::string_view text) const {
    std::string out(text);
    for (const std::string& secret : secrets_) {
        const std::string masked = Redact(secret);
        size_t at = 0;
        while ((at = out.find(secret, at)) != std::string::npos) {
            out.replace(at, secret.size(), masked);
            at += masked.size();
        }
    }
    return out;
}

}  // namespace engine::sdk
