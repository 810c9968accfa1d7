#include "interaction/DoorOpen.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "hud/UIController.h"

namespace game {

using engine::Vector3;

void DoorOpen::Start() {
    initialDoorAngle = transform().localEulerAngles();
    targetPositions.clear();
}

void DoorOpen::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void DoorOpen::OnHoverItems() {
    if (isDoorHaveBtn) return;
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(interactName, true, -1);
        if (tapOpenOnly) ui->OnChangeInteraction(0, true);
    }
    SetOutline(true);
}

void DoorOpen::OnInteract() {
    if (isDoorHaveBtn) return;
    if (isLock) {
        // A toast: the hover caption is rewritten by the next frame's aim, before anyone reads it.
        if (UIController* ui = UIController::instance) ui->DisplayInstructions(kLockedText);
        return;
    }
    InteractWithDoor(!isOpen);
}

void DoorOpen::TurnOffOutline() { SetOutline(false); }

void DoorOpen::InteractWithDoor(bool _open) {
    if (_open == isOpen) return;
    isOpen = _open;
    isInInteraction = true;
    transition = 0.0f;
    if (isSlidingDoor) targetPositions = _open ? doorsOpenPositions : doorClosePositions;
    if (isWindow && transform().childCount() > 0) {
        targetScale = transform().children()[0]->localScale();
        targetScale.y = _open ? doorOpenAngle : doorCloseAngle;
    }
    targetRotation = engine::Quaternion::Euler(initialDoorAngle.x, _open ? doorOpenAngle : doorCloseAngle,
                                               initialDoorAngle.z);
}

void DoorOpen::OnStayInTrigger() {
    if (!isOpen) InteractWithDoor(true);
}

void DoorOpen::OnCustomerOpenDoor() {
    if (!isLock) InteractWithDoor(true);
}

void DoorOpen::OnCustomerCloseDoor() { InteractWithDoor(false); }

void DoorOpen::OnPlayerEnterTrigger(bool _open) {
    if (!_open || !isLock) InteractWithDoor(_open);
}

void DoorOpen::Update() {
    if (!isInInteraction) return;
    const float t = engine::Mathf::Clamp01(transition);
    engine::Transform& self = transform();
    if (isSlidingDoor) {
        const auto& children = self.children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (i >= targetPositions.size()) {
                engine::Debug::Log("Invalid Door Close Position");
                continue;
            }
            Vector3 p = children[i]->localPosition();
            p += (targetPositions[i] - p) * t;
            children[i]->SetLocalPosition(p);
        }
    } else if (isWindow) {
        if (self.childCount() > 0) {
            engine::Transform* leaf = self.children()[0];
            Vector3 s = leaf->localScale();
            s += (targetScale - s) * t;
            leaf->SetLocalScale(s);
        }
    } else {
        self.SetLocalRotation(engine::Quaternion::Slerp(self.localRotation(), targetRotation, t));
    }
    transition += engine::Time::deltaTime() * smooth;
    if (transition >= 1.0f) Finish();
}

void DoorOpen::Finish() {
    transition = 0.0f;
    isInInteraction = false;
    engine::Transform& self = transform();
    if (isSlidingDoor) {
        const auto& children = self.children();
        const size_t n = std::min(children.size(), targetPositions.size());
        for (size_t i = 0; i < n; ++i) children[i]->SetLocalPosition(targetPositions[i]);
    } else if (isWindow) {
        if (self.childCount() > 0) self.children()[0]->SetLocalScale(targetScale);
    } else {
        self.SetLocalRotation(targetRotation);
    }
}

// ---- trigger volumes -------------------------------------------------------------

namespace {

DoorOpen* DoorOf(const engine::Ref<engine::GameObject>& door) {
    engine::GameObject* go = door.Get();
    return go ? go->GetComponent<DoorOpen>() : nullptr;
}

}  // namespace

void TriggerDetecter::OnTriggerEnter(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (!d) return;
    const engine::GameObject& body = other.gameObject();
    if (body.CompareTag("Customer")) {
        d->OnCustomerOpenDoor();
    } else if (body.CompareTag("Player")) {
        d->OnPlayerEnterTrigger(true);
    } else if (body.CompareTag("Employee")) {
        engine::Debug::Log("Employee triggered");
        d->OnCustomerOpenDoor();
    } else if (body.CompareTag("trolly")) {
        engine::Debug::Log("trolly triggered");
        d->OnCustomerOpenDoor();
    }
}

void TriggerDetecter::OnTriggerStay(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (d && (other.gameObject().CompareTag("Customer") || other.gameObject().CompareTag("Player")))
        d->OnStayInTrigger();
}

void TriggerDetecter::OnTriggerExit(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (!d) return;
    const engine::GameObject& body = other.gameObject();
    if (body.CompareTag("Customer") || body.CompareTag("Employee"))
        d->OnCustomerCloseDoor();
    else if (body.CompareTag("Player"))
        d->OnPlayerEnterTrigger(false);
}

void VanTriggerDetecter::OnTriggerEnter(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (d && (other.gameObject().CompareTag("Truck") || other.gameObject().CompareTag("Customer")))
        d->OnCustomerOpenDoor();
}

void VanTriggerDetecter::OnTriggerStay(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (d && (other.gameObject().CompareTag("Truck") || other.gameObject().CompareTag("Customer")))
        d->OnStayInTrigger();
}

void VanTriggerDetecter::OnTriggerExit(engine::Collider& other) {
    DoorOpen* d = DoorOf(door);
    if (d && (other.gameObject().CompareTag("Truck") || other.gameObject().CompareTag("Customer")))
        d->OnCustomerCloseDoor();
}

}  // namespace game
