#pragma once
// World objects a hand tool clears: trash goes with the dust bin, dust stains with the
// mop, wooden planks with the hammer. A cleared object is hidden, not destroyed, and stays
// hidden for the rest of the scene visit; nothing is counted here.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class GameObject;
}

namespace game {

// What one kind of cleanable says while aimed at and when tapped without its tool.
struct CleanableRule {
    std::string toolName;
    std::string hoverNoTool, hoverRightTool, hoverOtherTool;
    std::string tapNoTool, tapOtherTool;
};

namespace cleaning {

enum class Hands { Item, NoTool, RightTool, OtherTool };

const CleanableRule& TrashRule();          // "Dust Bin"
const CleanableRule& RemovableTrashRule();  // "Dust Bin", its own toasts
const CleanableRule& StainRule();          // "Brush"
const CleanableRule& RemovableDustRule();  // "Brush", its own hover and toasts
const CleanableRule& WoodRule();           // "Hammer"

// What the player's hands hold, as a cleanable sees it: a held item first, then the tool.
Hands HandsFor(const CleanableRule& rule);
// Trash and stains: nothing with an item in hand; otherwise the caption for the tool in
// hand (and the interact button for the right one), then the outline on.
Hands Hover(engine::GameObject& self, const CleanableRule& rule);
// The caption of the planks, whatever the hands hold.
void HoverCaption(engine::GameObject& self, const std::string& caption);
// True with the right tool in hand; otherwise the toast for what is held.
bool TapWithRightTool(const CleanableRule& rule);
// The dust puff at the object.
void Puff(engine::GameObject& self);
// Hidden for good, with a light haptic pulse.
void HideWithPulse(engine::GameObject& self);
void SetOutline(engine::GameObject& self, bool on);

}  // namespace cleaning

class DustBinTrash : public engine::Behaviour, public InteractableObjects {
public:
    std::int32_t roomId = 0;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class RemovableTrash : public engine::Behaviour, public InteractableObjects {
public:
    std::int32_t areaId = 0;
    ObjectRelavance relatedTo = ObjectRelavance::Room;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class MopTrash : public ItemPickandPlace, public InteractableObjects {
public:
    std::int32_t roomId = 0;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class RemovableDust : public engine::Behaviour, public InteractableObjects {
public:
    std::int32_t areaId = 0;
    std::string itemName;
    ObjectRelavance relatedTo = ObjectRelavance::Room;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class HammerTrash : public ItemPickandPlace, public InteractableObjects {
public:
    std::int32_t roomId = 0;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class RemovableWoods : public engine::Behaviour, public InteractableObjects {
public:
    std::string itemName;
    ObjectRelavance relatedTo = ObjectRelavance::Room;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

}  // namespace game
