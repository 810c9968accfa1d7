#include "staff/Cleaner.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hud/UIController.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseTrash.h"

namespace game {

void Cleaner::OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                      float _managerCommunicationDelay) {
    Employee::OnSpawn(data, workPlace, _servingTime, _managerCommunicationDelay);
    if (!data) return;
    workPlaceIndex = data->workPointIndex;
    DisableAgent();
    SetPosition();
    RegisterWithWorkManager();
    dirtyBank = WarehouseDirty();
    // A member waiting for its workplace to unlock keeps waiting at its rest point.
    if (employeestate == Employeestate::WaitingForWorkPlaceToUnlock) return;
    if (!dirtyBank) ChangeEmployeeState(Employeestate::MovingToRestingPlace);
    SetWorkerToWalking();
}

void Cleaner::SetPosition() { PlaceAtStatePoint(); }

bool Cleaner::WarehouseDirty() const {
    const WarehouseManager* warehouse = WarehouseManager::instance;
    return warehouse && warehouse->warehouseDirty;
}

void Cleaner::GoTo(engine::Transform* point) {
    // One walk per destination: asking again every frame would restart its time-out.
    if (!point || (heading_.Get() == point && IsWalking())) return;
    heading_ = point;
    WalkTo(point);
}

void Cleaner::Update() {
    const float dt = engine::Time::deltaTime();
    EmployeeStep(dt);
    switch (employeestate) {
        case Employeestate::MovingToWorkPlace:
            if (!workPoint.Get()) break;  // no trash point to go to: waits for the next check
            GoTo(workPoint.Get());
            if (Arrived(workPoint.Get(), kArrival)) ChangeEmployeeState(Employeestate::Serving);
            break;
        case Employeestate::Serving: CleaningStep(dt); break;
        case Employeestate::MovingToRestingPlace:
            GoTo(restPoint.Get());
            if (Arrived(restPoint.Get(), kArrival)) {
                SetWorkerToIdle();
                DisableAgent();
                heading_.Reset();
                ChangeEmployeeState(Employeestate::Rest);
                isOnTopFloor = false;
                if (engine::Transform* rest = restPoint.Get()) transform().SetRotation(rest->rotation());
                DirtCheck(dt);
            }
            break;
        case Employeestate::Waiting:
        case Employeestate::Rest: DirtCheck(dt); break;
        case Employeestate::WaitingForWorkPlaceToUnlock: WorkPlaceIsLocked(); break;
        default: break;
    }
}

void Cleaner::CleaningStep(float dt) {
    servingTimer -= dt;
    SetWorkerToWorking();
    if (servingTimer <= 0.0f) {
        dirtyBank = WarehouseDirty();
        if (dirtyBank) {
            Assignment();
        } else {
            ChangeEmployeeState(Employeestate::MovingToRestingPlace);
            SetWorkerToWalking();
        }
        servingTimer = servingTime;
        return;
    }
    if (CleanerworkPoints.empty() || roamPoints < 0 || roamPoints >= static_cast<int>(CleanerworkPoints.size())) {
        ChangeEmployeeState(Employeestate::MovingToRestingPlace);
        return;
    }
    engine::Transform* target = CleanerworkPoints[static_cast<size_t>(roamPoints)].Get();
    if (!target) {
        // A point gone from the scene is skipped.
        servingTimer = 0.0f;
        return;
    }
    GoTo(target);
    if (!Arrived(target, kArrival)) return;
    SetWorkerToPick();
    waitToPick -= dt;
    if (waitToPick > 0.0f) return;
    if (target->childCount() > 0)
        if (TrashTriggers* trash = target->GetChild(0)->gameObject().GetComponent<TrashTriggers>()) trash->DestroyTrash();
    dirtyBank = WarehouseDirty();
    ++roamPoints;
    if (roamPoints >= static_cast<int>(CleanerworkPoints.size())) {
        roamPoints = 0;
        servingTimer = 0.0f;  // the pass ends at the next step
    }
    heading_.Reset();
    GoTo(CleanerworkPoints[static_cast<size_t>(roamPoints)].Get());
    SetWorkerToWalking();
    waitToPick = 1.0f;
}

void Cleaner::DirtCheck(float dt) {
    managerCommunicationDelayTimer -= dt;
    if (managerCommunicationDelayTimer > 0.0f) return;
    dirtyBank = WarehouseDirty();
    if (dirtyBank) {
        Assignment();
        SetWorkerToWalking();
    }
    managerCommunicationDelayTimer = managerCommunicationDelay;
}

void Cleaner::Assignment() {
    roamPoints = 0;
    waitToPick = 1.0f;
    CleanerworkPoints.clear();
    if (BankTrashManager* trash = BankTrashManager::instance)
        for (const engine::Ref<engine::Transform>& point : trash->GetAllAvailableSpawnPoints())
            if (engine::Transform* t = point.Get(); t && t->gameObject().activeInHierarchy()) CleanerworkPoints.push_back(point);
    if (CleanerworkPoints.empty()) {
        engine::Debug::LogWarning(kNoPointsText);
        // Nothing to clear: back to rest rather than waiting for a point that never comes.
        ChangeEmployeeState(Employeestate::MovingToRestingPlace);
        return;
    }
    workPoint = CleanerworkPoints.front();
    heading_.Reset();
    ChangeEmployeeState(Employeestate::MovingToWorkPlace);
    SetWorkerToWalking();
}

void Cleaner::OnHoverItems() {
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName(employeeName, true, HoverInstructionType::Unknown);
}

void Cleaner::UponEmployeeRest() { ChangeEmployeeState(Employeestate::MovingToRestingPlace); }

void Cleaner::UponEmployeeLeave() { ChangeEmployeeState(Employeestate::Leaving); }

}  // namespace game
