/*
 * Keeps a banner, an interstitial and a rewarded ad loaded through the ad SDK. InitializeAds
 * starts the SDK, and OnSdkInitialized then requests the ads. A full-screen load ends either in a
 * method that stores the ad and hooks its events or in a retry scheduled for later; closing an ad,
 * or failing to show it, leads to the next load. A rewarded show also carries a request object,
 * whose success or failure is settled a short delay after the ad closes. SDK callbacks reach the
 * controller through a Ref that they check first, since it may be gone by then.
 */
#include "services/AdMobController.h"

#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/sdk/Sdk.h"
#include "services/AdsMediationManager.h"
#include "services/ServiceLinks.h"
#include "services/TenjinManager.h"

namespace game {

using engine::Debug;
namespace sdk = engine::sdk;

namespace {

// The value is printed in micros, as it arrives: 1250000 stands for 1.25 units of the currency.
std::string PaidLine(const char* what, const sdk::AdValue& value) {
    return std::string(what) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.valueMicros);
}

}  // namespace

// The retries call Invoke with these names, so both are registered before a load can fail.
void AdMobController::Awake() {
    RegisterMethod(kLoadInterstitialMethod, [this] { RequestAndLoadInterstitialAd(); });
    RegisterMethod(kLoadRewardedMethod, [this] { RequestAndLoadRewardedAd(); });
    ApplyConfiguredIds();
}

void AdMobController::OnDestroy() {
    DestroyBannerAd();
    DestroyInterstitialAd();
    DestroyRewardedAd();
}

// Ids that are already set win over the configured ones. Called from Awake and again from
// InitializeAds, because there may be no SDK back-end yet at Awake. An id that is still empty
// switches its kind of ad off, as each request method returns early on it.
void AdMobController::ApplyConfiguredIds() {
    sdk::SdkBackend* backend = sdk::Sdk::current();
    if (!backend) return;
    const sdk::AdUnitIds& ids = backend->config().adUnits;
    if (androidBannerId.empty()) androidBannerId = ids.banner;
    if (androidInterstitialId.empty()) androidInterstitialId = ids.interstitial;
    if (androidRewardedVideoId.empty()) androidRewardedVideoId = ids.rewarded;
}

// --- start-up ------------------------------------------------------------------------

void AdMobController::InitializeAds(bool _loadBanner) {
    // Two guards, as start-up takes time: isInitialized covers calls after it has finished,
    // starting_ those made while the SDK's answer is pending. starting_ is set only once a
    // back-end was found, so a call that found none can be repeated.
    if (isInitialized) return;
    if (starting_) {
        Debug::Log("Admob is already starting");
        return;
    }
    sdk::SdkBackend* backend = CurrentSdk("AdMobController.InitializeAds");
    if (!backend) return;
    ApplyConfiguredIds();
    // This banner does not wait for the SDK's answer. OnSdkInitialized requests another through
    // loadBannerMust, and that one replaces it.
    if (_loadBanner) RequestBannerAd();
    loadBannerMust = _loadBanner;
    starting_ = true;
    engine::Ref<AdMobController> self(this);
    backend->ads().Initialize([self](const sdk::InitializationStatus&) {
        // Queued once more: the rest of the start-up runs on the next frame.
        engine::MainThread::Post([self] {
            if (AdMobController* c = self.Get()) c->OnSdkInitialized();
        });
    });
}

// Runs from the main-thread queue. isInitialized is what lets the ready checks, RemoveBanner and
// DisplayBanner do anything.
void AdMobController::OnSdkInitialized() {
    starting_ = false;
    isInitialized = true;
    if (loadBannerMust) RequestBannerAd();
    Debug::Log("Admob Initialization Complete");
    initiallyAdsLoaded = true;
    RequestAndLoadRewardedAd();
    RequestAndLoadInterstitialAd();
}

// --- banner --------------------------------------------------------------------------

void AdMobController::RequestBannerAd() {
    if (androidBannerId.empty()) return;
    sdk::SdkBackend* backend = CurrentSdk("AdMobController.RequestBannerAd");
    if (!backend) return;
    // The old banner goes first, so the controller holds one at a time. If the SDK then gives
    // none, bannerView stays null until the next request.
    DestroyBannerAd();
    bannerView = backend->ads().CreateBanner(androidBannerId, sdk::AdSize::Standard(), sdk::BannerPosition::Top);
    if (!bannerView) {
        Debug::LogWarning("Admob gave no banner view");
        return;
    }
    // Hooked before Load, so that a result reported during the call is logged too.
    HookBanner(bannerView);
    bannerView->Load();
    if (TenjinManager* tenjin = TenjinManager::instance)
        tenjin->SubscribeAdmobBannerImpression(bannerView, androidBannerId);
    else
        LogSkipped("TenjinManager", "SubscribeAdmobBannerImpression");
}

// The handlers only log and capture nothing, so they need no check that the controller still
// exists. A failed banner load is not retried from here.
void AdMobController::HookBanner(const std::shared_ptr<sdk::BannerView>& banner) {
    banner->loaded.Add([] { Debug::Log("Banner Ad Loaded"); });
    banner->loadFailed.Add(
        [](const sdk::AdError& e) { Debug::Log("Banner Failed to loaad with error " + e.message); });
    banner->opened.Add([] { Debug::Log("Banner ad opening."); });
    banner->closed.Add([] { Debug::Log("Banner ad closed."); });
    banner->impression.Add([] { Debug::Log("Banner ad recorded an impression."); });
    banner->clicked.Add([] { Debug::Log("Banner ad recorded a click."); });
    banner->paid.Add([](const sdk::AdValue& v) { Debug::Log(PaidLine("Banner ad received a paid event.", v)); });
}

// Has no effect before start-up is complete. loadBannerMust keeps its value, so DisplayBanner can
// bring a banner back later.
void AdMobController::RemoveBanner() {
    Debug::Log("333b");
    if (isInitialized) DestroyBannerAd();
}

void AdMobController::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// Requests a fresh banner each time, replacing a current one, but only if InitializeAds was called
// with a banner wanted.
void AdMobController::DisplayBanner() {
    if (isInitialized && loadBannerMust) RequestBannerAd();
}

// --- interstitial ----------------------------------------------------------------------

void AdMobController::RequestAndLoadInterstitialAd() {
    Debug::Log("Requesting Admob Interstitial ad.");
    if (androidInterstitialId.empty()) return;
    sdk::SdkBackend* backend = CurrentSdk("AdMobController.RequestAndLoadInterstitialAd");
    if (!backend) return;
    // The current ad is given up before the new one arrives, so IsInterstitialLoaded is false in
    // between.
    DestroyInterstitialAd();
    // The ticket marks the latest request. If request 4 is still pending when request 5 starts,
    // the answer to 4 finds interTicket_ at 5, destroys its ad and neither stores it nor schedules
    // a retry.
    const std::uint64_t ticket = ++interTicket_;
    engine::Ref<AdMobController> self(this);
    backend->ads().LoadInterstitial(
        androidInterstitialId,
        [self, ticket](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error) {
            AdMobController* c = self.Get();
            if (!c || ticket != c->interTicket_) {
                if (ad) ad->Destroy();  // an answer nobody waits for any more
                return;
            }
            if (error) {
                c->RetryInterstitial();
                Debug::Log("Interstitial ad failed to load with error: " + error->message);
                return;
            }
            if (!ad) {
                Debug::Log("Interstitial ad failed to load.");
                c->RetryInterstitial();
                return;
            }
            c->OnInterstitialLoaded(std::move(ad));
        });
}

// The count goes up before the delay is worked out, so the first failure asks for the delay of
// attempt 1. Invoke then runs the load by the name registered in Awake.
void AdMobController::RetryInterstitial() {
    ++interRetryAttempt;
    Invoke(kLoadInterstitialMethod, RetryDelaySeconds(interRetryAttempt));
}

void AdMobController::OnInterstitialLoaded(std::shared_ptr<sdk::InterstitialAd> ad) {
    Debug::Log("Interstitial ad loaded.");
    interstitialAd = std::move(ad);
    if (TenjinManager* tenjin = TenjinManager::instance)
        tenjin->SubscribeAdmobInterstitialImppression(interstitialAd, androidInterstitialId);
    else
        LogSkipped("TenjinManager", "SubscribeAdmobInterstitialImppression");

    engine::Ref<AdMobController> self(this);
    // The handlers are stored in the ad itself; a shared pointer captured there would keep the ad
    // alive through itself, so they hold a weak one.
    std::weak_ptr<sdk::InterstitialAd> weak = interstitialAd;
    interstitialAd->closed.Add([self, weak] {
        AdMobController* c = self.Get();
        if (!c) return;
        auto keep = weak.lock();  // the reload below lets go of this ad
        Debug::Log("Interstitial ad closed.%%%");
        // The reload destroys this ad and drops interstitialAd while the ad's own event is still
        // running. `keep` holds the object, and with it this handler, until the handler returns.
        c->RequestAndLoadInterstitialAd();
        if (AdsMediationManager* facade = AdsMediationManager::instance)
            facade->OnInterClosedForNonRewardedAd();
        else
            LogSkipped("AdsMediationManager", "OnInterClosedForNonRewardedAd");
    });
    // A failed show loads the next ad at once, without the retry delay or a change to the attempt
    // count.
    interstitialAd->showFailed.Add([self, weak](const sdk::AdError& e) {
        AdMobController* c = self.Get();
        if (!c) return;
        auto keep = weak.lock();
        Debug::Log("Interstitial ad failed to show with error: " + e.message);
        c->RequestAndLoadInterstitialAd();
    });
    interstitialAd->opened.Add([] { Debug::Log("Interstitial ad opening."); });
    interstitialAd->impression.Add([] { Debug::Log("Interstitial ad recorded an impression."); });
    interstitialAd->clicked.Add([] { Debug::Log("Interstitial ad recorded a click."); });
    interstitialAd->paid.Add(
        [](const sdk::AdValue& v) { Debug::Log(PaidLine("Interstitial ad received a paid event.", v)); });
}

// Does nothing, and reports nothing, when no ad is ready; IsInterstitialLoaded tells beforehand.
void AdMobController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->CanShow()) interstitialAd->Show();
}

void AdMobController::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdMobController::DestroyRewardedAd() {
    if (!rewardedAd) return;
    rewardedAd->Destroy();
    rewardedAd.reset();
}

bool AdMobController::IsInterstitialLoaded() const {
    return isInitialized && interstitialAd && interstitialAd->CanShow();
}

bool AdMobController::CanShowRewaredVideo() const { return isInitialized && rewardedAd && rewardedAd->CanShow(); }

// --- rewarded ------------------------------------------------------------------------

void AdMobController::RequestAndLoadRewardedAd() {
    if (androidRewardedVideoId.empty()) return;
    sdk::SdkBackend* backend = CurrentSdk("AdMobController.RequestAndLoadRewardedAd");
    if (!backend) return;
    DestroyRewardedAd();
    // Counted apart from interTicket_, so loading one kind of ad does not make the other's pending
    // answer stale.
    const std::uint64_t ticket = ++rvTicket_;
    engine::Ref<AdMobController> self(this);
    backend->ads().LoadRewarded(
        androidRewardedVideoId,
        [self, ticket](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error) {
            AdMobController* c = self.Get();
            if (!c || ticket != c->rvTicket_) {
                if (ad) ad->Destroy();
                return;
            }
            if (error) {
                Debug::Log("Rewarded ad failed to load with error: ");
                Debug::Log(error->message + "--" + std::to_string(error->code));
                c->RetryRewarded();
                return;
            }
            if (!ad) {
                c->RetryRewarded();
                return;
            }
            c->OnRewardedLoaded(std::move(ad));
        });
}

void AdMobController::RetryRewarded() {
    ++rvRetryAttempt;
    Invoke(kLoadRewardedMethod, RetryDelaySeconds(rvRetryAttempt));
}

void AdMobController::OnRewardedLoaded(std::shared_ptr<sdk::RewardedAd> ad) {
    Debug::Log("Rewarded ad loaded.");
    rewardedAd = std::move(ad);
    if (TenjinManager* tenjin = TenjinManager::instance)
        tenjin->SubscribeAdmobRewardedVideoImpression(rewardedAd, androidRewardedVideoId);
    else
        LogSkipped("TenjinManager", "SubscribeAdmobRewardedVideoImpression");

    // The request shown with this ad; one show per ad.
    auto box = std::make_shared<std::shared_ptr<RewardedRequest>>();
    // The handlers below are hooked at load time, before a request exists, so they share this box
    // and ShowRewardedAd fills it later. Each loaded ad gets its own: an event from an earlier ad
    // reads the earlier box and cannot settle a newer ad's request.
    rvShowBox_ = box;
    engine::Ref<AdMobController> self(this);
    std::weak_ptr<sdk::RewardedAd> weak = rewardedAd;
    rewardedAd->closed.Add([self, box, weak] {
        AdMobController* c = self.Get();
        if (!c) return;
        auto keep = weak.lock();
        Debug::Log("Rewarded ad closed.");
        std::shared_ptr<RewardedRequest> request = *box;
        if (!request) {
            Debug::LogWarning("Rewarded ad closed with no request waiting for it");
            c->RequestAndLoadRewardedAd();
            return;
        }
        // Nothing is decided yet, because the reward callback may come after the close. The
        // coroutine waits, gives the verdict and starts the next load.
        request->closed = true;
        c->StartCoroutine(c->CheckForRewardEarned(std::move(request)));
    });
    rewardedAd->showFailed.Add([self, box, weak](const sdk::AdError& e) {
        AdMobController* c = self.Get();
        if (!c) return;
        auto keep = weak.lock();
        Debug::Log("Rewarded ad failed to show with error: " + e.message);
        // No reward can follow a failed show, so the request fails without the delay. rvRequest is
        // cleared only if it still holds this request, not a newer one.
        if (std::shared_ptr<RewardedRequest> request = *box) {
            request->Fail(AdTexts::kFailedToShowAd);
            if (c->rvRequest == request) c->rvRequest.reset();
        }
        c->RequestAndLoadRewardedAd();
    });
    rewardedAd->opened.Add([] { Debug::Log("Rewarded ad opening."); });
    rewardedAd->impression.Add([] { Debug::Log("Rewarded ad recorded an impression."); });
    rewardedAd->clicked.Add([] { Debug::Log("Rewarded ad recorded a click."); });
    rewardedAd->paid.Add([](const sdk::AdValue& v) { Debug::Log(PaidLine("Rewarded ad received a paid event.", v)); });
}

// Without a ready ad the failure action is answered straight away and no request is made.
// Otherwise the verdict comes later, from the closed or showFailed handler.
void AdMobController::ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction) {
    if (!rewardedAd || !rewardedAd->CanShow() || !rvShowBox_) {
        FailAtOnce(_failureAction, AdTexts::kFailedToLoadAd);
        return;
    }
    auto request = std::make_shared<RewardedRequest>(std::move(_successAction), std::move(_failureAction));
    // Stored in both places before Show, so that an event raised during the call already finds it.
    rvRequest = request;
    *rvShowBox_ = request;
    // The reward callback holds the request weakly, so an SDK that keeps the callback does not
    // keep the request and the caller's actions alive.
    std::weak_ptr<RewardedRequest> weak = request;
    rewardedAd->Show([weak](const sdk::AdReward&) {
        Debug::Log("Reward Granted!");
        std::shared_ptr<RewardedRequest> r = weak.lock();
        if (!r || r->answered()) {
            Debug::Log("The reward came after the verdict; not counted");
            return;
        }
        // Only a mark; CheckForRewardEarned turns it into success. A reward that comes after the
        // close but within the delay therefore still counts, while one after the verdict is
        // dropped above.
        r->rvRewardReceived = true;
    });
}

// Takes its own share of the request, which must last across the wait even if rvRequest has moved
// on. Only an earned reward resets the game's ads timer and restarts the interstitial cooldown.
engine::Routine AdMobController::CheckForRewardEarned(std::shared_ptr<RewardedRequest> request) {
    co_await engine::Seconds(kRewardVerdictDelay);
    Debug::Log("Checking Reward Earned");
    if (request->rvRewardReceived) {
        request->Succeed(AdTexts::kRewardEarned);
        if (GameControllerExists()) ResetGameControllerAdsTimer();
        if (AdsMediationManager* facade = AdsMediationManager::instance)
            facade->RestartInterstitialCooldown();
        else
            LogSkipped("AdsMediationManager", "RestartInterstitialCooldown");
    } else {
        request->Fail(AdTexts::kRewardFailed);
    }
    // A newer show may have replaced rvRequest during the wait, so only this request is cleared.
    // The next ad is loaded whatever the verdict.
    if (rvRequest == request) rvRequest.reset();
    RequestAndLoadRewardedAd();
}

}  // namespace game
