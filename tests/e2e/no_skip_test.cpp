// No call is skipped for an owner the build has: the main job's own log, and the
// list of owners that may still be skipped, held against the source tree.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SkipLines.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "class Name" or "struct Name" with a body: a definition, not a forward declaration.
bool Defines(const std::string& source, const std::string& name) {
    for (const char* keyword : {"class ", "struct "}) {
        const std::string head = std::string(keyword) + name;
        for (size_t at = source.find(head); at != std::string::npos; at = source.find(head, at + 1)) {
            const size_t end = at + head.size();
            if ((at > 0 && IsNameChar(source[at - 1])) || (end < source.size() && IsNameChar(source[end]))) continue;
            const size_t stop = source.find_first_of(";{}()", end);
            if (stop != std::string::npos && source[stop] == '{') return true;
        }
    }
    return false;
}

TEST(SkipLines, NameTheOwnerTheLineSkips) {
    EXPECT_EQ(e2e::SkippedOwner("GamePlaySound.OnChangeMusicGamePlay skipped: no GamePlaySound"), "GamePlaySound");
    EXPECT_EQ(e2e::SkippedOwner("  [log] WarehouseManager.SetWarehouseName skipped: no WarehouseManager (ACME)"),
              "WarehouseManager");
    EXPECT_EQ(e2e::SkippedOwner("Saving action 2 failed"), "");
}

// Every owner still listed must really be missing; once its class is written, its
// callers call it and it leaves the list.
TEST(SkipLines, OwnersListedAsNotBuiltAreNotInTheSource) {
    const char* dirs[] = {"core", "interaction", "hud", "tutorial", "warehouse", "store", "staff",
                          "bank", "canteen", "motel", "services", "content"};
    std::string source;
    for (const char* dir : dirs) {
        const fs::path root = fs::path(SORTLINE_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            source += std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    ASSERT_TRUE(Defines(source, "GameController")) << "the scan finds the classes that are built";
    ASSERT_FALSE(Defines("class WarehouseManager;", "WarehouseManager")) << "a declaration is not a class";
    for (const std::string& owner : e2e::kOwnersNotBuiltYet)
        EXPECT_FALSE(Defines(source, owner))
            << owner << " is built now: call it where its skip is logged and take it off the list";
}

#ifdef SORTLINE_MAIN_JOB
TEST(MainJob, LogsNoSkipForAClassTheBuildHas) {
    testsupport::TempDir data("sortline-main-job");
    const std::string command =
        std::string("'") + SORTLINE_MAIN_JOB + "' --headless --data-dir '" + data.path().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    const int status = pclose(pipe);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "stopped cleanly");

    // The check reads the game's log lines: they must be in the printout.
    int logged = 0;
    for (const auto& line : lines) logged += line.find("[log]") != std::string::npos;
    EXPECT_GT(logged, 0) << "no log lines in the printout, so the check reads nothing";
    for (const std::string& line : e2e::SkipsOfBuiltOwners(lines)) ADD_FAILURE() << line;
}
#endif

}  // namespace
