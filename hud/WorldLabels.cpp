/*
 * Per-frame behaviour for small world objects: labels, spinning parts, locked-area captions and
 * money or item glides. Each Update moves its own object by an amount scaled with the frame time,
 * and the glides cover a share of the remaining way, so they slow down near the end and need a
 * distance tolerance to finish. Captions go through the UIController singleton and do nothing
 * while it is absent. Objects that end themselves do so through engine::Destroy, either at once or
 * after a timed coroutine.
 */
#include "hud/WorldLabels.h"

#include <algorithm>

#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Camera.h"
#include "engine/media/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIController.h"

namespace game {
namespace {

// A factor of the remaining way per frame, as the money glides move.
float GlideStep(float speed) { return std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f); }

engine::Routine DestroyAfter(engine::GameObject* self, float seconds) {
    co_await engine::Seconds(seconds);
    engine::Destroy(self);
}

engine::Routine DestroyMoneyLater(engine::GameObject* self) {
    co_await engine::Seconds(0.2f);
    engine::Destroy(self);
}

}  // namespace

// ---- BillBoard -------------------------------------------------------------------------

void BillBoard::Start() {
    // A camera assigned beforehand is kept; the main camera is just the fallback.
    if (!playerCam.Get()) {
        if (engine::Camera* cam = engine::Camera::main())
            playerCam.Reset(&cam->transform());
        else
            engine::Debug::LogWarning(kNoCameraWarning);
    }
    targetCam = playerCam;
}

void BillBoard::Update() {
    // Starts from the player's camera each frame, so the label turns back by itself once the
    // counter camera is switched off.
    targetCam = playerCam;
    if (engine::RenderSystem* render = engine::RenderSystem::Find()) {
        const std::string& tag = counterCameraTag;
        // The tag alone is not enough: a counter camera that is disabled or under an inactive
        // object must not draw the label's gaze.
        if (engine::Camera* counter = render->FindCamera([&tag](const engine::Camera& c) {
                return c.isActiveAndEnabled() && c.gameObject().activeInHierarchy() && c.gameObject().tag() == tag;
            }))
            targetCam.Reset(&counter->transform());
    }
    engine::Transform* target = targetCam.Get();
    if (!target) return;
    const engine::Vector3 toTarget = target->position() - transform().position();
    // With the camera practically on the label, closer than 0.0001 units, there is no direction to
    // turn to, so the last rotation stays.
    if (toTarget.sqrMagnitude() < 1e-8f) return;
    // Look at the camera, then keep only the turn about the vertical axis.
    const engine::Vector3 euler = engine::Quaternion::LookRotation(toTarget).eulerAngles();
    // Pitch and roll are dropped to keep the label upright: a camera offset by (2, 5, 2) gives a
    // yaw of 45 degrees however high it is.
    transform().SetRotation(engine::Quaternion::Euler(0.0f, euler.y, 0.0f));
}

// ---- Moveup ----------------------------------------------------------------------------

void Moveup::Start() {
    // Used as a direction, not a point: Update adds a part of it to the position each frame.
    destination_ = engine::Vector3(0.0f, 1.0f, 0.0f);
    StartCoroutine(DestroyAfter(&gameObject(), 1.0f));
}

void Moveup::Update() {
    // At speed 0.8 and 0.02 s a frame this adds 0.016 units, so the object climbs about 0.8 units
    // before its second is up.
    transform().SetPosition(transform().position() + destination_ * GlideStep(speed_));
}

// ---- Rotaterays, WheelRotater ----------------------------------------------------------

void Rotaterays::Start() { rectTransform_.Reset(engine::RectTransform::From(&transform())); }

void Rotaterays::Update() {
    if (engine::RectTransform* r = rectTransform_.Get())
        r->Rotate(engine::Vector3(0.0f, 0.0f, rotationSpeed * engine::Time::deltaTime()));
}

void WheelRotater::Update() {
    // At 500 and 0.02 s a frame each wheel turns 10 degrees, the same angle for all of them. Empty
    // entries in the list are skipped.
    const float turn = rotationSpeed_ * engine::Time::deltaTime();
    for (const auto& tire : tires)
        if (engine::Transform* t = tire.Get()) t->Rotate(engine::Vector3(turn, 0.0f, 0.0f));
}

// ---- locked areas ----------------------------------------------------------------------

void UpcomingCollider::OnHoverItems() {
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::Warning);
}

void UpcomingCollider::OnInteract() {
    const PlayerData* p = PlayerDataManager::Profile();
    // With the default of 22, a level 21 player gets no message and a level 22 player does. A
    // missing profile counts as not reached.
    if (!p || p->playerLevel < requiredLevel) return;
    if (UIController* ui = UIController::instance) ui->DisplayInstructions(kComingSoon);
}

void FuelUnlockCollider::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::Warning);
        ui->OnChangeInteraction(0, true);
    }
}

// ---- money animations ------------------------------------------------------------------

void Currancynote::OnInteract() {
    // The sound needs both singletons, as the clip belongs to the UIController; the log line is
    // written either way.
    if (SoundController* s = SoundController::instance)
        if (UIController* ui = UIController::instance) s->OnPlayInteractionSound(ui->uiButtonSound);
    engine::Debug::Log("Hovering on currency");
}

// Takes the starting position as the box position, replacing any value set before.
void Animatecurrancy::Awake() { moneyBoxPos = transform().position(); }

// Just records the order; Update does the moving, and speed must be above 0 for anything to
// happen.
void Animatecurrancy::setCurrenDestination(CurrancyMove _move, const engine::Vector3& _destination) {
    moveState = _move;
    destination = _destination;
}

void Animatecurrancy::Update() {
    // Destroy doubles as the resting state, so an object with no order yet stays where it is.
    if (moveState != CurrancyMove::MovetoTry && moveState != CurrancyMove::MovetoBox) return;
    const engine::Vector3 at = transform().position();
    // With speed 5 and a 0.02 s frame the step is a tenth of what is left: from 1 unit away it
    // moves 0.1, then 0.09.
    transform().SetPosition(at + (destination - at) * GlideStep(speed));
    if (moveState == CurrancyMove::MovetoBox && (destination - transform().position()).magnitude() < 0.01f) {
        // Leaving MovetoBox first stops later frames from starting the destruction again during
        // its 0.2 s wait.
        moveState = CurrancyMove::Destroy;
        transform().SetRotation(engine::Quaternion::identity());
        StartCoroutine(DestroyMoneyLater(&gameObject()));
    }
}

void Billingitemsanimation::Update() {
    if (animationState != BillingItemsAnimationState::AfterBill) return;
    const engine::Vector3 at = transform().position();
    transform().SetPosition(at + (destructionPoint_ - at) * GlideStep(speed));
    // The glide only nears its goal by shares, so arrival is taken as being within 0.1 units.
    if ((destructionPoint_ - transform().position()).magnitude() < 0.1f) {
        engine::Destroy(&gameObject());
    }
}

}  // namespace game
