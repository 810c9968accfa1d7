#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
using namespace sdktest;
using engine::Json;
using engine::LogCapture;
using engine::LogType;
using engine::Time;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<Json> JsonLines(const std::filesystem::path& file) {
    std::vector<Json> out;
    for (const auto& line : Lines(file)) {
        auto j = engine::TryParseJson(line);
        EXPECT_TRUE(j) << "not JSON: " << line;
        if (j) out.push_back(*j);
    }
    return out;
}

using AnalyticsTest = SdkTest;

TEST_F(AnalyticsTest, EventLinesAreWrittenInOrderWithTheirParams) {
    LocalAnalytics& a = sdk->analytics();
    a.LogEvent("OnPlay", "OnPlay_prm", 1);
    Step(32);  // half a second of real time
    const std::vector<AnalyticsParam> params{{"ad_platform", "AppLovin"}, {"ad_source", "Local"},
                                             {"ad_unit_name", "unit"},    {"ad_format", "rewarded"},
                                             {"value", 0.0025},           {"currency", "USD"},
                                             {"count", std::int64_t{-7}}};
    a.LogEvent("ad_impression", params);

    const auto lines = JsonLines(sdk->analyticsFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(sdk->analyticsFile().filename(), "analytics.jsonl");
    EXPECT_EQ(lines[0].dump(), R"({"time":"2024-05-01T12:00:00.000Z","name":"OnPlay","params":{"OnPlay_prm":1}})");

    const Json& second = lines[1];
    EXPECT_EQ(second["time"], "2024-05-01T12:00:00.500Z");
    EXPECT_EQ(second["name"], "ad_impression");
    std::vector<std::string> order;
    for (const auto& [k, v] : second["params"].items()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency", "count"}));
    EXPECT_EQ(second["params"]["ad_platform"], "AppLovin");
    EXPECT_TRUE(second["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(second["params"]["value"].get<double>(), 0.0025);
    EXPECT_TRUE(second["params"]["count"].is_number_integer());
    EXPECT_EQ(second["params"]["count"].get<int>(), -7);

    ASSERT_EQ(a.events().size(), 2u);
    EXPECT_EQ(a.events()[1].params.size(), 7u);
    EXPECT_EQ(std::get<std::string>(a.events()[1].params[0].value), "AppLovin");
}

TEST_F(AnalyticsTest, SuspectNamesAndNumbersAreRecordedWithAWarning) {
    LogCapture log;
    LocalAnalytics& a = sdk->analytics();
    const std::vector<AnalyticsParam> params{{"ok", std::numeric_limits<double>::quiet_NaN()}};
    a.LogEvent("bad name!", params);
    a.LogEvent("1starts_with_digit", "9bad", 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"bad name!\""));
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"ok\" is not a finite number"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter name \"9bad\""));
    const auto lines = JsonLines(sdk->analyticsFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]["params"]["ok"].is_null());
}

TEST_F(AnalyticsTest, ALineCutShortByACrashDoesNotSwallowTheNextOne) {
    WriteFile(sdk->analyticsFile(), "{\"time\":\"x\",\"name\":\"Earlier\"}\n{\"time\":\"2024-");
    sdk->analytics().LogEvent("OnPlay", "OnPlay_prm", 1);
    const auto lines = Lines(sdk->analyticsFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"time\":\"2024-");
    auto last = engine::TryParseJson(lines[2]);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)["name"], "OnPlay");
}

TEST(JsonLinesFileTest, FullFileMovesAsideAndStartsAfresh) {
    testsupport::TempDir dir;
    JsonLinesFile file(dir / "log.jsonl", 40);
    EXPECT_TRUE(file.Append(R"({"n":1,"pad":"aaaaaaaaaaaa"})"));
    EXPECT_TRUE(file.Append(R"({"n":2,"pad":"bbbbbbbbbbbb"})"));
    EXPECT_EQ(ReadFile(dir / "log.jsonl"), "{\"n\":2,\"pad\":\"bbbbbbbbbbbb\"}\n");
    EXPECT_EQ(ReadFile(dir / "log.jsonl.1"), "{\"n\":1,\"pad\":\"aaaaaaaaaaaa\"}\n");

    // Three old files are kept, newest first; the oldest beyond them goes.
    for (int n = 3; n <= 6; ++n)
        EXPECT_TRUE(file.Append("{\"n\":" + std::to_string(n) + ",\"pad\":\"cccccccccccc\"}"));
    EXPECT_EQ(ReadFile(dir / "log.jsonl"), "{\"n\":6,\"pad\":\"cccccccccccc\"}\n");
    EXPECT_EQ(ReadFile(dir / "log.jsonl.1"), "{\"n\":5,\"pad\":\"cccccccccccc\"}\n");
    EXPECT_EQ(ReadFile(dir / "log.jsonl.3"), "{\"n\":3,\"pad\":\"cccccccccccc\"}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "log.jsonl.4"));

    engine::LogCapture log;
    JsonLinesFile nowhere(dir / "missing" / "\x01" / "x" / "log.jsonl");
    WriteFile(dir / "missing", "a file where a folder should be");
    EXPECT_FALSE(nowhere.Append("{}"));
    EXPECT_FALSE(nowhere.Append("{}"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << "the folder's error once, then quiet";
}

struct DependencyCase {
    const char* name;
    std::optional<DependencyResult> scripted;
    TaskStatus task;
    DependencyStatus status;
};

std::ostream& operator<<(std::ostream& os, const DependencyCase& c) { return os << c.name; }

class DependencyCheck : public SdkTest, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(DependencyCheck, AnswersTheScriptedStatusOnALaterFrame) {
    const DependencyCase& c = GetParam();
    if (c.scripted) sdk->analytics().ScriptDependencies(*c.scripted);
    const std::int64_t callFrame = Time::frameCount();
    std::optional<DependencyResult> got;
    sdk->analytics().CheckDependencies([&](const DependencyResult& r) {
        got = r;
        Note("checked");
    });
    EXPECT_FALSE(got);
    RunFor(1);
    ExpectAllAfter(callFrame);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->task, c.task);
    EXPECT_EQ(got->status, c.status);
    if (c.scripted) {
        EXPECT_EQ(got->error, c.scripted->error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DependencyCheck,
    ::testing::Values(
        DependencyCase{"Unscripted", std::nullopt, TaskStatus::Completed, DependencyStatus::Available},
        DependencyCase{"Faulted", DependencyResult{TaskStatus::Faulted, DependencyStatus::Other, "broken"},
                       TaskStatus::Faulted, DependencyStatus::Other},
        DependencyCase{"Missing", DependencyResult{TaskStatus::Completed, DependencyStatus::Missing, ""},
                       TaskStatus::Completed, DependencyStatus::Missing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, LogLevelIsKept) {
    sdk->analytics().SetLogLevel(AnalyticsLogLevel::Assert);
    EXPECT_EQ(sdk->analytics().logLevel(), AnalyticsLogLevel::Assert);
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UpdateRequired), "UpdateRequired");
}

// --- remote configuration ----------------------------------------------------------

class RemoteConfigTest : public SdkTest {
protected:
    LocalRemoteConfig& rc() { return sdk->remoteConfig(); }

    void Defaults() {
        bool done = false;
        rc().SetDefaults(Json{{"mediation", 0}, {"name", "local"}, {"ratio", 0.5}, {"on", true}}, [&] { done = true; });
        EXPECT_FALSE(done) << "answered inside the call";
        ASSERT_TRUE(RunUntil(5, [&] { return done; }));
    }
    std::optional<FetchResult> Fetch(double cacheAge = 0.0, int maxFrames = 100) {
        std::optional<FetchResult> got;
        rc().Fetch(cacheAge, [&](const FetchResult& r) { got = r; });
        EXPECT_FALSE(got);
        RunUntil(maxFrames, [&] { return got.has_value(); });
        return got;
    }
    std::optional<bool> Activate() {
        std::optional<bool> got;
        rc().Activate([&](bool a) { got = a; });
        EXPECT_FALSE(got);
        RunUntil(5, [&] { return got.has_value(); });
        return got;
    }
};

TEST_F(RemoteConfigTest, DefaultsThenFetchThenActivateThenRead) {
    EXPECT_EQ(rc().GetValue("mediation").source(), ValueSource::Static);
    Defaults();
    RemoteValue v = rc().GetValue("mediation");
    EXPECT_EQ(v.source(), ValueSource::Default);
    EXPECT_EQ(v.AsInt(), 0);
    EXPECT_EQ(rc().GetValue("name").AsString(), "local");
    EXPECT_DOUBLE_EQ(rc().GetValue("ratio").AsDouble(), 0.5);
    EXPECT_TRUE(rc().GetValue("on").AsBool());
    EXPECT_EQ(rc().lastFetchStatus(), FetchStatus::NoFetchYet);

    rc().Script({FetchOutcome::Success, 0.5, Json{{"mediation", 1}}});
    const auto asked = TestNow();
    auto r = Fetch();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, FetchStatus::Success);
    EXPECT_EQ(r->failure, FetchFailure::None);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(r->fetchTime - asked).count();
    EXPECT_GE(took, 500) << "answered after its scripted half second";
    EXPECT_LE(took, 550);
    EXPECT_EQ(rc().lastFetchTime(), r->fetchTime);
    EXPECT_EQ(rc().GetValue("mediation").AsInt(), 0) << "fetched values wait for Activate";

    EXPECT_EQ(Activate(), true);
    v = rc().GetValue("mediation");
    EXPECT_EQ(v.source(), ValueSource::Remote);
    EXPECT_EQ(v.AsInt(), 1);
    EXPECT_EQ(v.AsString(), "1");
    EXPECT_EQ(rc().GetValue("name").source(), ValueSource::Default) << "defaults fill what the service left out";
    EXPECT_EQ(Activate(), false) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, FailedFetchesKeepTheDefaults) {
    Defaults();
    rc().Script({FetchOutcome::Failure, 0.0, Json{{"mediation", 1}}});
    rc().Script({FetchOutcome::Failure, 0.0, {}});
    for (int i = 0; i < 2; ++i) {
        auto r = Fetch();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, FetchStatus::Failure);
        EXPECT_EQ(r->failure, FetchFailure::Error);
        EXPECT_FALSE(r->error.empty());
    }
    EXPECT_EQ(Activate(), false);
    EXPECT_EQ(rc().GetValue("mediation").source(), ValueSource::Default);
    EXPECT_EQ(rc().GetValue("mediation").AsInt(), 0);
    EXPECT_EQ(rc().requests(), 2);
}

TEST_F(RemoteConfigTest, SlowFetchFailsAtTheTimeOut) {
    rc().SetFetchTimeout(2.0);
    rc().Script({FetchOutcome::Success, 5.0, Json{{"mediation", 1}}});
    const std::int64_t start = Time::frameCount();
    auto r = Fetch(0.0, 1000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, FetchStatus::Failure);
    EXPECT_EQ(r->failure, FetchFailure::Timeout);
    const auto frames = Time::frameCount() - start;
    EXPECT_GE(frames, 128);
    EXPECT_LE(frames, 132) << "failed at 2 s, not at 5 s";

    LogCapture log;
    rc().SetFetchTimeout(-1.0);
    EXPECT_TRUE(log.Contains(LogType::Error, "time-out"));
}

TEST_F(RemoteConfigTest, YoungFetchIsAnsweredFromCacheAndConfiguredValuesAreTheUnscriptedAnswer) {
    auto first = Fetch();  // unscripted: the configured values (none here)
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, FetchStatus::Success);
    EXPECT_EQ(rc().requests(), 1);
    auto cached = Fetch(3600.0);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->status, FetchStatus::Success);
    EXPECT_EQ(rc().requests(), 1) << "not asked again within the cache age";
    Fetch(0.0);
    EXPECT_EQ(rc().requests(), 2);
}

TEST(RemoteValueTest, ReadsIntegersStrictly) {
    LogCapture log;
    EXPECT_EQ(RemoteValue("k", "42", ValueSource::Remote).AsInt(), 42);
    EXPECT_EQ(RemoteValue("k", "-3", ValueSource::Remote).AsInt(), -3);
    EXPECT_EQ(RemoteValue("k", "3.0", ValueSource::Remote).AsInt(), 3);
    EXPECT_EQ(RemoteValue("k", "9223372036854775807", ValueSource::Remote).AsInt(), INT64_MAX);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(RemoteValue("k", "1.5", ValueSource::Remote).AsInt(), 0);
    EXPECT_EQ(RemoteValue("mediation", "abc", ValueSource::Remote).AsInt(), 0);
    EXPECT_EQ(RemoteValue("k", "1e300", ValueSource::Remote).AsInt(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "\"mediation\" is not an integer"));
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_EQ(RemoteValue("missing", "", ValueSource::Static).AsInt(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 3u) << "a value nobody set is quietly 0";
}

class RemoteConfigConfigured : public RemoteConfigTest {
protected:
    SdkConfig Config() override {
        SdkConfig c = BaseConfig();
        c.remoteValues = Json{{"mediation", 1}};
        return c;
    }
};

TEST_F(RemoteConfigConfigured, UnscriptedFetchBringsTheConfiguredValues) {
    Defaults();
    auto r = Fetch();
    ASSERT_TRUE(r);
    EXPECT_EQ(Activate(), true);
    EXPECT_EQ(rc().GetValue("mediation").AsInt(), 1);
}

}  // namespace
