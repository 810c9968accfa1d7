/*
 * Tracks the solid colliders that touch the pushed trolley and animates its mount on ramps.
 * Collision and trigger callbacks feed invalidColliders; Update turns that list into a walking
 * speed on Controlsmanager and then advances the tilt. Trigger callbacks with the tilt tag take
 * another path: they set one of isTilting and isResetting and clear the other, and StepTilt moves
 * the mount's local pose until the target is reached. Start has to store the rest pose first,
 * since resetting returns to it.
 */
#include "interaction/TrolleyCollision.h"

#include <algorithm>

#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "interaction/Controls.h"
#include "interaction/ItemPickandPlace.h"
#include "interaction/PlayervehicleInteraction.h"

namespace game {
namespace {

PlayervehicleInteraction* PushingRider() {
    Controlsmanager* controls = Controlsmanager::instance;
    return controls ? controls->playervehicleInteraction.Get() : nullptr;
}

// A contact counts while its collider still exists, is enabled and sits on an active object. One
// that is destroyed or switched off may never send an exit callback.
bool LiveTrolleyContact(const engine::Ref<engine::Collider>& ref) {
    const engine::Collider* c = ref.Get();
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

}  // namespace

void TrolleyCollision::Start() {
    if (!trolley.Get())
        if (PlayervehicleInteraction* rider = PushingRider())
            if (engine::Transform* mount = rider->trollyParent.Get()) trolley.Reset(&mount->gameObject());
    if (engine::GameObject* mount = trolley.Get()) {
        const engine::Transform& t = mount->transform();
        trolleyInitialPos = t.localPosition();
        trolleyInitialRotation = t.localRotation();
        originalScale = t.localScale();
    }
    // The height alone changes: a rest position of (0.2, 0.3, 1.1) tilts to (0.2, 1, 1.1), in the
    // mount's local space.
    tiltedPosition = engine::Vector3(trolleyInitialPos.x, 1.0f, trolleyInitialPos.z);
}

// Only the trolley being pushed counts contacts and sets the pace.
bool TrolleyCollision::IsRidden() const {
    const GameController* gc = GameController::instance;
    const PlayervehicleInteraction* rider = PushingRider();
    return gc && gc->isMountedOnTrolley && rider && rider->trolleyCollision.Get() == this;
}

bool TrolleyCollision::IsBlocked() const {
    // Liveness is tested again here, so a contact that died since the last sweep does not count as
    // blocking.
    return std::any_of(invalidColliders.begin(), invalidColliders.end(), LiveTrolleyContact);
}

// Volumes, the floor, the player, trolleys and the items carried never hold it back.
bool TrolleyCollision::Blocks(const engine::Collider& other) const {
    const engine::GameObject& go = other.gameObject();
    if (other.isTrigger()) return false;
    // groundLayers is a bit mask with one bit per layer: with mask 8, layer 3 gives 8 >> 3 = 1 and
    // is ignored, while layer 4 gives 0 and goes on to the next tests.
    if (((static_cast<unsigned>(groundLayers) >> go.layer()) & 1u) != 0) return false;
    if (go.CompareTag("trolly") || go.CompareTag("Player")) return false;
    return go.GetComponentInParent<ItemPickandPlace>() == nullptr;
}

void TrolleyCollision::AddContact(engine::Collider& other) {
    if (!IsRidden() || !Blocks(other)) return;
    // One entry per collider, as both the collision and the trigger callbacks lead here.
    for (const auto& c : invalidColliders)
        if (c.Get() == &other) return;
    engine::Debug::Log("1");
    invalidColliders.emplace_back(&other);
}

// There is no IsRidden() test here: an exit that comes after the dismount must still take its
// entry out.
void TrolleyCollision::RemoveContact(const engine::Collider& other) {
    std::erase_if(invalidColliders, [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; });
}

void TrolleyCollision::OnCollisionEnter(engine::Collision& collision) {
    if (collision.collider) AddContact(*collision.collider);
}

void TrolleyCollision::OnCollisionExit(engine::Collision& collision) {
    if (collision.collider) RemoveContact(*collision.collider);
}

void TrolleyCollision::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTiltTag)) {
        if (isTilting) return;
        engine::Debug::Log("Tilting trolley.");
        isTilting = true;
        isResetting = false;
        tiltProgress = 0.0f;
        scaleProgress = 0.0f;
        return;
    }
    AddContact(other);
}

void TrolleyCollision::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTiltTag)) {
        if (isResetting) return;
        engine::Debug::Log("Resetting trolley.");
        isResetting = true;
        isTilting = false;
        tiltProgress = 0.0f;
        scaleProgress = 0.0f;
        return;
    }
    RemoveContact(other);
}

void TrolleyCollision::DropDeadContacts() {
    std::erase_if(invalidColliders, [](const engine::Ref<engine::Collider>& c) { return !LiveTrolleyContact(c); });
}

void TrolleyCollision::ApplySpeed() {
    if (!IsRidden()) return;
    Controlsmanager* controls = Controlsmanager::instance;
    if (!controls) return;
    controls->UpdateCharacterSpeed(invalidColliders.empty() ? kTrolleyWalkSpeed : controls->characterStoppingSpeed);
}

void TrolleyCollision::StepTilt() {
    if (!isTilting && !isResetting) return;
    engine::GameObject* mount = trolley.Get();
    if (!mount) return;
    engine::Transform& t = mount->transform();
    const engine::Vector3 toPos = isTilting ? tiltedPosition : trolleyInitialPos;
    const engine::Quaternion toRot = isTilting ? tiltedRotation : trolleyInitialRotation;
    const engine::Vector3 toScale = isTilting ? scaledDown : originalScale;
    // The share of the duration that this frame covers: 0.05 s of 0.5 s gives 0.1. A duration of
    // zero or less finishes in one step instead of dividing by zero.
    const float step = tiltDuration > 0.0f ? engine::Time::deltaTime() / tiltDuration : 1.0f;
    tiltProgress += step;
    scaleProgress = std::min(1.0f, scaleProgress + step);
    const float k = std::clamp(tiltProgress, 0.0f, 1.0f);
    // The blend starts from the current pose, not the rest pose, so it runs ahead of linear: with
    // steps of 0.1 the distance left is 0.9, then 0.9 * 0.8 = 0.72, then 0.72 * 0.7 = 0.504. It
    // also lets a reversal halfway carry on without a jump.
    t.SetLocalPosition(engine::Vector3::Lerp(t.localPosition(), toPos, k));
    t.SetLocalRotation(engine::Quaternion::Lerp(t.localRotation(), toRot, k));
    t.SetLocalScale(engine::Vector3::Lerp(t.localScale(), toScale, scaleProgress));
    if (tiltProgress >= 1.0f) {
        t.SetLocalPosition(toPos);
        t.SetLocalRotation(toRot);
        t.SetLocalScale(toScale);
        isTilting = false;
        isResetting = false;
    }
}

void TrolleyCollision::Update() {
    recheckTime += engine::Time::deltaTime();
    // The sweep comes before ApplySpeed, so contacts dropped now already count for this frame's
    // pace.
    if (recheckTime > kRecheckSeconds) {
        DropDeadContacts();
        recheckTime = 0.0f;
    }
    ApplySpeed();
    StepTilt();
}

}  // namespace game
