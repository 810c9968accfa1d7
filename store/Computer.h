#pragma once
// The office computer: aimed at, it offers the game store; tapped, it opens the laptop.
#include "engine/core/Behaviour.h"
#include "interaction/InteractableObjects.h"

namespace game {

class Computer : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Tap to Open Game Store!";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

}  // namespace game
