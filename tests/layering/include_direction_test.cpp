// Layers only look down: the engine never reaches into game code, game code never
// reaches past the engine into the libraries behind it, nothing below play/ (the runner
// and the scenario driver) includes it, and nothing includes app/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kGameDirs = {"core", "interaction", "hud", "tutorial", "warehouse", "store",
                                            "staff", "bank", "canteen", "motel", "services"};

struct Include {
    std::string file;
    int line;
    std::string target;
};

// The target of an #include line, or nothing.
std::optional<std::string> IncludeTarget(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    const size_t open = line.find_first_of("<\"", i + 7);
    if (open == std::string::npos) return std::nullopt;
    const size_t close = line.find_first_of(">\"", open + 1);
    if (close == std::string::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

std::vector<Include> IncludesUnder(const std::string& dir) {
    std::vector<Include> out;
    const fs::path root = fs::path(SORTLINE_SOURCE_DIR) / dir;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            if (auto target = IncludeTarget(text)) out.push_back({entry.path().string(), n, *target});
        }
    }
    return out;
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

std::vector<std::string> Prefixed(const std::vector<std::string>& dirs) {
    std::vector<std::string> out;
    for (const auto& d : dirs) out.push_back(d + "/");
    return out;
}

const std::vector<std::string> kBackendHeaders = {"btBulletDynamicsCommon", "BulletCollision/", "BulletDynamics/",
                                                  "LinearMath/", "Recast", "Detour", "DetourCrowd", "curl/",
                                                  "fribidi"};

bool IsBackend(const std::string& target) {
    for (const auto& b : kBackendHeaders)
        if (target.rfind(b, 0) == 0 || target.find("/" + b) != std::string::npos) return true;
    return false;
}

TEST(Layering, EngineNeverIncludesGameContentOrApp) {
    auto banned = Prefixed(kGameDirs);
    banned.push_back("content/");
    banned.push_back("play/");
    banned.push_back("app/");
    for (const auto& inc : IncludesUnder("engine"))
        EXPECT_FALSE(StartsWithAny(inc.target, banned)) << inc.file << ":" << inc.line << " includes " << inc.target;
}

TEST(Layering, GameCodeReachesTheEngineOnlyThroughItsHeaders) {
    for (const auto& dir : kGameDirs)
        for (const auto& inc : IncludesUnder(dir)) {
            EXPECT_FALSE(IsBackend(inc.target)) << inc.file << ":" << inc.line << " includes " << inc.target;
            EXPECT_FALSE(StartsWithAny(inc.target, {"content/", "play/", "app/"}))
                << inc.file << ":" << inc.line << " includes " << inc.target;
        }
}

TEST(Layering, ContentNeverIncludesPlayAppOrBackends) {
    for (const auto& inc : IncludesUnder("content")) {
        EXPECT_FALSE(IsBackend(inc.target)) << inc.file << ":" << inc.line << " includes " << inc.target;
        EXPECT_FALSE(StartsWithAny(inc.target, {"play/", "app/"}))
            << inc.file << ":" << inc.line << " includes " << inc.target;
    }
}

TEST(Layering, PlayNeverIncludesAppOrBackends) {
    for (const auto& inc : IncludesUnder("play")) {
        EXPECT_FALSE(IsBackend(inc.target)) << inc.file << ":" << inc.line << " includes " << inc.target;
        EXPECT_FALSE(StartsWithAny(inc.target, {"app/"})) << inc.file << ":" << inc.line << " includes " << inc.target;
    }
}

// The window's libraries (SDL, Dear ImGui, OpenGL, stb) stay in the front-end: the engine,
// the game, content and the rest of play never see them, and play/window's headers do not
// hand them on.
TEST(Layering, WindowLibrariesStayInTheFrontEnd) {
    const std::vector<std::string> windowHeaders = {"SDL", "imgui", "backends/imgui", "GL/", "stb_"};
    auto isWindow = [&](const std::string& target) { return StartsWithAny(target, windowHeaders); };
    std::vector<std::string> dirs = kGameDirs;
    for (const char* d : {"engine", "content", "play", "app"}) dirs.push_back(d);
    for (const auto& dir : dirs)
        for (const auto& inc : IncludesUnder(dir)) {
            const bool frontEnd = inc.file.find("/play/window/") != std::string::npos;
            const bool header = inc.file.size() > 2 && inc.file.substr(inc.file.size() - 2) == ".h";
            EXPECT_FALSE(isWindow(inc.target) && (!frontEnd || header))
                << inc.file << ":" << inc.line << " includes " << inc.target;
        }
}

TEST(Layering, EnginePublicHeadersKeepBackendsPrivate) {
    // A backend header may appear only in .cpp files or in headers named *Backend*/*Bullet*/*Detour* etc.
    // that no public header includes; here: never in a header that game code could include.
    for (const auto& inc : IncludesUnder("engine")) {
        if (!IsBackend(inc.target)) continue;
        const bool isHeader = inc.file.size() > 2 && inc.file.substr(inc.file.size() - 2) == ".h";
        const bool isPrivate = inc.file.find("Private") != std::string::npos ||
                               inc.file.find("/detail/") != std::string::npos;
        EXPECT_TRUE(!isHeader || isPrivate) << inc.file << ":" << inc.line << " exposes " << inc.target;
    }
}

}  // namespace
