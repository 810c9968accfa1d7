/*
 * Runs a guard as a state machine stepped by Update, with delayed steps started by name through
 * Invoke. OnSpawn parks the guard and schedules StartGuard, after which Update alternates between
 * walking to a patrol point and waiting there. While a robbery runs and nearestThief is a living
 * thief, ChaseStep takes over and schedules StartAttack, which in turn schedules Hit; losing
 * either condition releases the thief and resumes the patrol. The Leaving state overrides all of
 * this and leads to WalkOut.
 */
#include "staff/GuardController.h"

#include "bank/TheifManager.h"
#include "bank/Theifcontroller.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "hud/UIController.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

bool DirectorPaused() {
    const TheifManager* director = TheifManager::instance;
    return director && director->theifPaused;
}

bool RobberyRunning() {
    const TheifManager* director = TheifManager::instance;
    return director && director->startRobberyTimer;
}

// Gives null for a reference that is unset or gone, and for a thief that is being destroyed, is
// dead or has reached the exit. The thief can vanish between two delayed steps, so each step asks
// again instead of keeping the pointer.
Theifcontroller* LivingThief(const engine::Ref<engine::Transform>& ref) {
    engine::Transform* t = ref.Get();
    if (!t || t->gameObject().isDestroying()) return nullptr;
    Theifcontroller* thief = t->gameObject().GetComponent<Theifcontroller>();
    return thief && !thief->isDead && !thief->exitPointReached ? thief : nullptr;
}

}  // namespace

// The strings must match the ones given to Invoke and CancelInvoke. AssignThieves goes through the
// manager, so it serves every hired guard without a thief, not just this one.
void GuardController::Awake() {
    RegisterMethod("StartGuard", [this] { StartGuard(); });
    RegisterMethod("AssignThieves", [] {
        if (SecurityGuardManager* guards = SecurityGuardManager::instance) guards->AssignNearestThiefToGuard();
    });
    RegisterMethod("StartAttack", [this] { StartAttack(); });
    RegisterMethod("Hit", [this] { Hit(); });
    // The test runs when the delay ends, not when the reset is requested, so a guard that began
    // leaving in between is not called back.
    RegisterMethod("ResetPatrol", [this] {
        if (guardActiveState != GuardState::Petroling && employeestate != Employeestate::Leaving) BackToPatrol();
    });
}

void GuardController::OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                              float _managerCommunicationDelay) {
    Employee::OnSpawn(data, workPlace, _servingTime, _managerCommunicationDelay);
    // Without a record there is no workplace to guard: the base step has run, but no patrol is set
    // up and StartGuard is not scheduled.
    if (!data) return;
    currentPatrolIndex = 0;
    workPlaceIndex = data->workPointIndex;
    // The agent stays off while SetPosition places the guard; StartGuard turns it on 0.2 seconds
    // later.
    DisableAgent();
    guardActiveState = GuardState::Waiting;
    // With the default wait of 2 seconds, StartGuard normally comes before the timer runs out, so
    // the first walk goes to point 0 instead of NextPatrolPoint moving on to point 1.
    waitTimer = waitTime;
    SetWorkerToIdle();
    patrolPoints.clear();
    // The index comes from the saved record, so it is range-checked; an index outside the list
    // leaves patrolPoints empty.
    if (const SecurityGuardManager* guards = SecurityGuardManager::instance;
        guards && workPlaceIndex >= 0 && workPlaceIndex < static_cast<int>(guards->securityGuards.size())) {
        guardPetrolPoints = guards->securityGuards[static_cast<size_t>(workPlaceIndex)].guardPetrolPointsParent;
        if (engine::Transform* parent = guardPetrolPoints.Get())
            for (engine::Transform* child : parent->children()) patrolPoints.emplace_back(child);
    }
    SetPosition();
    RegisterWithWorkManager();
    Invoke("StartGuard", 0.2);
}

void GuardController::SetPosition() { PlaceAtStatePoint(); }

void GuardController::StartGuard() {
    EnableAgent();
    guardActiveState = GuardState::Petroling;
    SetSpeed(normalSpeed);
    SetWorkerToWalking();
    employeestate = Employeestate::Serving;
    if (!patrolPoints.empty()) WalkTo(patrolPoints[static_cast<size_t>(currentPatrolIndex)].Get());
    // A guard that starts work in the middle of a robbery asks for a thief itself.
    if (RobberyRunning()) Invoke("AssignThieves", 0.1);
}

void GuardController::Update() {
    // The intro panel halts guards whole: the walk goes on to where it was heading.
    if (DirectorPaused()) return;
    const float dt = engine::Time::deltaTime();
    EmployeeStep(dt);
    // Read after EmployeeStep, so a change to Leaving made during that step takes effect in the
    // same frame.
    if (employeestate == Employeestate::Leaving) {
        WalkOut();
        return;
    }
    if (RobberyRunning() && LivingThief(nearestThief)) {
        replanTimer_ -= dt;
        ChaseStep();
    } else if (guardActiveState == GuardState::Chasing || guardActiveState == GuardState::Attacking) {
        // Emptying nearestThief also makes the guard eligible again, since
        // AssignNearestThiefToGuard skips guards that still hold a thief.
        ReleaseThief();
        BackToPatrol();
    }
    switch (guardActiveState) {
        case GuardState::Waiting:
            waitTimer -= dt;
            if (waitTimer <= 0.0f) NextPatrolPoint();
            break;
        case GuardState::Petroling:
            if (!patrolPoints.empty() &&
                Arrived(patrolPoints[static_cast<size_t>(currentPatrolIndex)].Get(), kPatrolArrival)) {
                guardActiveState = GuardState::Waiting;
                waitTimer = waitTime;
                SetWorkerToIdle();
                if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetIsStopped(true);
            }
            break;
        default: break;
    }
}

void GuardController::ChaseStep() {
    Theifcontroller* thief = LivingThief(nearestThief);
    if (!thief) return;
    // A chase that begins from patrol or waiting clears the timer, so the first path to the thief
    // is set in this same step and not up to 0.25 seconds later.
    if (guardActiveState != GuardState::Chasing && guardActiveState != GuardState::Attacking) replanTimer_ = 0.0f;
    // Attacking is kept as it is; both states run this same step until the thief is lost.
    if (guardActiveState != GuardState::Attacking) guardActiveState = GuardState::Chasing;
    SetSpeed(chaseSpeed);
    SetWorkerToWorking();  // running
    if (replanTimer_ <= 0.0f) {
        replanTimer_ = kChaseReplanSeconds;
        EnableAgent();
        if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
            a->SetIsStopped(false);
            a->SetDestination(thief->transform().position());
        }
    }
    thief->isInFocus = true;
    const float d = engine::Vector3::Distance(transform().position(), thief->transform().position());
    // lastAttackTime changes only when StartAttack runs, 0.1 seconds after this, so attackPending_
    // stops the frames in between from queuing more attacks. With a cooldown of 1, an attack
    // started at 10.0 lets the next be scheduled from 11.0 and start at about 11.1.
    if (d <= attackDistance && engine::Time::time() >= lastAttackTime + attackCooldown && !attackPending_) {
        attackPending_ = true;
        Invoke("StartAttack", 0.1);
    }
}

void GuardController::StartAttack() {
    // Cleared before the early return; otherwise a thief lost during the delay would block all
    // later attacks.
    attackPending_ = false;
    if (!LivingThief(nearestThief) || employeestate == Employeestate::Leaving) return;
    guardActiveState = GuardState::Attacking;
    SetWorkerToPickBoxAndWalk();  // attacking
    lastAttackTime = engine::Time::time();
    Invoke("Hit", 0.01);
}

// Reach was tested when the attack was scheduled; here the thief only has to be living and still
// in focus.
void GuardController::Hit() {
    Theifcontroller* thief = LivingThief(nearestThief);
    if (!thief || !thief->isInFocus) return;
    thief->hitByGuard = true;
    thief->getHit = true;
    // The coroutine is started on the thief, so StopAllCoroutines on the guard does not end it.
    thief->StartCoroutine(thief->ReactOnHit(attackDamage, 0.5f));
}

void GuardController::NextPatrolPoint() {
    if (patrolPoints.empty()) return;  // a post without patrol points keeps its guard waiting
    guardActiveState = GuardState::Petroling;
    SetSpeed(normalSpeed);
    SetWorkerToWalking();
    // Wraps around: with 4 points, index 3 is followed by 0.
    currentPatrolIndex = (currentPatrolIndex + 1) % static_cast<int>(patrolPoints.size());
    engine::Transform* point = patrolPoints[static_cast<size_t>(currentPatrolIndex)].Get();
    if (!point) return;
    const engine::Vector3 look = point->position() - transform().position();
    // A guard already standing on the point has no direction to look in, so it keeps its rotation.
    if (look.sqrMagnitude() > 1e-6f) transform().SetRotation(engine::Quaternion::LookRotation(look));
    WalkTo(point);
}

// The index is not advanced, so the guard resumes the leg that the chase interrupted.
void GuardController::BackToPatrol() {
    guardActiveState = GuardState::Petroling;
    SetSpeed(normalSpeed);
    SetWorkerToWalking();
    if (!patrolPoints.empty()) WalkTo(patrolPoints[static_cast<size_t>(currentPatrolIndex)].Get());
}

void GuardController::ResetPatrolStateWithDelay() {
    // Dropping the pending call first makes repeated requests restart the half second instead of
    // stacking up.
    CancelInvoke("ResetPatrol");
    Invoke("ResetPatrol", 0.5);
}

void GuardController::WalkOut() {
    // Update comes here every frame while the guard is leaving; the flag lets the walk be set up
    // once.
    if (leavingNow) return;
    leavingNow = true;
    StopAllCoroutines();
    guardActiveState = GuardState::Petroling;
    SetSpeed(normalSpeed);
    SetWorkerToWalking();
    if (leavePoint.Get()) WalkTo(leavePoint.Get());
}

void GuardController::OnEndDuty() {
    if (employeestate == Employeestate::Leaving) return;
    Employee::OnEndDuty();
    ReleaseThief();
    // Nothing scheduled at work may run after the duty: a start step still pending
    // would otherwise send the guard back on patrol.
    CancelInvoke();
    // StartAttack normally clears this flag, but it may just have been cancelled.
    attackPending_ = false;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetIsStopped(true);
        StopAllCoroutines();
        guardActiveState = GuardState::Waiting;
        SetWorkerToIdle();
        // Lets the next Update in the Leaving state run the body of WalkOut.
        leavingNow = false;
    }
}

void GuardController::ReleaseThief() {
    if (Theifcontroller* thief = LivingThief(nearestThief)) thief->isInFocus = false;
    nearestThief.Reset();
}

void GuardController::OnHoverItems() {
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName(employeeName, true, HoverInstructionType::Unknown);
}

void GuardController::UponEmployeeRest() { ChangeEmployeeState(Employeestate::MovingToRestingPlace); }

void GuardController::UponEmployeeLeave() {
    ChangeEmployeeState(Employeestate::Leaving);
    ReleaseThief();
}

void GuardController::FaceTarget() {
    const engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    engine::Vector3 dir = a->steeringTarget() - transform().position();
    // Dropping the height keeps the guard upright while it turns.
    dir.y = 0.0f;
    if (dir.sqrMagnitude() < 1e-6f) return;
    const engine::Quaternion target = engine::Quaternion::LookRotation(dir);
    transform().SetRotation(
        engine::Quaternion::Slerp(transform().rotation(), target, engine::Time::deltaTime() * 0.1f));
}

void GuardController::SetSpeed(float v) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetSpeed(v);
}

}  // namespace game
