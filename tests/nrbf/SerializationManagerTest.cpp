// Save-file locations and failure handling, in a scratch data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"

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

}  // namespace sortline_test

namespace {

namespace fs = std::filesystem;
using game::SerializationManager;
using sortline_test::Profile;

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
         "the root is a string, not a PlayerData"},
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

TEST_F(SerializationManagerTest, TextRecord) {
    const std::string table = "KEY\tEnglish\nHELLO\tHello\n";
    ASSERT_TRUE(SerializationManager::Save(table, "Localization"));
    EXPECT_EQ(SerializationManager::LoadFile<std::string>("Localization"), table);
}

}  // namespace
