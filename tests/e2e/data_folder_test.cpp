// A data folder that cannot hold the saves stops the main job, a timed run or a
// scenario at once with one line and a failed status, never a run that "stopped
// cleanly" without its saves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace {

#ifdef SORTLINE_MAIN_JOB
struct Outcome {
    int status = -1;
    std::string output;
};

Outcome RunMainJob(const std::string& args) {
    const std::string command = std::string("'") + SORTLINE_MAIN_JOB + "' --headless " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out.output += buffer;
    const int st = pclose(pipe);
    out.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(MainJob, ADataFolderThatCannotHoldTheSavesFailsTheRunWithOneLine) {
    testsupport::TempDir dir("sortline-data-folder");
    testsupport::WriteFile(dir / "a-file", "not a folder");
    struct Case {
        const char* name;
        std::string folder;
        const char* why;
    };
    const Case cases[] = {
        {"a file", (dir / "a-file").string(), "it is not a folder"},
        {"under a file", (dir / "a-file" / "data").string(), "it cannot be created"},
        {"under /proc", "/proc/sortline-no-such-folder", "it cannot be created"},
        {"a folder that takes no files", "/proc", "it cannot be written"},
    };
    for (const Case& c : cases) {
        const std::string scenario = std::string("--scenario '") + SORTLINE_SOURCE_DIR + "/scenarios/first-day'";
        for (const std::string& stop : {std::string("--frames 30"), std::string("--seconds 1"), scenario}) {
            SCOPED_TRACE(std::string(c.name) + ", " + stop);
            const Outcome out = RunMainJob("--data-dir '" + c.folder + "' " + stop);
            EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
            EXPECT_EQ(out.status, 2) << out.output;
            EXPECT_NE(out.output.find("sortline: cannot use the data folder " + c.folder + ": " + c.why),
                      std::string::npos)
                << out.output;
            EXPECT_EQ(out.output.find("stopped cleanly"), std::string::npos) << out.output;
        }
    }
}
#endif

}  // namespace
