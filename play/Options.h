#pragma once
#include <optional>
#include <string>
#include <vector>

namespace play {

// The game's screen: the window opens at this size and a headless run has it too, so a
// scenario makes the same taps in both.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    double frameRate = 60.0;
    std::string scenario;     // a scenario file to play instead of the main job
    std::optional<int> seed;  // seeds every random draw
    std::string screenshot;   // a PNG of the window after --frames N frames
    bool frameTiming = false; // the window prints where its frames' time went
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace play
