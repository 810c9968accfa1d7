/*
 * Runs a guest through Walking, WaitingInOffice, InRoom and ReadyToGoBack to its destruction.
 * InitilizeCustomer starts the first walk and Update ends both walks, by distance or by timeout.
 * Between them GoCustomerInAssignedRoom starts the Stay coroutine, which waits, sends the guest
 * back, collects the rent and books the next car. officePosition and lastNodePosition have to be
 * set from outside before the walks that use them. The request panel belongs to the UIController,
 * so a guest destroyed while waiting closes it.
 */
#include "motel/Customer.h"

#include <cmath>
#include <string>

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/navigation/NavMeshAgent.h"
#include "hud/UIController.h"
#include "motel/VehicleController.h"

namespace game {

namespace {

// Height is left out, so a target whose pivot sits above or below the guest can still be reached:
// offsets of 0.6 in x and 0.8 in z give 1.0 whatever y is.
float RentGuestFloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void RentGuestToast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

}  // namespace

void Customer::Awake() {
    agent.Reset(gameObject().GetComponent<engine::NavMeshAgent>());
    animator.Reset(gameObject().GetComponent<engine::Animator>());
}

void Customer::ShowRequestPanel(bool show) {
    UIController* ui = UIController::instance;
    if (!ui) {
        LogSkipped("UIController", "customerRequestPanel");
        return;
    }
    if (engine::GameObject* panel = ui->customerRequestPanel.Get()) panel->SetActive(show);
}

void Customer::InitilizeCustomer() {
    state = CustomerState::Walking;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
    MoveCharacter();
}

void Customer::MoveCharacter() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a) {
        engine::Debug::LogError("Customer: no navigation agent; the guest stays where it is");
        return;
    }
    if (officePosition.empty() || !officePosition.front().Get()) {
        engine::Debug::LogError("Customer: no office position; the guest stays where it is");
        return;
    }
    // The timer is shared by both walks, so each has to reset it; a value left from the way in
    // would eat into the 60 s of the way back.
    walkSeconds_ = 0.0f;
    a->SetDestination(officePosition.front()->position());
    hasReachedOffice = true;
    RentGuestToast("Customer Reaching in office");
}

void Customer::Update() {
    ItemPickandPlace::Update();
    if (state != CustomerState::Walking && state != CustomerState::ReadyToGoBack) return;
    walkSeconds_ += engine::Time::deltaTime();
    const bool timedOut = walkSeconds_ >= kWalkTimeout;
    if (state == CustomerState::Walking) {
        const engine::Transform* office = officePosition.empty() ? nullptr : officePosition.front().Get();
        // This comes before the timeout takes effect: without an office or an agent the guest
        // stays in Walking however long it takes.
        if (!office || !agent.Get()) return;
        if (!timedOut && RentGuestFloorDistance(transform().position(), office->position()) > kOfficeReach) return;
        if (timedOut) engine::Debug::LogWarning("Customer: did not reach the office in time; waits where it is");
        state = CustomerState::WaitingInOffice;
        hasReachedOffice = true;
        // discussed_ keeps the animation to one play, even if InitilizeCustomer starts the walk a
        // second time.
        if (!discussed_)
            if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Discuss");
        discussed_ = true;
        return;
    }
    const engine::Transform* stop = lastNodePosition.Get();
    // With no stop set there is nothing to walk to, and the guest leaves on this very update.
    // Otherwise coming within 0.2 of the stop, or 60 s of walking, ends the trip.
    if (stop && !timedOut && RentGuestFloorDistance(transform().position(), stop->position()) > kStopReach) return;
    if (VehicleController* cars = VehicleController::instance) cars->ShouldLeaveparking(true, 0);
    engine::Destroy(&gameObject());
}

void Customer::OnInteract() {
    if (HandsFull()) {
        RentGuestToast("Through Item");
        return;
    }
    if (state == CustomerState::WaitingInOffice) ShowRequestPanel(true);
}

void Customer::OnPressTakeRoom() { ShowRequestPanel(false); }

void Customer::GoCustomerInAssignedRoom() {
    // The rent is earned by a guest who waited in the office, once.
    if (state != CustomerState::WaitingInOffice) return;
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Walk");
    // The state changes before the coroutine starts, so a second call returns at the test above
    // and cannot start another Stay() that pays again.
    state = CustomerState::InRoom;
    ShowRequestPanel(false);
    StartCoroutine(Stay());
}

engine::Routine Customer::Stay() {
    engine::Debug::Log("Leaving Room");
    co_await engine::Seconds(static_cast<double>(StayTime));
    // There is no further wait from here to the end, so the return walk, the rent and the next car
    // are settled in one resume, before Update can see the new state and destroy the guest.
    state = CustomerState::ReadyToGoBack;
    walkSeconds_ = 0.0f;
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        if (const engine::Transform* stop = lastNodePosition.Get()) a->SetDestination(stop->position());
    }
    if (PlayerDataManager* p = PlayerDataManager::instance) {
        p->UpdateCash(RoomRent);
        if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(cashSound);
        RentGuestToast(std::to_string(RoomRent) + kRentText);
        if (UIController* ui = UIController::instance) ui->UpdateCurrency(RoomRent);
    } else {
        LogSkipped("PlayerDataManager", "UpdateCash", "the room rent is not collected");
    }
    // The next car is booked with the controller: this guest may be gone in 5 s.
    if (VehicleController* cars = VehicleController::instance)
        cars->SpawnCarAfter(kNextCarDelay);
    else
        LogSkipped("VehicleController", "SpawnCar");
}

void Customer::OnDestroy() {
    // ShowRequestPanel is bypassed here, so a UI that is already gone at teardown logs nothing.
    if (state == CustomerState::WaitingInOffice)
        if (UIController* ui = UIController::instance)
            if (engine::GameObject* panel = ui->customerRequestPanel.Get()) panel->SetActive(false);
}

void Customer::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName("Customer", true, -1);
        ui->OnChangeInteraction(0, true);
    }
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(true);
}

void Customer::TurnOffOutline() {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(false);
}

}  // namespace game
