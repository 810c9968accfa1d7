#include "staff/Employee.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Graphic.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffCalls.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

float StaffFloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool SameWalkPoint(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).sqrMagnitude() < 1e-6f; }

}  // namespace

std::string DutyClockLabel(float secondsLeft, int dayCycleMinutes) {
    const int perDay = std::max(1, dayCycleMinutes);
    const double clamped = std::isfinite(secondsLeft) ? std::clamp<double>(secondsLeft, 0.0, 1.0e15) : 0.0;
    const auto s = static_cast<std::int64_t>(std::floor(clamped));
    const std::int64_t minutes = s / 60;
    return std::to_string(minutes / perDay) + "D : " + std::to_string(minutes % perDay) + "H : " +
           std::to_string(s % 60) + "M";
}

void Employee::OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                       float _managerCommunicationDelay) {
    if (!data) return;
    // A member moved to another workplace gives the old one back first.
    if (DepartmentsWorkPlace* old = WorkPlace(); old && old != &workPlace) old->isOccupied = false;
    workPlace.isOccupied = true;
    holdsWorkplace_ = true;
    heldDepartment_ = data->departmentID;
    heldWorkplace_ = data->workPointIndex;
    workPoint = workPlace.workPoint;
    restPoint = workPlace.restPoint;
    leavePoint = workPlace.leavingPoint;
    savableData = data;
    servingTime = servingTimer = _servingTime;
    managerCommunicationDelay = managerCommunicationDelayTimer = _managerCommunicationDelay;
    departmentId = data->departmentID;
    employeestate = static_cast<Employeestate>(data->employeeState);
    isPermanent = data->isPermanent;
    anim = gameObject().GetComponent<engine::Animator>();
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    ChangeEmployeeState(employeestate);
    DisableTimerCanvas();
    RegisterWithWorkManager();
}

DepartmentsWorkPlace* Employee::WorkPlace() const {
    EmployeeManager* staff = EmployeeManager::Instance;
    if (!holdsWorkplace_ || !staff) return nullptr;
    return staff->WorkPlace(heldDepartment_, heldWorkplace_);
}

void Employee::RegisterWithWorkManager() {
    if (!savableData) return;
    // Registering again (a member re-spawned in place) first gives the old post back.
    UnRegisterWithWorkManager();
    StaffPostManager* posts = StaffPostManager::For(static_cast<EmployeeType>(savableData->employeeType));
    if (!posts) return;  // no row of posts for this kind of staff in the scene
    posts->Register(&gameObject(), savableData->workPointIndex);
    registeredType_ = savableData->employeeType;
    registeredWorkplace_ = savableData->workPointIndex;
}

void Employee::UnRegisterWithWorkManager() {
    if (registeredType_ < 0) return;
    if (StaffPostManager* posts = StaffPostManager::For(static_cast<EmployeeType>(registeredType_)))
        posts->Unregister(&gameObject(), registeredWorkplace_);
    registeredType_ = registeredWorkplace_ = -1;
}

void Employee::OnEndDuty() {
    if (employeestate == Employeestate::Leaving) return;  // fired and out of time in one frame
    if (DepartmentsWorkPlace* held = WorkPlace()) held->isOccupied = false;
    holdsWorkplace_ = false;
    if (EmployeeManager* staff = EmployeeManager::Instance) {
        staff->OnRemoveEmployee(&gameObject());
        staff->OnRemoveEmployeeData(savableData);
    }
    if (engine::GameObject* canvas = timerCanvas.Get()) canvas->SetActive(false);
    EnableAgent();
    ChangeEmployeeState(Employeestate::Leaving);
    SetWorkerToWalking();
    if (!WalkTo(leavePoint.Get()))
        engine::Debug::LogWarning(gameObject().name() + " cannot walk to its leave point; it leaves where it stands");
    UnRegisterWithWorkManager();
}

void Employee::OnDestroy() {
    // A member removed with the scene or by hand still gives its workplace and post back.
    if (DepartmentsWorkPlace* held = WorkPlace()) held->isOccupied = false;
    holdsWorkplace_ = false;
    UnRegisterWithWorkManager();
}

void Employee::Update() { EmployeeStep(engine::Time::deltaTime()); }

void Employee::EmployeeStep(float dt) {
    WatchWalk(dt);
    if (employeestate == Employeestate::Leaving) {
        if (engine::GameObject* canvas = timerCanvas.Get()) canvas->SetActive(false);
        if (Arrived(leavePoint.Get())) {
            DisableAgent();
            engine::Destroy(&gameObject());
        }
        return;
    }
    if (employeestate == Employeestate::WaitingForWorkPlaceToUnlock) {
        workPlaceUnlockTimer -= dt;
        if (Arrived(restPoint.Get())) {
            SetWorkerToIdle();
            DisableAgent();
        }
        if (workPlaceUnlockTimer <= 0.0f) {
            EmployeeManager* staff = EmployeeManager::Instance;
            if (staff && savableData &&
                (staff->IsWorkplaceUnlocked(departmentId, savableData->workPointIndex) ||
                 staff->isWorkPlaceFreeAndUnlockYet(departmentId, *this))) {
                ChangeEmployeeState(Employeestate::MovingToWorkPlace);
            }
            workPlaceUnlockTimer = kUnlockCheckSeconds;
        }
    }
    CountDuty(dt);
}

void Employee::CountDuty(float dt) {
    if (isPermanent || isHiredForSession || !savableData) return;
    // Walking members do not count; every walk ends (arrival or time-out), so no member
    // stays on the clock forever.
    if (employeestate == Employeestate::Leaving || IsWalking()) return;
    savableData->remDutyTime -= dt;
    if (engine::GameObject* canvas = timerCanvas.Get()) canvas->SetActive(true);
    if (!(savableData->remDutyTime > 0.0f)) {
        const EmployeeSavableDataPtr record = savableData;
        OnEndDuty();
        staffcalls::SendEvent("EmpLeav_" + std::to_string(record->employeeType) + "_" +
                              std::to_string(record->employeeId));
        return;
    }
    std::string label = DutyClockLabel(savableData->remDutyTime, staffcalls::DayCycleMinutes());
    if (label != shownLabel_) {
        shownLabel_ = std::move(label);
        if (engine::Text* text = remaningutyTimeText.Get()) text->SetText(shownLabel_);
    }
}

void Employee::WatchWalk(float dt) {
    engine::NavMeshAgent* a = agent.Get();
    if (!walking_ || !a || !a->enabled() || walkGivenUp_) return;
    if (!SameWalkPoint(a->destination(), walkDestination_)) {
        // Someone sent the agent elsewhere: a new walk with its own time-out.
        walkDestination_ = a->destination();
        walkSeconds_ = 0.0f;
    }
    walkSeconds_ += dt;
    if (walkSeconds_ >= kWalkTimeOutSeconds) {
        engine::Debug::LogWarning(gameObject().name() + " gave up a walk after " +
                                  std::to_string(static_cast<int>(kWalkTimeOutSeconds)) + " s; it stops where it is");
        walkGivenUp_ = true;
        a->ResetPath();
    }
}

bool Employee::WalkTo(engine::Transform* point) {
    walkSeconds_ = 0.0f;
    walkGivenUp_ = false;
    walking_ = false;
    engine::NavMeshAgent* a = agent.Get();
    if (!point || !a) {
        walkGivenUp_ = true;
        return false;
    }
    EnableAgent();
    a->SetIsStopped(false);
    if (!a->SetDestination(point->position())) {
        walkGivenUp_ = true;
        return false;
    }
    walkDestination_ = a->destination();
    walking_ = true;
    return true;
}

bool Employee::Arrived(const engine::Transform* point, float distance) const {
    if (!point) return true;
    if (StaffFloorDistance(transform().position(), point->position()) <= distance) return true;
    if (walkGivenUp_) return true;
    const engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled() || !walking_ || a->pathPending()) return false;
    // The agent's own arrival: the end of its path is the nearest it can get.
    return a->hasPath() && a->remainingDistance() <= a->stoppingDistance() + distance;
}

bool Employee::IsWalking() const {
    const engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled() || a->isStopped() || walkGivenUp_) return false;
    if (a->pathPending()) return true;
    return a->hasPath() && a->remainingDistance() > a->stoppingDistance() + 0.1f;
}

int Employee::GetAgentId(int _indexId) {
    if (_indexId < 0 || _indexId >= engine::NavMesh::GetSettingsCount()) {
        engine::Debug::LogError("Invalid Agent Index!");
        return -1;
    }
    return engine::NavMesh::GetSettingsByIndex(_indexId).agentTypeID;
}

void Employee::ChangeEmployeeState(Employeestate _state) {
    employeestate = _state;
    switch (_state) {
        case Employeestate::MovingToWorkPlace:
        case Employeestate::MovingToRestingPlace:
        case Employeestate::Leaving:
        case Employeestate::WaitingForWorkPlaceToUnlock:
        case Employeestate::PickCashBox:
        case Employeestate::MoveTowardSafe: SetWorkerToWalking(); break;
        case Employeestate::Waiting:
        case Employeestate::Rest: SetWorkerToIdle(); break;
        default: break;
    }
}

void Employee::WorkPlaceIsLocked() {
    EnableAgent();
    if (restPoint.Get() && !SameWalkPoint(agent.Get() ? agent->destination() : engine::Vector3(), restPoint->position()))
        WalkTo(restPoint.Get());
    if (Arrived(restPoint.Get())) DisableAgent();
}

void Employee::EnableAgent() {
    if (engine::NavMeshAgent* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
}

void Employee::DisableAgent() {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    walking_ = false;
}

void Employee::OnHireForSession() {
    isHiredForSession = true;
    if (savableData) savableData->remDutyTime = 0.0f;
}

void Employee::MakeEmployeeNonPermanenet() {
    isPermanent = false;
    if (savableData) savableData->remDutyTime = 0.0f;
}

void Employee::DisableTimerCanvas() {
    if (engine::GameObject* canvas = timerCanvas.Get(); canvas && (isPermanent || isHiredForSession))
        canvas->SetActive(false);
}

void Employee::SetAnimation(int value) {
    if (engine::Animator* a = anim.Get()) a->SetInteger(kAnimationParameter, value);
}

void Employee::PlaceAtStatePoint() {
    const DepartmentsWorkPlace* place = WorkPlace();
    if (!place) return;
    engine::Transform* point = nullptr;
    switch (employeestate) {
        case Employeestate::MovingToWorkPlace: point = place->spawnPoint.Get(); break;
        case Employeestate::Waiting:
        case Employeestate::Serving: point = place->workPoint.Get(); break;
        case Employeestate::Rest: point = place->restPoint.Get(); break;
        case Employeestate::Leaving: point = place->leavingPoint.Get(); break;
        default: break;
    }
    if (point) transform().SetPositionAndRotation(point->position(), point->rotation());
}

}  // namespace game
