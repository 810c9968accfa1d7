/*
 * Ties together a placed object, the marker of its slot and a proxy that can be tapped in the
 * object's place. Occupying a marker hides it and stores the object; picking that object up goes
 * back through the marker, which frees the slot and shows it again. The proxy forwards its tap to
 * the real object's OnInteract and then switches itself off. Both pick-up paths give way while
 * HandsFull() holds.
 */
#include "interaction/SlotMarkers.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "hud/UIController.h"

namespace game {
namespace {

void SetMarkerOutline(engine::GameObject& go, bool on) {
    if (engine::Outline* o = go.GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void SetMarkerCollider(engine::GameObject* go, bool on) {
    if (!go) return;
    if (engine::Collider* c = go->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

}  // namespace

// ---- slot marker ------------------------------------------------------------------

void Indicator::OnOccupyIndicator(engine::GameObject* _placedItem) {
    placedItem.Reset(_placedItem);
    isOccupied = true;
    gameObject().SetActive(false);
}

// A null argument frees the slot whoever fills it. A non-null one must be the stored object, so an
// item that was not placed here cannot free the slot of another.
void Indicator::ResetIndicator(engine::GameObject* _heldObject) {
    if (!isOccupied) return;
    if (_heldObject && _heldObject != placedItem.Get()) return;
    if (_heldObject) engine::Debug::Log(kRemoveText);
    isOccupied = false;
    placedItem.Reset();
}

void Indicator::EnableIndicator() {
    if (!isOccupied) gameObject().SetActive(true);
}

// The item is hidden but stays recorded, so the slot remains occupied. Its collider is switched
// back on so that the item can be hit again once it is reactivated.
void Indicator::DisablePlacedItem() {
    engine::GameObject* item = placedItem.Get();
    if (!item) return;
    item->SetActive(false);
    SetMarkerCollider(item, true);
}

void Indicator::ChangePlacedItemCollider(bool _enable) { SetMarkerCollider(placedItem.Get(), _enable); }

// ---- object taken from its marker ----------------------------------------------------

void CustomerInteraction::OnHoverItems() {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", itemName)) {
        ui->DisplayHoverObjectName(itemName, true, HoverInstructionType::Unknown);
        ui->OnChangeInteraction(0, true);
    }
    SetMarkerOutline(gameObject(), true);
}

void CustomerInteraction::TurnOffOutline() { SetMarkerOutline(gameObject(), false); }

void CustomerInteraction::OnInteract() {
    if (HandsFull()) {
        if (UIController* ui = UIController::InstanceFor("DisplayInstructions", kAlreadyPickedText))
            ui->DisplayInstructions(kAlreadyPickedText);
        return;
    }
    SetObjectToCam();
    engine::Debug::Log(gameObject().name() + " Interacted");
    BecomeHeldItem(*this);
    if (indicator.empty() || !indicator.front()) return;
    // The sign test comes before the cast, because -1 as a size_t would be a huge number. With 2
    // markers, 0 and 1 pass.
    if (currentIndicator < 0 || static_cast<std::size_t>(currentIndicator) >= indicator.size()) return;
    engine::GameObject* markerObject = indicator[static_cast<std::size_t>(currentIndicator)].Get();
    if (Indicator* marker = markerObject ? markerObject->GetComponent<Indicator>() : nullptr) {
        // EnableIndicator does nothing while isOccupied is true, so the slot has to be freed
        // first. If the marker holds some other object, the reset is refused and the marker stays
        // as it was.
        marker->ResetIndicator(&gameObject());
        marker->EnableIndicator();
    }
}

// ---- proxy ---------------------------------------------------------------------------

void PlacedItem::OnHoverItems() {
    if (HandsFull()) return;
    engine::GameObject* real = placingItem.Get();
    const ItemPickandPlace* item = real ? real->GetComponent<ItemPickandPlace>() : nullptr;
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", "Tap To Pick"))
        ui->DisplayHoverObjectName("Tap To Pick " + (item ? item->itemName : std::string()), true,
                                   HoverInstructionType::General);
    SetMarkerOutline(gameObject(), true);
}

void PlacedItem::OnInteract() {
    if (HandsFull()) return;
    engine::GameObject* real = placingItem.Get();
    if (InteractableObjects* target = real ? real->GetComponent<InteractableObjects>() : nullptr) target->OnInteract();
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, -1);
    // The outline goes off before the object does, so the proxy is not still lit when it is shown
    // again.
    SetMarkerOutline(gameObject(), false);
    gameObject().SetActive(false);
}

void PlacedItem::TurnOffOutline() { SetMarkerOutline(gameObject(), false); }

}  // namespace game
