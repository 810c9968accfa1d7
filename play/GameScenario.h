#pragma once
// Scenarios against the real game: from the menu's play button into the game world,
// then the scenario's steps.
#include <optional>
#include <string>

#include "play/Options.h"
#include "play/PlayerRig.h"

namespace engine {
struct Platform;
}

namespace play {

class HeadlessSession;
class ScenarioDriver;

// The game world's player: the named rig, ready once the game has started and the
// controls are shown.
class GameRig : public NamedPlayerRig {
public:
    bool Ready() const override { return NotReadyReason().empty(); }
    std::string NotReadyReason() const override;
};

// Steps until the main menu shows, at most `seconds` of play; false when it never did.
bool WaitForMenu(ScenarioDriver& driver, double seconds = 30.0);

// Waits for the menu, presses its play button and waits for the game world to start.
// Empty on success, else why it did not get there.
std::string EnterGameWorld(ScenarioDriver& driver);

// Lets the driver's `restart` steps end `session` and start a new one on the same data
// folder, then enter the game world again; `session` must outlive the driver's run.
void EnableRestart(ScenarioDriver& driver, std::optional<HeadlessSession>& session, std::optional<int> seed,
                   engine::Platform* platform = nullptr);

// `sortline --scenario FILE`: reads and checks the file, writes its starting profile,
// plays it from the menu and prints the run. 0 passed, 1 failed, 2 the file is unusable.
// A platform shows the run (and its window being closed stops it).
int RunScenarioFile(const Options& options, engine::Platform* platform = nullptr);

}  // namespace play
