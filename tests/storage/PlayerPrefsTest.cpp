#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/SaveDamage.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;
using testsupport::ReadFile;
using testsupport::TempDataDir;
using testsupport::WriteFile;

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

ino_t Inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    fs::path File() const { return data_ / PlayerPrefs::kFileName; }
    TempDataDir data_;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity", 8.0f), 8.0f);
    EXPECT_EQ(PlayerPrefs::GetString("SavedCart"), "");
    EXPECT_EQ(PlayerPrefs::GetString("SavedCart", "{}"), "{}");
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

TEST_F(PlayerPrefsTest, KeyHoldsOneTypeAndOtherTypesReadAsDefault) {
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "12");
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1) << "a numeric text is still a text";

    // Setting another type replaces the key's type.
    PlayerPrefs::SetFloat("i", 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("i"), 0.5f);
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b")) << "an empty text is still a key";
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));

    // Deletions persist.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

const float kFloats[] = {
    0.1f, 1.0f / 3.0f, 8.0f, -0.0f, 0.0f, 16777217.0f,
    std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::epsilon(), 1e20f, -123456.789f,
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    // Its shortest float text, read as a double and then narrowed, lands one float
    // off (double rounding); the writer must notice and write more digits.
    7.038531e-26f, -7.038531e-26f,
};

const char* const kTexts[] = {
    "",
    "1|0|1|1",
    R"({"items":[{"id":3,"name":"Soup \"hot\""}]})",
    R"({"parcels":[]} trailing \ backslash)",
    "line\nbreak\ttab\r",
    "Ключ · مرحبا · 日本語 · 🙂",
    "{\"int\": 5}",
};

TEST_F(PlayerPrefsTest, SaveThenReloadRoundTripsEveryValueExactly) {
    for (size_t i = 0; i < std::size(kFloats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), kFloats[i]);
    for (size_t i = 0; i < std::size(kTexts); ++i) PlayerPrefs::SetString("s" + std::to_string(i), kTexts[i]);
    PlayerPrefs::SetString("nul", std::string("a\0b", 3));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("Sortline:SHELF:RackUNK:0:OCC", 1);
    PlayerPrefs::SetInt("ключ 🙂 \"q\"", 2);
    PlayerPrefs::SetInt("", 3);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_TRUE(log.entries().empty());

    for (size_t i = 0; i < std::size(kFloats); ++i) {
        const float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
        if (std::isnan(kFloats[i])) EXPECT_TRUE(std::isnan(back)) << i;
        else EXPECT_EQ(Bits(back), Bits(kFloats[i])) << i << ": " << kFloats[i] << " came back as " << back;
    }
    for (size_t i = 0; i < std::size(kTexts); ++i) EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), kTexts[i]);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("Sortline:SHELF:RackUNK:0:OCC"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ключ 🙂 \"q\""), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 3);
}

TEST_F(PlayerPrefsTest, FileIsTaggedSortedReadableJson) {
    PlayerPrefs::SetString("SavedCart", R"({"items":[]})");
    PlayerPrefs::SetFloat("Sensitivity", 8.0f);
    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetFloat("Zoom", 0.1f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFile(File()),
              "{\n"
              "  \"Music\": {\"int\": 1},\n"
              "  \"SavedCart\": {\"string\": \"{\\\"items\\\":[]}\"},\n"
              "  \"Sensitivity\": {\"float\": 8.0},\n"
              "  \"Zoom\": {\"float\": 0.1}\n"
              "}\n");
}

TEST_F(PlayerPrefsTest, HandWrittenFileIsRead) {
    WriteFile(File(), R"({"Sensitivity": {"float": 8}, "Sound": {"int": 0}, "x": {"float": "-Infinity"}})");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 8.0f) << "an integer token is fine for a float";
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("x"), -std::numeric_limits<float>::infinity());
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesDoesNotWrite) {
    PlayerPrefs::SetInt("Sound", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const ino_t first = Inode(File());

    // Nothing changed, or only set to what it already was: the file is not touched.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Sound", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("absent");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Inode(File()), first);

    // Proof that a write would have shown: a real change replaces the file.
    PlayerPrefs::SetInt("Sound", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(Inode(File()), first);
}

TEST_F(PlayerPrefsTest, UntouchedStoreNeverWritesAFile) {
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, FloatChangeIsSeenBitForBit) {
    PlayerPrefs::SetFloat("f", 0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetFloat("f", -0.0f);  // equal by ==, but a different value to keep
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("f", 1.0f)));
}

TEST_F(PlayerPrefsTest, ReloadDropsUnsavedChanges) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("lost", 2);
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, StoreStaysWithItsFolderUntilReload) {
    PlayerPrefs::SetInt("a", 1);
    testsupport::TempDir other;
    engine::Application::SetPersistentDataPath(other.path().string());
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(File())) << "saved where it was loaded from";
    EXPECT_FALSE(fs::exists(other / PlayerPrefs::kFileName));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::FilePath(), other / PlayerPrefs::kFileName);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    engine::Application::SetPersistentDataPath(data_.path().string());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, SaveRecreatesAMissingDataFolder) {
    PlayerPrefs::SetInt("a", 1);
    fs::remove_all(data_.path());
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsReplacedWithWarning) {
    LogCapture log;
    PlayerPrefs::SetString("k", "ok \xC3\x28 \xED\xA0\x80 end");  // bad pair, encoded surrogate
    EXPECT_TRUE(log.Contains(LogType::Warning, "UTF-8"));
    const std::string expected = "ok \xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD end";
    EXPECT_EQ(PlayerPrefs::GetString("k"), expected);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k"), expected);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Each of these files is damaged: the store starts empty, says so with the file's
// path, and keeps the file aside byte for byte.
struct DamagedCase {
    const char* name;
    std::string text;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamaged[] = {
    {"empty", ""},
    {"not JSON", "Sound=1"},
    {"truncated", R"({"Sound": {"int": 1}, "Mus)"},
    {"array at top", R"([{"int": 1}])"},
    {"untagged value", R"({"Sound": 1})"},
    {"two tags", R"({"Sound": {"int": 1, "float": 1}})"},
    {"unknown tag", R"({"Sound": {"bool": true}})"},
    {"text as int", R"({"Sound": {"int": "1"}})"},
    {"fraction as int", R"({"Sound": {"int": 1.5}})"},
    {"int out of range", R"({"Sound": {"int": 2147483648}})"},
    {"float too large", R"({"Sensitivity": {"float": 1e39}})"},
    {"float overflows to infinity", R"({"Sensitivity": {"float": 1e999}})"},
    {"unknown float word", R"({"Sensitivity": {"float": "nan"}})"},
    {"number as string", R"({"SavedCart": {"string": 5}})"},
    {"one bad entry among good", R"({"A": {"int": 1}, "B": {"string": null}})"},
    {"invalid UTF-8", "{\"A\": {\"string\": \"\xff\"}}"},
    {"binary", std::string("\0\x01\x02", 3)},
    {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
};

class PlayerPrefsDamagedTest : public PlayerPrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PlayerPrefsDamagedTest, DefaultsLoggedErrorAndFileKeptAside) {
    const DamagedCase& c = GetParam();
    WriteFile(File(), c.text);
    LogCapture log;
    PlayerPrefs::Reload();

    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("A", -1), -1) << "no partial salvage";
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, File().string()));
    const fs::path aside = File().string() + ".corrupt-1";
    EXPECT_TRUE(log.Contains(LogType::Error, aside.string()));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadFile(aside), c.text);

    // Playing on writes a fresh file; the damaged one stays as it was.
    PlayerPrefs::SetInt("Sound", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(ReadFile(aside), c.text);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsDamagedTest, ::testing::ValuesIn(kDamaged), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PlayerPrefsTest, SecondDamagedFileGetsTheNextName) {
    WriteFile(File(), "bad one");
    PlayerPrefs::Reload();
    WriteFile(File(), "bad two");
    PlayerPrefs::Reload();
    EXPECT_EQ(ReadFile(File().string() + ".corrupt-1"), "bad one");
    EXPECT_EQ(ReadFile(File().string() + ".corrupt-2"), "bad two");
}

TEST_F(PlayerPrefsTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // Every kept-aside name is taken, so the damaged file has to stay where it is.
    for (int i = 1; i < 1000; ++i) WriteFile(File().string() + ".corrupt-" + std::to_string(i), "");
    WriteFile(File(), "damaged");
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_TRUE(log.Contains(LogType::Error, File().string()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);

    PlayerPrefs::SetInt("Sound", 0);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "not saved"));
    EXPECT_EQ(ReadFile(File()), "damaged");
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0) << "the session still has its values";
}

TEST(PlayerPrefsParseTest, ReasonsNameTheProblem) {
    std::string reason;
    EXPECT_FALSE(engine::prefs_detail::Parse(R"({"Sound": {"int": "1"}})", &reason));
    EXPECT_NE(reason.find("\"Sound\""), std::string::npos) << reason;
    EXPECT_FALSE(engine::prefs_detail::Parse("[]", &reason));
    EXPECT_NE(reason.find("not an object"), std::string::npos) << reason;
    EXPECT_FALSE(engine::prefs_detail::Parse("{", &reason));
    EXPECT_NE(reason.find("not JSON"), std::string::npos) << reason;
    auto empty = engine::prefs_detail::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// A write cut off by a crash leaves its temporary file; the next load clears it away,
// and only that: other files in the data folder stay.
TEST_F(PlayerPrefsTest, LoadRemovesTheTemporaryFileOfAnInterruptedWrite) {
    const fs::path stray = data_ / testsupport::StrayTempName(PlayerPrefs::kFileName, testsupport::DeadPid());
    const fs::path other = data_ / testsupport::StrayTempName("notes.txt", testsupport::DeadPid());
    WriteFile(stray, "{\"half");
    WriteFile(other, "kept");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(other));
}

}  // namespace
