#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/device/SystemInfo.h"
#include "engine/sdk/SdkTypes.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "support/SaveDamage.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Settings::ResetCurrent();
        Application::SetPersistentDataPath("");
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        SystemInfo::Reset();
    }
    void Write(const std::string& text) { testsupport::WriteFile(file, text); }
    std::string Read(const fs::path& p) { return Files::ReadAll(p).value_or("<missing>"); }

    testsupport::TempDir temp{"sortline-settings"};
    fs::path dir = temp.path();
    fs::path file = dir / "sortline.json";
};

TEST_F(SettingsTest, LoadRemovesTheTemporaryFileOfAnInterruptedWrite) {
    const fs::path stray = dir / testsupport::StrayTempName("sortline.json", testsupport::DeadPid(), 4);
    Write("{}");
    testsupport::WriteFile(stray, "{\"ads\":");
    Settings s(file);
    EXPECT_TRUE(s.Load());
    EXPECT_FALSE(fs::exists(stray));
}

TEST_F(SettingsTest, MissingFileIsCreatedWithDefaults) {
    LogCapture log;
    Settings s(file);
    EXPECT_FALSE(s.Load());
    ASSERT_TRUE(Files::Exists(file));
    EXPECT_EQ(Read(file), Settings::DefaultsText());
    EXPECT_TRUE(log.Contains(LogType::Log, "created"));
    EXPECT_EQ(s.GetString("ads.profile"), "fill");
    EXPECT_EQ(s.GetInt("ads.seed"), 1);
    EXPECT_EQ(s.GetString("web.translationTableUrl", "unused"), "");
    EXPECT_EQ(s.GetString("device.internetReachability"), "ReachableViaLocalAreaNetwork");

    Settings again(file);
    EXPECT_TRUE(again.Load());  // the created file is a sound one
    EXPECT_EQ(again.GetString("ads.profile"), "fill");
}

// Nothing in a fresh data folder may send the game to another machine.
TEST_F(SettingsTest, DefaultAddressesPointNowhere) {
    const auto flat = nlohmann::json::parse(Settings::DefaultsText()).flatten();
    int addresses = 0;
    for (const auto& [path, value] : flat.items()) {
        const bool address = path.find("Url") != std::string::npos || path.find("url") != std::string::npos;
        if (!address) continue;
        ++addresses;
        ASSERT_TRUE(value.is_string()) << path;
        const std::string v = value.get<std::string>();
        EXPECT_TRUE(v.empty() || v.rfind("http://127.0.0.1", 0) == 0 || v.rfind("http://localhost", 0) == 0) << path;
    }
    EXPECT_GT(addresses, 0);
}

TEST_F(SettingsTest, FileValuesWinThenDefaultsThenTheCallersFallback) {
    Write(R"({"ads": {"profile": "flaky", "seed": 42}, "web": {"translationTableUrl": "http://127.0.0.1:8080/t.tsv"},
              "extra": {"ratio": 0.25, "on": true, "whole": 5.0, "half": 5.5}})");
    Settings s(file);
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.GetString("ads.profile"), "flaky");
    EXPECT_EQ(s.GetInt("ads.seed"), 42);
    EXPECT_EQ(s.GetString("web.translationTableUrl"), "http://127.0.0.1:8080/t.tsv");
    EXPECT_EQ(s.GetString("ads.firstNetwork.appKey", "x"), "");  // missing in the file: the default
    EXPECT_EQ(s.GetString("nowhere.key", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ(s.GetDouble("extra.ratio"), 0.25);
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.seed"), 42.0);
    EXPECT_TRUE(s.GetBool("extra.on"));
    EXPECT_EQ(s.GetInt("extra.whole"), 5);
    EXPECT_EQ(s.GetInt("extra.half", 7), 7);
    EXPECT_TRUE(s.Has("extra.on"));
    EXPECT_TRUE(s.Has("ads.secondNetwork.sdkKey"));
    EXPECT_FALSE(s.Has("extra.off"));
    for (const char* bad : {"", ".", "ads.", ".ads", "ads..seed"}) EXPECT_EQ(s.GetInt(bad, -1), -1) << bad;
}

TEST_F(SettingsTest, WrongTypeIsReportedOnceAndTheDefaultApplies) {
    Write(R"({"ads": {"seed": "abc", "profile": 3}})");
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetInt("ads.seed", 9), 1);
    EXPECT_EQ(s.GetInt("ads.seed", 9), 1);
    EXPECT_EQ(s.GetString("ads.profile"), "fill");
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "ads.seed should be a whole number, found \"abc\"; using the default 1"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.profile should be text, found 3; using the default \"fill\""));
}

// What the file holds that the game does not use is logged when the file is read.
struct Unused {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the warnings, each a part of one line
};
std::ostream& operator<<(std::ostream& os, const Unused& c) { return os << c.name; }

class SettingsUnusedTest : public SettingsTest, public ::testing::WithParamInterface<Unused> {};

TEST_P(SettingsUnusedTest, IsLoggedWithWhatIsUsedInstead) {
    const Unused& c = GetParam();
    Write(c.text);
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());
    std::string logged;
    for (const LogEntry& e : log.entries()) logged += e.message + "\n";
    EXPECT_EQ(log.Count(LogType::Warning), c.lines.size()) << logged;
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(LogType::Warning, line)) << line << "\n" << logged;
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // Reading the settings repeats nothing.
    s.GetString("ads.profile");
    s.GetInt("ads.seed");
    s.GetInt("device.systemMemorySize");
    EXPECT_EQ(log.Count(LogType::Warning), c.lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsUnusedTest,
    ::testing::Values(
        Unused{"Misspelled", R"({"ads": {"profihe": "nofill"}})", {"ads.profihe is not a setting; ignored"}},
        Unused{"Misplaced", R"({"profile": "nofill", "ads": {"privacyUrl": "x"}})",
               {"Settings: profile is not a setting; ignored (did you mean ads.profile?)",
                "ads.privacyUrl is not a setting; ignored (did you mean pages.privacyUrl?)"}},
        Unused{"UnknownGroupOnce", R"({"extra": {"a": 1, "b": {"c": 2}}})", {"extra is not a setting; ignored"}},
        Unused{"GroupGivenAValue", R"({"ads": "nofill"})",
               {"ads should hold settings, found string; ignored, the settings under it keep their defaults"}},
        Unused{"WrongKind", R"({"ads": {"seed": true}, "web": {"translationTableUrl": 5}})",
               {"ads.seed should be a whole number, found true; using the default 1",
                "web.translationTableUrl should be text, found 5; using the default \"\""}},
        Unused{"OutOfRange", R"({"ads": {"seed": -4}, "device": {"systemMemorySize": 4294967296}})",
               {"ads.seed = -4 is out of range (at least 0); using the default 1",
                "device.systemMemorySize = 4294967296 is out of range (from 0 to 2147483646); using the default 0"}},
        Unused{"SecretOfTheWrongKind", R"({"attribution": {"androidKey": 123456789}})",
               {"attribution.androidKey should be text, found 12…(9); using the default (empty)"}},
        Unused{"EverythingKnown", R"({"ads": {"profile": "nofill", "countryCode": "DE", "watchSeconds": 2},
                                      "update": {"panelText": "Update!"}})",
               {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, LongOrDeepValuesAreNotRepeatedWhole) {
    std::string list = "[7";
    for (int i = 0; i < 2500; ++i) list += ",7";
    Write("{\"ads\": {\"profile\": " + list + "]}}");
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.profile should be text, found [7,7,7"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "… (5003 bytes); using the default \"fill\""));
    for (const LogEntry& e : log.entries()) EXPECT_LT(e.message.size(), 300u);

    // Nesting deeper than any setting is a damaged file, kept aside.
    Write("{\"ads\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_FALSE(s.Load());
    EXPECT_TRUE(Files::Exists(file.string() + ".corrupt-1"));
    EXPECT_EQ(s.GetString("ads.profile"), "fill");
}

TEST_F(SettingsTest, OutOfRangeValuesGiveTheDefaultWhenRead) {
    Write(R"({"ads": {"seed": -4}, "device": {"graphicsMemorySize": -1}})");
    Settings s(file);
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetInt("ads.seed"), 1);
    EXPECT_EQ(s.GetInt("device.graphicsMemorySize"), 1024);
    s.ApplyDeviceSettings();
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 1024);
}

TEST_F(SettingsTest, AFileOfGarbageKeysGetsASummary) {
    std::string text = "{";
    for (int i = 0; i < 500; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": 1";
    Write(text + "}");
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(log.Count(LogType::Warning), 21u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "480 more keys ignored"));
}

// A damaged file's bytes never reach the log as they are.
TEST_F(SettingsTest, LogLinesEscapeWhatIsNotPrintable) {
    Write("{\"ads\": {\"pro\\u0007file\": 1, \"profile\": \"no\\u001b[31mfill\\u202e\", \"seed\": \"\xc2\x9b" "2J\"}, "
          "\"\\u001b[2Jweb\": {}}");
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());
    sdk::ParseSdkProfile(s.GetString("ads.profile"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.pro\\x07file is not a setting"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "\\x1B[2Jweb is not a setting"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.seed should be a whole number, found \"\\u{009B}2J\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "no\\x1B[31mfill\\u{202E}"));
    for (const LogEntry& e : log.entries()) {
        for (unsigned char ch : e.message) EXPECT_FALSE(ch < 0x20 || ch == 0x7F) << e.message;
        EXPECT_EQ(e.message.find("\xc2\x9b"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("\xe2\x80\xae"), std::string::npos) << e.message;
    }
}

struct Damage {
    const char* name;
    std::string text;
};

class SettingsDamageTest : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsDamageTest, DamagedFileMeansDefaultsAndIsKeptAside) {
    const Damage d = GetParam();
    Write(d.text);
    LogCapture log;
    Settings s(file);
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "damaged"));
    EXPECT_EQ(s.GetString("ads.profile"), "fill");
    EXPECT_EQ(Read(file.string() + ".corrupt-1"), d.text);  // the player's file is not lost
    EXPECT_EQ(Read(file), Settings::DefaultsText());
}

const Damage kDamaged[] = {
    {"Truncated", R"({"ads": {"profile": "nofill")"},
    {"NotAnObject", "[1, 2, 3]"},
    {"Empty", ""},
    {"Binary", std::string("\xff\xfe\x00\x01", 4)},
    {"BadUtf8InString", "{\"ads\": {\"profile\": \"\xc3\x28\"}}"},
    {"TrailingJunk", R"({"ads": {}} xyz)"},
};

INSTANTIATE_TEST_SUITE_P(Damaged, SettingsDamageTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, RedactShowsOnlyAHint) {
    struct Case {
        std::string value, shown;
    };
    for (const Case& c : {Case{"", "(empty)"}, Case{"abc", "…(3)"}, Case{"abcd", "…(4)"},
                          Case{"ca-app-pub-3940256099942544", "ca…(27)"}, Case{"ключ-секрет", "кл…(11)"}})
        EXPECT_EQ(Settings::Redact(c.value), c.shown) << c.value;
}

TEST_F(SettingsTest, SecretsAreKeysAndIdsOfTheServices) {
    for (const char* key : {"ads.firstNetwork.appKey", "ads.firstNetwork.bannerUnitId", "ads.secondNetwork.sdkKey",
                            "analytics.apiKey", "analytics.appId", "attribution.androidKey", "ads.testDeviceIds"})
        EXPECT_TRUE(Settings::IsSecret(key)) << key;
    for (const char* key : {"ads.profile", "ads.seed", "web.translationTableUrl", "device.graphicsDeviceName",
                            "pages.apiKey", "ads.Id"})
        EXPECT_FALSE(Settings::IsSecret(key)) << key;
    Settings::AddSecretKey("pages.partner");
    EXPECT_TRUE(Settings::IsSecret("pages.partner"));
    EXPECT_TRUE(Settings::IsSecret("pages.partner.token"));
    EXPECT_FALSE(Settings::IsSecret("pages.partnerName"));
}

TEST_F(SettingsTest, LogLinesNeverCarrySecretsInTheClear) {
    Write(R"({"ads": {"profile": "nofill", "firstNetwork": {"appKey": "SECRET-APP-KEY-123",
              "bannerUnitId": 987654321}}, "attribution": {"androidKey": "ATTRIBUTION-SECRET"}})");
    LogCapture log;
    Settings s(file);
    ASSERT_TRUE(s.Load());  // the wrong type: a warning that names the value
    s.LogSummary();
    s.GetString("ads.firstNetwork.bannerUnitId");
    EXPECT_EQ(s.Describe("ads.firstNetwork.appKey"), "ads.firstNetwork.appKey = \"SE…(18)\"");
    const std::string whole = s.Describe("ads.firstNetwork");
    for (const LogEntry& e : log.entries()) {
        EXPECT_EQ(e.message.find("SECRET-APP-KEY-123"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("ATTRIBUTION-SECRET"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("987654321"), std::string::npos) << e.message;
    }
    EXPECT_EQ(whole.find("SECRET-APP-KEY-123"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Log, "ads.profile = \"nofill\""));
    EXPECT_TRUE(log.Contains(LogType::Log, "ads.firstNetwork.appKey = \"SE…(18)\""));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ads.firstNetwork.bannerUnitId should be text, found 98…(9)"));
    EXPECT_EQ(s.Describe("no.such"), "no.such = (not set)");
}

TEST_F(SettingsTest, SavedValuesReadBack) {
    {
        Settings s(file);
        s.Load();
        s.SetString("ads.profile", "offline");
        s.SetInt("ads.seed", 77);
        s.SetBool("new.section.flag", true);
        s.SetDouble("new.section.ratio", 1.5);
        EXPECT_TRUE(s.Save());
    }
    Settings s(file);
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.GetString("ads.profile"), "offline");
    EXPECT_EQ(s.GetInt("ads.seed"), 77);
    EXPECT_TRUE(s.GetBool("new.section.flag"));
    EXPECT_DOUBLE_EQ(s.GetDouble("new.section.ratio"), 1.5);
    EXPECT_EQ(s.GetString("ads.firstNetwork.appKey", "x"), "");  // untouched sections survive
}

TEST_F(SettingsTest, CurrentFollowsTheDataFolder) {
    Application::SetPersistentDataPath(dir.string());
    EXPECT_EQ(Settings::Current().path(), file);
    EXPECT_TRUE(Files::Exists(file));
    const fs::path other = dir / "other";
    Write(R"({"ads": {"profile": "nofill"}})");
    Files::CreateDirectories(other);
    testsupport::WriteFile(other / "sortline.json", R"({"ads": {"profile": "offline"}})");
    Settings::ResetCurrent();
    EXPECT_EQ(Settings::Current().GetString("ads.profile"), "nofill");
    Application::SetPersistentDataPath(other.string());
    EXPECT_EQ(Settings::Current().GetString("ads.profile"), "offline");
}

TEST_F(SettingsTest, DeviceSectionConfiguresTheDevice) {
    Write(R"({"device": {"internetReachability": "NotReachable", "systemMemorySize": 3000,
              "graphicsDeviceType": "OpenGLES2", "graphicsDeviceName": "Mali-400", "graphicsMemorySize": 512}})");
    Settings s(file);
    ASSERT_TRUE(s.Load());
    s.ApplyDeviceSettings();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3000);
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), GraphicsDeviceType::OpenGLES2);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mali-400");
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 512);

    Write(R"({"device": {"internetReachability": "Sometimes", "graphicsDeviceType": "Glide"}})");
    ASSERT_TRUE(s.Load());
    LogCapture log;
    s.ApplyDeviceSettings();
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), GraphicsDeviceType::Null);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 1024);
}

}  // namespace
