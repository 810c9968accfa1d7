#pragma once
// SdkConfig from the settings file (sortline.json):
//   ads.profile                 fill | nofill | offline | flaky (unknown: logged, fill)
//   ads.seed                    the flaky profile's seed
//   ads.firstNetwork.appKey, .bannerUnitId, .interstitialUnitId, .rewardedUnitId
//   ads.secondNetwork.sdkKey, .interstitialUnitId, .rewardedUnitId
//   ads.countryCode, ads.consentRequired, ads.loadSeconds, ads.watchSeconds (optional; the
//   two times cannot be negative)
//   analytics.apiKey, analytics.appId
//   attribution.androidKey
// The second network's banner and the remote values are not read: nothing in the game
// shows that banner or fetches remote values, so the file offers no keys for them.
#include "engine/sdk/SdkConfig.h"
#include "engine/storage/Settings.h"

namespace engine::sdk {

SdkConfig SdkConfigFromSettings(const Settings& settings);

}  // namespace engine::sdk
