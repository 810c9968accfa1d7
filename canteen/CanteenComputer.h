#pragma once
// The canteen's computer: aimed at, it offers to order; tapped once the tutorial has
// reached the canteen, it opens the ordering panel.
#include "engine/core/Behaviour.h"
#include "interaction/InteractableObjects.h"

namespace game {

class CanteenComputer : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Tap to Place Order";
    static constexpr const char* kObjectName = "Canteen Computer";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

}  // namespace game
