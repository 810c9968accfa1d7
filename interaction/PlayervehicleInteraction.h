#pragma once
// The player's riding: mounting and leaving a trolley (pushed in front of the body) or a
// hoverboard (stood on, hopped onto, timed when rented), the ride countdown and its
// display, and the HUD's dismount button.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "interaction/PlayerVechicle.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Controllerinputmanager;
class TrolleyCollision;

class PlayervehicleInteraction : public engine::Behaviour {
public:
    static constexpr const char* kMountMethod = "MountHoverBoard";
    static constexpr const char* kStopJumpMethod = "StopJumpForHoverBoard";
    static constexpr float kSpeedyDelay = 1.0f;
    static constexpr float kHopDelay = 0.8f;
    static constexpr float kHopLength = 0.2f;
    static constexpr float kBoardDropDistance = 0.2f;
    static constexpr float kRaisedFloor = 0.05f;
    static constexpr const char* kAlreadyPickedText = "Already picked item!";
    static constexpr const char* kBlockedTrolleyText = "Move the Trolley to a proper spot first!";

    engine::Ref<engine::GameObject> hoverBoard;
    engine::Ref<engine::Transform> trollyParent;
    engine::Ref<engine::GameObject> ridingVehicle;
    engine::AudioClipPtr hoverbaordSound, trollySound, currentClip;
    engine::Ref<engine::AudioSource> audioSource;
    game::VehicleType VehicleType = game::VehicleType::Walk;
    float acquireTime = 0.0f;  // seconds of hoverboard ride left
    bool startTimer = false;
    bool isPurchasedVehicle = false;
    bool isTimeBasedVehicle = false;
    engine::Ref<TrolleyCollision> trolleyCollision;
    std::int32_t recentAcquiredVehicleId = 0;
    // The view's height while pushing a trolley and on foot (the player's own eye height).
    float trolleyViewHeight = 2.2f;
    float walkViewHeight = 1.8f;
    engine::Ref<Controllerinputmanager> inputBridge;

    void EnterVechicle(float _speed, game::VehicleType _vechicleType, float _acquireTime, std::int32_t _spawnedIndex,
                       engine::GameObject* _ridingVehicle, bool _isPurchased, std::int32_t vehicleId);
    void EnterVechicleAgain(float _speed, game::VehicleType _vechicleType, std::int32_t _spawnedIndex,
                            engine::GameObject* _ridingVehicle, std::int32_t vehicleId);
    void ExitVehicle();
    void OnExitVehicle();
    bool IsRiding() const { return ridingVehicle.Get() != nullptr; }
    engine::GameObject* GetRidingVehicle() const { return ridingVehicle.Get(); }
    void SetAndStartVehicleAcquiringTime(float _acquireTime);
    void MountHoverBoard();
    void StopJumpForHoverBoard();
    engine::Routine EnableSpeedyMovement(float vehicleSpeed);

protected:
    void Awake() override;
    void Update() override;

private:
    // Both mounts; `again` is a rental already paid for (its time runs on).
    void Enter(float _speed, game::VehicleType _type, float _acquireTime, engine::GameObject* _vehicle,
               bool _isPurchased, std::int32_t _vehicleId, bool again);
    void MountTrolley(float _speed, engine::GameObject& _vehicle);
    void MountBoard(float _speed, engine::GameObject& _vehicle, float _acquireTime, bool again);
    void ShowTimer(bool _show);
    void ShowTimerText(float _secondsLeft);
    Controllerinputmanager* Bridge();
    void SetRideClip(const engine::AudioClipPtr& clip);

    engine::RoutineHandle speedy_{};
    int shownSeconds_ = -1;
};

}  // namespace game
