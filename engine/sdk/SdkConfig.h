#pragma once
// What the local ad, analytics and attribution services are told at start-up: the
// profile that decides unscripted outcomes, keys and ad unit ids (configuration kept
// outside the repository; never logged in the clear), and a few timings. The program
// fills it from the settings file (SdkSettings.h); tests fill it directly.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/json/Json.h"
#include "engine/sdk/SdkTypes.h"

namespace engine::sdk {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

struct SdkConfig {
    SdkProfile profile = SdkProfile::Fill;
    std::uint64_t seed = 0;  // drives the flaky profile

    std::string adsAppKey;        // first ad network
    AdUnitIds adUnits;
    std::string mediationSdkKey;  // second ad network
    AdUnitIds mediationUnits;
    std::string analyticsApiKey;
    std::string analyticsAppId;
    std::string attributionKey;

    std::string countryCode = "ZZ";  // what the second network reports; ZZ = unknown region
    bool consentRequired = false;    // whether the consent form has to be answered

    double loadSeconds = 0.0;   // real seconds an unscripted ad load takes
    double watchSeconds = 0.0;  // real seconds an unscripted full-screen ad stays up

    // What a successful remote-configuration fetch brings, e.g. {"mediation": 1}. Set by
    // tests only: nothing in the game starts a fetch, so the settings file has no key.
    Json remoteValues = Json::object();

    // Folder of analytics.jsonl and attribution.jsonl; empty = the data folder.
    std::string dataFolder;
    // Stamps the recorded lines; empty = the system clock. Tests fix it.
    WallClock clock;
};

}  // namespace engine::sdk
