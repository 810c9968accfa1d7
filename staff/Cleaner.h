#pragma once
// A hired cleaner: rests while the warehouse is clean, checks its dirt at its own
// interval, and while it is dirty visits the trash points that hold trash in order,
// a second at each, clearing them. A pass ends after its serving time or after the last
// point; with nothing to clear it goes back to rest.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"
#include "staff/Employee.h"

namespace engine {
class Transform;
}

namespace game {

class Cleaner : public Employee, public InteractableObjects {
public:
    static constexpr float kArrival = 0.2f;
    static constexpr const char* kNoPointsText = "No available spawn points for cleaner assignment!";

    std::string employeeName = "Cleaner";
    bool dirtyBank = false;
    bool isOnTopFloor = false, movingToStairs = false;
    engine::Ref<engine::Transform> stairsPoint;
    int workPlaceIndex = -1;
    int roamPoints = 0;
    std::vector<engine::Ref<engine::Transform>> CleanerworkPoints;
    float waitToPick = 2.0f;

    void OnSpawn(const EmployeeSavableDataPtr& data, DepartmentsWorkPlace& workPlace, float _servingTime,
                 float _managerCommunicationDelay) override;
    void SetPosition() override;
    void Update() override;

    void OnHoverItems() override;
    void OnInteract() override {}
    void TurnOffOutline() override {}

    void UponEmployeeRest();
    void UponEmployeeLeave();

private:
    void CleaningStep(float dt);
    void DirtCheck(float dt);
    void Assignment();
    void GoTo(engine::Transform* point);
    bool WarehouseDirty() const;

    engine::Ref<engine::Transform> heading_;
};

}  // namespace game
