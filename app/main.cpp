// sortline: parses the command line and hands over to the window or the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/media/Window.h"
#include "play/HeadlessRunner.h"
#include "play/Options.h"
#ifdef SORTLINE_WINDOW
#include "play/window/WindowPlatform.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = play::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sortline: %s\n%s", error.c_str(), play::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(play::Usage(), stdout);
        return 0;
    }
    if (options->headless) return play::RunHeadless(*options);
#ifdef SORTLINE_WINDOW
    engine::Platform platform;
    play::WindowConfig config;
    config.screenshot = options->screenshot;
    config.screenshotFrame = options->frames.value_or(0);
    config.frameSeconds = 1.0 / options->frameRate;
    config.frameTiming = options->frameTiming;
    if (play::MakeWindowPlatform(config, platform, error)) return play::RunOnPlatform(*options, platform);
#else
    error = "this build has no window front-end (SDL2, Dear ImGui and OpenGL were not found)";
#endif
    if (!options->screenshot.empty()) {
        std::fprintf(stderr, "sortline: --screenshot needs a window: %s\n", error.c_str());
        return 2;
    }
    std::printf("sortline: %s; running headless\n", error.c_str());
    return play::RunHeadless(*options);
}
