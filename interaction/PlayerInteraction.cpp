/*
 * Turns what the player looks at and taps into calls on the aimed object, and moves the player to
 * a counter. Each frame a ray from the view picks the current target, tells it that it is hovered
 * and tells the one before it to drop its outline. A short, nearly still press is passed to the UI
 * as the interact button; PlayerInteraction's interact step then either throws the held item or
 * calls the target. The target is kept as a weak link, so it is checked again before each use.
 */
#include "interaction/PlayerInteraction.h"

#include <cmath>
#include <string>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/ItemPickandPlace.h"

namespace game {

using engine::Vector3;

namespace {

// A target whose object is on its way out of the scene is not called any more.
bool Alive(InteractableObjects* target) {
    // The cast also covers null: a null target, or one that is no Component, gives a null pointer
    // here and counts as not alive.
    auto* c = dynamic_cast<engine::Component*>(target);
    return c && !c->isDestroying() && !c->gameObject().isDestroying();
}

InteractableObjects* Current(const engine::Ref<InteractableObjects>& ref) {
    InteractableObjects* t = ref.Get();
    return Alive(t) ? t : nullptr;
}

void HideHover() {
    if (UIController* ui = UIController::instance)
        ui->DisplayHoverObjectName("", false, HoverInstructionType::Unknown);
    else
        LogSkipped("UIController", "DisplayHoverObjectName");
}

// A vector too short to normalize gives zero instead of a division by almost nothing.
Vector3 Direction(const Vector3& v) { return v.magnitude() > 1e-5f ? v.normalized() : Vector3::zero(); }

}  // namespace

// ---- PlayerInteraction -------------------------------------------------------------

void PlayerInteraction::Awake() {
    // A second instance destroys its own object and leaves the first registered. OnDestroy
    // compares with itself for the same reason, so the duplicate going away does not clear the
    // survivor's pointer.
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void PlayerInteraction::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerInteraction::Update() {
    if (gameStarted) AimRay();
}

void PlayerInteraction::LeaveTarget() {
    if (InteractableObjects* previous = Current(currentInteractingObj)) previous->TurnOffOutline();
    currentInteractingObj.Reset();
}

void PlayerInteraction::AimRay() {
    const engine::Transform& view = transform();
    const auto hit = engine::Physics::Raycast(view.position(), Direction(view.forward()),
                                              envInteractionDistance + toolDistance, interactingLayer);
    if (!hit) {
        LeaveTarget();
        HideHover();
        return;
    }
    // The search goes up through the parents, so a collider on a child part still finds the
    // interactable on its root.
    InteractableObjects* target = hit->collider->gameObject().GetComponentInParent<InteractableObjects>();
    if (target && !Alive(target)) target = nullptr;
    if (!target) {
        HideHover();
        LeaveTarget();
        return;
    }
    InteractableObjects* previous = Current(currentInteractingObj);
    // The old target is switched off before the new one is hovered, so two objects do not stay
    // outlined. Staying on the same target skips this, but OnHoverItems still runs every frame.
    if (previous && previous != target) previous->TurnOffOutline();
    currentInteractingObj.Reset(target);
    target->OnHoverItems();
}

void PlayerInteraction::OnInteract() {
    GameController* gc = GameController::instance;
    engine::GameObject* item = gc ? gc->currentPicketItem.Get() : nullptr;
    engine::GameObject* tool = gc ? gc->currentPickedTool.Get() : nullptr;
    InteractableObjects* target = Current(currentInteractingObj);
    // With an item in hand and no tool, a press throws only when nothing is aimed at; with a
    // target, the target gets the press. If a tool is held too, its tag decides: anything but
    // "Tool" throws even with a target in view, while "Tool" passes the press to the target.
    const bool throwItem = item && ((!tool && !target) || (tool && tool->tag() != "Tool"));
    if (throwItem) {
        if (auto* pickable = item->GetComponent<ItemPickandPlace>()) pickable->ThrowPickedObjects();
        else engine::Debug::LogWarning("PlayerInteraction: " + item->name() + " in the hands cannot be thrown");
        return;
    }
    if (target) target->OnInteract();
}

// A miss gives nullopt, so callers never get a hit without a point.
std::optional<PlacementRayHitData> PlayerInteraction::Raycast(const Vector3& direction) const {
    const auto hit = engine::Physics::Raycast(transform().position(), Direction(direction), kPlacementRayLength,
                                              placingLayer);
    if (!hit) return std::nullopt;
    return PlacementRayHitData{hit->point, engine::Ref<engine::Collider>(hit->collider)};
}

// Straight ahead, then tilted up and down about the view's own right axis, so the rays
// fan out the same way whatever the player's heading.
std::vector<PlacementRayHitData> PlayerInteraction::GetItemPlacementColliders() const {
    const engine::Transform& view = transform();
    const Vector3 forward = view.forward();
    const Vector3 right = view.right();
    const Vector3 directions[] = {forward, engine::Quaternion::AngleAxis(-kPlacementRayTilt, right) * forward,
                                  engine::Quaternion::AngleAxis(kPlacementRayTilt, right) * forward};
    // Misses are left out, so the list holds zero to three hits and an index does not tell which
    // ray it came from. Straight ahead comes first whenever it hit, and one collider can appear
    // more than once.
    std::vector<PlacementRayHitData> hits;
    for (const Vector3& d : directions)
        if (auto hit = Raycast(d)) hits.push_back(*hit);
    return hits;
}

void PlayerInteraction::MoveDustParticle(engine::GameObject* _obj) {
    engine::ParticleSystem* dust = dustParticle.Get();
    if (!dust || !_obj) return;
    dust->transform().SetPositionAndRotation(_obj->transform().position(), _obj->transform().rotation());
    dust->Play();
}

// ---- EnvInteract -------------------------------------------------------------------

void EnvInteract::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void EnvInteract::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Drops the press in progress without counting it as a tap. The pointer handlers use it too, for
// cancelled presses and for lost releases.
void EnvInteract::OnInGameAd() {
    tapTimer = 0.0f;
    tapPointerId = kNoPointer;
}

void EnvInteract::OnPointerDown(engine::PointerEventData& eventData) {
    if (IsTracking()) {
        // A tracked pointer whose release never reached us must not block every later tap.
        const engine::EventSystem* events = engine::EventSystem::current();
        // A second finger is ignored while the first is still down, so only one pointer at a time
        // can make a tap.
        if (events && events->IsPointerPressed(tapPointerId)) return;
        OnInGameAd();
    }
    tapPointerId = eventData.pointerId;
    m_StartPos = Vector3(eventData.position.x, eventData.position.y, 0.0f);
    // Both positions begin at the press point, so the first frame measures no movement left over
    // from an earlier press.
    deltaPosition = m_StartPos;
    currentPosition = m_StartPos;
}

void EnvInteract::OnPointerUp(engine::PointerEventData& eventData) {
    if (!IsTracking() || eventData.pointerId != tapPointerId) return;
    if (eventData.canceled) {
        OnInGameAd();  // a press the system took away is no tap
        return;
    }
    tapPointerId = kNoPointer;
    const Vector3 up(eventData.position.x, eventData.position.y, 0.0f);
    // Only the start and end points are compared, so a quick drag that returns to its start still
    // counts as a tap. The time comes from Update, which adds to it while the pointer is tracked.
    if (tapTimer < kTapSeconds && Vector3::Distance(m_StartPos, up) < kTapSlopPixels) {
        if (UIController* ui = UIController::instance)
            ui->OnInteractBtnPressed();
        else
            LogSkipped("UIController", "OnInteractBtnPressed");
    }
    tapTimer = 0.0f;
}

void EnvInteract::OnDrag(engine::PointerEventData& eventData) {
    currentPosition = Vector3(eventData.position.x, eventData.position.y, 0.0f);
}

void EnvInteract::Update() {
    if (IsTracking()) {
        // Counted before the swipe check below, because taps must still be timed after the first
        // swipe has been reported.
        tapTimer += engine::Time::deltaTime();
        if (firstSwiped) return;
        const float moved = (currentPosition - deltaPosition).magnitude();
        if (moved > kSwipeMovePixels) {
            // Only frames that moved farther than kSwipeMovePixels add time, so slow drift does
            // not count. The sum is kept between presses, and several short swipes can together
            // reach kSwipeSeconds.
            swipeTimer += engine::Time::deltaTime();
            if (swipeTimer >= kSwipeSeconds) {
                firstSwiped = true;
                swipeTimer = 0.0f;
                ReportControlStep("Controls_T0_Swipe");
            }
        }
        // Keeps this frame's position, so the next one measures movement per frame and not the
        // distance from the press point.
        deltaPosition = currentPosition;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::J)) ReportControlStep("Controls_T0_Move");
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) {
        ReportControlStep("Controls_T0_Swipe");
        engine::Debug::Log("Called To Move Further");
    }
}

// ---- PlayerController --------------------------------------------------------------

void PlayerController::Start() { instance = this; }

void PlayerController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Only records where the player stood and starts the move; Update does the walking over the
// following frames.
void PlayerController::LockAtCounter() {
    startPosition = transform().position();
    shouldMove = true;
}

void PlayerController::Update() {
    if (!shouldMove) return;
    engine::Transform* target = CameraLockAtCounter.Get();
    if (!target) {
        shouldMove = false;
        return;
    }
    // Read again every frame, so a target that moves is followed. MoveTowards stops at the goal
    // and does not overshoot, and the move ends once the distance left is below kArrivalDistance.
    const Vector3 goal = target->position();
    const Vector3 next = Vector3::MoveTowards(transform().position(), goal, moveSpeed * engine::Time::deltaTime());
    // The motor owns the body's pose; move it through the motor when there is one.
    if (auto* motor = gameObject().GetComponent<engine::CharacterMotor>())
        motor->SetPosition(next);
    else
        transform().SetPosition(next);
    if (Vector3::Distance(next, goal) < kArrivalDistance) shouldMove = false;
}

}  // namespace game
