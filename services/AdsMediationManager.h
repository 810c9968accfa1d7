#pragma once
// The one way the game asks for ads: interstitials behind a cooldown, the first
// network's top banner, and rewarded videos answered through two callbacks. Checks
// consent first, starts the chosen network and routes each request to one of the two
// adapters on the same object (mediationToUse 0: the second network; any other value:
// the first; the banner always comes from the first). The first instance survives
// scene loads (and is the game's ad slot, AdsSlot); a later copy destroys itself.
//
// The rewarded contract: for each request exactly one of the two callbacks runs, once.
// Failures known at once ("Ad Not Available!", "Failed To Load Ad!", "Rewarded Ad Not
// Loaded!") run before ShowRewardedVideo returns; success runs 0.1 s after the ad has
// closed with a confirmed reward ("Reward Earned!" on the first network, "Reward
// Received!" on the second); "Failed To Show Ad!", "Failed To display Rewarded Ad!" and
// "Reward Failed!" run on a later frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/sdk/ConsentService.h"
#include "services/AdMobController.h"
#include "services/AdTypes.h"
#include "services/MaxAdsManager.h"

namespace engine {
class GameObject;
}

namespace game {

class AdsMediationManager : public engine::Behaviour, public IAdsMediation {
public:
    using RewardedVieoResponse = game::RewardedVieoResponse;

    // Authored on the scene object.
    bool displayAdmobBanner = true;
    float interstitialAdDelay = 30.0f;  // seconds of game time between interstitials

    static inline AdsMediationManager* instance = nullptr;

    engine::Ref<AdMobController> admobAds;
    engine::Ref<MaxAdsManager> maxAds;
    // -1 until the object is created; then 1 (the first network) until chosen again.
    int mediationToUse = -1;
    // Remaining cooldown; falls by the frame's game time and runs negative.
    float interAdDelayTimer = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The first network's consent service (null, logged, without an SDK backend).
    engine::sdk::ConsentService* consentController() const;

    void InitializeMediationAds(int _mediationVal) override;
    bool IsAdsInitialized() const override;
    void CheckForConsent();
    void InitializeAds();

    bool CanShowInterstitial() const override;
    void ShowInterstitial() override;
    void ShowTestInterstitial();
    void ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure) override;

    void RemoveBannerAd() override;
    void DisplayBanner() override;
    void HideBannerAdd();

    void OnInterClosedForNonRewardedAd();
    void OnInterstitialClosed();
    // interAdDelayTimer = interstitialAdDelay.
    void RestartInterstitialCooldown() { interAdDelayTimer = interstitialAdDelay; }

    bool gatheringConsent() const { return gatheringConsent_; }

private:
    AdMobController* First() const;
    MaxAdsManager* Second() const;
    bool FirstInterstitialReady() const;
    bool SecondInterstitialReady() const;
    void StartNetwork(bool first);
    void OnConsentGathered(const std::optional<std::string>& error);

    bool gatheringConsent_ = false;
    // Networks asked for while consent was being gathered; started once it may be.
    bool pendingFirst_ = false;
    bool pendingSecond_ = false;
};

// Adds both adapters and then the facade (which finds them when it is created) to `obj`.
AdsMediationManager* AddAdServices(engine::GameObject& obj);

}  // namespace game
