#pragma once
// The room-rent office's serving counter, which the player steps behind, and the volume
// in front of it that shows the guest request panel while the player stands in it.
#include "engine/core/Behaviour.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class CounterInteractable : public ItemPickandPlace, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Tap To Serve Customers!";
    static constexpr const char* kHandsFullText = "Drop Item";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class CounterTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
