#pragma once
// A delivered box holding one catalogue item. Picked into the hands (or into free
// placement for boxes of freely placeable items), carried, placed or thrown; opened from
// the HUD's box panel, it gives way to its item and its record to the item's.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"
#include "store/ItemData.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Box : public ItemPickandPlace, public InteractableObjects, public IBoxedItem {
public:
    static constexpr const char* kHoverText = "Tap to Pick Box!";
    static constexpr const char* kHandsFullText = "Item Already Picked";

    ItemData itemData;
    std::vector<engine::Ref<engine::SpriteRenderer>> boxItemImages;  // all show the item's picture
    bool isPlayerInteractingBox = false;
    int storageRackShelfIndex = -1;
    bool isAtTrolley = false;

    void Update() override;
    void ThrowPickedObjects() override;
    void OnPlaceItemDynamically() override;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    void RefrenceBoxItemData(const ItemData& _ItemData) override;
    // Opens the box: the item is made, takes over a new record, and the box goes.
    void SpawnFurnitureItems();
    void OnPlaceInRack(int _rackId, int _shlefIndex, engine::Transform* _placerPoint);
    void OnSpawnSavedItem(const engine::Vector3& _defaultPosition);

private:
    // Where the preview held the box last frame.
    enum class PreviewSpot { None, InHands, OnSurface };
    PreviewSpot previewSpot = PreviewSpot::None;

    void PlaceDynamically();
    // From the hands onto a surface: unparented, its own colliders triggers, the body
    // free of gravity and still, the children's colliders off.
    void LeaveHandsForPreview();
    void SetOutline(bool on);
    // Put down on a trolley (the area volume entered last), it rides along with it.
    void RideTrolley();
};

}  // namespace game
