#pragma once
// Services the menu start-up and the profile call but do not own: the ad facade, the
// analytics client, the welcome-back reward and the start screen; and the game scene's
// controller, which the ads call. Each service is a
// component that plugs itself into its slot when it becomes the single instance
// (Slot::Plug(this) in Awake); the slot reads empty once that component is destroyed.
// Callers test the slot and go on without the service, logging what they skipped.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace game {

// One rewarded-video result: a message for the player.
using RewardedVieoResponse = std::function<void(const std::string&)>;

// The ad facade. For each rewarded request exactly one callback runs, once; failures
// known at once run before ShowRewardedVideo returns.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;
    virtual bool IsAdsInitialized() const = 0;
    virtual void InitializeMediationAds(int _mediationToUse) = 0;
    virtual bool CanShowInterstitial() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure) = 0;
    // The first network's top banner: taken away, and asked for again (the facade
    // decides whether it may be).
    virtual void RemoveBannerAd() = 0;
    virtual void DisplayBanner() = 0;
};

// The analytics client: events carry their name only.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual bool isInitialized() const = 0;
    virtual void InitializeFirebase() = 0;
    virtual void CallFirebasEvent(const std::string& _eventName) = 0;
};

class IWelcomeBackReward {
public:
    virtual ~IWelcomeBackReward() = default;
    virtual void CheckForRewardPanel() = 0;
};

// The start screen: shows the menu and hides the loading screen.
class IStartScreen {
public:
    virtual ~IStartScreen() = default;
    virtual void InitializeMenu() = 0;
};

// The canteen's cart is written together with the profile.
class ICanteenCart {
public:
    virtual ~ICanteenCart() = default;
    // false when the write failed.
    virtual bool SaveCart() = 0;
};

// The game scene's controller as the ads see it: its interstitial countdown.
class IAdsCountdown {
public:
    virtual ~IAdsCountdown() = default;
    virtual void ResetAdsTimer() = 0;
};

template <class I>
class ServiceSlot {
public:
    static I* Get() {
        if (I* pinned = pinned_.Get()) return pinned;
        return current_.Get();
    }
    // The implementation must be an engine object (a component).
    static void Plug(I* service) { current_.Reset(service); }
    static void Unplug(I* service) {
        if (current_.Get() == service) current_.Reset();
        if (pinned_.Get() == service) pinned_.Reset();
    }
    // A stand-in that wins over whatever the scenes plug, until it is unplugged or
    // destroyed; the headless tools and tests use it to script a service.
    static void Pin(I* service) { pinned_.Reset(service); }

private:
    static inline engine::Ref<I> current_;
    static inline engine::Ref<I> pinned_;
};

using AdsSlot = ServiceSlot<IAdsMediation>;
using AnalyticsSlot = ServiceSlot<IAnalytics>;
using WelcomeBackSlot = ServiceSlot<IWelcomeBackReward>;
using StartScreenSlot = ServiceSlot<IStartScreen>;
using CanteenCartSlot = ServiceSlot<ICanteenCart>;
using GameControllerLink = ServiceSlot<IAdsCountdown>;

inline constexpr std::string_view kAdNotAvailable = "Ad Not Available!";

// A rewarded video through the facade; without one the failure runs at once with
// "Ad Not Available!".
void ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure);
// False without a facade.
bool CanShowInterstitial();
// Logged and dropped without a facade.
void ShowInterstitial();
void RemoveBannerAd();
void DisplayBanner();

// One debug line for a call into a part of the game that is not in the scene:
// "<call> skipped: no <owner> (<detail>)".
void LogSkipped(std::string_view owner, std::string_view call, std::string_view detail = {});

}  // namespace game
