#pragma once
// A vehicle in the world: an owned trolley or hoverboard (recreated at every start from
// the vehicle record) mounted with one tap, or a rental paid for with rewarded videos.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// Only HoverBoard and Trolly can be ridden.
enum class VehicleType : int { Walk = 0, HoverBoard = 1, GolfCart = 2, Scooter = 3, Trolly = 4 };

class PlayerVechicle : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kRentalOutlineMethod = "EnableRentalOutline";
    static constexpr float kRentalOutlineDelay = 0.5f;

    VehicleType vechicleType = VehicleType::Walk;
    std::string vehicleName;
    float vehicleSpeed = 4.5f;
    float acquireTime = 0.0f;  // rental ride length in game days
    std::int32_t spawnedIndex = 0;
    std::int32_t requiredRVToUnlocked = 1;
    std::int32_t totalRVWatched = 0;
    engine::Ref<engine::Transform> itemsContainer;
    engine::Ref<engine::Transform> itemsThrowPoint;
    engine::Ref<engine::Text> totalAdsText;
    std::string icon;
    std::int32_t vehicleId = 0;
    bool purchasedVehicle = false;
    engine::Vector3 initialPosition;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void OnSuccessRV();
    void OnFailureRV() {}
    void EnableOutline();
    void updateUI();
    engine::Vector3 GetInitialPosition() const { return initialPosition; }
    void EnableContainerItemColliders(bool _enable);

    std::int32_t RVsStillNeeded() const { return requiredRVToUnlocked - totalRVWatched; }

protected:
    void Awake() override;

private:
    void OpenOffer();
};

}  // namespace game
