#pragma once
// A bought conveyor belt: placed freely in the world, it joins the warehouse's machines
// when put down inside the warehouse and leaves them when thrown away. A parcel handed
// over with a tap glides onto its placing point; one that comes to rest in its loading
// zone (thrown there, or off the end of another belt) is carried from where it lies.
// Its surface blinks green while it exists.
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/media/Material.h"
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Parcel;
class TriggerArea;

class ConveyorBelt : public ItemPickandPlace, public InteractableObjects, public IRuntimeSpawn {
public:
    static constexpr const char* kHoverParcelText = "Tap to Place Parcel On Belt";
    static constexpr const char* kOutOfSpaceText = "Belt is Out of Space!";
    static constexpr const char* kOccupiedText = "Belt Occupied \u2014 Clear it first!";
    static constexpr const char* kAlreadySelectedText = "Item is already Selected";
    static constexpr const char* kAlreadyPickedText = "Item is already picked";
    static constexpr const char* kPlacedEventPrefix = "BnkConveyorPlcd_";
    static constexpr float kTapLockSeconds = 2.0f;
    static constexpr float kGlideSpeed = 5.0f;
    static constexpr float kGlideSnap = 0.01f;
    static constexpr int kColliderResetFrames = 3;

    bool isPlacingDynamically = false;
    bool isOccupied = false;
    bool isBeltFull = false;
    bool isBeltOcuupied = false;
    bool isInteract = false;
    engine::Ref<engine::Transform> placingPoint;
    std::vector<engine::Ref<engine::Transform>> targetPoints;
    float moveSpeed = 3.0f;
    engine::MaterialPtr mat;
    engine::Color emissionColor{0.0f, 1.0f, 0.0f, 1.0f};
    float blinkDelay = 2.0f;

    void ThrowPickedObjects() override;
    void OnPlaceItemDynamically() override;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void OnNewSpawnItem() override;
    void OnSpawnSavedItem() override;

    // A handed-over parcel glides onto the placing point, then rides.
    void StartMoving(engine::GameObject* parcelObj);
    // A parcel lying at the start of the belt rides from where it is.
    void MoveTargets(engine::GameObject* parcelObj);

    // The player picked up a parcel riding a belt: its carry ends and its belt is free.
    static void ReleaseParcel(Parcel& parcel);
    // A judge took a parcel riding a belt: the belt is no longer occupied by it.
    static void ReleaseParcelToJudge(Parcel& parcel);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Blink();
    engine::Routine UnlockTaps();
    engine::Routine ResetCollidersLater();
    static engine::Routine GlideOnto(engine::Ref<Parcel> parcel, engine::Ref<ConveyorBelt> belt);
    void SetOutline(bool on);
};

// The loading zone at a belt's start: a parcel that stays inside starts riding.
class ConveyorTrigger : public engine::Behaviour {
public:
    engine::Ref<ConveyorBelt> belt;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
