#include "services/MaxAdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/math/Color.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkTypes.h"
#include "services/AdsMediationManager.h"
#include "services/FirebaseManager.h"
#include "services/ServiceLinks.h"
#include "services/TenjinManager.h"

namespace game {

using engine::Debug;
namespace sdk = engine::sdk;

namespace {

// An id the component does not really hold: empty, or the placeholder it was built with.
bool Unset(const std::string& id) { return id.empty() || id.rfind("ENTER_", 0) == 0; }
std::string Usable(const std::string& id) { return Unset(id) ? std::string() : id; }

std::string ErrorName(const sdk::MediationError& error) { return std::string(sdk::MediationErrorName(error.code)); }

}  // namespace

void MaxAdsManager::Awake() {
    RegisterMethod(kLoadInterstitialMethod, [this] { LoadInterstitial(); });
    RegisterMethod(kLoadRewardedMethod, [this] { LoadRewardedAd(); });
    ApplyConfiguredIds();
}

void MaxAdsManager::OnDestroy() { Unhook(); }

void MaxAdsManager::ApplyConfiguredIds() {
    if (sdk::SdkBackend* backend = sdk::Sdk::current()) {
        const sdk::SdkConfig& config = backend->config();
        if (Unset(MaxSdkKey)) MaxSdkKey = config.mediationSdkKey;
        if (Unset(androidInterstitialAdUnitId)) androidInterstitialAdUnitId = config.mediationUnits.interstitial;
        if (Unset(androidRewardedAdUnitId)) androidRewardedAdUnitId = config.mediationUnits.rewarded;
        if (Unset(androidBannerAdUnitId)) androidBannerAdUnitId = config.mediationUnits.banner;
    }
    if (InterstitialAdUnitId.empty()) InterstitialAdUnitId = Usable(androidInterstitialAdUnitId);
    if (RewardedAdUnitId.empty()) RewardedAdUnitId = Usable(androidRewardedAdUnitId);
    if (RewardedInterstitialAdUnitId.empty()) RewardedInterstitialAdUnitId = Usable(androidRewardedInterstitialAdUnitId);
    if (BannerAdUnitId.empty()) BannerAdUnitId = Usable(androidBannerAdUnitId);
}

sdk::MediationNetwork* MaxAdsManager::Network(const char* what) const {
    sdk::SdkBackend* backend = CurrentSdk(what);
    return backend ? &backend->mediation() : nullptr;
}

void MaxAdsManager::Unhook() {
    sdk::SdkBackend* backend = sdk::Sdk::current();
    if (!backend || backend != hookedBackend_) return;
    sdk::MediationNetwork& net = backend->mediation();
    net.initialized.Remove(this, &MaxAdsManager::OnSdkInitializedEvent);
    auto& inter = net.interstitialEvents;
    inter.loaded.Remove(this, &MaxAdsManager::OnInterstitialLoadedEvent);
    inter.loadFailed.Remove(this, &MaxAdsManager::OnInterstitialFailedEvent);
    inter.displayFailed.Remove(this, &MaxAdsManager::InterstitialFailedToDisplayEvent);
    inter.hidden.Remove(this, &MaxAdsManager::OnInterstitialDismissedEvent);
    inter.revenuePaid.Remove(this, &MaxAdsManager::OnInterstitialRevenuePaidEvent);
    auto& rv = net.rewardedEvents;
    rv.loaded.Remove(this, &MaxAdsManager::OnRewardedAdLoadedEvent);
    rv.loadFailed.Remove(this, &MaxAdsManager::OnRewardedAdFailedEvent);
    rv.displayFailed.Remove(this, &MaxAdsManager::OnRewardedAdFailedToDisplayEvent);
    rv.displayed.Remove(this, &MaxAdsManager::OnRewardedAdDisplayedEvent);
    rv.clicked.Remove(this, &MaxAdsManager::OnRewardedAdClickedEvent);
    rv.hidden.Remove(this, &MaxAdsManager::OnRewardedAdDismissedEvent);
    rv.receivedReward.Remove(this, &MaxAdsManager::OnRewardedAdReceivedRewardEvent);
    rv.revenuePaid.Remove(this, &MaxAdsManager::OnRewardedAdRevenuePaidEvent);
    auto& banner = net.bannerEvents;
    banner.loaded.Remove(this, &MaxAdsManager::OnBannerAdLoadedEvent);
    banner.loadFailed.Remove(this, &MaxAdsManager::OnBannerAdFailedEvent);
    banner.clicked.Remove(this, &MaxAdsManager::OnBannerAdClickedEvent);
    banner.revenuePaid.Remove(this, &MaxAdsManager::OnBannerAdRevenuePaidEvent);
    hookedBackend_ = nullptr;
}

// --- start-up ------------------------------------------------------------------------

void MaxAdsManager::InitializeAds(bool _loadAds) {
    Debug::Log(std::string("Initializing Max Ads -") + (isInitialized ? "True" : "False"));
    if (isInitialized) {
        if (_loadAds && !initiallyAdsLoaded) {
            InitializeInterstitialAds();
            InitializeRewardedAds();
            initiallyAdsLoaded = true;
        }
        return;
    }
    loadAdsWanted_ = loadAdsWanted_ || _loadAds;
    Debug::Log("Initializing MAx Ads-------------");
    // One start-up handler only: a second one would set up (and hook) every ad twice.
    if (starting_) return;
    sdk::MediationNetwork* net = Network("MaxAdsManager.InitializeAds");
    if (!net) return;
    ApplyConfiguredIds();
    hookedBackend_ = sdk::Sdk::current();
    net->initialized.Add(this, &MaxAdsManager::OnSdkInitializedEvent);
    net->SetSdkKey(MaxSdkKey);
    starting_ = true;
    net->Initialize();
}

void MaxAdsManager::OnSdkInitializedEvent(const sdk::MediationConfiguration& configuration) {
    const bool first = !isInitialized;
    starting_ = false;
    isInitialized = true;
    countryCode_ = configuration.countryCode;
    if (first) Debug::Log("MAX SDK Initialized");
    if (loadAdsWanted_ && !initiallyAdsLoaded) {
        InitializeInterstitialAds();
        InitializeRewardedAds();
        initiallyAdsLoaded = true;
    }
}

// --- interstitial ----------------------------------------------------------------------

void MaxAdsManager::InitializeInterstitialAds() {
    if (InterstitialAdUnitId.empty()) return;
    sdk::MediationNetwork* net = Network("MaxAdsManager.InitializeInterstitialAds");
    if (!net) return;
    if (!interstitialHooked_) {
        interstitialHooked_ = true;
        auto& e = net->interstitialEvents;
        e.loaded.Add(this, &MaxAdsManager::OnInterstitialLoadedEvent);
        e.loadFailed.Add(this, &MaxAdsManager::OnInterstitialFailedEvent);
        e.displayFailed.Add(this, &MaxAdsManager::InterstitialFailedToDisplayEvent);
        e.hidden.Add(this, &MaxAdsManager::OnInterstitialDismissedEvent);
        e.revenuePaid.Add(this, &MaxAdsManager::OnInterstitialRevenuePaidEvent);
    }
    Debug::Log("Requesting Interstitial");
    LoadInterstitial();
}

void MaxAdsManager::LoadInterstitial() {
    if (InterstitialAdUnitId.empty()) return;
    if (sdk::MediationNetwork* net = Network("MaxAdsManager.LoadInterstitial")) net->LoadInterstitial(InterstitialAdUnitId);
}

bool MaxAdsManager::IsInterstitialLoaded() const {
    if (!isInitialized || InterstitialAdUnitId.empty()) return false;
    sdk::SdkBackend* backend = sdk::Sdk::current();
    return backend && backend->mediation().IsInterstitialReady(InterstitialAdUnitId);
}

void MaxAdsManager::ShowInterstitial() {
    if (!IsInterstitialLoaded()) return;
    if (sdk::MediationNetwork* net = Network("MaxAdsManager.ShowInterstitial")) net->ShowInterstitial(InterstitialAdUnitId);
}

void MaxAdsManager::OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId != InterstitialAdUnitId) return;
    Debug::Log("Interstitial loaded");
    interstitialRetryAttempt = 0;
}

void MaxAdsManager::OnInterstitialFailedEvent(const std::string& adUnitId, const sdk::MediationError& error) {
    if (adUnitId != InterstitialAdUnitId) return;
    ++interstitialRetryAttempt;
    Debug::Log("Interstitial failed to load with error code: " + ErrorName(error));
    Invoke(kLoadInterstitialMethod, RetryDelaySeconds(interstitialRetryAttempt));
}

void MaxAdsManager::InterstitialFailedToDisplayEvent(const std::string& adUnitId, const sdk::MediationError& error,
                                                     const sdk::MediationAdInfo&) {
    if (adUnitId != InterstitialAdUnitId) return;
    Debug::Log("Interstitial failed to display with error code: " + ErrorName(error));
    LoadInterstitial();
}

void MaxAdsManager::OnInterstitialDismissedEvent(const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId != InterstitialAdUnitId) return;
    // The cooldown only; the game controller's countdown is left alone.
    if (AdsMediationManager* facade = AdsMediationManager::instance)
        facade->RestartInterstitialCooldown();
    else
        LogSkipped("AdsMediationManager", "RestartInterstitialCooldown");
    Debug::Log("Interstitial dismissed");
    LoadInterstitial();
}

void MaxAdsManager::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != InterstitialAdUnitId) return;
    ReportRevenue("Interstitial revenue paid", adInfo);
}

// --- rewarded ------------------------------------------------------------------------

void MaxAdsManager::InitializeRewardedAds() {
    if (RewardedAdUnitId.empty()) return;
    sdk::MediationNetwork* net = Network("MaxAdsManager.InitializeRewardedAds");
    if (!net) return;
    if (!rewardedHooked_) {
        rewardedHooked_ = true;
        auto& e = net->rewardedEvents;
        e.loaded.Add(this, &MaxAdsManager::OnRewardedAdLoadedEvent);
        e.loadFailed.Add(this, &MaxAdsManager::OnRewardedAdFailedEvent);
        e.displayFailed.Add(this, &MaxAdsManager::OnRewardedAdFailedToDisplayEvent);
        e.displayed.Add(this, &MaxAdsManager::OnRewardedAdDisplayedEvent);
        e.clicked.Add(this, &MaxAdsManager::OnRewardedAdClickedEvent);
        e.hidden.Add(this, &MaxAdsManager::OnRewardedAdDismissedEvent);
        e.receivedReward.Add(this, &MaxAdsManager::OnRewardedAdReceivedRewardEvent);
        e.revenuePaid.Add(this, &MaxAdsManager::OnRewardedAdRevenuePaidEvent);
    }
    LoadRewardedAd();
}

void MaxAdsManager::LoadRewardedAd() {
    if (RewardedAdUnitId.empty()) return;
    if (sdk::MediationNetwork* net = Network("MaxAdsManager.LoadRewardedAd")) net->LoadRewarded(RewardedAdUnitId);
}

bool MaxAdsManager::CanShowRewardedVideo() const {
    if (!isInitialized || RewardedAdUnitId.empty()) return false;
    sdk::SdkBackend* backend = sdk::Sdk::current();
    return backend && backend->mediation().IsRewardedReady(RewardedAdUnitId);
}

void MaxAdsManager::ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
    if (!CanShowRewardedVideo()) {
        FailAtOnce(_failure, AdTexts::kRewardedAdNotLoaded);
        return;
    }
    sdk::MediationNetwork* net = Network("MaxAdsManager.ShowRewardedAd");
    rvRequests.push_back(std::make_shared<RewardedRequest>(std::move(_success), std::move(_failure)));
    net->ShowRewarded(RewardedAdUnitId);
}

// Events of the second network name the ad unit, not the show. A request is matched by
// the creative it displayed; before its display event is seen (or when the network
// names no creative) the oldest request still waiting takes the event. Rewards are
// matched more strictly (RequestNamedBy).
std::shared_ptr<RewardedRequest> MaxAdsManager::RequestFor(const sdk::MediationAdInfo& adInfo, bool wantOpen) const {
    auto eligible = [&](const std::shared_ptr<RewardedRequest>& r) { return !r->answered() && !(wantOpen && r->closed); };
    const std::string& creative = adInfo.creativeIdentifier;
    if (!creative.empty())
        for (const auto& r : rvRequests)
            if (eligible(r) && r->creative == creative) return r;
    for (const auto& r : rvRequests)
        if (eligible(r) && (creative.empty() || r->creative.empty())) return r;
    return nullptr;
}

// A reward is paid only to the request it names: the one that displayed its creative.
// Without a creative it can belong only to a request when that is the only one waiting.
std::shared_ptr<RewardedRequest> MaxAdsManager::RequestNamedBy(const sdk::MediationAdInfo& adInfo) const {
    const std::string& creative = adInfo.creativeIdentifier;
    std::shared_ptr<RewardedRequest> found;
    int waiting = 0;
    for (const auto& r : rvRequests) {
        if (r->answered()) continue;
        ++waiting;
        if (!creative.empty() && r->creative == creative) return r;
        if (!found) found = r;
    }
    return creative.empty() && waiting == 1 ? found : nullptr;
}

void MaxAdsManager::Forget(const std::shared_ptr<RewardedRequest>& request) {
    rvRequests.erase(std::remove(rvRequests.begin(), rvRequests.end(), request), rvRequests.end());
}

void MaxAdsManager::OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void MaxAdsManager::OnRewardedAdFailedEvent(const std::string& adUnitId, const sdk::MediationError& error) {
    if (adUnitId != RewardedAdUnitId) return;
    ++rewardedRetryAttempt;
    Debug::Log("Rewarded ad failed to load with error code: " + ErrorName(error));
    Invoke(kLoadRewardedMethod, RetryDelaySeconds(rewardedRetryAttempt));
}

void MaxAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::MediationError& error,
                                                     const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad failed to display with error code: " + ErrorName(error));
    if (std::shared_ptr<RewardedRequest> request = RequestFor(adInfo, true)) {
        request->Fail(AdTexts::kFailedToDisplayRewardedAd);
        Forget(request);
    }
    LoadRewardedAd();
}

void MaxAdsManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad displayed");
    for (const auto& r : rvRequests)
        if (!r->answered() && !r->closed && r->creative.empty()) {
            r->creative = adInfo.creativeIdentifier;
            break;
        }
}

void MaxAdsManager::OnRewardedAdClickedEvent(const std::string& adUnitId, const sdk::MediationAdInfo&) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad clicked");
}

void MaxAdsManager::OnRewardedAdDismissedEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad dismissed");
    LoadRewardedAd();
    std::shared_ptr<RewardedRequest> request = RequestFor(adInfo, true);
    if (!request) {
        Debug::LogWarning("Rewarded ad dismissed with no request waiting for it");
        return;
    }
    request->closed = true;
    StartCoroutine(CheckRVRewardReceive(std::move(request)));
}

void MaxAdsManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::AdReward&,
                                                    const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != RewardedAdUnitId) return;
    Debug::Log("Rewarded ad received reward");
    if (std::shared_ptr<RewardedRequest> request = RequestNamedBy(adInfo))
        request->rvRewardReceived = true;
    else
        Debug::LogWarning("Rewarded ad reward for creative \"" + adInfo.creativeIdentifier +
                          "\" names no request waiting for it (it came after its show's verdict); dropped");
}

void MaxAdsManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
    if (adUnitId != RewardedAdUnitId) return;
    ReportRevenue("Rewarded ad revenue paid", adInfo);
}

engine::Routine MaxAdsManager::CheckRVRewardReceive(std::shared_ptr<RewardedRequest> request) {
    co_await engine::Seconds(kRewardVerdictDelay);
    if (request->rvRewardReceived) {
        if (GameControllerExists()) ResetGameControllerAdsTimer();
        request->Succeed(AdTexts::kRewardReceived);
    } else {
        request->Fail(AdTexts::kRewardFailed);
    }
    Forget(request);
}

// --- revenue -------------------------------------------------------------------------

MaxAdsManager::ApplovinImpressionData MaxAdsManager::MakeImpressionData(const sdk::MediationAdInfo& adInfo) const {
    ApplovinImpressionData data;
    data.creative_id = adInfo.creativeIdentifier;
    data.placement = adInfo.placement;
    data.format = adInfo.adFormat;
    data.country = countryCode_;
    data.ad_revenue_currency = "USD";
    data.network_placement = adInfo.networkPlacement;
    data.publisher_revenue_decimal = adInfo.revenue;
    data.revenue_precision = adInfo.revenuePrecision;
    data.ad_unit_id = adInfo.adUnitIdentifier;
    data.publisher_revenue_micro = adInfo.revenue * 1'000'000.0;
    data.revenue = adInfo.revenue;
    data.network_name = adInfo.networkName;
    return data;
}

void MaxAdsManager::ReportRevenue(const char* firstLine, const sdk::MediationAdInfo& adInfo) {
    Debug::Log(firstLine);
    // A broken figure would poison the revenue totals downstream; it is not paid revenue.
    if (!std::isfinite(adInfo.revenue) || adInfo.revenue < 0.0) {
        Debug::LogWarning(engine::Format("Impression revenue {0} is not a paid amount; not reported", adInfo.revenue));
        return;
    }
    const std::vector<sdk::AnalyticsParam> params = {
        {"ad_platform", "AppLovin"},
        {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitIdentifier},
        {"ad_format", adInfo.adFormat},
        {"value", adInfo.revenue},
        {"currency", "USD"},
    };
    if (FirebaseManager* analytics = FirebaseManager::instance)
        analytics->CallAdImpressionEvent("ad_impression", params);
    else
        LogSkipped("FirebaseManager", "CallAdImpressionEvent", "ad_impression");

    const ApplovinImpressionData data = MakeImpressionData(adInfo);
    Debug::Log(engine::Format("Received Impression Data - {0} - {1} - {2} - {3}", adInfo.revenue,
                              sdk::Redact(adInfo.adUnitIdentifier), adInfo.networkName, adInfo.networkPlacement));
    if (TenjinManager* tenjin = TenjinManager::instance)
        tenjin->ApplovinImpressionJson(engine::ToJson(data));
    else
        LogSkipped("TenjinManager", "ApplovinImpressionJson");
}

// --- banner path and debugger ------------------------------------------------------------

void MaxAdsManager::InitializeBannerAds() {
    if (BannerAdUnitId.empty()) return;
    sdk::MediationNetwork* net = Network("MaxAdsManager.InitializeBannerAds");
    if (!net) return;
    if (!bannerHooked_) {
        bannerHooked_ = true;
        hookedBackend_ = sdk::Sdk::current();
        auto& e = net->bannerEvents;
        e.loaded.Add(this, &MaxAdsManager::OnBannerAdLoadedEvent);
        e.loadFailed.Add(this, &MaxAdsManager::OnBannerAdFailedEvent);
        e.clicked.Add(this, &MaxAdsManager::OnBannerAdClickedEvent);
        e.revenuePaid.Add(this, &MaxAdsManager::OnBannerAdRevenuePaidEvent);
    }
    net->CreateBanner(BannerAdUnitId, sdk::BannerPosition::Top);
    net->SetBannerBackgroundColor(BannerAdUnitId, engine::Color::black());
    DisplayBanner();
}

void MaxAdsManager::DisplayBanner() {
    sdk::MediationNetwork* net = Network("MaxAdsManager.DisplayBanner");
    if (!net || BannerAdUnitId.empty()) return;
    if (!isBannerShowing) net->ShowBanner(BannerAdUnitId);
    else net->HideBanner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

void MaxAdsManager::HideBanner() {
    if (!isBannerShowing || BannerAdUnitId.empty()) return;
    if (sdk::MediationNetwork* net = Network("MaxAdsManager.HideBanner")) net->HideBanner(BannerAdUnitId);
}

engine::Routine MaxAdsManager::callSDkDebugger() {
    co_await engine::Seconds(5.0);
    if (sdk::MediationNetwork* net = Network("MaxAdsManager.callSDkDebugger")) net->ShowMediationDebugger();
}

void MaxAdsManager::OnBannerAdLoadedEvent(const std::string&, const sdk::MediationAdInfo&) {
    Debug::Log("Banner ad loaded");
}

void MaxAdsManager::OnBannerAdFailedEvent(const std::string&, const sdk::MediationError& error) {
    Debug::Log("Banner ad failed to load with error code: " + ErrorName(error));
}

void MaxAdsManager::OnBannerAdClickedEvent(const std::string&, const sdk::MediationAdInfo&) {
    Debug::Log("Banner ad clicked");
}

void MaxAdsManager::OnBannerAdRevenuePaidEvent(const std::string&, const sdk::MediationAdInfo&) {
    Debug::Log("Banner ad revenue paid");
}

}  // namespace game
