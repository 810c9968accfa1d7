#pragma once
// The scale: takes a parcel from the player's hands, lets it glide onto the plate and
// counts its two displays up from 0 to the parcel's weight. The parcel stays locked
// until the count ends; the plate takes the next parcel 1 s after one was taken off.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Parcel;

class WeightMachine : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr float kReleaseLockSeconds = 1.0f;
    static inline const std::string kPlaceText = "Tap to Place Parcel On Weight Machine";
    static inline const std::string kNameText = "Weight Machine";
    static constexpr const char* kUnit = " KG";

    engine::Ref<engine::GameObject> parcelOnMachine;
    engine::Ref<engine::Transform> parcelPoint;
    bool parcelPointOccupied = false;
    std::int32_t weightOfParcel = 0;
    engine::Ref<engine::Text> weightText, weightMeterText;
    float delay = 0.5f;
    float duration = 1.5f;
    bool isInteract = false;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    // The parcel is taken off the plate.
    void PickParcel();
    // Another count of the parcel on the plate.
    void StartWeightDisplay();

    // The display's value after `elapsed` of the count: the nearest integer, halves to even.
    static int ShownWeight(int weight, float elapsed, float duration);

private:
    engine::Routine CountWeight();
    engine::Routine UnlockAfter(float seconds);
    void ShowWeight(int kilograms, bool bothDisplays);
    void SetOutline(bool on);
    Parcel* HeldParcel() const;
};

}  // namespace game
