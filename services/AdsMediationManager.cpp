#include "services/AdsMediationManager.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sdk/Sdk.h"
#include "services/ServiceLinks.h"

namespace game {

using engine::Debug;

void AdsMediationManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        // A copy keeps -1 from construction, so this stays quiet unless a scene set it.
        if (mediationToUse >= 0) instance->CheckForConsent();
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    AdsSlot::Plug(this);
    admobAds = GetComponent<AdMobController>();
    maxAds = GetComponent<MaxAdsManager>();
    RestartInterstitialCooldown();
    mediationToUse = 1;
    CheckForConsent();
}

void AdsMediationManager::Update() { interAdDelayTimer -= engine::Time::deltaTime(); }

void AdsMediationManager::OnDestroy() {
    AdsSlot::Unplug(this);
    if (instance == this) instance = nullptr;
}

AdMobController* AdsMediationManager::First() const {
    if (AdMobController* a = admobAds.Get()) return a;
    return const_cast<AdsMediationManager*>(this)->GetComponent<AdMobController>();
}

MaxAdsManager* AdsMediationManager::Second() const {
    if (MaxAdsManager* m = maxAds.Get()) return m;
    return const_cast<AdsMediationManager*>(this)->GetComponent<MaxAdsManager>();
}

engine::sdk::ConsentService* AdsMediationManager::consentController() const {
    engine::sdk::SdkBackend* backend = CurrentSdk("AdsMediationManager consent");
    return backend ? &backend->consent() : nullptr;
}

// --- start-up ------------------------------------------------------------------------

void AdsMediationManager::InitializeMediationAds(int _mediationVal) {
    mediationToUse = _mediationVal;
    CheckForConsent();
}

bool AdsMediationManager::IsAdsInitialized() const {
    const AdMobController* first = First();
    const MaxAdsManager* second = Second();
    return first && second && first->isInitialized && second->isInitialized;
}

void AdsMediationManager::CheckForConsent() {
    engine::sdk::ConsentService* consent = consentController();
    if (!consent) return;
    if (consent->CanRequestAds()) {
        InitializeAds();
        return;
    }
    // Every network asked for while consent is gathered starts once it may, not only
    // the one chosen when the answer comes.
    if (mediationToUse != 0) pendingFirst_ = true;
    else pendingSecond_ = true;
    if (gatheringConsent_) return;  // one form at a time; this request joins it
    Debug::Log("Google Mobile Ads gathering consent.");
    gatheringConsent_ = true;
    engine::Ref<AdsMediationManager> self(this);
    consent->Gather([self](std::optional<std::string> error) {
        if (AdsMediationManager* m = self.Get()) m->OnConsentGathered(error);
    });
}

void AdsMediationManager::OnConsentGathered(const std::optional<std::string>& error) {
    gatheringConsent_ = false;
    engine::sdk::ConsentService* consent = consentController();
    if (error)
        Debug::LogError("Failed to gather consent with error: " + *error);
    else if (consent)
        Debug::Log("Google Mobile Ads consent updated: " + std::string(engine::sdk::ConsentStatusName(consent->status())));
    const bool first = std::exchange(pendingFirst_, false);
    const bool second = std::exchange(pendingSecond_, false);
    if (!consent || !consent->CanRequestAds()) return;
    if (first) StartNetwork(true);
    if (second) StartNetwork(false);
}

void AdsMediationManager::InitializeAds() { StartNetwork(mediationToUse != 0); }

void AdsMediationManager::StartNetwork(bool first) {
    if (first) {
        if (AdMobController* a = First()) a->InitializeAds(true);
        else LogSkipped("AdMobController", "InitializeAds", "not on the ads object");
    } else {
        if (MaxAdsManager* m = Second()) m->InitializeAds(true);
        else LogSkipped("MaxAdsManager", "InitializeAds", "not on the ads object");
    }
}

// --- interstitials ---------------------------------------------------------------------

bool AdsMediationManager::FirstInterstitialReady() const {
    const AdMobController* a = First();
    return a && a->isInitialized && a->interstitialAd && a->interstitialAd->CanShow();
}

bool AdsMediationManager::SecondInterstitialReady() const {
    const MaxAdsManager* m = Second();
    return m && m->IsInterstitialLoaded();
}

bool AdsMediationManager::CanShowInterstitial() const {
    if (interAdDelayTimer > 0.0f) return false;
    return mediationToUse != 0 ? FirstInterstitialReady() : SecondInterstitialReady();
}

void AdsMediationManager::ShowInterstitial() {
    if (interAdDelayTimer > 0.0f) return;
    // Past the cooldown any request restarts it, shown or not.
    RestartInterstitialCooldown();
    ShowTestInterstitial();
}

void AdsMediationManager::ShowTestInterstitial() {
    if (mediationToUse != 0) {
        if (FirstInterstitialReady()) First()->ShowInterstitialAd();
    } else if (SecondInterstitialReady()) {
        Second()->ShowInterstitial();
    }
}

void AdsMediationManager::OnInterClosedForNonRewardedAd() {
    Debug::Log("Happy");
    RestartInterstitialCooldown();
    if (GameControllerExists()) ResetGameControllerAdsTimer();
}

void AdsMediationManager::OnInterstitialClosed() { RestartInterstitialCooldown(); }

// --- rewarded ------------------------------------------------------------------------

void AdsMediationManager::ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
    if (mediationToUse != 0) {
        AdMobController* a = First();
        if (a && a->isInitialized && a->rewardedAd && a->rewardedAd->CanShow()) {
            a->ShowRewardedAd(std::move(_success), std::move(_failure));
            return;
        }
        Debug::Log("else MediATION  Not Available!++++++++=");
    } else {
        MaxAdsManager* m = Second();
        if (m && m->CanShowRewardedVideo()) {
            m->ShowRewardedAd(std::move(_success), std::move(_failure));
            return;
        }
        Debug::Log("If MediATION == 0 Not Available!++++++++=");
    }
    FailAtOnce(_failure, AdTexts::kAdNotAvailable);
}

// --- banner --------------------------------------------------------------------------

void AdsMediationManager::RemoveBannerAd() {
    if (AdMobController* a = First()) a->RemoveBanner();
}

void AdsMediationManager::DisplayBanner() {
    AdMobController* a = First();
    if (displayAdmobBanner && a && a->isInitialized && a->loadBannerMust) a->RequestBannerAd();
}

void AdsMediationManager::HideBannerAdd() {
    if (AdMobController* a = First()) a->DestroyBannerAd();
}

AdsMediationManager* AddAdServices(engine::GameObject& obj) {
    obj.AddComponent<AdMobController>();
    obj.AddComponent<MaxAdsManager>();
    return obj.AddComponent<AdsMediationManager>();
}

}  // namespace game
