#pragma once
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "play/Options.h"

namespace engine {
struct Platform;
namespace sdk {
class LocalSdk;
}
}  // namespace engine

namespace play {

// Runs the game without a window: the main job for the frames or seconds asked for, or
// the scenario asked for, printing what happens, then leaves as the platform would on
// going to the background. Returns the process exit code.
int RunHeadless(const Options& options);

// The same run shown on a platform's window: the main job becomes the player's own game
// (until the window closes or the frames asked for have run), and a scenario is watched
// as it plays. Game code runs exactly as headless.
int RunOnPlatform(const Options& options, engine::Platform& platform);

// The engine of a headless run with the local ad, analytics and attribution services and
// the scenes registered; the menu is loaded. Leaving it pauses and quits the engine.
class HeadlessSession {
public:
    // A platform (window, renderer, input source) shows the session; null runs headless.
    explicit HeadlessSession(std::optional<int> seed, engine::Platform* platform = nullptr);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    engine::Engine& engine() { return engine_; }

private:
    engine::Engine engine_;
    std::unique_ptr<engine::sdk::LocalSdk> sdk_;
};

// Log lines as the runner prints them; `quiet` leaves out plain messages.
void PrintLogLines(bool quiet);

}  // namespace play
