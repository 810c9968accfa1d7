#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
namespace Files = engine::Files;
using engine::LogCapture;
using engine::LogType;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    TempDir dir_;
    LogCapture log_;
};

TEST_F(FilesTest, ReadAllHonoursTheSizeCapExactly) {
    const std::string bytes("ab\0cd\xff", 6);  // binary, with a NUL
    WriteFile(dir_ / "f", bytes);
    EXPECT_EQ(Files::ReadAll(dir_ / "f", 6), bytes);
    EXPECT_EQ(log_.Count(LogType::Error), 0u);

    EXPECT_EQ(Files::ReadAll(dir_ / "f", 5), std::nullopt);
    EXPECT_TRUE(log_.Contains(LogType::Error, (dir_ / "f").string()));
}

TEST_F(FilesTest, ReadAllOfEmptyFileIsEmptyNotNothing) {
    WriteFile(dir_ / "empty", "");
    EXPECT_EQ(Files::ReadAll(dir_ / "empty"), std::string());
}

TEST_F(FilesTest, ReadAllOfMissingFileIsQuiet) {
    EXPECT_EQ(Files::ReadAll(dir_ / "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadAll(dir_ / "no-folder" / "missing"), std::nullopt);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(FilesTest, ReadAllOfFolderIsRefusedWithLog) {
    fs::create_directory(dir_ / "sub");
    EXPECT_EQ(Files::ReadAll(dir_ / "sub"), std::nullopt);
    EXPECT_TRUE(log_.Contains(LogType::Error, "not a regular file"));
}

TEST_F(FilesTest, WriteAtomicReplacesWholeAndLeavesNoTemporaries) {
    WriteFile(dir_ / "save.meta", std::string(10000, 'x'));
    ASSERT_TRUE(Files::WriteAtomic(dir_ / "save.meta", std::string_view("short")));
    EXPECT_EQ(ReadFile(dir_ / "save.meta"), "short");
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"save.meta"});
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(FilesTest, WriteAtomicKeepsPermissionsOfReplacedFile) {
    WriteFile(dir_ / "private", "old");
    fs::permissions(dir_ / "private", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Files::WriteAtomic(dir_ / "private", std::string_view("new")));
    EXPECT_EQ(fs::status(dir_ / "private").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, WriteAtomicIntoMissingFolderFailsCleanly) {
    const fs::path target = dir_ / "missing" / "save.meta";
    EXPECT_FALSE(Files::WriteAtomic(target, std::string_view("data")));
    EXPECT_TRUE(log_.Contains(LogType::Error, target.string()));
    EXPECT_FALSE(Files::Exists(dir_ / "missing")) << "a failed write creates nothing";
}

TEST_F(FilesTest, WriteAtomicOverFolderFailsAndRemovesItsTemporary) {
    fs::create_directory(dir_ / "taken");
    WriteFile(dir_ / "taken" / "inside", "kept");
    EXPECT_FALSE(Files::WriteAtomic(dir_ / "taken", std::string_view("data")));
    EXPECT_TRUE(log_.Contains(LogType::Error, (dir_ / "taken").string()));
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(ReadFile(dir_ / "taken" / "inside"), "kept");
}

TEST_F(FilesTest, WriteAtomicRefusesPathWithoutFileName) {
    EXPECT_FALSE(Files::WriteAtomic(fs::path(), std::string_view("x")));
    EXPECT_FALSE(Files::WriteAtomic(dir_.path() / "", std::string_view("x")));
    EXPECT_EQ(log_.Count(LogType::Error), 2u);
    EXPECT_TRUE(Listing(dir_.path()).empty());
}

TEST_F(FilesTest, WriteAtomicWithVeryLongNameStillFits) {
    // The temporary name adds a suffix; it must not push past the file-name limit.
    const std::string name(250, 'n');
    ASSERT_TRUE(Files::WriteAtomic(dir_ / name, std::string_view("long")));
    EXPECT_EQ(ReadFile(dir_ / name), "long");
    EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{name});
}

TEST_F(FilesTest, KeepAsideNumbersCopiesAndNeverOverwrites) {
    const fs::path file = dir_ / "prefs.json";
    WriteFile(file, "first");
    EXPECT_EQ(Files::KeepAside(file), fs::path(file.string() + ".corrupt-1"));
    WriteFile(file, "second");
    EXPECT_EQ(Files::KeepAside(file), fs::path(file.string() + ".corrupt-2"));
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "first");
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-2"), "second");
    EXPECT_FALSE(Files::Exists(file));

    // A gap is filled first.
    fs::remove(file.string() + ".corrupt-1");
    WriteFile(file, "third");
    EXPECT_EQ(Files::KeepAside(file), fs::path(file.string() + ".corrupt-1"));
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-2"), "second");
}

// A file still in use gets a second name; the next atomic write replaces only the original.
TEST_F(FilesTest, KeepCopyAsideLeavesTheFileInUseAndSurvivesItsReplacement) {
    const fs::path file = dir_ / "Player.meta";
    WriteFile(file.string() + ".corrupt-1", "earlier");
    WriteFile(file, "as found");
    EXPECT_EQ(Files::KeepCopyAside(file), fs::path(file.string() + ".corrupt-2"));
    EXPECT_EQ(ReadFile(file), "as found");
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("fresh")));
    EXPECT_EQ(ReadFile(file), "fresh");
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-2"), "as found");
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "earlier");
    EXPECT_EQ(Files::KeepCopyAside(dir_ / "missing"), std::nullopt);
}

TEST_F(FilesTest, KeepAsideOfMissingFileIsNothingWithLog) {
    EXPECT_EQ(Files::KeepAside(dir_ / "missing"), std::nullopt);
    EXPECT_TRUE(log_.Contains(LogType::Error, "missing"));
}

TEST_F(FilesTest, DeleteOfMissingFileIsFine) {
    WriteFile(dir_ / "f", "x");
    EXPECT_TRUE(Files::Delete(dir_ / "f"));
    EXPECT_FALSE(Files::Exists(dir_ / "f"));
    EXPECT_TRUE(Files::Delete(dir_ / "f"));
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(FilesTest, CreateDirectoriesBlockedByFileFailsWithLog) {
    WriteFile(dir_ / "file", "x");
    EXPECT_TRUE(Files::CreateDirectories(dir_ / "a" / "b"));
    EXPECT_TRUE(Files::IsDirectory(dir_ / "a" / "b"));
    EXPECT_FALSE(Files::CreateDirectories(dir_ / "file"));
    EXPECT_FALSE(Files::CreateDirectories(dir_ / "file" / "sub"));
    EXPECT_EQ(log_.Count(LogType::Error), 2u);
}

}  // namespace
