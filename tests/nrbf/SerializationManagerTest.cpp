// Save-file locations and failure handling, in a scratch data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "support/SaveDamage.h"
#include "support/TempDir.h"

namespace sortline_test {

struct Profile {
    int level = 1;
    std::string playerName = "Player";
    engine::Vector3 lastPosition;
    static constexpr std::string_view kNrbfClassName = "PlayerData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("level", &Profile::level), Field("playerName", &Profile::playerName),
                          Field("lastPosition", &Profile::lastPosition)};
    }
};

// The same class as written by another layout: without the name, and with a text level.
struct OlderProfile {
    int level = 1;
    engine::Vector3 lastPosition;
    static constexpr std::string_view kNrbfClassName = "PlayerData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("level", &OlderProfile::level), Field("lastPosition", &OlderProfile::lastPosition)};
    }
};
struct TextLevelProfile {
    std::string level = "nine";
    std::string playerName = "Kept";
    static constexpr std::string_view kNrbfClassName = "PlayerData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("level", &TextLevelProfile::level), Field("playerName", &TextLevelProfile::playerName)};
    }
};

}  // namespace sortline_test

namespace {

namespace fs = std::filesystem;
using game::SerializationManager;
using sortline_test::Profile;
using testsupport::ReadFile;

class SerializationManagerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sortline-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        data_ = scratch_ / "data";
        engine::Application::SetPersistentDataPath(data_.string());
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath("");
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    static void WriteRaw(const fs::path& path, std::string_view bytes) {
        ASSERT_TRUE(engine::Files::WriteAtomic(path, bytes));
    }

    fs::path scratch_;
    fs::path data_;
};

TEST_F(SerializationManagerTest, SavesUnderTheCurrentFolderCreatingIt) {
    EXPECT_FALSE(fs::exists(data_ / "Quillane"));
    Profile p;
    p.level = 7;
    p.playerName = "Ayşe";
    p.lastPosition = {1, 2, 3};
    ASSERT_TRUE(SerializationManager::Save(p, "Player"));
    EXPECT_EQ(SerializationManager::CurrentPath("Player"), (data_ / "Quillane" / "Player.meta").string());
    EXPECT_TRUE(fs::is_regular_file(data_ / "Quillane" / "Player.meta"));

    auto back = SerializationManager::LoadFile<Profile>("Player");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->playerName, "Ayşe");
    EXPECT_EQ(back->lastPosition.z, 3.0f);

    // A second save replaces the file and leaves nothing else behind.
    p.level = 8;
    ASSERT_TRUE(SerializationManager::Save(p, "Player"));
    EXPECT_EQ(SerializationManager::LoadFile<Profile>("Player")->level, 8);
    EXPECT_EQ(std::distance(fs::directory_iterator(data_ / "Quillane"), fs::directory_iterator()), 1);

    // The older location is a different file.
    EXPECT_FALSE(SerializationManager::Load<Profile>("Player"));
}

TEST_F(SerializationManagerTest, MissingFolderOrFileGivesNothingSilently) {
    engine::LogCapture log;
    EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));
    ASSERT_TRUE(SerializationManager::Save(Profile{}, "Other"));
    EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));
    EXPECT_FALSE(SerializationManager::Load<Profile>("Player"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SerializationManagerTest, OlderLocationJoinsPathAndNameWithoutSeparator) {
    const std::string older = engine::Application::persistentDataPath() + "Player.meta";
    EXPECT_EQ(SerializationManager::OlderPath("Player"), older);
    EXPECT_EQ(older, data_.string() + "Player.meta");  // beside the data folder, not in it
    EXPECT_FALSE(SerializationManager::IsFileSaved("Player"));

    Profile p;
    p.level = 31;
    auto bytes = engine::nrbf::Serialize(p);
    ASSERT_TRUE(engine::Files::WriteAtomic(older, std::span<const std::uint8_t>(bytes)));
    EXPECT_TRUE(SerializationManager::IsFileSaved("Player"));
    auto back = SerializationManager::Load<Profile>("Player");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 31);
    EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));

    SerializationManager::DeleteFile("Player");
    EXPECT_FALSE(fs::exists(older));
    EXPECT_FALSE(SerializationManager::IsFileSaved("Player"));
}

TEST_F(SerializationManagerTest, DeleteFileOfAMissingFileDoesNothing) {
    ASSERT_TRUE(SerializationManager::Save(Profile{}, "Player"));
    engine::LogCapture log;
    SerializationManager::DeleteFile("Player");  // only the older location is deleted
    SerializationManager::DeleteFile("Player");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(SerializationManager::LoadFile<Profile>("Player"));
}

// A damaged current file is moved aside before anything can write over it; the older
// location is only read, so its file stays. Either way the log names file and reason.
TEST_F(SerializationManagerTest, UnreadableRecordsAreLoggedAndTheCurrentOneKeptAside) {
    ASSERT_TRUE(engine::Files::CreateDirectories(data_ / "Quillane"));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a stream", "garbage", "missing stream header"},
        {"empty file", "", "truncated"},
        {"cut short",
         [] {
             auto b = engine::nrbf::Serialize(Profile{});
             return std::string(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
         }(),
         "truncated"},
        {"another record class",
         [] {
             auto b = engine::nrbf::Serialize(std::string("just text"));
             return std::string(b.begin(), b.end());
         }(),
         "the root is a string, expected class PlayerData"},
        {"bytes after the message end",
         [] {
             auto b = engine::nrbf::Serialize(Profile{});
             return std::string(b.begin(), b.end()) + "left over";
         }(),
         "bytes after the message end"},
        {"far longer than its content",
         [] {
             auto b = engine::nrbf::Serialize(Profile{});
             return std::string(b.begin(), b.end()) + std::string(4u << 20, '\0');
         }(),
         "bytes after the message end"},
    };
    const std::string current = SerializationManager::CurrentPath("Player");
    const std::string older = SerializationManager::OlderPath("Player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(current, c.bytes);
        WriteRaw(older, c.bytes);
        engine::LogCapture log;
        EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));
        EXPECT_FALSE(SerializationManager::Load<Profile>("Player"));
        ASSERT_EQ(log.Count(engine::LogType::Error), 2u);
        const std::string& first = log.entries()[0].message;
        EXPECT_EQ(first.rfind("Failed to load Data: " + current + " is damaged (", 0), 0u) << first;
        EXPECT_NE(first.find(c.reason), std::string::npos) << first;
        EXPECT_NE(first.find("kept it as " + current + ".corrupt-1"), std::string::npos) << first;
        EXPECT_EQ(log.entries()[1].message.rfind("Failed to load Data: " + older, 0), 0u);
        EXPECT_FALSE(fs::exists(current));
        std::ifstream kept(current + ".corrupt-1", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes);
        EXPECT_TRUE(fs::exists(older));
        fs::remove(current + ".corrupt-1");
    }
    // A folder where the file should be cannot be read either; it goes aside too.
    fs::create_directory(current);
    engine::LogCapture log;
    EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed to load Data: " + current + " is damaged (it cannot be read)"));
    EXPECT_TRUE(fs::is_directory(current + ".corrupt-1"));
    EXPECT_TRUE(SerializationManager::Save(Profile{}, "Player"));
}

// With no free name to keep it under, the damaged file is never written over.
TEST_F(SerializationManagerTest, DamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    ASSERT_TRUE(engine::Files::CreateDirectories(data_ / "Quillane"));
    const std::string current = SerializationManager::CurrentPath("Player");
    for (int i = 1; i < 1000; ++i) std::ofstream(current + ".corrupt-" + std::to_string(i)).put('x');
    WriteRaw(current, "garbage");
    engine::LogCapture log;
    EXPECT_FALSE(SerializationManager::LoadFile<Profile>("Player"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "it could not be kept aside"));
    EXPECT_FALSE(SerializationManager::Save(Profile{}, "Player"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Not writing " + current));
    std::ifstream kept(current, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "garbage");
    EXPECT_TRUE(SerializationManager::Save(Profile{}, "Other"));  // other records still save
}

// Fields that do not match keep their defaults and are named in the log. When the file
// holds something the record could not take in, a copy of it stays beside the next save.
TEST_F(SerializationManagerTest, MismatchedMembersAreLoggedByName) {
    Profile saved;
    saved.level = 9;
    saved.playerName = "Kept";
    const auto good = engine::nrbf::Serialize(saved);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> logged;
        bool copyKept;
        int level;
        const char* playerName;
    } cases[] = {
        {"flipped member name",
         testsupport::Damaged(std::string(good.begin(), good.end()), testsupport::SaveDamage::MemberName, "level"),
         {"not in the file, left at defaults: PlayerData.level", "not known, ignored: PlayerData.Level"},
         true, 1, "Kept"},
        {"member of another type",
         [] {
             auto b = engine::nrbf::Serialize(sortline_test::TextLevelProfile{});
             return std::string(b.begin(), b.end());
         }(),
         {"of another type, left at defaults: PlayerData.level", "not in the file, left at defaults: PlayerData.lastPosition"},
         true, 1, "Kept"},
        {"older layout without a member",
         [] {
             auto b = engine::nrbf::Serialize(sortline_test::OlderProfile{9, {}});
             return std::string(b.begin(), b.end());
         }(),
         {"not in the file, left at defaults: PlayerData.playerName"},
         false, 9, "Player"},
    };
    const std::string current = SerializationManager::CurrentPath("Player");
    ASSERT_TRUE(engine::Files::CreateDirectories(data_ / "Quillane"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(current, c.bytes);
        engine::LogCapture log;
        auto back = SerializationManager::LoadFile<Profile>("Player");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->level, c.level);
        EXPECT_EQ(back->playerName, c.playerName);
        ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
        const std::string& line = log.entries()[0].message;
        EXPECT_EQ(line.rfind("Save file " + current + " does not match its record", 0), 0u) << line;
        for (const auto& part : c.logged) EXPECT_NE(line.find(part), std::string::npos) << line;
        // The file itself stays in use until the next save replaces it.
        EXPECT_EQ(ReadFile(current), c.bytes);
        EXPECT_EQ(fs::exists(current + ".corrupt-1"), c.copyKept);
        ASSERT_TRUE(SerializationManager::Save(*back, "Player"));
        if (c.copyKept) {
            EXPECT_EQ(ReadFile(current + ".corrupt-1"), c.bytes);
        }
        // The next save writes a file that matches whole.
        engine::LogCapture after;
        EXPECT_TRUE(SerializationManager::LoadFile<Profile>("Player"));
        EXPECT_TRUE(after.entries().empty());
        fs::remove(current + ".corrupt-1");
    }
}

// Start-up clears what interrupted writes left and keeps aside record files that are
// no stream at all, whoever reads them; everything else in the folder stays.
TEST_F(SerializationManagerTest, TidyingRemovesStrayTempsAndKeepsUnreadableFilesAside) {
    const fs::path folder = data_ / "Quillane";
    ASSERT_TRUE(SerializationManager::Save(Profile{}, "Player"));
    const std::string player = ReadFile(folder / "Player.meta");
    WriteRaw(folder / "Localization.meta", "cut off");
    using testsupport::StrayTempName;
    const std::string dead = StrayTempName("Player.meta", testsupport::DeadPid());
    const std::string ours = StrayTempName("Localization.meta", ::getpid(), 3);  // a leftover of an earlier run
    const std::string running = StrayTempName("Player.meta", ::getppid(), 1);   // another copy still writing
    const std::string notOurs = StrayTempName("notes.txt", testsupport::DeadPid());
    for (const auto& name : {dead, ours, running, notOurs}) WriteRaw(folder / name, "half");
    WriteRaw(folder / "notes.txt", "mine");

    engine::LogCapture log;
    SerializationManager::TidySaveFolder();
    EXPECT_FALSE(fs::exists(folder / dead));
    EXPECT_FALSE(fs::exists(folder / ours));
    EXPECT_TRUE(fs::exists(folder / running));
    EXPECT_TRUE(fs::exists(folder / notOurs));
    EXPECT_EQ(ReadFile(folder / "notes.txt"), "mine");
    EXPECT_EQ(ReadFile(folder / "Player.meta"), player);
    EXPECT_EQ(ReadFile(folder / "Localization.meta.corrupt-1"), "cut off");
    EXPECT_FALSE(fs::exists(folder / "Localization.meta"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Failed to load Data: " + (folder / "Localization.meta").string() + " is damaged ("));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Removed " + (folder / dead).string()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);

    // Without a save folder there is nothing to tidy.
    fs::remove_all(folder);
    SerializationManager::TidySaveFolder();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SerializationManagerTest, TextRecord) {
    const std::string table = "KEY\tEnglish\nHELLO\tHello\n";
    ASSERT_TRUE(SerializationManager::Save(table, "Localization"));
    EXPECT_EQ(SerializationManager::LoadFile<std::string>("Localization"), table);
}

}  // namespace
