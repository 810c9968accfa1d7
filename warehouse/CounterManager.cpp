/*
 * Makes the open box on the desk, moves the customer's item into it along an arc and turns the
 * box's flaps. The desk registers itself as the instance through which a tapped item finds the
 * current box. The item then claims the box by its isOccupied flag, schedules the closing of the
 * flaps and hops in; the confirm button comes on after it has landed. The flaps have no animation
 * of their own: opening and closing only set target rotations, which Update approaches frame by
 * frame.
 */
#include "warehouse/CounterManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/WarehouseCounterUI.h"
#include "warehouse/WarehouseCustomer.h"

namespace game {

namespace {

// Under `parent` with zero local position and identity local rotation.
void SeatBoxUnder(engine::Transform& child, engine::Transform* parent) {
    child.SetParent(parent, false);
    child.SetLocalPosition(engine::Vector3());
    child.SetLocalRotation(engine::Quaternion::identity());
}

// No customer counts the same as one that has left.
bool StillAtCounter(const WarehouseCustomer* customer) {
    return customer && customer->customerStatus == warehouseCustomerStatus::AtCounter;
}

}  // namespace

// ---- the desk ------------------------------------------------------------------------

void CounterManager::Awake() { instance = this; }

void CounterManager::OnDestroy() {
    // A newer desk may already have taken over the instance, and destroying the older one must not
    // unregister it.
    if (instance == this) instance = nullptr;
}

engine::GameObject* CounterManager::SpawnParcelOnTable() {
    engine::Transform* at = SpawnPoint.Get();
    if (!at || !ParcelOnTable.build) {
        engine::Debug::LogWarning("CounterManager: no box template or spawn point; no box on the counter");
        return nullptr;
    }
    engine::GameObject* box = engine::Instantiate(ParcelOnTable, at->position(), at->rotation(), at);
    if (!box) return nullptr;
    SeatBoxUnder(box->transform(), at);
    // Replaces the reference without destroying a box made earlier; removing that one is the work
    // of DeleteParcelFromTable.
    SpawnedParcel.Reset(box);
    return box;
}

void CounterManager::SpawnParcelOnTableWithDelay() { StartCoroutine(SpawnParcelLater()); }

engine::Routine CounterManager::SpawnParcelLater() {
    co_await engine::Seconds(kNextBoxDelay);
    // A box for a customer who has left, or a second one, would lie there for nobody.
    WarehouseCustomer* customer = CustomerAtCounter.Get();
    if (!StillAtCounter(customer) || SpawnedParcel.Get()) co_return;
    // The new box is recorded with the customer as well as with the desk. A direct call to
    // SpawnParcelOnTable records it with the desk only.
    if (engine::GameObject* box = SpawnParcelOnTable()) customer->SpawnedParcelOnTable.Reset(box);
}

void CounterManager::DeleteParcelFromTable() {
    if (engine::GameObject* box = SpawnedParcel.Get()) engine::Destroy(box);
    // Cleared at once, so SpawnParcelLater finds the desk empty no matter when the destruction
    // takes effect.
    SpawnedParcel.Reset();
}

void CounterManager::AddStickerOnParcel(const std::string& sprite, bool valid) {
    engine::GameObject* box = SpawnedParcel.Get();
    if (Parcel* parcel = box ? box->GetComponent<Parcel>() : nullptr) parcel->StickerSprite(sprite, valid);
}

// ---- the customer's item ---------------------------------------------------------------

// Ease in and out with flat ends: the hermite of (0, 0) and (1, 1) with zero tangents.
float CustomerSpawnedItems::moveCurve(float t) {
    // The clamp lets callers pass a time past the end. For example, 0.25 gives 0.156, 0.5 gives
    // 0.5, 0.75 gives 0.844, and 1.1 gives 1.
    const float x = engine::Mathf::Clamp01(t);
    return x * x * (3.0f - 2.0f * x);
}

void CustomerSpawnedItems::OnInteract() {
    const CounterManager* desk = CounterManager::instance;
    engine::GameObject* box = desk ? desk->SpawnedParcel.Get() : nullptr;
    if (!box) return;
    auto* flaps = box->GetComponent<ParcelOpenAndClose>();
    if (!flaps) return;
    Parcel.Reset(box);
    if (flaps->isOccupied) {
        stations::Toast(kBoxFullText);
        return;
    }
    targetPoint = flaps->ItemPoint;
    // Claimed at the tap and not on landing, so a second item tapped during the hop is turned
    // away.
    flaps->isOccupied = true;
    // The delay counts from the tap. With the default hop of 1.2 seconds the flaps start to close
    // 0.3 seconds after landing; a moveDuration above 1.5 would have them closing on an item still
    // in the air.
    flaps->CloseDoor(kCloseFlapsAfter);
    transform().SetParent(nullptr, true);
    transform().SetParent(targetPoint.Get(), true);
    if (!isMoving) StartCoroutine(Hop());
}

engine::Routine CustomerSpawnedItems::Hop() {
    stations::ReportCollectionStep("Press_Item");
    isMoving = true;
    engine::Transform& t = transform();
    const engine::Vector3 start = t.position();
    const engine::Transform* target = targetPoint.Get();
    // The end is fixed when the hop starts, so a target that moves later is not followed. With no
    // target the item rises and falls on the spot.
    const engine::Vector3 end = target ? target->position() : start;
    float elapsed = 0.0f;
    // A moveDuration of zero skips the loop, which also avoids dividing by it, and the item goes
    // straight to its end.
    while (elapsed < moveDuration) {
        elapsed += engine::Time::deltaTime();
        const float s = moveCurve(elapsed / moveDuration);
        engine::Vector3 at = start + (end - start) * engine::Mathf::Clamp01(s);
        // The arc is added on top of the straight path: nothing at the start, the full popupHeight
        // at s = 0.5, and practically nothing at s = 1.
        at.y += popupHeight * std::sin(s * engine::Mathf::PI);
        t.SetPosition(at);
        co_await engine::NextFrame();
    }
    // Removes the rounding left by the sine and covers the case where the loop never ran.
    t.SetPosition(end);
    isMoving = false;
    // In the box for good: it cannot be tapped again.
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (WarehouseCounterUI* panel = WarehouseCounterUI::instance) panel->EnableConfirmBtn(true);
}

// ---- the box's flaps -------------------------------------------------------------------

void ParcelOpenAndClose::Start() {
    leftTarget = rightTarget = engine::Quaternion::Euler(closeX, 0.0f, 0.0f);
    // A box marked spawnInVan starts closed; any other, including one without a Parcel component,
    // starts opening at once.
    const Parcel* parcel = gameObject().GetComponent<Parcel>();
    if (!parcel || !parcel->spawnInVan) OpenDoor();
}

void ParcelOpenAndClose::OpenDoor() {
    // Only the targets change here; Update does the turning.
    isOpen = true;
    leftTarget = engine::Quaternion::Euler(openXLeft, 0.0f, 0.0f);
    rightTarget = engine::Quaternion::Euler(openXRight, 0.0f, 0.0f);
}

void ParcelOpenAndClose::CloseDoor(double delay) { StartCoroutine(CloseLater(delay)); }

engine::Routine ParcelOpenAndClose::CloseLater(double delay) {
    co_await engine::Seconds(delay);
    leftTarget = rightTarget = engine::Quaternion::Euler(closeX, 0.0f, 0.0f);
}

void ParcelOpenAndClose::Update() {
    // A share of the remaining turn, so the flaps start fast and slow down near the target. At 60
    // frames a second and speed 2 it is about 0.033 a frame.
    const float share = engine::Time::deltaTime() * speed;
    if (engine::Transform* left = leftDoor.Get())
        left->SetLocalRotation(engine::Quaternion::Lerp(left->localRotation(), leftTarget, share));
    if (engine::Transform* right = rightDoor.Get())
        right->SetLocalRotation(engine::Quaternion::Lerp(right->localRotation(), rightTarget, share));
}

}  // namespace game
