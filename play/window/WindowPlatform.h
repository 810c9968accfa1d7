#pragma once
// The window front-end: an SDL2 window with an OpenGL 3.3 core context (Mesa's software
// renderer where there is no GPU), the world drawn from the engine's render records and
// the HUD through Dear ImGui, and the desktop player's input.
#include <string>

#include "engine/media/Window.h"
#include "play/Options.h"

namespace play {

struct WindowConfig {
    int width = kScreenWidth;
    int height = kScreenHeight;
    // Shown at the game's pace: swaps wait for the display, and frames come no faster than
    // one per frameSeconds of real time (the game steps a fixed time each frame). Off for
    // screenshots and tests, which draw as fast as they can.
    bool vsync = true;
    double frameSeconds = 1.0 / 60.0;
    // Draws one frame in this many (the others are stepped and their input read, but not
    // drawn): for tests that watch a long run only for what it does.
    int drawEvery = 1;
    // Prints, when the window closes, where a drawn frame's time went: our code's phases
    // and the driver's (a glFinish after the frame's calls, then the swap).
    bool frameTiming = false;
    // Taken after this frame is drawn; the window then asks to close.
    std::string screenshot;
    long screenshotFrame = 0;
};

// Fills `out` with the window's platform; false (with the reason) when there is no display
// or no GL 3.3 core context.
bool MakeWindowPlatform(const WindowConfig& config, engine::Platform& out, std::string& error);

}  // namespace play
