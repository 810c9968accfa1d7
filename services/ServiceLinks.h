#pragma once
// What the ad and online services call in the game scene's controller, which they do
// not own: its interstitial countdown, through GameControllerLink. The menu scene has
// no controller, and callers go on without it.
#include "core/ServiceSeams.h"

namespace game {

// Whether a game controller is there to be told.
bool GameControllerExists();

// GameController.ResetAdsTimer when a game controller exists; false (logged) otherwise.
bool ResetGameControllerAdsTimer();

}  // namespace game
