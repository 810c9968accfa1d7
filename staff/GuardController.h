#pragma once
// A hired security guard: patrols the patrol points of its post, pausing at each; during
// a robbery it runs after the thief it was given and hits it within reach, at most once
// a second. While the robbery's intro panel is open it halts, duty clock included. At the
// end of duty everything it had scheduled is dropped, so it never comes back to work.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"
#include "staff/Employee.h"

namespace engine {
class Transform;
}

namespace game {

enum class GuardState : int { Waiting = 0, Petroling = 1, Chasing = 2, Attacking = 3 };

class GuardController : public Employee, public InteractableObjects {
public:
    static constexpr float kPatrolArrival = 0.3f;
    // A chase re-plans toward the moving thief this often.
    static constexpr float kChaseReplanSeconds = 0.25f;

    std::string employeeName = "Security Guard";
    GuardState guardActiveState = GuardState::Waiting;
    std::vector<engine::Ref<engine::Transform>> patrolPoints;
    float waitTime = 2.0f;
    float chaseSpeed = 5.0f;
    float normalSpeed = 3.5f;
    float rotationSpeed = 5.0f;
    float attackDamage = 1.0f;
    float attackDistance = 1.5f;
    float attackCooldown = 1.0f;
    engine::Ref<engine::Transform> nearestThief;
    engine::Ref<engine::Transform> guardPetrolPoints;
    float closestDistance = 0.0f;
    float lastAttackTime = -1.0e9f;
    int currentPatrolIndex = 0;
    int workPlaceIndex = -1;
    bool leavingNow = false;
    float waitTimer = 0.0f;

    void Awake() override;
    void OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                 float _managerCommunicationDelay) override;
    void SetPosition() override;
    void OnEndDuty() override;
    void Update() override;

    void OnHoverItems() override;
    void OnInteract() override {}
    void TurnOffOutline() override {}

    void UponEmployeeRest();
    void UponEmployeeLeave();
    void ResetPatrolStateWithDelay();
    void FaceTarget();

private:
    void StartGuard();
    void ChaseStep();
    void NextPatrolPoint();
    void BackToPatrol();
    void WalkOut();
    void StartAttack();
    void Hit();
    void ReleaseThief();
    void SetSpeed(float v);

    bool attackPending_ = false;
    float replanTimer_ = 0.0f;
};

}  // namespace game
