#include "warehouse/ConveyorBelt.h"

#include <string>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/UIController.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelMover.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehousePlacement.h"

namespace game {

using engine::Vector3;

namespace {

constexpr const char* kEmissionKeyword = "_EMISSION";

// The object whose body a trigger saw: the rigid body's, else the collider's own.
engine::GameObject& BodyOf(engine::Collider& c) {
    engine::Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject() : c.gameObject();
}

ConveyorBelt* BeltOf(const Parcel& parcel) {
    engine::GameObject* go = parcel.Conveyorbelt.Get();
    return go ? go->GetComponent<ConveyorBelt>() : nullptr;
}

// A parcel lying in a rack slot, in the van or in a judge's hands stays where it is.
bool FreeToRide(const Parcel& parcel) {
    return !parcel.IsBeingJudged() && !parcel.isOnRack && !parcel.VanArea;
}

void StopMover(Parcel& parcel) {
    if (ParcelMover* mover = parcel.gameObject().GetComponent<ParcelMover>()) mover->StopMoving();
}

}  // namespace

void ConveyorBelt::Awake() {
    // Its own copy, so that belts blink each on their own.
    if (auto* r = gameObject().GetComponent<engine::Renderer>()) mat = r->material();
    if (mat) mat->EnableKeyword(kEmissionKeyword);
}

void ConveyorBelt::OnEnable() { StartCoroutine(Blink()); }

engine::Routine ConveyorBelt::Blink() {
    if (!mat) co_return;
    for (;;) {
        mat->SetEmissionColor(emissionColor);
        co_await engine::Seconds(blinkDelay);
        mat->SetEmissionColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        co_await engine::Seconds(blinkDelay);
    }
}

void ConveyorBelt::SetOutline(bool on) {
    if (auto* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

// ---- hover and tap ----------------------------------------------------------------

void ConveyorBelt::OnHoverItems() {
    if (HoverParcelStation(itemName, kHoverParcelText)) SetOutline(true);
}

void ConveyorBelt::TurnOffOutline() { SetOutline(false); }

void ConveyorBelt::OnInteract() {
    if (isInteract) return;
    GameController* gc = GameController::instance;
    engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr;
    const Parcel* parcel = held ? held->GetComponent<Parcel>() : nullptr;
    if (parcel && isBeltFull) {
        Toast(kOutOfSpaceText);
        return;
    }
    if (held) {
        if (!parcel) return;
        isInteract = true;
        StartCoroutine(UnlockTaps());
        StartMoving(held);
        return;
    }
    if (gc && gc->currentPickedTool.Get()) return;
    if (isBeltOcuupied) {
        Toast(kOccupiedText);
        return;
    }
    if (gc && gc->IsMountedOnTrolley()) {
        Toast(kAlreadySelectedText);
        return;
    }
    StartCarrying();
    BecomeHeldItem(*this);
}

engine::Routine ConveyorBelt::UnlockTaps() {
    co_await engine::Seconds(kTapLockSeconds);
    isInteract = false;
}

// ---- carrying parcels ---------------------------------------------------------------

void ConveyorBelt::StartMoving(engine::GameObject* parcelObj) {
    if (!placingPoint || !parcelObj) return;
    Parcel* parcel = parcelObj->GetComponent<Parcel>();
    if (!parcel) return;
    parcelObj->transform().SetParent(nullptr, true);
    if (GameController* gc = GameController::instance)
        if (gc->currentPicketItem.Get() == parcelObj) gc->currentPicketItem.Reset();
    parcelObj->transform().SetLocalScale(parcel->originalScale);
    // Out of the hands: the pick-up glide must not pull it back.
    parcel->itemCondition = ItemState::ready;
    // Run by the parcel, so that picking it up again ends the glide.
    parcel->StartCoroutine(GlideOnto(engine::Ref<Parcel>(parcel), engine::Ref<ConveyorBelt>(this)));
}

engine::Routine ConveyorBelt::GlideOnto(engine::Ref<Parcel> parcelRef, engine::Ref<ConveyorBelt> beltRef) {
    Parcel* parcel = parcelRef.Get();
    if (!parcel) co_return;
    engine::GameObject& obj = parcel->gameObject();
    engine::Transform& self = obj.transform();
    engine::Rigidbody* body = obj.GetComponent<engine::Rigidbody>();
    if (body) body->SetIsKinematic(true);
    for (;;) {
        ConveyorBelt* belt = beltRef.Get();
        const engine::Transform* point = belt ? belt->placingPoint.Get() : nullptr;
        if (!point) co_return;
        if (Vector3::Distance(self.position(), point->position()) <= kGlideSnap) {
            self.SetPosition(point->position());
            const Vector3 own = self.eulerAngles();
            self.SetEulerAngles(Vector3(own.x, own.y, point->eulerAngles().z));
            for (engine::Collider* c : obj.GetComponents<engine::Collider>()) {
                c->SetEnabled(true);
                c->SetIsTrigger(false);
            }
            if (body) body->SetIsKinematic(false);
            belt->MoveTargets(&obj);
            co_return;
        }
        self.SetPosition(Vector3::MoveTowards(self.position(), point->position(),
                                              kGlideSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

void ConveyorBelt::MoveTargets(engine::GameObject* parcelObj) {
    if (!parcelObj) return;
    Parcel* parcel = parcelObj->GetComponent<Parcel>();
    if (!parcel) return;
    ParcelMover* mover = parcelObj->GetComponent<ParcelMover>();
    if (!mover) mover = parcelObj->AddComponent<ParcelMover>();
    // Unfrozen too: a parcel halted on the last belt would otherwise hang where it drops.
    mover->Resume();
    parcel->Conveyorbelt.Reset(&gameObject());
    isBeltOcuupied = true;
    mover->StartMoving(targetPoints, moveSpeed, placingPoint);
}

void ConveyorBelt::ReleaseParcel(Parcel& parcel) {
    // Also within the short wait past the last point, where the parcel no longer counts
    // as riding but its carry would still drop it out of the hands.
    StopMover(parcel);
    if (ConveyorBelt* belt = BeltOf(parcel); belt && parcel.isOnBelt) {
        belt->isBeltFull = false;
        belt->isBeltOcuupied = false;
    }
    parcel.isOnBelt = false;
    parcel.Conveyorbelt.Reset();
}

void ConveyorBelt::ReleaseParcelToJudge(Parcel& parcel) {
    if (ConveyorBelt* belt = BeltOf(parcel); belt && parcel.isOnBelt) belt->isBeltOcuupied = false;
    // Also within the short wait past the last point: the carry would drop it mid-walk.
    StopMover(parcel);
    parcel.isOnBelt = false;
    parcel.Conveyorbelt.Reset();
}

// ---- the belt itself: bought, placed, thrown, restored --------------------------------

engine::Routine ConveyorBelt::ResetCollidersLater() {
    co_await engine::Frames(kColliderResetFrames);
    if (isPlacingDynamically) co_return;
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetIsTrigger(false);
}

void ConveyorBelt::OnNewSpawnItem() {
    isOccupied = false;
    TakeNewlySpawned(kAlreadyPickedText);
}

void ConveyorBelt::OnPlaceItemDynamically() {
    if (!CanPlaceHere(*this)) return;
    SettleWherePlaced(*this);
    // Without a record the belt keeps no place anywhere.
    if (itemsSavingProps && PlacedInWarehouse(*this)) {
        if (!itemsSavingProps->isPlacedRight) {
            RewardXps(0);
            if (GameManager* gm = GameManager::instance)
                gm->CallFireBase(PlacedEventName(kPlacedEventPrefix, *itemsSavingProps));
            if (WarehouseManager* wm = WarehouseManager::instance)
                wm->AddNewMachine(&gameObject());
            else
                LogSkipped("WarehouseManager", "AddNewMachine", gameObject().name());
        }
        itemsSavingProps->isPlacedRight = true;
    }
    OnEndPlacement();
    isOccupied = false;
    // Every confirmed placement empties the hands; a belt still "held" after it was put
    // down would be thrown away by the next tap at nothing.
    ClearHeldItem();
    if (itemsSavingProps && itemsSavingProps->isPlacedRight) {
        isPlacingDynamically = false;
        StartCoroutine(ResetCollidersLater());
    }
}

void ConveyorBelt::ThrowPickedObjects() {
    // A belt that goes back onto its recorded place stays one of the warehouse's.
    const bool backInPlace = canPlaceDynamically && itemsSavingProps && itemsSavingProps->isPlacedRight;
    if (!backInPlace) {
        if (WarehouseManager* wm = WarehouseManager::instance)
            wm->RemoveMachine(&gameObject());
        else
            LogSkipped("WarehouseManager", "RemoveMachine", gameObject().name());
    }
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        return;
    }
    isPlacingDynamically = false;
    if (!backInPlace) {
        ThrowFromHands(*this, false);
        StartCoroutine(ResetCollidersLater());
        return;
    }
    ResetDynamicItemColliders(true, true);
    StartCoroutine(ResetCollidersLater());
    gameObject().SetLayer(defaultLayer);
    transform().SetPositionAndRotation(itemsSavingProps->itemPosition, itemsSavingProps->itemRotation);
    ClearHeldItem();
    OnEndPlacement();
    isOccupied = false;
}

void ConveyorBelt::OnSpawnSavedItem() {
    if (!canPlaceDynamically) return;
    isOccupied = false;
    if (!RestoreSavedPose(*this)) return;
    if (objectRelatedTo == ObjectRelavance::Warehouse) {
        if (WarehouseManager* wm = WarehouseManager::instance)
            wm->AddSavedMachine(&gameObject());
        else
            LogSkipped("WarehouseManager", "AddSavedMachine", gameObject().name());
    }
    ResetDynamicItemColliders(true, true);
    StartCoroutine(ResetCollidersLater());
}

// ---- the loading zone -----------------------------------------------------------------

void ConveyorTrigger::OnTriggerEnter(engine::Collider& other) {
    ConveyorBelt* b = belt.Get();
    if (b && BodyOf(other).CompareTag("Parcel")) b->isBeltFull = true;
}

void ConveyorTrigger::OnTriggerExit(engine::Collider& other) {
    ConveyorBelt* b = belt.Get();
    if (b && BodyOf(other).CompareTag("Parcel")) b->isBeltFull = false;
}

void ConveyorTrigger::OnTriggerStay(engine::Collider& other) {
    ConveyorBelt* b = belt.Get();
    engine::GameObject& body = BodyOf(other);
    if (!b || !body.CompareTag("Parcel")) return;
    Parcel* parcel = body.GetComponent<Parcel>();
    if (parcel && !FreeToRide(*parcel)) return;
    body.transform().SetRotation(engine::Quaternion::identity());
    if (parcel && !parcel->isOnBelt) {
        parcel->isOnBelt = true;
        b->MoveTargets(&body);
    }
}

}  // namespace game
