/*
 * Runs one customer from spawn to exit as a small state machine: Idle for the set-up second,
 * MovingToCounter, then InQueue or AtCounter, and at last Leaving. WarehouseCustomerManager hands
 * out the slots and shifts the queue, and Update watches the walks. At slot 0 the customer
 * registers itself with CounterManager and lays down its item. The panel's verdict then calls
 * OnAcceptParcelRequest or OnRejectParcelRequest. Both start the walk out and schedule the queue
 * shift, which must run before the customer is destroyed, since it frees the slot.
 */
#include "warehouse/WarehouseCustomer.h"

#include <cmath>

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/navigation/NavMeshAgent.h"
#include "hud/UIController.h"
#include "warehouse/CounterManager.h"
#include "warehouse/StationSteps.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace game {

namespace {

using CustomerState = warehouseCustomerStatus;

// Height is left out, so a pivot above or below the target point does not prevent arrival: offsets
// of 3 in x and 4 in z give 5 whatever y is.
float FloorPlaneDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Parenting without keeping the world pose, then zeroing the local one, puts the item exactly on
// the parent point.
void SeatItemUnder(engine::GameObject& item, engine::Transform* parent) {
    engine::Transform& t = item.transform();
    t.SetParent(parent, false);
    t.SetLocalPosition(engine::Vector3());
    t.SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace

void WarehouseCustomer::Awake() {
    // Invoke and IsInvoking refer to the queue shift by this name, so it has to be registered
    // before a verdict can schedule it.
    RegisterMethod(kQueueShiftMethod, [this] { UpdateQueueDelay(); });
}

void WarehouseCustomer::SetFlag(const char* name, bool on) {
    if (engine::Animator* a = anim.Get()) a->SetBool(name, on);
}

// ---- set-up ----------------------------------------------------------------------------

void WarehouseCustomer::SetValuesForCustomerOnSpawn(std::int32_t _queueIndex, engine::Transform* _targetPoint) {
    agent.Reset(gameObject().GetComponent<engine::NavMeshAgent>());
    anim.Reset(gameObject().GetComponent<engine::Animator>());
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetSpeed(customerSpeed);
        a->SetAutoRepath(true);
        // The agent stays off through the set-up second; WalkTo switches it on.
        a->SetEnabled(false);
    }
    targetPoint.Reset(_targetPoint);
    queueIndex = _queueIndex;
    customerStatus = CustomerState::Idle;
    BringItem();
    StartCoroutine(SetUpSecond());
}

void WarehouseCustomer::BringItem() {
    // Without an item the customer still comes and queues; spawnedItem just stays empty, and later
    // uses check for that.
    if (!CarriesItems()) {
        engine::Debug::LogWarning("No game items or spawn point assigned for customer " + customerName);
        return;
    }
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(gameItems.size())));
    engine::Transform* hands = SpawnPoint.Get();
    engine::GameObject* item = engine::Instantiate(gameItems[pick], hands->position(), hands->rotation(), hands);
    if (!item) return;
    SeatItemUnder(*item, hands);
    spawnedItem.Reset(item);
}

engine::Routine WarehouseCustomer::SetUpSecond() {
    co_await engine::Seconds(kSetUpSeconds);
    customerStatus = CustomerState::MovingToCounter;
    SetFlag("isPickWalk", true);
    // A queue shift during this second may have given it another slot already.
    WalkTo(targetPoint.Get(), -1.0f);
}

// Starts a walk and its timeout afresh. A speed of zero or less keeps the agent's present speed,
// which is why callers pass -1. The clock is reset before the agent check, so a customer with no
// agent still times out and is put at its slot after kWalkTimeout.
void WarehouseCustomer::WalkTo(engine::Transform* target, float speed) {
    walkSeconds_ = 0.0f;
    engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    if (speed > 0.0f) a->SetSpeed(speed);
    a->SetEnabled(true);
    if (target) a->SetDestination(target->position());
}

// ---- every frame -----------------------------------------------------------------------

void WarehouseCustomer::Update() {
    // Standing customers need no frame work; the walk clock runs just in the two walking states.
    if (customerStatus != CustomerState::MovingToCounter && customerStatus != CustomerState::Leaving) return;
    const engine::Transform* target = targetPoint.Get();
    walkSeconds_ += engine::Time::deltaTime();
    const bool timedOut = walkSeconds_ >= kWalkTimeout;
    if (customerStatus == CustomerState::MovingToCounter) {
        if (!target) return;
        if (timedOut)
            engine::Debug::LogWarning(customerName + " did not reach its queue point in time; put there");
        // Timing out counts as arriving, so a blocked path cannot hold up the queue: after 30 s
        // ArriveInQueue places the customer on the slot itself.
        if (timedOut || FloorPlaneDistance(transform().position(), target->position()) <= kQueueArrival) ArriveInQueue();
        return;
    }
    // Leaving: gone once at the exit, but not before its queue shift has run.
    const bool atExit = !target || FloorPlaneDistance(transform().position(), target->position()) <= kExitArrival;
    // Slot 0 is released by the pending shift alone. With an exit less than a second away, a
    // customer destroyed on arrival would leave that slot marked occupied.
    if ((atExit || timedOut) && !IsInvoking(kQueueShiftMethod)) engine::Destroy(&gameObject());
}

// Ends a walk to a slot, the first one as well as those after a queue shift. The agent is switched
// off before the transform is set, so that it does not steer against the placement. Later shifts
// go at kQueueSpeed; Leave returns to customerSpeed.
void WarehouseCustomer::ArriveInQueue() {
    engine::Transform* target = targetPoint.Get();
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(false);
        a->SetSpeed(kQueueSpeed);
    }
    SetFlag("isPickWalk", false);
    SetFlag("isPickIdle", true);
    // Slot 0 is the counter itself; a customer for slot 1 or beyond waits in line.
    customerStatus = queueIndex < 1 ? CustomerState::AtCounter : CustomerState::InQueue;
    if (target) transform().SetPositionAndRotation(target->position(), target->rotation());
    // Counted and announced once: a customer that moves from slot 2 to 1 to 0 comes through here
    // three times but waits as one.
    if (!customerReachedToQueue) {
        customerReachedToQueue = true;
        if (WarehouseCustomerManager* m = WarehouseCustomerManager::instance) m->UpdateCustomersInWait(1);
        stations::Toast(kArrivedText);
    }
    if (customerStatus != CustomerState::AtCounter) return;
    SetFlag("isPickIdle", false);
    CounterManager* desk = CounterManager::instance;
    if (!desk) {
        LogSkipped("CounterManager", "CustomerAtCounter", customerName);
        return;
    }
    desk->CustomerAtCounter.Reset(this);
    if (engine::GameObject* item = spawnedItem.Get()) SeatItemUnder(*item, desk->CounterPlacerPoint.Get());
    // A box already on the counter is used as it is. SpawnedParcelOnTable then stays empty, so a
    // later rejection does not take away a box this customer did not bring.
    if (!desk->SpawnedParcel.Get()) SpawnedParcelOnTable.Reset(desk->SpawnParcelOnTable());
    stations::ReportCollectionStep("W8_Customer");
}

void WarehouseCustomer::UpdateEnqueueCustomerTarget(std::int32_t _index, engine::Transform* _target) {
    // Still in its first second: it takes the new slot and walks there when it sets off.
    if (customerStatus == CustomerState::Idle) {
        queueIndex = _index;
        targetPoint.Reset(_target);
        return;
    }
    // Customers at the counter or leaving ignore the call, since a new target would pull them out
    // of their service or their way out.
    if (customerStatus != CustomerState::MovingToCounter && customerStatus != CustomerState::InQueue) return;
    queueIndex = _index;
    SetFlag("isPickIdle", false);
    SetFlag("isPickWalk", true);
    targetPoint.Reset(_target);
    customerStatus = CustomerState::MovingToCounter;
    // One still on its first walk keeps customerSpeed, while one that has already stood in line
    // goes at kQueueSpeed.
    WalkTo(_target, -1.0f);
}

// ---- served or rejected ------------------------------------------------------------------

void WarehouseCustomer::OnAcceptParcelRequest() {
    if (customerStatus != CustomerState::AtCounter) return;  // paid once
    if (WarehouseCustomerManager* m = WarehouseCustomerManager::instance) m->OnAcceptCustomer();
    if (SoundController* sound = SoundController::instance) {
        if (const CounterManager* desk = CounterManager::instance) sound->OnPlayInteractionSound(desk->CheckOutSound);
    }
    // The upper bound is exclusive, so the + 1 lets kMaxPay itself be drawn: pay runs from 5 to
    // 14.
    const int cash = engine::Random::Range(kMinPay, kMaxPay + 1);
    if (PlayerDataManager* p = PlayerDataManager::instance) {
        p->UpdateXP(kServedXp);
        if (UIController* ui = UIController::instance) ui->UpdateXP(kServedXp);
        p->UpdateCash(cash);
        if (UIController* ui = UIController::instance) ui->UpdateCurrency(cash);
    } else {
        LogSkipped("PlayerDataManager", "UpdateCash", customerName + " leaves unpaid");
    }
    Leave("isWalking");  // the item stays in the box on the counter
    // Just the handle is dropped; the item itself is not destroyed here.
    spawnedItem.Reset();
    Invoke(kQueueShiftMethod, kQueueShiftDelay);
}

void WarehouseCustomer::OnRejectParcelRequest() {
    if (customerStatus != CustomerState::AtCounter) return;
    if (WarehouseCustomerManager* m = WarehouseCustomerManager::instance) m->OnDeclineCustomer();
    Leave("isPickWalk");
    if (engine::GameObject* item = spawnedItem.Get()) {
        // Coroutines on the item may still be moving it, for example into the box; they are
        // stopped before it is seated back in the hands.
        for (engine::Behaviour* b : item->GetComponents<engine::Behaviour>()) b->StopAllCoroutines();
        SeatItemUnder(*item, SpawnPoint.Get());
    }
    // Its box goes with it, wherever it lies.
    CounterManager* desk = CounterManager::instance;
    if (engine::GameObject* own = SpawnedParcelOnTable.Get()) {
        // The desk removes the box it holds itself; one that has been moved off the counter is
        // destroyed directly.
        if (desk && desk->SpawnedParcel.Get() == own)
            desk->DeleteParcelFromTable();
        else
            engine::Destroy(own);
    }
    SpawnedParcelOnTable.Reset();
    Invoke(kQueueShiftMethod, kQueueShiftDelay);
}

// The new status comes first and makes any further verdict a no-op. The customer leaves
// customersList at once but keeps its queue slot until the shift runs. With no exit point the
// target is null, which Update treats as having arrived.
void WarehouseCustomer::Leave(const char* walkFlag) {
    customerStatus = CustomerState::Leaving;
    WarehouseCustomerManager* m = WarehouseCustomerManager::instance;
    if (m) m->RemoveFromList(&gameObject());
    targetPoint.Reset(m ? m->RandomExitPoint() : nullptr);
    SetFlag(walkFlag, true);
    WalkTo(targetPoint.Get(), customerSpeed);
}

void WarehouseCustomer::UpdateQueueDelay() {
    // Runs a moment after the verdict, so the next customer does not step up while this one is
    // still turning away.
    if (WarehouseCustomerManager* m = WarehouseCustomerManager::instance) m->OnRemoveCustomerFromQueue();
}

// ---- a reception's calls (nothing in the game makes them) -------------------------------

void WarehouseCustomer::OnRejectGymRequestReceptionist() {
    // Uses the paid customer's walk flag, but pays nothing and counts no refusal.
    Leave("isWalking");
    Invoke(kQueueShiftMethod, kQueueShiftDelay);
}

void WarehouseCustomer::OnAllowCustomerFromReception() {
    if (WarehouseCustomerManager* m = WarehouseCustomerManager::instance) m->OnAcceptCustomer();
    if (engine::Animator* a = anim.Get()) a->SetInteger("Move", 1);
    WalkTo(targetPoint.Get(), -1.0f);
    Invoke(kQueueShiftMethod, kAllowedShiftDelay);
}

void WarehouseCustomer::OnAllowCustomerReceptionist() { OnAllowCustomerFromReception(); }

// ---- aimed at (nothing aims at a customer) ------------------------------------------------

void WarehouseCustomer::OnHoverItems() {
    // The name is shown even for a customer without an outline component.
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName(customerName, true, -1);
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(true);
}

void WarehouseCustomer::TurnOffOutline() {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(false);
}

}  // namespace game
