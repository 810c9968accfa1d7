/*
 * Moves a guest through its visit by a status that Update and a few coroutines share. Walks to the
 * queue and to the car end in Update, on nearness to the target or on a timeout, while the
 * coroutines cover the timed parts: getting out, taking the key, getting back in. The handle
 * stateRoutine_ keeps the coroutine last started, so that leaving can cancel it, and Update waits
 * for it to be empty before it ends the walk to the car. Queue slots are handed in from outside,
 * and the guest reports to the CustomerManager when it arrives, is turned away or goes to its
 * room.
 */
#include "motel/CustomerMovement.h"

#include <cmath>

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "hud/UIController.h"
#include "motel/CustomerManager.h"
#include "motel/Vehicle.h"

namespace game {

namespace {

// Height is left out, so a guest whose origin sits above or below its target can still arrive:
// from (0, 1, 0) to (3, 0, 4) this gives 5.
float GuestFloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void GuestToast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

}  // namespace

// The registered name is what Invoke and IsInvoking use later for the queue shift. Either
// component may be missing, so the methods below test both references before use.
void CustomerMovement::Awake() {
    RegisterMethod(kQueueShiftMethod, [this] { UpdateQueueDelay(); });
    agent.Reset(gameObject().GetComponent<engine::NavMeshAgent>());
    animator.Reset(gameObject().GetComponent<engine::Animator>());
}

void CustomerMovement::SetMove(int value) {
    if (engine::Animator* a = animator.Get()) a->SetInteger("move", value);
}

void CustomerMovement::WalkTo(engine::Transform* target) {
    // Restarted before the agent is looked at, so each walk gets its own 30 seconds and a guest
    // without an agent still times out.
    walkSeconds_ = 0.0f;
    engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    a->SetEnabled(true);
    if (target) a->SetDestination(target->position());
}

void CustomerMovement::StopWalking() {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

// ---- out of the car and into the queue --------------------------------------------------

void CustomerMovement::SpawnNewCustomer(std::int32_t _queueIndex, Vehicle* _vehicle, engine::Transform* _spawnPoint,
                                        engine::Transform* _targetPoint) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetSpeed(customerSpeed);
    if (_spawnPoint) transform().SetPositionAndRotation(_spawnPoint->position(), _spawnPoint->rotation());
    customerVehicle.Reset(_vehicle);
    targetPoint.Reset(_targetPoint);
    customerStatus = CustomerStatus::Idle;
    queueIndex = _queueIndex;
    StopWalking();
    // Stays set until GetOutOfCar has waited its second; a queue shift in that time only stores
    // the new slot and starts no walk.
    settingUp_ = true;
    stateRoutine_ = StartCoroutine(GetOutOfCar());
}

engine::Routine CustomerMovement::GetOutOfCar() {
    co_await engine::Seconds(kGetOutSeconds);
    settingUp_ = false;
    customerStatus = CustomerStatus::MovingToCounter;
    SetMove(1);
    // A queue shift during this second may have given it another slot already.
    WalkTo(targetPoint.Get());
}

void CustomerMovement::Update() {
    const engine::Transform* target = targetPoint.Get();
    if (customerStatus == CustomerStatus::MovingToCounter) {
        if (!target) return;
        walkSeconds_ += engine::Time::deltaTime();
        const bool timedOut = walkSeconds_ >= kWalkTimeout;
        if (timedOut) engine::Debug::LogWarning(customerName + " did not reach its queue point in time; put there");
        // A timeout counts as an arrival: ArriveInQueue puts the guest exactly on its point, so a
        // guest stuck on the way cannot hold up the queue for good.
        if (timedOut || GuestFloorDistance(transform().position(), target->position()) <= kQueueArrival) ArriveInQueue();
        return;
    }
    // OnLeavingArea empties the handle, which lets this branch run; the Idle status set below then
    // keeps BackInCar from being started twice.
    if (customerStatus == CustomerStatus::Leaving && !stateRoutine_) {
        walkSeconds_ += engine::Time::deltaTime();
        // A guest with no target, for instance one without a car, counts as back at once. A
        // timeout ends the walk too, but does not move the guest to the car.
        const bool atCar = !target || GuestFloorDistance(transform().position(), target->position()) <= kCarArrival;
        if (!atCar && walkSeconds_ < kWalkTimeout) return;
        customerStatus = CustomerStatus::Idle;
        SetMove(0);
        StopWalking();
        stateRoutine_ = StartCoroutine(BackInCar());
    }
}

void CustomerMovement::ArriveInQueue() {
    // The agent is switched off first so that it does not steer while the transform is set onto
    // the point.
    StopWalking();
    SetMove(0);
    if (engine::Transform* target = targetPoint.Get())
        transform().SetPositionAndRotation(target->position(), target->rotation());
    // Slot 0 is the counter itself, and only a guest with that status can be given a room or be
    // rejected.
    customerStatus = queueIndex <= 0 ? CustomerStatus::AtCounter : CustomerStatus::InQueue;
    // Every move up ends here again: a guest going from slot 2 to 1 to 0 arrives three times but
    // is counted and announced only the first time.
    if (customerReachedToQueue) return;
    customerReachedToQueue = true;
    if (CustomerManager* m = CustomerManager::instance) m->UpdateCustomersInWait(1);
    GuestToast(kArrivedText);
}

void CustomerMovement::UpdateEnqueueCustomerTarget(std::int32_t _queueIndex, engine::Transform* _target) {
    if (settingUp_) {  // walks to the new slot when it sets off
        queueIndex = _queueIndex;
        targetPoint.Reset(_target);
        return;
    }
    // A guest at the counter, taking its key, walking to a room or leaving keeps its target, so a
    // late shift cannot pull it back into the queue.
    if (customerStatus != CustomerStatus::MovingToCounter && customerStatus != CustomerStatus::InQueue) return;
    queueIndex = _queueIndex;
    SetMove(1);
    targetPoint.Reset(_target);
    customerStatus = CustomerStatus::MovingToCounter;
    WalkTo(_target);
}

// ---- leaving -----------------------------------------------------------------------------

void CustomerMovement::OnLeavingArea(std::int32_t _roomNummber) {
    if (isLeavningArea) return;
    // A timed step still running, such as getting out of the car, would wake later and overwrite
    // the Leaving status and the target.
    if (stateRoutine_) StopCoroutine(stateRoutine_);
    stateRoutine_ = {};
    settingUp_ = false;
    isLeavningArea = true;
    customerStatus = CustomerStatus::Leaving;
    if (CustomerManager* m = CustomerManager::instance) m->RemoveFromList(&gameObject());
    const Vehicle* car = customerVehicle.Get();
    targetPoint.Reset(car ? car->GetCustomerSpawnPoint() : nullptr);
    SetMove(1);
    WalkTo(targetPoint.Get());
    // A negative number means there is no room to clean, as after a rejection; room 0 is announced
    // like the others.
    if (_roomNummber >= 0) GuestToast("Room " + std::to_string(_roomNummber) + " Need Cleaning");
}

// The second wait matters when the walk was short. A rejection schedules the shift 1 second ahead
// on this same object, so destroying the guest before then would lose it and the queue would not
// move up.
engine::Routine CustomerMovement::BackInCar() {
    co_await engine::Seconds(1.0);
    // Not before its queue shift has run.
    co_await engine::Until([this] { return !IsInvoking(kQueueShiftMethod); });
    if (Vehicle* car = customerVehicle.Get()) car->OnVehicleLeavingArea();
    engine::Destroy(&gameObject());
}

void CustomerMovement::OnRejectRoomRequest() {
    // Only the guest waiting at the counter can be turned away, and only once.
    if (customerStatus != CustomerStatus::AtCounter || isLeavningArea) return;
    OnLeavingArea(-1);
    // The delay gives the guest a second to step away from the counter before the next one is sent
    // there.
    Invoke(kQueueShiftMethod, kQueueShiftDelay);
    if (CustomerManager* m = CustomerManager::instance) m->OnDeclineRoom();
}

void CustomerMovement::UpdateQueueDelay() {
    if (CustomerManager* m = CustomerManager::instance) m->OnRemoveCustomerFromQueue();
}

// ---- check-in ------------------------------------------------------------------------------

void CustomerMovement::OnRoomAssigned() {
    if (customerStatus != CustomerStatus::AtCounter || isLeavningArea) return;
    // Giving up AtCounter right away refuses a second assignment, or a rejection, while the key is
    // being taken.
    customerStatus = CustomerStatus::Idle;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("takeKey");
    stateRoutine_ = StartCoroutine(CheckIn());
}

// The queue moves up about 4.1 seconds after the assignment: 3.1 for the key, then 1 more for the
// guest to clear the counter.
engine::Routine CustomerMovement::CheckIn() {
    co_await engine::Seconds(kKeySeconds);
    customerStatus = CustomerStatus::MovingToRoom;
    if (CustomerManager* m = CustomerManager::instance) m->RemoveFromList(&gameObject());
    SetMove(1);
    if (!roamPoints.empty()) {
        targetPoint = roamPoints.front();
        WalkTo(targetPoint.Get());
    }
    co_await engine::Seconds(kRoomShiftDelay);
    stateRoutine_ = {};
    // Looked up again after the waits, since the manager may have gone in the meantime.
    CustomerManager* m = CustomerManager::instance;
    if (!m) {
        LogSkipped("CustomerManager", "OnRemoveCustomerFromQueue", customerName);
        co_return;
    }
    m->OnRemoveCustomerFromQueue();
    if (m->receptionist.Get()) co_return;  // the receptionist's check-in earns the player nothing
    if (PlayerDataManager* p = PlayerDataManager::instance) {
        p->UpdateXP(checkInXP);
        if (UIController* ui = UIController::instance) ui->UpdateXP(checkInXP);
    } else {
        LogSkipped("PlayerDataManager", "UpdateXP", customerName);
    }
}

// ---- a guest restored in its room -----------------------------------------------------------

void CustomerMovement::SpawnSavedCustomer(Vehicle* _vehicle, engine::Transform* _spawnPoint, bool _isOnTopFloor,
                                          const std::vector<engine::Ref<engine::Transform>>& _roamPoints) {
    if (_spawnPoint) transform().SetPositionAndRotation(_spawnPoint->position(), _spawnPoint->rotation());
    customerVehicle.Reset(_vehicle);
    roamPoints = _roamPoints;
    traverseCount = 0;
    customerStatus = CustomerStatus::Idle;
    if (engine::NavMeshAgent* a = agent.Get()) {
        const int id = GetAgentId(_isOnTopFloor ? 1 : 0);
        if (id >= 0) a->SetAgentTypeID(id);
    }
    StopWalking();
    SetMove(0);
    // Roaming needs two points; with one, RoamStep would pick the same point again, as (0 + 1) % 1
    // is 0.
    if (roamPoints.size() > 1)
        stateRoutine_ = StartCoroutine(RoamStep());
    else
        engine::Debug::Log("Not Enough Roam Points");
}

engine::Routine CustomerMovement::RoamStep() {
    co_await engine::Seconds(engine::Random::Range(1.0f, 4.0f));
    stateRoutine_ = {};
    // The empty check has to come before the modulo, which would otherwise divide by zero.
    if (isLeavningArea || roamPoints.empty()) co_return;
    // Counting up first makes point 1 the first target; with 3 points, 2 wraps round to 0.
    traverseCount = (traverseCount + 1) % static_cast<std::int32_t>(roamPoints.size());
    targetPoint = roamPoints[static_cast<size_t>(traverseCount)];
    customerStatus = CustomerStatus::InRoom;
    SetMove(1);
    WalkTo(targetPoint.Get());
}

// Gives -1 for an index outside the navigation settings: with a single setting, the top floor's
// index 1 is refused.
int CustomerMovement::GetAgentId(int _indexId) {
    if (_indexId < 0 || _indexId >= engine::NavMesh::GetSettingsCount()) {
        engine::Debug::Log("Invalid Agent Index!");
        return -1;
    }
    return engine::NavMesh::GetSettingsByIndex(_indexId).agentTypeID;
}

// ---- aimed at ---------------------------------------------------------------------------------

void CustomerMovement::OnHoverItems() {
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName(customerName, true, -1);
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(true);
}

void CustomerMovement::TurnOffOutline() {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(false);
}

}  // namespace game
