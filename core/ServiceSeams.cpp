#include "core/ServiceSeams.h"

#include "engine/core/Debug.h"

namespace game {

void LogSkipped(std::string_view owner, std::string_view call, std::string_view detail) {
    std::string line;
    line.append(owner).append(".").append(call).append(" skipped: no ").append(owner);
    if (!detail.empty()) line.append(" (").append(detail).append(")");
    engine::Debug::Log(line);
}

void ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
    // Without an ad facade (a test world) the request fails as an unavailable ad.
    IAdsMediation* ads = AdsSlot::Get();
    if (!ads) {
        LogSkipped("AdsMediationManager", "ShowRewardedVideo");
        if (_failure) _failure(std::string(kAdNotAvailable));
        return;
    }
    ads->ShowRewardedVideo(std::move(_success), std::move(_failure));
}

bool CanShowInterstitial() {
    IAdsMediation* ads = AdsSlot::Get();
    return ads && ads->CanShowInterstitial();
}

void ShowInterstitial() {
    if (IAdsMediation* ads = AdsSlot::Get())
        ads->ShowInterstitial();
    else
        LogSkipped("AdsMediationManager", "ShowInterstitial");
}

void RemoveBannerAd() {
    if (IAdsMediation* ads = AdsSlot::Get())
        ads->RemoveBannerAd();
    else
        LogSkipped("AdsMediationManager", "RemoveBannerAd");
}

void DisplayBanner() {
    if (IAdsMediation* ads = AdsSlot::Get())
        ads->DisplayBanner();
    else
        LogSkipped("AdsMediationManager", "DisplayBanner");
}

}  // namespace game
