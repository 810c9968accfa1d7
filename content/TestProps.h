#pragma once
// Plain aimable props of the game world: aimed at, they show their caption, the interact
// button and their outline. Later content replaces them with the real objects.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Outline;
class Scene;
}  // namespace engine

namespace content {

class HoverProp : public engine::Behaviour, public game::InteractableObjects {
public:
    std::string caption;
    engine::Ref<engine::Outline> outline;
    int interactCount = 0;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

protected:
    void Start() override;
};

// Floor, walls and the props, around the player's spawn at the origin.
void BuildTestRoom();

}  // namespace content
