#pragma once
// Every world object the player can aim at: hovered every frame while aimed at, acted
// on by the interact command, told when the aim leaves.
namespace game {

class InteractableObjects {
public:
    virtual ~InteractableObjects() = default;
    virtual void OnHoverItems() = 0;
    virtual void OnInteract() = 0;
    virtual void TurnOffOutline() = 0;
};

}  // namespace game
