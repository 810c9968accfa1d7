#pragma once
// The headless main job: plays a first session the way a player would without a
// window: waits for the menu, closes its first-run panels, presses play, waits for
// the game world to start, plays for a while, then goes home, which saves.
#include <map>
#include <string>
#include <vector>

namespace content {

class HeadlessPlaythrough {
public:
    enum class Phase { Menu, EnteringGame, Playing, GoingHome, BackInMenu };

    explicit HeadlessPlaythrough(double playSeconds = 5.0) : playSeconds_(playSeconds) {}

    // Call after every frame; gives the lines worth printing since the last call
    // (phase changes, and HUD toasts and counters that changed).
    std::vector<std::string> Poll();
    Phase phase() const { return phase_; }
    bool finished() const { return phase_ == Phase::BackInMenu; }

private:
    void WatchHud(std::vector<std::string>& out);

    double playSeconds_;
    double playStart_ = 0.0;
    Phase phase_ = Phase::Menu;
    std::map<std::string, std::string> hud_;  // widget -> last text printed
};

}  // namespace content
