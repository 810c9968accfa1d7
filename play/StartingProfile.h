#pragma once
// A scenario's starting profile, written into the data folder through the game's own
// save code before the game starts.
#include <string>

#include "play/Scenario.h"

namespace play {

// Why the profile cannot start the way it asks, or "" when it can. Without a tutorial
// record the game takes a profile with XP above 0 or cash of 6999 or less as played
// before, which completes the tutorial; a profile must agree with that rule.
std::string ProfileProblem(const StartingProfile& profile);

// Writes the "Player" record (a new profile with the given figures) and, when the
// profile says how the tutorial stands, removes the tutorial record so the game
// decides it from the profile. Empty on success, else why it failed.
std::string WriteStartingProfile(const StartingProfile& profile);

// Writes the scenario's settings lines into the data folder's settings file (created
// with the defaults first). Empty on success, else why it failed.
std::string WriteScenarioSettings(const Scenario& scenario);

// "cash 5000, xp 0, level 1, health 40, tutorial complete": what a profile sets.
std::string DescribeProfile(const StartingProfile& profile);

}  // namespace play
