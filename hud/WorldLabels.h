#pragma once
// Small helpers that authored objects carry: a label that faces the camera, a floating
// price, turning rays and wheels, the captions of locked areas, and the money animations
// whose moving states nothing in the game sets.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Transform;
class RectTransform;
}  // namespace engine

namespace game {

// Turns about the vertical axis to face the player's camera, or the counter camera while
// a counter view is on.
class BillBoard : public engine::Behaviour {
public:
    static constexpr const char* kNoCameraWarning = "No Main Camera found in the scene for BillBoard script.";

    engine::Ref<engine::Transform> playerCam;
    engine::Ref<engine::Transform> targetCam;
    std::string counterCameraTag = "CounterCamera";

    void Start() override;
    void Update() override;
};

// A floating price: rises for a second, then is gone.
class Moveup : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    float speed() const { return speed_; }

private:
    float speed_ = 0.8f;
    engine::Vector3 destination_;
};

// HUD rays turning about the screen's normal.
class Rotaterays : public engine::Behaviour {
public:
    float rotationSpeed = 50.0f;  // degrees a second

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
};

class WheelRotater : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> tires;

    void Update() override;

private:
    float rotationSpeed_ = 500.0f;
};

// A locked area beyond the game's levels: "Area Locked!", and "Coming Soon!" once the
// player could have opened it.
class UpcomingCollider : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Area Locked!";
    static constexpr const char* kComingSoon = "Coming Soon!";
    int requiredLevel = 22;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override {}
};

class FuelUnlockCollider : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Unlock Fuel Machine!";
    int unlockIndex = 0;  // not read

    void OnHoverItems() override;
    void OnInteract() override {}
    void TurnOffOutline() override {}
};

class LockingSystem : public engine::Behaviour, public InteractableObjects {
public:
    void OnHoverItems() override {}
    void OnInteract() override {}
    void TurnOffOutline() override {}
};

class Currancynote : public engine::Behaviour {
public:
    int currancyIndex = 0;
    float currancyValue = 0.0f;
    bool isCent = false;

    // Nothing calls it.
    void OnInteract();
};

enum class CurrancyMove : int { MovetoTry = 0, MovetoBox = 1, Destroy = 2 };

class Animatecurrancy : public engine::Behaviour {
public:
    engine::Vector3 moneyTryPos, moneyBoxPos;
    CurrancyMove moveState = CurrancyMove::Destroy;
    float speed = 0.0f;
    engine::Vector3 destination;

    void Awake() override;
    void Update() override;
    void setCurrenDestination(CurrancyMove _move, const engine::Vector3& _destination);
};

enum class BillingItemsAnimationState : int { OnDesk = 0, AfterBill = 1 };

class Billingitemsanimation : public engine::Behaviour {
public:
    BillingItemsAnimationState animationState = BillingItemsAnimationState::OnDesk;
    float speed = 0.0f;
    int counterId = 0;  // not read

    void Update() override;

private:
    engine::Vector3 destructionPoint_;  // never set: the world origin
};

}  // namespace game
