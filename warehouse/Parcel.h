#pragma once
// The warehouse's unit of work: a box the player picks up, carries, puts on stations and
// hands to a judge. A delivery parcel draws its declaration, route, address and weight
// once, on its first frame; a walk-in customer's box has fixed, always valid details.
// The parcel remembers where it lies and, when picked up, releases itself from there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// Stations a parcel can lie on; each is built in its own file.
class WeightMachine;
class CounterComputer;
class ConveyorBelt;
class ParcelMover;
class StorageRack;
class VanParcelTrigger;
class ParcelTriggerChecker;

enum class ParcelType { SpawnInTruck = 0, SpawnOnCounter = 1 };

// A delivery route; saved records keep the number.
enum class ValidAreaType { ByAir = 0, ByRoad = 1, BySea = 2, ByTrain = 3 };

// One product type: its picture and the inclusive range of a correct weight (kg).
struct TypeData {
    std::string sprite;
    std::int32_t minWeight = 0;
    std::int32_t maxWeight = 0;
};

class Parcel : public ItemPickandPlace, public InteractableObjects {
public:
    static constexpr float kFlagValidBelow = 0.8f;     // a flag draw u <= this is valid
    static constexpr int kOverweightFrom = 90;          // a weight draw r >= this is overweight
    static constexpr int kOverweightMin = 2, kOverweightMax = 15;
    static constexpr float kGlideSpeed = 5.0f;          // units/s onto a station
    static constexpr float kGlideSnap = 0.01f;
    static constexpr float kGlideSettleSeconds = 0.5f;  // kinematic after the snap
    static constexpr float kNudgeDelay = 0.1f;
    static constexpr const char* kNudgeMethod = "MoveOnce";
    static constexpr const char* kHoverText = "Tap to Pick Parcel!";
    static constexpr const char* kItemAlreadyPicked = "Item Already Picked";
    static constexpr const char* kFollowTutorial = "Follow Tutorial Instruction";

    engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
    bool isTransferring = false;
    bool isPlayerInteractingBox = false;
    ParcelType parcelType = ParcelType::SpawnInTruck;
    std::vector<std::string> validFlagSprites, invalidFlagSprites;
    engine::Ref<engine::GameObject> finalFlag;
    bool isParcelDetailsValid = false;
    std::string roadTagSprites, airTagSprites, railTagSprites, seaTagSprites;
    ValidAreaType validRouteType = ValidAreaType::ByAir;
    engine::Ref<engine::GameObject> finalTag;
    engine::Ref<engine::Image> finalTagImage;
    bool isOnCounter = false;
    bool isOnWeightMachine = false;
    engine::Ref<engine::GameObject> Sticker;
    bool isStickerValid = false;
    bool isHaveSticker = false;
    std::string ValidSticker, InvalidSticker;
    engine::Ref<engine::GameObject> Address;
    std::vector<std::string> addressSprites;
    std::vector<TypeData> types;
    engine::Ref<engine::GameObject> finalType;
    std::int32_t typeIndex = -1;  // the entry of `types` drawn or restored; -1 for none
    bool isWeightValid = false;
    std::int32_t FinalWeight = 0;
    engine::Ref<engine::Image> finalFlagImage, finalAddressimage;
    float moveDistance = 1.0f;
    float moveSpeed = 2.0f;
    // The scale and the inspection counter objects (carrying WeightMachine / CounterComputer).
    engine::Ref<engine::GameObject> WeightMachine, Counter;
    bool isOnBelt = false;
    engine::Ref<engine::GameObject> Conveyorbelt;  // carries a ConveyorBelt
    bool isInteract = false;
    engine::Ref<engine::GameObject> Area;     // carries a ParcelTriggerChecker
    engine::Ref<engine::GameObject> VanArea;  // carries a VanParcelTrigger
    bool spawnInVan = false;
    bool isOnRack = false;
    engine::Ref<engine::GameObject> rack;  // carries a StorageRack
    std::int32_t shelfId = 0;
    engine::Ref<engine::Transform> rackPlacingPoint;
    bool isCustomerServed = false;

    // Aim ray.
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    void ThrowPickedObjects() override;

    // Stations take the parcel: the inspection counter and the scale.
    void MoveTowardTargetPoint(engine::Transform* targetPoint);
    void MoveTowardWeightTargetPoint(engine::Transform* targetPoint);
    // A sticker goes on (both counters).
    void StickerSprite(const std::string& sprite, bool status);
    // A rack shelf takes or recreates the parcel.
    void SetRackData(bool _set, engine::GameObject* _rack, int _shelfId, engine::Transform* _placingPoint);
    // After a rack shelf or the van restored the four facts: the product type saved with
    // them (`RestoreType`, before the details), the route label, then a weight in the
    // type's correct or overweight range, the sticker and the flag.
    void addRoute();
    void AddDetailsOnParcel();
    // Takes back the type whose picture is `sprite`; an unknown or empty one (a record
    // from before types were saved) gets a type drawn anew. Shows its picture.
    void RestoreType(const std::string& sprite);
    // The picture of the parcel's type, "" without one.
    std::string TypeSprite() const;
    // Right after a batch creates the parcel: the nudge 0.1 s later.
    void SpawnInVanParcel();
    void GetRefOfWeightMachine(engine::GameObject* machine) { WeightMachine.Reset(machine); }
    void GetRefOfCounter(engine::GameObject* counter) { Counter.Reset(counter); }

    // The draws, in this order, on the first frame (public for the stations that recreate parcels).
    void addFlagOnParcel();
    void AddDeliveryRouteOnParcel();
    void addAddressOnParcel();
    void SelectRandomType();
    void MoveOnce();

    // Not to be picked (a judge is walking it out).
    bool IsBeingJudged() const { return isBeingJudged_; }
    void MarkBeingJudged() { isBeingJudged_ = true; }

    // The route tag picture of a route.
    const std::string& TagSpriteOf(ValidAreaType route) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DrawDetails();
    void SetImage(engine::Image* image, const std::string& sprite);
    void ShowObject(const engine::Ref<engine::GameObject>& obj, bool show);
    void SetRoute(ValidAreaType route);
    void SetOutline(bool on);
    bool RefusedByTutorial();
    void ApplyTutorialOverrides();
    bool RefusedAsCounterBox();
    void ReleaseFromPlaces();
    void PayPickUpHealth();
    void Glide(engine::Transform* targetPoint, bool toCounter);
    engine::Routine GlideRoutine(engine::Ref<engine::Transform> target);

    bool isBeingJudged_ = false;
};

}  // namespace game
