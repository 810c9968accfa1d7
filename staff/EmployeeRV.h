#pragma once
// A hire post in the world: aimed at or tapped, it opens the HUD's rewarded-video hiring
// offer; once enough videos were confirmed it hires a member for its workplace.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "interaction/InteractableObjects.h"
#include "staff/Departments.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class EmployeeRV : public engine::Behaviour, public InteractableObjects {
public:
    std::string employeeName;
    int requiredRVToUnlock = 1;
    engine::Ref<engine::GameObject> canvas;
    EmployeeData employeeData;
    int deptIndex = 0;
    int workPlaceIndex = 0;
    float dutyTime = 1.0f;  // game days
    int totalRVWatched = 0;
    engine::Ref<engine::Text> remaningAdsText;
    EmployeeType deptEmployeeType = EmployeeType::ServiceOfficer;

    void Start() override;
    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    // A confirmed video: counts it and hires once enough were watched.
    void EmployeeRVSuceess();
    void EmploeeRVFailure() {}
    void SetEmployeeToIdle();

private:
    void OpenOffer();
    void ShowRemaining(int count);
    engine::Ref<engine::Animator> anim_;
};

}  // namespace game
