#pragma once
// What the ad and online services call in the game scene's controller, which they do
// not own: its interstitial countdown. A stand-in controller plugs itself in while it
// lives (GameControllerLink::Plug(this)); otherwise the game scene's GameController is
// used through its instance. The menu scene has neither, and callers go on without it.
#include "core/ServiceSeams.h"

namespace game {

// The game scene's controller as the ads see it.
class IAdsCountdown {
public:
    virtual ~IAdsCountdown() = default;
    virtual void ResetAdsTimer() = 0;
};

using GameControllerLink = ServiceSlot<IAdsCountdown>;

// Whether a game controller is there to be told: one on the link, or the game scene's
// own (which does not plug itself in).
bool GameControllerExists();

// GameController.ResetAdsTimer when a game controller exists; false (logged) otherwise.
bool ResetGameControllerAdsTimer();

}  // namespace game
