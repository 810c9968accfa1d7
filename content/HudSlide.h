#pragma once
// A HUD card that slides off screen and back as its animator's states say: the saving
// notice ("Out" away, "In" on screen) and the quest card ("GoingOut" away, "ComingIn" on
// its way in, "OnScreen"). Each state's clip carries the card over its length.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace content {

class HudSlide : public engine::Behaviour {
public:
    std::vector<std::string> awayStates;      // the card ends off screen
    std::vector<std::string> arrivingStates;  // the card comes from off screen
    engine::Vector2 away;                     // the offset that puts it off screen

    void Start() override;
    void LateUpdate() override;

private:
    bool Has(const std::vector<std::string>& states, const std::string& name) const;
    bool started_ = false;
    bool settled_ = true;  // still in the state it started in: already where that state ends
    std::string startState_;
    engine::Vector2 home_;
};

}  // namespace content
