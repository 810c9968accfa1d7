// The rewarded-video contract of the ad facade: for every request exactly one of the two
// callbacks runs, once, with the player's message, either before ShowRewardedVideo
// returns or on a later frame (success 0.1 s after the ad closed).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
using namespace servicestest;
using engine::Time;

enum class Net { First, Second };
enum class Ready { Ready, NotStarted, LoadFailed };
enum class Again { None, InVerdictWindow, AfterVerdict };
enum class When { AtOnce, Later, AfterClose };  // AfterClose: 0.1 s after that ad closed

struct Expect {
    std::string msg;
    bool success;
    When when;
};

struct RewardedCase {
    const char* name;
    Net net;
    Ready ready;
    bool throughAdapter;          // ask the adapter directly instead of the facade
    std::vector<AdScript> shows;  // one per ad loaded for a show
    Again again;                  // a second request, and when
    std::vector<Expect> expected;  // one per request
};

std::ostream& operator<<(std::ostream& os, const RewardedCase& c) { return os << c.name; }

struct Answer {
    int calls = 0;
    std::string msg;
    bool success = false;
    bool inCall = false;
    double time = 0.0;
    bool requesting = false;  // inside the request call
};

AdScript Watching(AdScript s, double seconds) {
    s.watchSeconds = seconds;
    return s;
}

class RewardedContract : public ServicesTest, public ::testing::WithParamInterface<RewardedCase> {
protected:
    // Queues the scripts of the rewarded loads of the network under test.
    void Script(const RewardedCase& c) {
        auto push = [&](const AdScript& s) {
            if (c.net == Net::First) sdk->ads().Script(AdFormat::Rewarded, s);
            else sdk->mediation().Script(AdFormat::Rewarded, s);
        };
        if (c.ready == Ready::LoadFailed) push(AdScript::Failed(AdFill::NoFill));
        for (const AdScript& s : c.shows) push(s);
    }

    bool NetworkReady(Net net) const {
        return net == Net::First ? admob->CanShowRewaredVideo() : max->CanShowRewardedVideo();
    }

    void Prepare(const RewardedCase& c) {
        Script(c);
        CreateAds();
        if (c.net == Net::First) {
            if (c.ready == Ready::NotStarted) return;
            ASSERT_TRUE(WaitFirstStarted());
        } else {
            ASSERT_TRUE(WaitFirstStarted());
            facade->InitializeMediationAds(0);
            if (c.ready == Ready::NotStarted) return;
            ASSERT_TRUE(RunUntil(100, [&] { return max->isInitialized; }));
        }
        if (c.ready == Ready::LoadFailed) {
            const int& attempts = c.net == Net::First ? admob->rvRetryAttempt : max->rewardedRetryAttempt;
            ASSERT_TRUE(RunUntil(100, [&] { return attempts == 1; }));
            ASSERT_FALSE(NetworkReady(c.net));
        } else {
            ASSERT_TRUE(RunUntil(100, [&] { return NetworkReady(c.net); }));
        }
    }

    // Notes when each rewarded ad of the network under test closes.
    void WatchCloses(Net net) {
        if (net == Net::Second) {
            sdk->mediation().rewardedEvents.hidden.Add(
                [this](const std::string&, const MediationAdInfo&) { closes.push_back(Time::timeAsDouble()); });
        }
    }
    void WatchFirstAdClose() {
        if (admob->rewardedAd) admob->rewardedAd->closed.Add([this] { closes.push_back(Time::timeAsDouble()); });
    }

    void Request(const RewardedCase& c, Answer& a) {
        if (c.net == Net::First) WatchFirstAdClose();
        a.requesting = true;
        auto note = [&a](bool success) {
            return [&a, success](const std::string& msg) {
                ++a.calls;
                a.msg = msg;
                a.success = success;
                a.inCall = a.requesting;
                a.time = Time::timeAsDouble();
            };
        };
        if (!c.throughAdapter) facade->ShowRewardedVideo(note(true), note(false));
        else if (c.net == Net::First) admob->ShowRewardedAd(note(true), note(false));
        else max->ShowRewardedAd(note(true), note(false));
        a.requesting = false;
    }

    std::vector<double> closes;
};

TEST_P(RewardedContract, ExactlyOneCallbackOnceWithItsMessageAndTiming) {
    const RewardedCase& c = GetParam();
    Prepare(c);
    if (HasFatalFailure()) return;
    WatchCloses(c.net);

    std::vector<Answer> answers(c.expected.size());
    Request(c, answers[0]);
    if (c.again != Again::None) {
        ASSERT_EQ(answers.size(), 2u);
        if (c.again == Again::InVerdictWindow) {
            // Two frames after the first ad has closed; its verdict is still to come.
            ASSERT_TRUE(RunUntil(400, [&] { return !closes.empty(); }));
            Step(2);
            ASSERT_EQ(answers[0].calls, 0) << "the verdict came before the window was over";
            if (c.net == Net::Second) {
                ASSERT_TRUE(RunUntil(3, [&] { return NetworkReady(c.net); }));
                ASSERT_EQ(answers[0].calls, 0);
            }
        } else {
            ASSERT_TRUE(RunUntil(400, [&] { return answers[0].calls > 0; }));
            ASSERT_TRUE(RunUntil(20, [&] { return NetworkReady(c.net); }));
        }
        Request(c, answers[1]);
    }

    RunUntil(2000, [&] {
        for (const Answer& a : answers)
            if (a.calls == 0) return false;
        return true;
    });
    Step(3 * 64);  // anything called twice, or late, shows up too

    size_t closeIndex = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const Answer& a = answers[i];
        const Expect& e = c.expected[i];
        ASSERT_EQ(a.calls, 1);
        EXPECT_EQ(a.msg, e.msg);
        EXPECT_EQ(a.success, e.success);
        EXPECT_EQ(a.inCall, e.when == When::AtOnce);
        if (e.when == When::AfterClose) {
            ASSERT_LT(closeIndex, closes.size());
            const double wait = a.time - closes[closeIndex++];
            EXPECT_GE(wait, 0.1 - 1e-9);
            EXPECT_LE(wait, 0.1 + 2 * test::kFrame);
        }
    }
}

const Expect kEarned{"Reward Earned!", true, When::AfterClose};
const Expect kReceived{"Reward Received!", true, When::AfterClose};
const Expect kFailedVerdict{"Reward Failed!", false, When::AfterClose};
const Expect kNotAvailable{"Ad Not Available!", false, When::AtOnce};

INSTANTIATE_TEST_SUITE_P(
    Facade, RewardedContract,
    ::testing::Values(
        // First network.
        RewardedCase{"first_watched", Net::First, Ready::Ready, false, {AdScript::Watched()}, Again::None, {kEarned}},
        RewardedCase{"first_closed_early", Net::First, Ready::Ready, false, {AdScript::ClosedEarly()}, Again::None,
                     {kFailedVerdict}},
        RewardedCase{"first_reward_inside_window", Net::First, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.05)}, Again::None, {kEarned}},
        RewardedCase{"first_reward_after_window", Net::First, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.25)}, Again::None, {kFailedVerdict}},
        RewardedCase{"first_display_failed", Net::First, Ready::Ready, false, {AdScript::DisplayFailed()},
                     Again::None, {{"Failed To Show Ad!", false, When::Later}}},
        RewardedCase{"first_load_failed", Net::First, Ready::LoadFailed, false, {}, Again::None, {kNotAvailable}},
        RewardedCase{"first_load_failed_adapter", Net::First, Ready::LoadFailed, true, {}, Again::None,
                     {{"Failed To Load Ad!", false, When::AtOnce}}},
        RewardedCase{"first_not_started", Net::First, Ready::NotStarted, false, {}, Again::None, {kNotAvailable}},
        RewardedCase{"first_not_started_adapter", Net::First, Ready::NotStarted, true, {}, Again::None,
                     {{"Failed To Load Ad!", false, When::AtOnce}}},
        RewardedCase{"first_second_request_in_window", Net::First, Ready::Ready, false,
                     {AdScript::Watched(), AdScript::Watched()}, Again::InVerdictWindow, {kEarned, kNotAvailable}},
        // A late reward of the first show must not pay the next one.
        RewardedCase{"first_late_reward_then_early_close", Net::First, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.25), Watching(AdScript::ClosedEarly(), 0.5)}, Again::AfterVerdict,
                     {kFailedVerdict, kFailedVerdict}},
        // Second network.
        RewardedCase{"second_watched", Net::Second, Ready::Ready, false, {AdScript::Watched()}, Again::None,
                     {kReceived}},
        RewardedCase{"second_closed_early", Net::Second, Ready::Ready, false, {AdScript::ClosedEarly()}, Again::None,
                     {kFailedVerdict}},
        RewardedCase{"second_reward_inside_window", Net::Second, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.05)}, Again::None, {kReceived}},
        RewardedCase{"second_reward_after_window", Net::Second, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.25)}, Again::None, {kFailedVerdict}},
        RewardedCase{"second_display_failed", Net::Second, Ready::Ready, false, {AdScript::DisplayFailed()},
                     Again::None, {{"Failed To display Rewarded Ad!", false, When::Later}}},
        RewardedCase{"second_load_failed", Net::Second, Ready::LoadFailed, false, {}, Again::None, {kNotAvailable}},
        RewardedCase{"second_load_failed_adapter", Net::Second, Ready::LoadFailed, true, {}, Again::None,
                     {{"Rewarded Ad Not Loaded!", false, When::AtOnce}}},
        RewardedCase{"second_not_started", Net::Second, Ready::NotStarted, false, {}, Again::None, {kNotAvailable}},
        RewardedCase{"second_not_started_adapter", Net::Second, Ready::NotStarted, true, {}, Again::None,
                     {{"Rewarded Ad Not Loaded!", false, When::AtOnce}}},
        // The reloaded ad is ready within the window: each request keeps its own answer.
        RewardedCase{"second_window_watched_then_early", Net::Second, Ready::Ready, false,
                     {AdScript::Watched(), Watching(AdScript::ClosedEarly(), 0.3)}, Again::InVerdictWindow,
                     {kReceived, kFailedVerdict}},
        RewardedCase{"second_window_early_then_watched", Net::Second, Ready::Ready, false,
                     {AdScript::ClosedEarly(), Watching(AdScript::Watched(), 0.3)}, Again::InVerdictWindow,
                     {kFailedVerdict, kReceived}},
        RewardedCase{"second_late_reward_then_early_close", Net::Second, Ready::Ready, false,
                     {AdScript::RewardAfterClose(0.25), Watching(AdScript::ClosedEarly(), 0.5)}, Again::AfterVerdict,
                     {kFailedVerdict, kFailedVerdict}}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.name); });

// A reward event of the second network counts only for the request it names: the one
// showing its creative, or, when it names no creative, the only request waiting.
struct RewardRouteCase {
    const char* name;
    std::vector<std::string> waiting;  // creatives of the waiting requests ("" = not displayed yet)
    std::string rewardCreative;
    int credited;  // index of the request paid, -1 = dropped
};
std::ostream& operator<<(std::ostream& os, const RewardRouteCase& c) { return os << c.name; }

class RewardRouting : public ServicesTest, public ::testing::WithParamInterface<RewardRouteCase> {};

TEST_P(RewardRouting, RewardGoesOnlyToTheRequestItNames) {
    const RewardRouteCase& c = GetParam();
    CreateAds();
    for (const std::string& creative : c.waiting) {
        max->rvRequests.push_back(std::make_shared<game::RewardedRequest>(nullptr, nullptr));
        max->rvRequests.back()->creative = creative;
    }
    engine::sdk::MediationAdInfo info;
    info.creativeIdentifier = c.rewardCreative;
    engine::LogCapture log;
    max->OnRewardedAdReceivedRewardEvent(max->RewardedAdUnitId, engine::sdk::AdReward{}, info);
    for (size_t i = 0; i < max->rvRequests.size(); ++i)
        EXPECT_EQ(max->rvRequests[i]->rvRewardReceived, static_cast<int>(i) == c.credited) << "request " << i;
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "names no request waiting for it"), c.credited < 0);
}

INSTANTIATE_TEST_SUITE_P(
    SecondNetwork, RewardRouting,
    ::testing::Values(RewardRouteCase{"matching_creative", {"c1", "c2"}, "c2", 1},
                      // A late reward of an answered show must not pay the next one, even
                      // before that one's display event named its creative.
                      RewardRouteCase{"earlier_show_before_next_display", {""}, "c1", -1},
                      RewardRouteCase{"earlier_show_after_next_display", {"c2"}, "c1", -1},
                      RewardRouteCase{"no_request_waiting", {}, "c1", -1},
                      RewardRouteCase{"no_creative_one_waiting", {"c1"}, "", 0},
                      RewardRouteCase{"no_creative_two_waiting", {"c1", "c2"}, "", -1}),
    [](const ::testing::TestParamInfo<RewardRouteCase>& info) { return std::string(info.param.name); });

// Without a failure callback a request with nothing to show passes silently; the
// success callback is not called in its place.
TEST_F(ServicesTest, RequestWithoutFailureCallbackAndNoAdDoesNothingVisible) {
    CreateAds();
    int successes = 0;
    facade->ShowRewardedVideo([&](const std::string&) { ++successes; }, nullptr);
    Step(64);
    EXPECT_EQ(successes, 0);
}

// The rest of the game reaches the facade through the ad slot.
TEST_F(ServicesTest, TheFacadeIsTheGamesAdSlot) {
    ASSERT_TRUE(StartBoth());
    ASSERT_EQ(game::AdsSlot::Get(), facade);
    EXPECT_TRUE(game::AdsSlot::Get()->IsAdsInitialized());
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo(); }));
    std::string got;
    game::ShowRewardedVideo([&](const std::string& m) { got = m; }, [&](const std::string& m) { got = m; });
    ASSERT_TRUE(RunUntil(200, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "Reward Received!");
}

// Without any SDK backend the facade answers at once and nothing starts.
TEST_F(ServicesTest, WithoutSdkTheRequestFailsAtOnce) {
    sdk.reset();
    engine::LogCapture log;
    CreateAds();
    std::string failure;
    facade->ShowRewardedVideo(nullptr, [&](const std::string& msg) { failure = msg; });
    EXPECT_EQ(failure, "Ad Not Available!");
    Step(10);
    EXPECT_FALSE(admob->isInitialized);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no ad or analytics services are running"));
}

// Order around a confirmed reward: on the second network the game controller's countdown
// restarts before the success callback; on the first the callback comes first, then the
// countdown and the facade's cooldown. The controller is a stand-in on the link or the
// game scene's own.
class CountdownOrderTest : public ServicesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CountdownOrderTest, CountdownRestartsAroundTheSuccessCallbackInEachNetworksOrder) {
    std::vector<std::string> order;
    if (GetParam())
        CreateSceneGameController()->adsTimerChanged.Add([&order](int v) {
            if (v == -1) order.push_back("ResetAdsTimer");
        });
    else
        CreateGameController(&order);
    ASSERT_TRUE(StartBoth());
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo() && admob->CanShowRewaredVideo(); }));

    facade->interAdDelayTimer = -1.0f;
    facade->ShowRewardedVideo([&](const std::string& msg) { order.push_back(msg); }, nullptr);
    ASSERT_TRUE(RunUntil(200, [&] { return order.size() >= 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"ResetAdsTimer", "Reward Received!"}));
    EXPECT_LE(facade->interAdDelayTimer, 0.0f) << "a second-network reward restarted the cooldown";

    order.clear();
    facade->mediationToUse = 1;
    float cooldownAtCallback = 0.0f;
    facade->ShowRewardedVideo(
        [&](const std::string& msg) {
            order.push_back(msg);
            cooldownAtCallback = facade->interAdDelayTimer;
        },
        nullptr);
    ASSERT_TRUE(RunUntil(200, [&] { return order.size() >= 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"Reward Earned!", "ResetAdsTimer"}));
    EXPECT_LE(cooldownAtCallback, 0.0f);
    EXPECT_GT(facade->interAdDelayTimer, facade->interstitialAdDelay - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Facade, CountdownOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "scene_controller" : "link");
                         });

// In the menu scene (no game controller) only the callback runs.
TEST_F(ServicesTest, RewardWithoutGameControllerOnlyCallsBack) {
    ASSERT_TRUE(StartBoth());
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo(); }));
    engine::LogCapture log;
    std::string got;
    facade->ShowRewardedVideo([&](const std::string& msg) { got = msg; }, nullptr);
    ASSERT_TRUE(RunUntil(200, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "Reward Received!");
    // Nothing went looking for a countdown to restart.
    EXPECT_FALSE(log.Contains("ResetAdsTimer"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

}  // namespace
