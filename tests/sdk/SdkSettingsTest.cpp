#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/sdk/SdkSettings.h"
#include "support/TempDir.h"

namespace {
using namespace engine::sdk;
using engine::LogCapture;
using engine::LogType;
using engine::Settings;

TEST(SdkSettingsTest, ReadsProfileKeysAndUnitIds) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "sortline.json", R"({
      "ads": {"profile": "flaky", "seed": 42, "consentRequired": true, "watchSeconds": 5, "countryCode": "DE",
              "firstNetwork": {"appKey": "app-key-123456", "bannerUnitId": "banner-unit-1",
                               "interstitialUnitId": "inter-unit-1", "rewardedUnitId": "rewarded-unit-1"},
              "secondNetwork": {"sdkKey": "sdk-key-123456", "interstitialUnitId": "m-inter-1",
                                "rewardedUnitId": "m-rewarded-1"}},
      "analytics": {"apiKey": "api-key-123456", "appId": "app-id-123456"},
      "attribution": {"androidKey": "attribution-key-1"}
    })");
    LogCapture log;
    Settings settings(dir / "sortline.json");
    ASSERT_TRUE(settings.Load());
    const SdkConfig c = SdkConfigFromSettings(settings);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u) << "every key is a setting";
    EXPECT_EQ(c.profile, SdkProfile::Flaky);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_TRUE(c.consentRequired);
    EXPECT_DOUBLE_EQ(c.watchSeconds, 5.0);
    EXPECT_DOUBLE_EQ(c.loadSeconds, 0.0);
    EXPECT_EQ(c.countryCode, "DE");
    EXPECT_EQ(c.adsAppKey, "app-key-123456");
    EXPECT_EQ(c.adUnits.banner, "banner-unit-1");
    EXPECT_EQ(c.adUnits.interstitial, "inter-unit-1");
    EXPECT_EQ(c.adUnits.rewarded, "rewarded-unit-1");
    EXPECT_EQ(c.mediationSdkKey, "sdk-key-123456");
    EXPECT_EQ(c.mediationUnits.interstitial, "m-inter-1");
    EXPECT_EQ(c.mediationUnits.rewarded, "m-rewarded-1");
    EXPECT_EQ(c.mediationUnits.banner, "");
    EXPECT_EQ(c.analyticsApiKey, "api-key-123456");
    EXPECT_EQ(c.analyticsAppId, "app-id-123456");
    EXPECT_EQ(c.attributionKey, "attribution-key-1");
}

TEST(SdkSettingsTest, FreshFileGivesTheFillProfileAndAnUnknownProfileIsLogged) {
    testsupport::TempDir dir;
    {
        Settings fresh(dir / "sortline.json");
        fresh.Load();
        const SdkConfig c = SdkConfigFromSettings(fresh);
        EXPECT_EQ(c.profile, SdkProfile::Fill);
        EXPECT_TRUE(c.mediationSdkKey.empty());
    }
    testsupport::WriteFile(dir / "sortline.json", R"({"ads": {"profile": "always", "loadSeconds": -2}})");
    Settings settings(dir / "sortline.json");
    settings.Load();
    LogCapture log;
    const SdkConfig c = SdkConfigFromSettings(settings);
    EXPECT_EQ(c.profile, SdkProfile::Fill);
    EXPECT_TRUE(log.Contains(LogType::Error, "\"always\""));
    EXPECT_DOUBLE_EQ(c.loadSeconds, 0.0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.loadSeconds = -2 is out of range (at least 0); using the default 0"));
}

// Nothing in the game fetches remote values or shows the second network's banner, so the
// file offers no keys for them.
TEST(SdkSettingsTest, KeysThatDoNothingAreIgnored) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "sortline.json", R"({"analytics": {"remoteValues": {"mediation": 1}},
                                                     "ads": {"secondNetwork": {"bannerUnitId": "m-banner-1"}}})");
    LogCapture log;
    Settings settings(dir / "sortline.json");
    settings.Load();
    const SdkConfig c = SdkConfigFromSettings(settings);
    EXPECT_TRUE(c.remoteValues.empty());
    EXPECT_TRUE(c.mediationUnits.banner.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "analytics.remoteValues is not a setting; ignored"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.secondNetwork.bannerUnitId is not a setting; ignored"));
}

}  // namespace
