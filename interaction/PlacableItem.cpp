#include "interaction/PlacableItem.h"

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/UIController.h"

namespace game {
namespace {

void Toast(const char* text) {
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(text);
}

}  // namespace

void PlacableItem::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void PlacableItem::OnHoverItems() {
    if (HandsFull()) return;
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName("Tap To Pick " + itemName, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(true);
}

void PlacableItem::TurnOffOutline() { SetOutline(false); }

void PlacableItem::OnInteract() {
    if (HandsFull()) {
        Toast(kAlreadySelectedText);
        return;
    }
    if (canPlaceDynamically) {
        // Picked up, it no longer stands placed, wherever it stood: thrown instead of placed
        // again, it must not come back solid where it left the hands.
        if (itemsSavingProps) {
            itemsSavingProps->isPlacedRight = false;
            itemsSavingProps->positionSaved = false;
            itemsSavingProps->placedAreaId = -1;
        }
        OnStartItemPlacement();
    } else {
        SetObjectToCam();
    }
    BecomeHeldItem(*this);
}

void PlacableItem::ThrowPickedObjects() {
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        return;
    }
    // A preview cancelled with the interact button goes back into the hands and is
    // thrown from there two frames later.
    SetToHandPose();
    StartThrowRoutine(false);
    OnEndPlacement();
}

void PlacableItem::OnNewSpawnItem() { TakeNewlySpawned(kAlreadyPickedText); }

void PlacableItem::OnSpawnSavedItem() {
    if (!canPlaceDynamically) return;
    SetDefaultValues();
    if (itemsSavingProps && itemsSavingProps->isPlacedRight) ResetDynamicItemColliders(true, true);
    // Thrown and come to rest: back where it lay, loose.
    else if (itemsSavingProps && itemsSavingProps->positionSaved)
        transform().SetPositionAndRotation(itemsSavingProps->itemPosition, itemsSavingProps->itemRotation);
}

}  // namespace game
