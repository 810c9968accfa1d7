#pragma once
// A canteen food: on the menu as a template, on a canteen spot once bought. Tapped, it
// starts a 5 s eating countdown on the HUD that the HUD's cancel button stops; at its end
// the food's energy goes to health, the walking speed follows, and the food is gone.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CanteenItems : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr float kEatingSeconds = 5.0f;

    std::string interactName;
    std::string image;  // menu and cart picture
    std::int32_t ItemID = 0;
    std::int32_t price = 0;
    std::int32_t totalEnergy = 0;
    engine::Ref<engine::Transform> parent;  // the spot the bought food stands on
    engine::RoutineHandle destroyTimerRoutine;
    bool isCancelled = false;
    bool stopHover = false;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    // The countdown panel's cancel button: the countdown stops, health unchanged.
    void CancelDestruction();
    bool IsEating() const { return static_cast<bool>(destroyTimerRoutine); }

protected:
    void OnDestroy() override;

private:
    engine::Routine DestroyTimer();
    void Eat();
    void Unhook();
    void SetOutline(bool on);

    engine::Event<>::Handle cancelHook_ = 0;
};

// One food on the menu: its values and the template that builds its look. The template
// builds an object carrying a CanteenItems; the canteen fills in the values.
struct CanteenFood {
    std::string name;  // the template's name
    std::string interactName;
    std::string image;
    std::int32_t ItemID = 0;
    std::int32_t price = 0;
    std::int32_t totalEnergy = 0;
    engine::Prefab prefab;

    bool empty() const { return !prefab.build; }
};

}  // namespace game
