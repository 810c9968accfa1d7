#pragma once
// A bought decoration or piece of furniture: picked into the hands and thrown, or
// placed freely with the preview. Its record follows it into the save.
#include "core/ItemSavingProps.h"
#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class Outline;
}

namespace game {

class PlacableItem : public ItemPickandPlace, public InteractableObjects, public IRuntimeSpawn {
public:
    static constexpr const char* kAlreadySelectedText = "Item is already Selected";
    static constexpr const char* kAlreadyPickedText = "Item is already picked";

    void ThrowPickedObjects() override;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void OnNewSpawnItem() override;
    void OnSpawnSavedItem() override;

private:
    void SetOutline(bool on);
};

}  // namespace game
