#include "engine/sdk/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::sdk {

std::string_view BannerStateName(BannerState state) {
    switch (state) {
        case BannerState::Created: return "Created";
        case BannerState::Loading: return "Loading";
        case BannerState::Loaded: return "Loaded";
        case BannerState::Failed: return "Failed";
        case BannerState::Destroyed: return "Destroyed";
    }
    return "Unknown";
}

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

namespace {

constexpr std::uint64_t kAdsStream = 1;

AdValue ValueOf(const AdScript& script) {
    return {std::llround(script.revenue * 1'000'000.0), "USD", script.precision};
}

std::string DescribeNetworkUnit(AdFormat format, const std::string& unit) {
    return std::string(AdFormatName(format)) + " ad (unit " + Redact(unit) + ")";
}

// The show of an interstitial or rewarded ad; see AdScript.h for the steps.
template <class Base>
class LocalFullScreen : public Base, public std::enable_shared_from_this<LocalFullScreen<Base>> {
public:
    LocalFullScreen(LocalAdNetwork& network, AdFormat format, std::string unit, AdScript script)
        : network_(&network),
          alive_(network.watch()),
          format_(format),
          unit_(std::move(unit)),
          script_(std::move(script)) {}

    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    bool CanShow() const override { return !shown_ && !destroyed_ && !alive_.expired(); }
    void Destroy() override { destroyed_ = true; }

protected:
    using RewardFn = std::function<void(const AdReward&)>;

    void RunShow(RewardFn onReward) {
        if (alive_.expired()) {
            Debug::LogWarning("[sdk] ads: the ad network is gone; the ad cannot be shown");
            return;
        }
        SdkContext& context = network_->context();
        if (destroyed_) {
            context.Log(LogType::Warning, "ads: Show on a destroyed " + DescribeNetworkUnit(format_, unit_));
            return;
        }
        auto self = this->shared_from_this();
        auto fail = [&](int code, const char* message) {
            context.Log(LogType::Log, "ads: " + DescribeNetworkUnit(format_, unit_) + " failed to show: " + message);
            Deliver(alive_, [self, error = AdError{code, message}] {
                if (!self->destroyed_) self->showFailed.Invoke(error);
            });
        };
        if (shown_) return fail(AdErrorCode::AlreadyShown, "The ad has already been shown.");
        // Refused while another ad is up: this one keeps, as on the second network.
        if (context.adOnScreen()) return fail(AdErrorCode::AnotherAdShowing, "Another ad is showing.");
        shown_ = true;
        if (script_.show == AdShow::DisplayFailed) return fail(AdErrorCode::ShowFailed, "The ad could not be shown.");
        context.Log(LogType::Log, "ads: showing " + DescribeNetworkUnit(format_, unit_));
        context.BeginAd();
        Deliver(alive_, [self, onReward = std::move(onReward)]() mutable { self->Present(std::move(onReward)); });
    }

private:
    void Present(RewardFn onReward) {
        if (destroyed_) {
            network_->context().EndAd();
            return;
        }
        this->opened.Invoke();
        this->impression.Invoke();
        this->paid.Invoke(ValueOf(script_));
        if (script_.clicked) this->clicked.Invoke();
        const AdPresentation presentation{format_, "ads", script_.watchSeconds, script_.show == AdShow::ClosedEarly};
        auto self = this->shared_from_this();
        network_->context().presenter().Show(
            presentation, [self, alive = alive_, onReward = std::move(onReward)](bool watchedToEnd) mutable {
                if (!alive.expired()) self->Closed(watchedToEnd, std::move(onReward));
            });
    }

    void Closed(bool watchedToEnd, RewardFn onReward) {
        network_->context().EndAd();
        // Whoever watched (script or player) earns the reward by reaching the end.
        const bool rewards = watchedToEnd && format_ == AdFormat::Rewarded && onReward;
        const bool late = script_.show == AdShow::RewardAfterClose;
        const AdReward reward{script_.rewardType, script_.rewardAmount};
        auto self = this->shared_from_this();
        Deliver(alive_, [self, onReward, reward, now = rewards && !late] {
            if (now) onReward(reward);
            if (!self->destroyed_) self->closed.Invoke();
        });
        if (rewards && late)
            DeliverAfter(script_.lateRewardSeconds, alive_, [onReward, reward] { onReward(reward); });
    }

    LocalAdNetwork* network_;
    std::weak_ptr<void> alive_;
    AdFormat format_;
    std::string unit_;
    AdScript script_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class LocalInterstitial final : public LocalFullScreen<InterstitialAd> {
public:
    using LocalFullScreen::LocalFullScreen;
    void Show() override { RunShow({}); }
};

class LocalRewarded final : public LocalFullScreen<RewardedAd> {
public:
    using LocalFullScreen::LocalFullScreen;
    void Show(std::function<void(const AdReward&)> onReward) override { RunShow(std::move(onReward)); }
};

class LocalBanner final : public BannerView, public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(LocalAdNetwork& network, std::string unit, AdSize size, BannerPosition position)
        : network_(&network), alive_(network.watch()), unit_(std::move(unit)), size_(size), position_(position) {}

    const std::string& adUnitId() const override { return unit_; }
    AdSize size() const override { return size_; }
    BannerPosition position() const override { return position_; }
    BannerState state() const override { return state_; }
    bool visible() const override { return visible_; }

    void Load() override {
        if (alive_.expired()) return;
        SdkContext& context = network_->context();
        if (state_ == BannerState::Destroyed) {
            context.Log(LogType::Warning, "ads: Load on a destroyed " + DescribeNetworkUnit(AdFormat::Banner, unit_));
            return;
        }
        state_ = BannerState::Loading;
        const int generation = ++generation_;
        AdScript script = network_->NextScript(AdFormat::Banner);
        auto self = shared_from_this();
        DeliverAfter(script.loadSeconds, alive_, [self, generation, script] {
            if (self->state_ == BannerState::Destroyed || generation != self->generation_) return;
            self->script_ = script;
            if (script.fill == AdFill::Fill) {
                self->state_ = BannerState::Loaded;
                self->impressionDone_ = false;
                self->loaded.Invoke();
                self->MaybeImpression();
            } else {
                self->state_ = BannerState::Failed;
                self->loadFailed.Invoke(LocalAdNetwork::LoadError(script));
            }
        });
    }

    void Show() override {
        if (state_ == BannerState::Destroyed) return;
        visible_ = true;
        if (state_ == BannerState::Loaded && !impressionDone_)
            Deliver(alive_, [self = shared_from_this()] { self->MaybeImpression(); });
    }
    void Hide() override { visible_ = false; }
    void Destroy() override {
        state_ = BannerState::Destroyed;
        visible_ = false;
    }

private:
    // A loaded banner counts (and pays) the first time it is on screen.
    void MaybeImpression() {
        if (state_ != BannerState::Loaded || !visible_ || impressionDone_) return;
        impressionDone_ = true;
        impression.Invoke();
        paid.Invoke(ValueOf(script_));
        if (script_.clicked) {
            clicked.Invoke();
            opened.Invoke();
            closed.Invoke();
        }
    }

    LocalAdNetwork* network_;
    std::weak_ptr<void> alive_;
    std::string unit_;
    AdSize size_;
    BannerPosition position_;
    BannerState state_ = BannerState::Created;
    bool visible_ = true;
    bool impressionDone_ = false;
    int generation_ = 0;
    AdScript script_;
};

}  // namespace

// --- network -------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(SdkContext& context) : context_(context), outcomes_(context.config(), kAdsStream) {}

AdError LocalAdNetwork::LoadError(const AdScript& script) {
    AdError e;
    switch (script.fill) {
        case AdFill::Fill:
        case AdFill::LoadError: e = {AdErrorCode::Internal, "Internal error."}; break;
        case AdFill::NoFill: e = {AdErrorCode::NoFill, "No fill."}; break;
        case AdFill::NoConnection: e = {AdErrorCode::NetworkError, "Network error: no connection."}; break;
    }
    if (!script.errorMessage.empty()) e.message = script.errorMessage;
    return e;
}

void LocalAdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
    context_.Log(LogType::Log, "ads: starting");
    Deliver(watch(), [this, done = std::move(done)] {
        initialized_ = true;
        context_.Log(LogType::Log, "ads: started");
        if (done) done(InitializationStatus{true});
    });
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(std::string_view adUnitId, AdSize size,
                                                         BannerPosition position) {
    context_.Secret(adUnitId);
    auto banner = std::make_shared<LocalBanner>(*this, std::string(adUnitId), size, position);
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                  [](const auto& w) {
                                      auto b = w.lock();
                                      return !b || b->state() == BannerState::Destroyed;
                                  }),
                   banners_.end());
    banners_.push_back(banner);
    return banner;
}

std::vector<std::shared_ptr<BannerView>> LocalAdNetwork::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->state() != BannerState::Destroyed) out.push_back(std::move(b));
    return out;
}

AdScript LocalAdNetwork::NextScript(AdFormat format) {
    ++loads_[static_cast<size_t>(format)];
    return outcomes_.Next(format);
}

template <class Ad, class Impl>
void LocalAdNetwork::LoadFullScreen(AdFormat format, std::string_view adUnitId, AdLoaded<Ad> done) {
    std::string unit(adUnitId);
    context_.Secret(unit);
    if (unit.empty()) {
        context_.Log(LogType::Error, "ads: " + std::string(AdFormatName(format)) + " load with an empty ad unit id");
        Deliver(watch(), [done = std::move(done)] {
            if (done) done(nullptr, AdError{AdErrorCode::InvalidRequest, "The ad unit id is empty."});
        });
        return;
    }
    AdScript script = NextScript(format);
    DeliverAfter(script.loadSeconds, watch(), [this, format, unit, script, done = std::move(done)] {
        if (script.fill == AdFill::Fill) {
            context_.Log(LogType::Log, "ads: loaded " + DescribeNetworkUnit(format, unit));
            auto ad = std::make_shared<Impl>(*this, format, unit, script);
            if (done) done(std::move(ad), std::nullopt);
        } else {
            const AdError error = LoadError(script);
            context_.Log(LogType::Log, "ads: " + DescribeNetworkUnit(format, unit) + " failed to load: " + error.message);
            if (done) done(nullptr, error);
        }
    });
}

void LocalAdNetwork::LoadInterstitial(std::string_view adUnitId, AdLoaded<InterstitialAd> done) {
    LoadFullScreen<InterstitialAd, LocalInterstitial>(AdFormat::Interstitial, adUnitId, std::move(done));
}

void LocalAdNetwork::LoadRewarded(std::string_view adUnitId, AdLoaded<RewardedAd> done) {
    LoadFullScreen<RewardedAd, LocalRewarded>(AdFormat::Rewarded, adUnitId, std::move(done));
}

// --- consent ---------------------------------------------------------------------

LocalConsent::LocalConsent(SdkContext& context) : context_(context) {}

bool LocalConsent::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void LocalConsent::RequestInfoUpdate(ConsentDone done) {
    ConsentScript script;
    if (!scripts_.empty()) {
        script = std::move(scripts_.front());
        scripts_.pop_front();
    } else {
        script.required = context_.config().consentRequired;
        if (context_.config().profile == SdkProfile::Offline) script.updateError = "No network connection.";
    }
    Deliver(lifetime_.watch(), [this, script = std::move(script), done = std::move(done)] {
        current_ = script;
        if (script.updateError) {
            context_.Log(LogType::Log, "consent: update failed: " + *script.updateError);
        } else if (!script.required) {
            status_ = ConsentStatus::NotRequired;
        } else if (status_ != ConsentStatus::Obtained) {
            status_ = ConsentStatus::Required;
        }
        if (done) done(script.updateError);
    });
}

void LocalConsent::ShowFormIfRequired(ConsentDone done) {
    Deliver(lifetime_.watch(), [this, done = std::move(done)] {
        std::optional<std::string> error;
        if (status_ == ConsentStatus::Required) {
            ++formsShown_;
            if (current_.formError) error = current_.formError;
            else if (current_.consents) status_ = ConsentStatus::Obtained;
            context_.Log(LogType::Log, "consent: form answered, status " + std::string(ConsentStatusName(status_)));
        }
        if (done) done(error);
    });
}

void LocalConsent::Gather(ConsentDone done) {
    RequestInfoUpdate([this, done = std::move(done)](std::optional<std::string> error) {
        if (error) {
            if (done) done(std::move(error));
            return;
        }
        ShowFormIfRequired(done);
    });
}

}  // namespace engine::sdk
