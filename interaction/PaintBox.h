#pragma once
// A bought can of paint: picked up with empty hands, or tapped with the empty paint
// brush in hand to load the brush with its uses. An emptied can leaves the bought items.
#include <cstdint>

#include "engine/media/Material.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace game {

class PaintBox : public ItemPickandPlace, public InteractableObjects, public IRuntimeSpawn {
public:
    static constexpr std::int32_t kFullCount = 30;
    static constexpr const char* kUseExistingText = "Use Existing Paint";
    static constexpr const char* kAlreadyPickedText = "Item is already picked";
    static constexpr const char* kToolPickedSuffix = " is already picked";

    engine::MaterialPtr paintMaterial;
    std::int32_t paintCount = kFullCount;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void OnNewSpawnItem() override;
    void OnSpawnSavedItem() override {}

protected:
    void Start() override;

private:
    void SetOutline(bool on);
};

}  // namespace game
