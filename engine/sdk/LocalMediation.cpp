#include "engine/sdk/LocalMediation.h"

#include <utility>

namespace engine::sdk {

std::string_view MediationErrorName(MediationErrorCode code) {
    switch (code) {
        case MediationErrorCode::Unspecified: return "Unspecified";
        case MediationErrorCode::NoFill: return "NoFill";
        case MediationErrorCode::NetworkError: return "NetworkError";
        case MediationErrorCode::NoConnection: return "NoConnection";
        case MediationErrorCode::InvalidAdUnit: return "InvalidAdUnit";
        case MediationErrorCode::NotReady: return "NotReady";
        case MediationErrorCode::AlreadyShowing: return "AlreadyShowing";
        case MediationErrorCode::DisplayFailed: return "DisplayFailed";
    }
    return "Unspecified";
}

namespace {
constexpr std::uint64_t kMediationStream = 2;

std::string DescribeMediationUnit(AdFormat format, std::string_view unit) {
    return std::string(AdFormatName(format)) + " ad (unit " + Redact(unit) + ")";
}
}  // namespace

LocalMediation::LocalMediation(SdkContext& context)
    : context_(context), outcomes_(context.config(), kMediationStream) {}

std::string LocalMediation::Key(AdFormat format, std::string_view unit) {
    return std::string(AdFormatName(format)) + "/" + std::string(unit);
}

MediationAdEvents& LocalMediation::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return rewardedEvents;
        case AdFormat::Banner: return bannerEvents;
        case AdFormat::Interstitial: break;
    }
    return interstitialEvents;
}

MediationError LocalMediation::LoadError(const AdScript& script) {
    MediationError e;
    switch (script.fill) {
        case AdFill::Fill:
        case AdFill::LoadError: e = {MediationErrorCode::Unspecified, "Internal error"}; break;
        case AdFill::NoFill: e = {MediationErrorCode::NoFill, "No fill"}; break;
        case AdFill::NoConnection: e = {MediationErrorCode::NoConnection, "No network connection"}; break;
    }
    if (!script.errorMessage.empty()) e.message = script.errorMessage;
    return e;
}

MediationAdInfo LocalMediation::InfoFor(AdFormat format, const std::string& unit, const AdScript& script) {
    MediationAdInfo info;
    info.revenue = script.revenue;
    info.adUnitIdentifier = unit;
    info.adFormat = std::string(AdFormatName(format));
    info.networkName = script.networkName;
    info.networkPlacement = script.networkPlacement;
    info.creativeIdentifier = "local_creative_" + std::to_string(++creatives_);
    info.revenuePrecision = std::string(RevenuePrecisionName(script.precision));
    return info;
}

void LocalMediation::SetSdkKey(std::string_view key) {
    key_ = std::string(key);
    context_.Secret(key_);
    if (key_.empty()) context_.Log(LogType::Error, "mediation: the SDK key is empty");
    else context_.Log(LogType::Log, "mediation: SDK key set (" + Redact(key_) + ")");
}

void LocalMediation::Initialize() {
    ++initializeCalls_;
    if (starting_) return;  // joins the start already under way
    if (key_.empty()) context_.Log(LogType::Warning, "mediation: starting without an SDK key");
    starting_ = true;
    Deliver(lifetime_.watch(), [this] {
        starting_ = false;
        initialized_ = true;
        context_.Log(LogType::Log, "mediation: started");
        initialized.Invoke(MediationConfiguration{true, context_.config().countryCode});
    });
}

void LocalMediation::Load(AdFormat format, std::string_view adUnitId) {
    const std::string unit(adUnitId);
    context_.Secret(unit);
    ++loads_[static_cast<size_t>(format)];
    if (unit.empty()) {
        context_.Log(LogType::Error, "mediation: " + std::string(AdFormatName(format)) + " load with an empty ad unit id");
        Deliver(lifetime_.watch(), [this, format] {
            EventsOf(format).loadFailed.Invoke("", MediationError{MediationErrorCode::InvalidAdUnit,
                                                                  "The ad unit id is empty"});
        });
        return;
    }
    Unit& u = units_[Key(format, unit)];
    if (u.state != UnitState::Idle) {
        context_.Log(LogType::Log, "mediation: " + DescribeMediationUnit(format, unit) + " is already loading or loaded");
        return;
    }
    u.format = format;
    u.script = outcomes_.Next(format);
    u.state = UnitState::Loading;
    u.ticket = ++nextTicket_;
    DeliverAfter(u.script.loadSeconds, lifetime_.watch(), [this, format, unit, ticket = u.ticket] {
        auto it = units_.find(Key(format, unit));
        if (it == units_.end() || it->second.ticket != ticket || it->second.state != UnitState::Loading) return;
        Unit& loaded = it->second;
        if (loaded.script.fill == AdFill::Fill) {
            loaded.state = UnitState::Ready;
            loaded.info = InfoFor(format, unit, loaded.script);
            const MediationAdInfo info = loaded.info;
            context_.Log(LogType::Log, "mediation: loaded " + DescribeMediationUnit(format, unit));
            EventsOf(format).loaded.Invoke(unit, info);
        } else {
            loaded.state = UnitState::Idle;
            const MediationError error = LoadError(loaded.script);
            context_.Log(LogType::Log, "mediation: " + DescribeMediationUnit(format, unit) + " failed to load: " +
                                           std::string(MediationErrorName(error.code)));
            EventsOf(format).loadFailed.Invoke(unit, error);
        }
    });
}

bool LocalMediation::IsReady(AdFormat format, std::string_view adUnitId) const {
    auto it = units_.find(Key(format, adUnitId));
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void LocalMediation::Show(AdFormat format, std::string_view adUnitId) {
    const std::string unit(adUnitId);
    auto fail = [&](MediationErrorCode code, const char* message, MediationAdInfo info) {
        if (info.adUnitIdentifier.empty()) {
            info.adUnitIdentifier = unit;
            info.adFormat = std::string(AdFormatName(format));
        }
        context_.Log(LogType::Log, "mediation: " + DescribeMediationUnit(format, unit) + " failed to display: " +
                                       std::string(MediationErrorName(code)));
        Deliver(lifetime_.watch(), [this, format, unit, error = MediationError{code, message}, info] {
            EventsOf(format).displayFailed.Invoke(unit, error, info);
        });
    };
    auto it = units_.find(Key(format, unit));
    if (it == units_.end() || it->second.state != UnitState::Ready)
        return fail(MediationErrorCode::NotReady, "The ad is not ready", {});
    Unit& u = it->second;
    if (context_.adOnScreen())
        return fail(MediationErrorCode::AlreadyShowing, "Another ad is showing", u.info);
    if (u.script.show == AdShow::DisplayFailed) {
        u.state = UnitState::Idle;
        return fail(MediationErrorCode::DisplayFailed, "The ad could not be displayed", u.info);
    }
    u.state = UnitState::Showing;
    context_.Log(LogType::Log, "mediation: showing " + DescribeMediationUnit(format, unit));
    context_.BeginAd();
    Deliver(lifetime_.watch(), [this, format, unit, ticket = u.ticket] { Present(format, unit, ticket); });
}

void LocalMediation::Present(AdFormat format, const std::string& unit, std::uint64_t ticket) {
    auto it = units_.find(Key(format, unit));
    if (it == units_.end() || it->second.ticket != ticket) {
        context_.EndAd();
        return;
    }
    const AdScript script = it->second.script;
    const MediationAdInfo info = it->second.info;
    MediationAdEvents& events = EventsOf(format);
    events.displayed.Invoke(unit, info);
    events.revenuePaid.Invoke(unit, info);
    if (script.clicked) events.clicked.Invoke(unit, info);
    const AdPresentation presentation{format, "mediation", script.watchSeconds, script.show == AdShow::ClosedEarly};
    context_.presenter().Show(presentation,
                              [this, alive = lifetime_.watch(), format, unit, ticket](bool watchedToEnd) {
                                  if (!alive.expired()) Closed(format, unit, ticket, watchedToEnd);
                              });
}

void LocalMediation::Closed(AdFormat format, const std::string& unit, std::uint64_t ticket, bool watchedToEnd) {
    context_.EndAd();
    auto it = units_.find(Key(format, unit));
    if (it == units_.end() || it->second.ticket != ticket) return;
    Unit& u = it->second;
    u.state = UnitState::Idle;
    const MediationAdInfo info = u.info;
    const bool rewards = watchedToEnd && format == AdFormat::Rewarded;
    const bool late = u.script.show == AdShow::RewardAfterClose;
    const AdReward reward{u.script.rewardType, u.script.rewardAmount};
    Deliver(lifetime_.watch(), [this, format, unit, info, reward, now = rewards && !late] {
        if (now) rewardedEvents.receivedReward.Invoke(unit, reward, info);
        EventsOf(format).hidden.Invoke(unit, info);
    });
    if (rewards && late)
        DeliverAfter(u.script.lateRewardSeconds, lifetime_.watch(),
                     [this, unit, info, reward] { rewardedEvents.receivedReward.Invoke(unit, reward, info); });
}

// --- banner path -------------------------------------------------------------------

void LocalMediation::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    const std::string unit(adUnitId);
    context_.Secret(unit);
    ++loads_[static_cast<size_t>(AdFormat::Banner)];
    BannerRecord& record = banners_[unit];
    record = BannerRecord{};
    record.position = position;
    const AdScript script = outcomes_.Next(AdFormat::Banner);
    record.info = InfoFor(AdFormat::Banner, unit, script);
    DeliverAfter(script.loadSeconds, lifetime_.watch(), [this, unit, script] {
        auto it = banners_.find(unit);
        if (it == banners_.end()) return;
        if (script.fill != AdFill::Fill) {
            bannerEvents.loadFailed.Invoke(unit, LoadError(script));
            return;
        }
        it->second.loaded = true;
        const MediationAdInfo info = it->second.info;
        bannerEvents.loaded.Invoke(unit, info);
        if (it->second.visible && !it->second.paid) {
            it->second.paid = true;
            bannerEvents.revenuePaid.Invoke(unit, info);
        }
    });
}

const LocalMediation::BannerRecord* LocalMediation::banner(std::string_view adUnitId) const {
    auto it = banners_.find(std::string(adUnitId));
    return it == banners_.end() ? nullptr : &it->second;
}

void LocalMediation::SetBannerBackgroundColor(std::string_view adUnitId, const Color& color) {
    auto it = banners_.find(std::string(adUnitId));
    if (it == banners_.end()) {
        context_.Log(LogType::Warning, "mediation: no banner for unit " + Redact(adUnitId));
        return;
    }
    it->second.background = color;
}

void LocalMediation::ShowBanner(std::string_view adUnitId) {
    auto it = banners_.find(std::string(adUnitId));
    if (it == banners_.end()) {
        context_.Log(LogType::Warning, "mediation: no banner for unit " + Redact(adUnitId));
        return;
    }
    it->second.visible = true;
    if (it->second.loaded && !it->second.paid) {
        it->second.paid = true;
        Deliver(lifetime_.watch(), [this, unit = it->first, info = it->second.info] {
            bannerEvents.revenuePaid.Invoke(unit, info);
        });
    }
}

void LocalMediation::HideBanner(std::string_view adUnitId) {
    auto it = banners_.find(std::string(adUnitId));
    if (it != banners_.end()) it->second.visible = false;
}

void LocalMediation::ShowMediationDebugger() {
    ++debuggerOpened_;
    context_.Log(LogType::Log, "mediation: the mediation debugger has nothing to show in the local build");
}

}  // namespace engine::sdk
