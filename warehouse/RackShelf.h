#pragma once
// One shelf of a storage rack: a fixed row of parcel slots, written to the preference
// store at every change and filled again with parcels when the game scene starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Parcel;

// One parcel slot and the check results of the parcel it holds (kept after it is freed).
struct StorageRackItemPlacer {
    engine::Ref<engine::Transform> placerPoint;
    bool isOccupied = false;
    engine::Ref<engine::GameObject> placedItemRef;
    bool isRackParcelValid = false;
    bool weightValid = false;
    bool stickerValid = false;
    bool stickerHave = false;
    std::int32_t validRouteType = 0;
    std::string productType;  // the parcel's type picture; "" when not known (older saves)
};

class RackShelf : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kWrongItemText = "Can Not Place This Item In Rack";
    static constexpr const char* kFullText = "This Shelf Is Full";
    static constexpr const char* kUnknownRack = "RackUNK";

    engine::Ref<engine::GameObject> containingRack;
    engine::Ref<engine::Transform> placersContainer;
    std::vector<StorageRackItemPlacer> rackItemPlacers;
    std::int32_t shelfIndex = 0;
    std::vector<engine::Prefab> parcelPrefabs;
    bool _isSpawning = false;

    // The containing rack's id, or "RackUNK" while it has none.
    std::string RackKey() const;
    std::string PrefKeyBase() const;
    std::string PrefKeyOcc() const { return PrefKeyBase() + ":OCC"; }
    std::string PrefKeyValid() const { return PrefKeyBase() + ":VALID"; }
    std::string PrefKeyRoute() const { return PrefKeyBase() + ":ROUTE"; }
    std::string PrefKeyWeight() const { return PrefKeyBase() + ":WGT"; }
    std::string PrefKeyStkValid() const { return PrefKeyBase() + ":STKVALID"; }
    std::string PrefKeyStkHave() const { return PrefKeyBase() + ":STKHAVE"; }
    // The slots' product types: without it a restored parcel's type picture and weight
    // would not agree with the facts kept for it.
    std::string PrefKeyType() const { return PrefKeyBase() + ":TYPE"; }

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    void SaveShelf();
    void LoadShelf();
    void SpawnMissingPlacedItems(int _prefabIndex);
    // Frees the slot at the point and saves the shelf; false when no slot is there.
    bool ClearPlacerAndSave(const engine::Transform* _placerPoint);
    engine::Routine LoadWhenRackIdReady();

    bool HasParcel() const;

protected:
    void Start() override;

private:
    InteractableObjects* Rack() const;
    void PutParcel(Parcel& _parcel);
};

// Forwards the aim ray's calls to the rack it sits on.
class RackPlacabaleDetector : public engine::Behaviour, public InteractableObjects {
public:
    engine::Ref<engine::GameObject> rackReference;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
};

// The same forwarding for empty hands only; it is not aimable (it declares no
// interactable interface), so only a caller holding it directly reaches the rack.
class RackPickableDetector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rackReference;

    void OnHoverItems();
    void OnInteract();
    void TurnOffOutline();
};

}  // namespace game
