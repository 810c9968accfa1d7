/*
 * Puts the player on a trolley or hoverboard and takes them off again. Both entry calls go through
 * Enter, which records the ride and hands over to MountTrolley or MountBoard: the trolley is
 * parented to the player, while the world's board is hidden and hoverBoard shown instead. Update
 * runs down a rented board's time and ends the ride at zero; OnExitVehicle tests for a blocked
 * trolley before using the same ExitVehicle. ridingVehicle tells whether a ride is on, since
 * VehicleType keeps the last kind after dismounting.
 */
#include "interaction/PlayervehicleInteraction.h"

#include <string>

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/Charactercontroller.h"
#include "interaction/Controls.h"
#include "interaction/Playervehiclemanager.h"
#include "interaction/TrolleyCollision.h"
#include "services/MonetizationManager.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

using engine::Vector3;

void RideWalkingSpeed(float speed) {
    if (Controlsmanager* c = Controlsmanager::instance) c->UpdateCharacterSpeed(speed);
}

void RideViewHeight(float height) {
    Controlsmanager* c = Controlsmanager::instance;
    if (Charactercontroller* character = c ? c->charactercontroller.Get() : nullptr) character->SetFollwTargetPos(height);
}

void RidingPanel(bool show) {
    if (UIController* ui = UIController::instance) ui->EnableVehicleControllerPanel(show);
}

void RideToast(const std::string& text) {
    if (UIController* ui = UIController::instance)
        ui->DisplayInstructions(text);
    else
        LogSkipped("UIController", "DisplayInstructions", text);
}

void VehicleOutline(engine::GameObject& vehicle, bool on) {
    if (auto* outline = vehicle.GetComponent<engine::Outline>()) outline->SetEnabled(on);
}

void VehicleAnimator(engine::GameObject& vehicle, bool on) {
    if (auto* animator = vehicle.GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

// The vehicle's own colliders, not those of its children (the trolley's contact volume
// and the items it carries keep theirs).
void VehicleOwnColliders(engine::GameObject& vehicle, bool on) {
    for (engine::Collider* c : vehicle.GetComponents<engine::Collider>()) c->SetEnabled(on);
}

// With no GameController the hands count as empty and the trolley is not refused.
bool RiderHoldsItem() {
    const GameController* gc = GameController::instance;
    return gc && gc->currentPicketItem.Get();
}

}  // namespace

// Invoke and CancelInvoke address the two hop steps by these names, so they are registered before
// a mount can schedule them.
void PlayervehicleInteraction::Awake() {
    RegisterMethod(kMountMethod, [this] { MountHoverBoard(); });
    RegisterMethod(kStopJumpMethod, [this] { StopJumpForHoverBoard(); });
}

// Looks the input component up among the children on first use and keeps it. While none is found
// the reference stays empty and the next call searches again, so callers test the result for null.
Controllerinputmanager* PlayervehicleInteraction::Bridge() {
    if (!inputBridge.Get()) inputBridge.Reset(gameObject().GetComponentInChildren<Controllerinputmanager>());
    return inputBridge.Get();
}

void PlayervehicleInteraction::SetRideClip(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = audioSource.Get()) source->SetClip(clip);
}

// A first mount: passing false for again makes MountBoard work out a fresh ride time from
// _acquireTime. The spawn index is not used.
void PlayervehicleInteraction::EnterVechicle(float _speed, game::VehicleType _vechicleType, float _acquireTime,
                                             std::int32_t /*_spawnedIndex*/, engine::GameObject* _ridingVehicle,
                                             bool _isPurchased, std::int32_t vehicleId) {
    Enter(_speed, _vechicleType, _acquireTime, _ridingVehicle, _isPurchased, vehicleId, false);
}

// The zero ride time is never read, because again makes MountBoard keep the seconds left in
// acquireTime.
void PlayervehicleInteraction::EnterVechicleAgain(float _speed, game::VehicleType _vechicleType,
                                                  std::int32_t /*_spawnedIndex*/, engine::GameObject* _ridingVehicle,
                                                  std::int32_t vehicleId) {
    // Only rentals are mounted again: whatever an earlier mount left, this ride is timed.
    Enter(_speed, _vechicleType, 0.0f, _ridingVehicle, false, vehicleId, true);
}

void PlayervehicleInteraction::Enter(float _speed, game::VehicleType _type, float _acquireTime,
                                     engine::GameObject* _vehicle, bool _isPurchased, std::int32_t _vehicleId,
                                     bool again) {
    if (!_vehicle) return;
    // A refused mount leaves every field as it was and sends no ride event.
    if (_type == game::VehicleType::Trolly && RiderHoldsItem()) {
        RideToast(kAlreadyPickedText);
        return;
    }
    // These fields are set before the mount because MountBoard reads isPurchasedVehicle to decide
    // whether the countdown is shown. A kind other than the two below is recorded without any
    // mounting step.
    ridingVehicle.Reset(_vehicle);
    recentAcquiredVehicleId = _vehicleId;
    VehicleType = _type;
    isPurchasedVehicle = _isPurchased;
    if (_type == game::VehicleType::Trolly) MountTrolley(_speed, *_vehicle);
    else if (_type == game::VehicleType::HoverBoard) MountBoard(_speed, *_vehicle, _acquireTime, again);
}

void PlayervehicleInteraction::MountTrolley(float _speed, engine::GameObject& _vehicle) {
    calls::Event("usingtrolley");
    SetRideClip(trollySound);
    engine::Transform& t = _vehicle.transform();
    // The contact volume is expected on the second child; the count is tested before index 1 is
    // used. If it isn't there, the whole hierarchy is searched. OnExitVehicle relies on this
    // reference, and with none found the trolley never counts as blocked.
    trolleyCollision.Reset(t.childCount() > 1 ? t.GetChild(1)->gameObject().GetComponent<TrolleyCollision>() : nullptr);
    if (!trolleyCollision.Get()) trolleyCollision.Reset(_vehicle.GetComponentInChildren<TrolleyCollision>());

    RideViewHeight(trolleyViewHeight);
    _vehicle.SetActive(true);
    if (engine::Transform* mount = trollyParent.Get()) {
        t.SetParent(mount, false);
        t.SetLocalPosition(Vector3(0, 0, 0));
        t.SetLocalRotation(engine::Quaternion::identity());
    }
    VehicleOutline(_vehicle, false);
    // Off for the length of the ride; ExitVehicle turns them on again, together with the colliders
    // of the carried items and the isMountedOnTrolley flag set below.
    VehicleOwnColliders(_vehicle, false);
    RideWalkingSpeed(_speed);
    if (GameController* gc = GameController::instance) gc->isMountedOnTrolley = true;
    if (auto* v = _vehicle.GetComponent<PlayerVechicle>()) v->EnableContainerItemColliders(false);
    RidingPanel(true);
}

// Runs the mount on a timeline: speed is 0 at once, the jump starts at 0.8 s and is released 0.2 s
// later, and at about 1 s EnableSpeedyMovement gives the riding speed. The player therefore stands
// still during the hop.
void PlayervehicleInteraction::MountBoard(float _speed, engine::GameObject& _vehicle, float _acquireTime, bool again) {
    _vehicle.SetActive(false);
    calls::Event("usinghoverboard");
    SetRideClip(hoverbaordSound);
    RideWalkingSpeed(0.0f);
    isTimeBasedVehicle = true;
    if (engine::GameObject* board = hoverBoard.Get()) {
        board->SetActive(true);
        if (auto* animator = board->GetComponent<engine::Animator>()) animator->SetBool("mount", true);
    }
    if (Controlsmanager* c = Controlsmanager::instance) c->isOnHoverBoard = true;

    // A start still waiting from an earlier mount is dropped, so that its speed can't be applied
    // to this ride. A pending jump release is cancelled for the same reason: it could cut the new
    // hop short.
    if (speedy_.id != 0) StopCoroutine(speedy_);
    speedy_ = StartCoroutine(EnableSpeedyMovement(_speed));
    CancelInvoke(kStopJumpMethod);
    Invoke(kMountMethod, kHopDelay);

    startTimer = true;
    // _acquireTime is in game days and dayCycleMinutes gives the real minutes per day, so half a
    // day at 4 minutes is 4 * 0.5 * 60 = 120 seconds. Mounting again skips this, or each dismount
    // would refill the rental.
    if (!again) {
        const int day = GameController::instance ? GameController::instance->dayCycleMinutes : 4;
        acquireTime = static_cast<float>(day) * _acquireTime * 60.0f;
    }
    // No remaining time yields -1, so the first ShowTimerText of the ride always writes the text.
    shownSeconds_ = -1;
    ShowTimer(again || !isPurchasedVehicle);
    RidingPanel(true);
}

engine::Routine PlayervehicleInteraction::EnableSpeedyMovement(float vehicleSpeed) {
    co_await engine::Seconds(kSpeedyDelay);
    // The handle is cleared once the wait is over, so later code doesn't try to stop a routine
    // that has already done its waiting.
    speedy_ = {};
    if (IsRiding()) RideWalkingSpeed(vehicleSpeed);
}

void PlayervehicleInteraction::MountHoverBoard() {
    if (Controllerinputmanager* bridge = Bridge()) bridge->MakePlayerJump();
    Invoke(kStopJumpMethod, kHopLength);
}

void PlayervehicleInteraction::StopJumpForHoverBoard() {
    if (Controllerinputmanager* bridge = Bridge()) bridge->StopJump();
}

// Sets the ride time with the same conversion as MountBoard, but without mounting. Update still
// counts only if isTimeBasedVehicle is set, which MountBoard does.
void PlayervehicleInteraction::SetAndStartVehicleAcquiringTime(float _acquireTime) {
    startTimer = true;
    const int day = GameController::instance ? GameController::instance->dayCycleMinutes : 4;
    acquireTime = static_cast<float>(day) * _acquireTime * 60.0f;
}

void PlayervehicleInteraction::Update() {
    // An owned board is never counted down, so its acquireTime keeps the value set at mounting.
    if (isPurchasedVehicle || !startTimer || !isTimeBasedVehicle) return;
    acquireTime -= engine::Time::deltaTime();
    if (acquireTime > 0.0f) return ShowTimerText(acquireTime);
    // Set to exactly zero before ExitVehicle, which reads it to tell an expired rental from one
    // left early. The video count is also reset first, because ExitVehicle empties ridingVehicle.
    acquireTime = 0.0f;
    if (engine::GameObject* vehicle = ridingVehicle.Get())
        if (auto* v = vehicle->GetComponent<PlayerVechicle>()) {
            v->totalRVWatched = 0;  // the board needs its videos again
            v->updateUI();
        }
    ExitVehicle();
    startTimer = false;
}

void PlayervehicleInteraction::ShowTimer(bool _show) {
    if (UIController* ui = UIController::instance)
        if (engine::GameObject* box = ui->playerVehicleTimerContainer.Get()) box->SetActive(_show);
}

// Whole seconds left as game hours and minutes: one real minute is one game hour.
void PlayervehicleInteraction::ShowTimerText(float _secondsLeft) {
    // The fraction is cut off and the text rewritten only when the whole second changes. With
    // 119.6 seconds left s is 119, shown as "1H : 59M".
    const int s = static_cast<int>(_secondsLeft);
    if (s == shownSeconds_) return;
    shownSeconds_ = s;
    UIController* ui = UIController::instance;
    if (engine::Text* text = ui ? ui->playerVechicleTimerText.Get() : nullptr)
        text->SetText(std::to_string(s / 60) + "H : " + std::to_string(s % 60) + "M");
}

void PlayervehicleInteraction::OnExitVehicle() {
    // Only a trolley being pushed can be refused here. A refusal returns before the event and
    // before any state changes, so the ride simply goes on.
    if (VehicleType == game::VehicleType::Trolly && IsRiding()) {
        if (const TrolleyCollision* contact = trolleyCollision.Get(); contact && contact->IsBlocked()) {
            RideToast(kBlockedTrolleyText);
            return;
        }
    }
    calls::Event(VehicleType == game::VehicleType::Trolly ? "unmounttrolley" : "unmounthoverboard");
    ExitVehicle();
}

// Undoes what the mount set, by kind, then does the steps common to both. It makes no blocked test
// of its own; Update calls it directly when a rental runs out.
void PlayervehicleInteraction::ExitVehicle() {
    startTimer = false;
    engine::GameObject* vehicle = ridingVehicle.Get();
    if (VehicleType == game::VehicleType::Trolly) {
        // Comes before the vehicle test, so the view returns to walking height even when the
        // trolley object is gone.
        RideViewHeight(walkViewHeight);
        if (!vehicle) return;
        vehicle->transform().SetParent(nullptr, true);
        VehicleOutline(*vehicle, false);
        VehicleOwnColliders(*vehicle, true);
        if (GameController* gc = GameController::instance) gc->isMountedOnTrolley = false;
        if (auto* v = vehicle->GetComponent<PlayerVechicle>()) v->EnableContainerItemColliders(true);
    } else if (VehicleType == game::VehicleType::HoverBoard) {
        if (engine::GameObject* board = hoverBoard.Get()) {
            if (auto* animator = board->GetComponent<engine::Animator>()) animator->SetBool("unmount", true);
            board->SetActive(false);
        }
        if (Controlsmanager* c = Controlsmanager::instance) c->isOnHoverBoard = false;
        // Leaving within the first second must stop the delayed speed: if the player took a
        // trolley before it woke, IsRiding would be true and the board's speed would be applied to
        // the trolley.
        if (speedy_.id != 0) StopCoroutine(speedy_);
        speedy_ = {};
        CancelInvoke(kMountMethod);
        CancelInvoke(kStopJumpMethod);
        // Called directly because its scheduled call has just been cancelled. Leaving between 0.8
        // and 1 s after mounting would otherwise leave the jump unreleased.
        StopJumpForHoverBoard();
        if (!vehicle) return;
        // Time left means the board stays by the player for another ride. At zero it goes back to
        // its initial position with outline and animator on, as an offer again.
        if (acquireTime > 0.0f) {
            const engine::Transform& body = transform();
            // Heights up to 0.05 count as the floor: a player at 0.03 leaves the board at 0, one
            // at 0.6 leaves it at 0.6.
            Vector3 at = body.position() + body.forward() * kBoardDropDistance;
            // On the floor (height 0); where the player stands higher (a ramp, the dock),
            // at their feet rather than inside what they stand on.
            at.y = body.position().y > kRaisedFloor ? body.position().y : 0.0f;
            vehicle->transform().SetPosition(at);
            VehicleOutline(*vehicle, false);
            VehicleAnimator(*vehicle, false);
        } else {
            if (auto* v = vehicle->GetComponent<PlayerVechicle>()) vehicle->transform().SetLocalPosition(v->initialPosition);
            VehicleOutline(*vehicle, true);
            VehicleAnimator(*vehicle, true);
        }
        // Shown only after it has been placed, so it doesn't appear for a moment where it was
        // mounted.
        vehicle->SetActive(true);
        const Playervehiclemanager* owned = Playervehiclemanager::Instance;
        // The response timer is started only for a player without a hoverboard of their own; a
        // missing manager counts as owning none.
        if (!owned || !owned->IsVehiclePurchased(game::VehicleType::HoverBoard)) {
            if (MonetizationManager* m = MonetizationManager::instance)
                m->StartResponeTimer();
            else
                LogSkipped("MonetizationManager", "StartResponeTimer");
        }
    }
    ridingVehicle.Reset();
    ShowTimer(false);
    // Replaces the riding speed with the walking speed. The warehouse's CheckSpeed comes after it,
    // so that whatever it sets is not overwritten here.
    if (Controlsmanager* c = Controlsmanager::instance) c->UpdateCharacterSpeed(c->characterMoveSpeed);
    RidingPanel(false);
    isPurchasedVehicle = false;
    if (WarehouseManager* warehouse = WarehouseManager::instance)
        warehouse->CheckSpeed();
    else
        LogSkipped("WarehouseManager", "CheckSpeed");
}

}  // namespace game
