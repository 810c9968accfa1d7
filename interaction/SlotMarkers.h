#pragma once
// Slot markers and what goes with them: `Indicator` shows where an object belongs and
// remembers what occupies it; `CustomerInteraction` is an object the player takes from
// its marker, which shows again; `PlacedItem` hands a tap on to the real object.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class GameObject;
}

namespace game {

class Indicator : public ItemPickandPlace {
public:
    static constexpr const char* kRemoveText = "Calling To remove Item";

    bool isOccupied = false;
    engine::Ref<engine::GameObject> placedItem;

    virtual void OnOccupyIndicator(engine::GameObject* _placedItem);
    virtual void ResetIndicator(engine::GameObject* _heldObject);
    virtual void EnableIndicator();
    virtual void DisablePlacedItem();
    virtual void DecreaseUsedItem() {}
    virtual void ChangePlacedItemCollider(bool _enable);
    virtual void ProcessItem() {}
    bool IsAlreadyOccupied() const { return isOccupied; }
    void RemoveItemFromRoom() {}
};

class CustomerInteraction : public ItemPickandPlace, public InteractableObjects {
public:
    static constexpr const char* kAlreadyPickedText = "Item is already picked";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

class PlacedItem : public engine::Behaviour, public InteractableObjects {
public:
    // The real item: carries an ItemPickandPlace and an InteractableObjects.
    engine::Ref<engine::GameObject> placingItem;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

}  // namespace game
