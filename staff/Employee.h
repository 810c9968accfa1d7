#pragma once
// A hired staff member: its record, workplace, walk, animation and the duty clock
// above it. The cleaner and the guard derive from it and add their work; a member of
// any other department stands at its workplace. Every walk needs a path and ends on
// the floor plane near its point, at the agent's own arrival, or after a time-out, so
// no member is ever stuck on a point it cannot reach exactly.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "staff/Departments.h"
#include "staff/EmployeeRecords.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Text;
class Transform;
}  // namespace engine

namespace game {

// "0D : 3H : 50M" for s seconds left: days of dayCycleMinutes minutes, then the
// minutes within the day and the seconds within the minute, without zero padding.
std::string DutyClockLabel(float secondsLeft, int dayCycleMinutes);

class Employee : public engine::Behaviour {
public:
    static constexpr const char* kAnimationParameter = "AnimationState";
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kUnlockCheckSeconds = 3.0f;
    // A walk that has not arrived after this long is given up where it stands.
    static constexpr float kWalkTimeOutSeconds = 30.0f;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    Employeestate employeestate = Employeestate::MovingToWorkPlace;
    int employeeId = 0;  // authored on the template
    int departmentId = 0;
    engine::Ref<engine::Transform> workPoint, restPoint, leavePoint;
    float servingTime = 0.0f, managerCommunicationDelay = 0.0f;
    float servingTimer = 0.0f, managerCommunicationDelayTimer = 0.0f;
    EmployeeSavableDataPtr savableData;
    std::string timeString;
    engine::Ref<engine::GameObject> timerCanvas;
    engine::Ref<engine::Text> remaningutyTimeText;
    bool isPermanent = false;
    bool isHiredForSession = false;
    float workPlaceUnlockTimer = kUnlockCheckSeconds;

    // Takes the member into service on the workplace (marked occupied) with its record;
    // registers it with its post manager, which hides the workplace's post.
    virtual void OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                         float _managerCommunicationDelay);
    virtual void SetPosition() {}
    // Stands the member on its workplace's point for its state (spawn, work, rest, leave).
    void PlaceAtStatePoint();
    virtual void RegisterWithWorkManager();
    virtual void UnRegisterWithWorkManager();
    virtual void ResetServingCustomer() {}
    virtual void UpdateServingCustomer(engine::GameObject* /*_customer*/) {}
    // Frees the workplace, leaves the registry's lists, walks to the leave point.
    virtual void OnEndDuty();
    void Update() override;
    virtual int GetAgentId(int _indexId);

    void OnDestroy() override;

    void ChangeEmployeeState(Employeestate _state);
    // Sends the member to its rest point and switches the agent off once there.
    void WorkPlaceIsLocked();
    void EnableAgent();
    void DisableAgent();
    void OnHireForSession();
    void MakeEmployeeNonPermanenet();
    void DisableTimerCanvas();

    void SetWorkerToIdle() { SetAnimation(0); }
    void SetWorkerToWalking() { SetAnimation(1); }
    void SetWorkerToWorking() { SetAnimation(2); }
    void SetWorkerToPickBoxAndWalk() { SetAnimation(3); }
    void SetWorkerToPick() { SetAnimation(4); }

    // The workplace the member holds, or none.
    DepartmentsWorkPlace* WorkPlace() const;
    // Starts a walk; false (and nothing started) when the point cannot be walked to.
    bool WalkTo(engine::Transform* point);
    // Within `distance` of the point on the floor plane, at the agent's own arrival at
    // it, or the walk to it was given up.
    bool Arrived(const engine::Transform* point, float distance = kArrivalDistance) const;
    // The agent is on its way to a destination it has not reached.
    bool IsWalking() const;

protected:
    // The base's per-frame step; subclasses run it first, then their own work.
    void EmployeeStep(float dt);

private:
    void SetAnimation(int value);
    void CountDuty(float dt);
    void WatchWalk(float dt);

    bool holdsWorkplace_ = false;
    int heldDepartment_ = -1, heldWorkplace_ = -1;
    int registeredType_ = -1, registeredWorkplace_ = -1;
    engine::Vector3 walkDestination_;
    float walkSeconds_ = 0.0f;
    bool walkGivenUp_ = false;
    bool walking_ = false;
    std::string shownLabel_;
};

}  // namespace game
