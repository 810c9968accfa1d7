// Revenue of the second network's paid impressions: the analytics event "ad_impression"
// with its six parameters in order, and the attribution record with its twelve members
// in order; keys and unit ids never reach the log in the clear.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "support/CaseName.h"

namespace {
using namespace servicestest;

struct RevenueCase {
    const char* name;
    AdFormat format;
    std::string unit;
    const char* firstLine;
};
std::ostream& operator<<(std::ostream& os, const RevenueCase& c) { return os << c.name; }

class RevenueFixture : public ServicesTest {
protected:
    static AdScript Paying() {
        AdScript s = AdScript::Watched(0.0025);
        s.networkName = "TestNetwork";
        s.networkPlacement = "test_placement_7";
        s.precision = RevenuePrecision::Exact;
        return s;
    }

    std::vector<const AnalyticsEvent*> Impressions() const {
        std::vector<const AnalyticsEvent*> out;
        for (const auto& e : sdk->analytics().events())
            if (e.name == "ad_impression") out.push_back(&e);
        return out;
    }
    std::vector<std::string> Records() {
        std::vector<std::string> out;
        if (LocalAttribution* client = sdk->attribution(kAttributionKey))
            for (const auto& i : client->impressions())
                if (i.source == "mediation") out.push_back(i.json);
        return out;
    }
    void Show(const RevenueCase& c) {
        if (c.format == AdFormat::Rewarded) {
            ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo(); }));
            max->ShowRewardedAd(nullptr, nullptr);
        } else {
            ASSERT_TRUE(RunUntil(50, [&] { return max->IsInterstitialLoaded(); }));
            max->ShowInterstitial();
        }
    }
};

class RevenueTest : public RevenueFixture, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueTest, PaidImpressionGoesToAnalyticsAndAttributionInOrder) {
    const RevenueCase& c = GetParam();
    engine::LogCapture log;
    sdk->mediation().Script(c.format, Paying());
    StartAnalytics();
    StartAttribution();
    ASSERT_TRUE(StartBoth());
    Show(c);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil(50, [&] { return !Records().empty(); }));
    Step(64);

    const auto events = Impressions();
    ASSERT_EQ(events.size(), 1u) << "one event per impression";
    const auto& p = events[0]->params;
    ASSERT_EQ(p.size(), 6u);
    const std::vector<std::string> names = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(p[i].name, names[i]);
    EXPECT_EQ(std::get<std::string>(p[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(p[1].value), "TestNetwork");
    EXPECT_EQ(std::get<std::string>(p[2].value), c.unit);
    EXPECT_EQ(std::get<std::string>(p[3].value), AdFormatName(c.format));
    ASSERT_TRUE(std::holds_alternative<double>(p[4].value));
    EXPECT_DOUBLE_EQ(std::get<double>(p[4].value), 0.0025);
    EXPECT_EQ(std::get<std::string>(p[5].value), "USD");

    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    const auto record = engine::TryParseJson(records[0]);
    ASSERT_TRUE(record && record->is_object()) << records[0];
    std::vector<std::string> members;
    for (const auto& [key, value] : record->items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"creative_id", "placement", "format", "country",
                                                  "ad_revenue_currency", "network_placement",
                                                  "publisher_revenue_decimal", "revenue_precision", "ad_unit_id",
                                                  "publisher_revenue_micro", "revenue", "network_name"}));
    const engine::Json& r = *record;
    EXPECT_FALSE(r["creative_id"].get<std::string>().empty());
    EXPECT_EQ(r["placement"], "");
    EXPECT_EQ(r["format"], std::string(AdFormatName(c.format)));
    EXPECT_EQ(r["country"], "DE");
    EXPECT_EQ(r["ad_revenue_currency"], "USD");
    EXPECT_EQ(r["network_placement"], "test_placement_7");
    EXPECT_DOUBLE_EQ(r["publisher_revenue_decimal"].get<double>(), 0.0025);
    EXPECT_EQ(r["revenue_precision"], "exact");
    EXPECT_EQ(r["ad_unit_id"], c.unit);
    ASSERT_TRUE(r["publisher_revenue_micro"].is_number_float());
    EXPECT_EQ(r["publisher_revenue_micro"].get<double>(), 2500.0);
    EXPECT_DOUBLE_EQ(r["revenue"].get<double>(), 0.0025);
    EXPECT_EQ(r["network_name"], "TestNetwork");

    EXPECT_TRUE(log.Contains(c.firstLine));
    EXPECT_TRUE(log.Contains("Received Impression Data - 0.0025 - "));
    for (const auto& e : log.entries())
        for (const std::string& secret : {kMaxSdkKey, kMaxInterUnit, kMaxRewardedUnit, kAttributionKey, kBannerUnit,
                                          kInterUnit, kRewardedUnit})
            EXPECT_EQ(e.message.find(secret), std::string::npos) << "in the clear: " << e.message;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, RevenueTest,
    ::testing::Values(RevenueCase{"rewarded", AdFormat::Rewarded, kMaxRewardedUnit, "Rewarded ad revenue paid"},
                      RevenueCase{"interstitial", AdFormat::Interstitial, kMaxInterUnit, "Interstitial revenue paid"}),
    [](const ::testing::TestParamInfo<RevenueCase>& info) { return std::string(info.param.name); });

class BrokenRevenueTest : public RevenueFixture, public ::testing::WithParamInterface<double> {};

TEST_P(BrokenRevenueTest, IsNeitherAnEventNorARecord) {
    const double revenue = GetParam();
    engine::LogCapture log;
    AdScript s = Paying();
    s.revenue = revenue;
    sdk->mediation().Script(AdFormat::Rewarded, s);
    StartAnalytics();
    StartAttribution();
    ASSERT_TRUE(StartBoth());
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo(); }));
    bool rewarded = false;
    max->ShowRewardedAd([&](const std::string&) { rewarded = true; }, nullptr);
    ASSERT_TRUE(RunUntil(128, [&] { return rewarded; })) << "the reward itself still counts";
    Step(64);
    EXPECT_TRUE(Impressions().empty());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is not a paid amount; not reported"));
}

INSTANTIATE_TEST_SUITE_P(Adapters, BrokenRevenueTest,
                         ::testing::Values(-0.0025, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()),
                         [](const auto& info) { return testsupport::CaseName("revenue", info.param); });

// Before the analytics client has started the event is dropped; attribution still gets
// the record.
TEST_F(ServicesTest, RevenueEventIsDroppedBeforeAnalyticsStarted) {
    auto* analytics = engine::GameObject::Create("FirebaseManager")->AddComponent<game::FirebaseManager>();
    StartAttribution();
    ASSERT_TRUE(StartBoth());
    ASSERT_TRUE(RunUntil(50, [&] { return max->CanShowRewardedVideo(); }));
    max->ShowRewardedAd(nullptr, nullptr);
    ASSERT_TRUE(RunUntil(50, [&] { return !sdk->attribution(kAttributionKey)->impressions().empty(); }));
    EXPECT_FALSE(analytics->isInitialized);
    for (const auto& e : sdk->analytics().events()) EXPECT_NE(e.name, "ad_impression");
}

}  // namespace

namespace {
// The micro figure is the revenue scaled, not rounded to whole micros.
TEST_F(ServicesTest, MicroRevenueIsTheRevenueTimesAMillionUnrounded) {
    CreateAds();
    for (double revenue : {0.0025, 0.0000015, 0.123456789, 0.0}) {
        SCOPED_TRACE(revenue);
        engine::sdk::MediationAdInfo info;
        info.revenue = revenue;
        const auto data = max->MakeImpressionData(info);
        EXPECT_EQ(data.publisher_revenue_micro, revenue * 1'000'000.0);
        EXPECT_EQ(data.publisher_revenue_decimal, revenue);
    }
}
}  // namespace
