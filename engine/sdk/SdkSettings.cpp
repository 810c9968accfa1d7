#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

SdkConfig SdkConfigFromSettings(const Settings& s) {
    SdkConfig c;
    c.profile = ParseSdkProfile(s.GetString("ads.profile", "fill"));
    c.seed = static_cast<std::uint64_t>(s.GetInt("ads.seed", 0));

    c.adsAppKey = s.GetString("ads.firstNetwork.appKey");
    c.adUnits.banner = s.GetString("ads.firstNetwork.bannerUnitId");
    c.adUnits.interstitial = s.GetString("ads.firstNetwork.interstitialUnitId");
    c.adUnits.rewarded = s.GetString("ads.firstNetwork.rewardedUnitId");
    c.mediationSdkKey = s.GetString("ads.secondNetwork.sdkKey");
    c.mediationUnits.interstitial = s.GetString("ads.secondNetwork.interstitialUnitId");
    c.mediationUnits.rewarded = s.GetString("ads.secondNetwork.rewardedUnitId");

    c.countryCode = s.GetString("ads.countryCode", c.countryCode);
    c.consentRequired = s.GetBool("ads.consentRequired", c.consentRequired);
    c.loadSeconds = s.GetDouble("ads.loadSeconds", c.loadSeconds);
    c.watchSeconds = s.GetDouble("ads.watchSeconds", c.watchSeconds);

    c.analyticsApiKey = s.GetString("analytics.apiKey");
    c.analyticsAppId = s.GetString("analytics.appId");
    c.attributionKey = s.GetString("attribution.androidKey");
    return c;
}

}  // namespace engine::sdk
