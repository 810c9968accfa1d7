#pragma once
// A storage rack: a bought item carried and placed freely, registered with the warehouse
// when placed in its area, whose shelves hold parcels across sessions. Its persistent id
// (drawn once from a counter in the preference store) names its shelves' keys.
#include <cstdint>
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/Material.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"
#include "warehouse/WarehouseManager.h"

namespace engine {
class GameObject;
}

namespace game {

class StorageRack : public ItemPickandPlace, public InteractableObjects, public IRuntimeSpawn {
public:
    static constexpr const char* kPlacedEventPrefix = "BnkConveyorPlcd_";
    static constexpr const char* kNotEmptyText = "Empty this rack before you can throw it away.";
    static constexpr const char* kAlreadySelectedText = "Item is already Selected";
    static constexpr const char* kParcelHoverText = "Tap to Place Parcel On Rack";
    static constexpr const char* kEmissionKeyword = "_EMISSION";

    bool isPlacingDynamically = false;
    bool isOccupied = false;
    std::vector<engine::Ref<engine::GameObject>> RackShelf;  // the shelf objects, in order
    engine::MaterialPtr mat;
    std::int32_t rackId = 0;

    void ThrowPickedObjects() override;
    void OnPlaceItemDynamically() override;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void OnNewSpawnItem() override;
    void OnSpawnSavedItem() override;

    void EnsureRackId();
    bool IsInsideArea(AreaType _type) const;
    // Flips the stored parcels' colliders: off while the rack is carried, on again after.
    void ResetRackBaseParcelCollider();
    engine::Routine ResetRackBaseCollider();
    // A shelf slot holds a parcel.
    bool HoldsParcels() const;

protected:
    void Start() override;

private:
    void SetOutline(bool _on);
};

}  // namespace game
