#pragma once
// The second ad network's adapter: interstitial and rewarded ads through that network's
// mediation, failed loads retried by name after 2^min(n, 7) s (a success resets that
// kind's count), the rewarded verdict 0.1 s after the close, and the revenue of every
// paid impression reported to analytics ("ad_impression") and attribution (one JSON
// record). Sits on the ad facade's object; SDK events are handled on the main thread.
//
// The SDK key and the ad unit ids come from the running SDK backend's configuration
// (settings ads.secondNetwork.*) wherever the component holds none (empty, or still the
// "ENTER_..." placeholder); they are never logged in the clear. An empty unit id
// switches that ad kind off.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "engine/sdk/MediationNetwork.h"
#include "services/AdTypes.h"

namespace engine::sdk {
class SdkBackend;
}

namespace game {

class MaxAdsManager : public engine::Behaviour {
public:
    static constexpr const char* kLoadInterstitialMethod = "LoadInterstitial";
    static constexpr const char* kLoadRewardedMethod = "LoadRewardedAd";

    // The attribution record of one paid impression; members in this order.
    struct ApplovinImpressionData {
        std::string creative_id;
        std::string placement;
        std::string format;
        std::string country;
        std::string ad_revenue_currency = "USD";
        std::string network_placement;
        double publisher_revenue_decimal = 0.0;
        std::string revenue_precision;
        std::string ad_unit_id;
        double publisher_revenue_micro = 0.0;
        double revenue = 0.0;
        std::string network_name;
    };

    std::string MaxSdkKey;  // configuration; never shown or logged
    std::string iosInterstitialAdUnitId = "ENTER_IOS_INTERSTITIAL_AD_UNIT_ID_HERE";  // not read
    std::string iosRewardedAdUnitId = "ENTER_IOS_REWARD_AD_UNIT_ID_HERE";
    std::string iosRewardedInterstitialAdUnitId = "ENTER_IOS_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string iosBannerAdUnitId = "ENTER_IOS_BANNER_AD_UNIT_ID_HERE";
    std::string iosMRecAdUnitId = "ENTER_IOS_MREC_AD_UNIT_ID_HERE";
    std::string androidInterstitialAdUnitId = "ENTER_ANDROID_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string androidRewardedAdUnitId = "ENTER_ANDROID_REWARD_AD_UNIT_ID_HERE";
    std::string androidRewardedInterstitialAdUnitId = "ENTER_ANDROID_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string androidBannerAdUnitId = "ENTER_ANDROID_BANNER_AD_UNIT_ID_HERE";
    std::string androidMRecAdUnitId = "ENTER_ANDROID_MREC_AD_UNIT_ID_HERE";
    // The ids in use, taken from the Android ones when the object is created.
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    bool isBannerShowing = false;
    bool isMRecShowing = false;  // not read
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;  // not read
    bool rewardedInterReceived = false;        // not read
    bool isInitialized = false;
    bool initiallyAdsLoaded = false;
    // Rewarded requests whose ad is up or being judged, oldest first; each keeps its
    // own callbacks (the caller's success and failure) and reward flag.
    std::vector<std::shared_ptr<RewardedRequest>> rvRequests;
    RewardedVieoResponse rewardedInterSuccess;  // not read
    RewardedVieoResponse rewardedInterFailure;  // not read

    void Awake() override;
    void OnDestroy() override;

    void InitializeAds(bool _loadAds);
    bool IsInterstitialLoaded() const;
    void ShowInterstitial();
    bool CanShowRewardedVideo() const;
    // Exactly one callback, once: at once with "Rewarded Ad Not Loaded!" when no ad is
    // ready, else on a later frame.
    void ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure);
    void LoadInterstitial();
    void LoadRewardedAd();

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    // Banner path and debugger: nothing in the game starts them.
    void InitializeBannerAds();
    void DisplayBanner();
    void HideBanner();
    engine::Routine callSDkDebugger();

    // SDK event handlers.
    void OnSdkInitializedEvent(const engine::sdk::MediationConfiguration& configuration);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const engine::sdk::MediationError& error);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const engine::sdk::MediationError& error,
                                          const engine::sdk::MediationAdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const engine::sdk::MediationError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::sdk::MediationError& error,
                                          const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::sdk::AdReward& reward,
                                         const engine::sdk::MediationAdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const engine::sdk::MediationError& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::MediationAdInfo& adInfo);

    engine::Routine CheckRVRewardReceive(std::shared_ptr<RewardedRequest> request);

    // The record of one paid impression, as sent to attribution.
    ApplovinImpressionData MakeImpressionData(const engine::sdk::MediationAdInfo& adInfo) const;
    const std::string& countryCode() const { return countryCode_; }

private:
    engine::sdk::MediationNetwork* Network(const char* what) const;
    void ApplyConfiguredIds();
    void ReportRevenue(const char* firstLine, const engine::sdk::MediationAdInfo& adInfo);
    // The in-flight request an event of this creative belongs to (see the .cpp).
    std::shared_ptr<RewardedRequest> RequestFor(const engine::sdk::MediationAdInfo& adInfo, bool wantOpen) const;
    // The waiting request a reward event names, or nothing.
    std::shared_ptr<RewardedRequest> RequestNamedBy(const engine::sdk::MediationAdInfo& adInfo) const;
    void Forget(const std::shared_ptr<RewardedRequest>& request);
    void Unhook();

    bool starting_ = false;
    bool loadAdsWanted_ = false;
    bool interstitialHooked_ = false;
    bool rewardedHooked_ = false;
    bool bannerHooked_ = false;
    std::string countryCode_;
    engine::sdk::SdkBackend* hookedBackend_ = nullptr;
};

SORTLINE_JSON_RECORD(MaxAdsManager::ApplovinImpressionData, creative_id, placement, format, country,
                     ad_revenue_currency, network_placement, publisher_revenue_decimal, revenue_precision,
                     ad_unit_id, publisher_revenue_micro, revenue, network_name)

}  // namespace game
