#pragma once
// Plain aimable props of the game world: aimed at, they show their caption, the interact
// button and their outline. Later content replaces them with the real objects.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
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

// A prop whose caption is its name, on the layer the aim ray looks for.
HoverProp* BuildHoverProp(const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
                          const engine::Color& color = engine::Color::white());

// Floor, walls and the props, around the player's spawn at the origin.
void BuildTestRoom();

}  // namespace content
