#pragma once
// One thief of a robbery: walks to a rob point and takes its share of the cash there,
// visits rob points and free-roam points until the robbery time is up, then leaves by an
// exit. Two broom blows or three guard hits kill it; a non-fatal hit stuns it and sends
// it to an exit. The money it took goes back once: when it dies by a guard's hit, as a
// pickup when the player kills it, or (escaped) through the recover offer.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class Theifcontroller : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr float kPlayerDamage = 2.0f;
    static constexpr float kBlowDelay = 0.5f;
    static constexpr float kBlowLock = 1.0f;
    static constexpr float kStarsSeconds = 2.0f;
    static constexpr float kBodySeconds = 3.0f;
    static constexpr float kPickupDelay = 2.0f;
    static constexpr float kSoulDelay = 1.8f;
    static constexpr float kEscapeDestroyDelay = 0.3f;
    static constexpr std::int32_t kUnstolenPickup = 50;
    static constexpr std::int32_t kChasedAwayXP = 50;
    // Arrival at a point on the floor plane, and how long a walk may take before the
    // thief gives it up and goes on.
    static constexpr float kArrivalDistance = 0.6f;
    static constexpr float kWalkTimeOut = 40.0f;

    std::string Name = "Thief";
    float speed = 0.5f;
    float currentHealth = 3.0f, maxHealth = 3.0f;
    float stopDuration = 1.5f;
    int maxRoamPoints = 10;
    bool isExiting = false;
    bool isInFocus = false;
    bool hitByGuard = false;
    engine::AudioClipPtr hitSound, deadSound;
    engine::Ref<engine::GameObject> soulVFX, starsVFX;
    engine::Prefab moneyPrefab;
    float theAmountStolen = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::GameObject> money;
    int hitAnimationCount = 6;
    int remainingRoamPoints = 0;
    std::int32_t AmountStolen = 0;
    bool getHit = false;
    bool isDead = false, stolen = false, makeExitNow = false, isBeingChased = false, exitPointReached = false,
         robberyPointReached = false, isHit = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override {}

    engine::Routine ReactOnHit(float damage, float wait);
    void ApplyDamage(float damage);
    void OnHit(float damage);
    void OnDeath(bool killedByGuard);
    void MoneyStolen();

private:
    void RoamOrExit();
    void HeadToExit(bool faster);
    void ExitReached();
    void GoTo(engine::Transform* point);
    bool Arrived() const;
    void SpawnPickup(std::int32_t amount);
    void PlayAnimation(const std::string& state, float fade);
    engine::Routine Stun();

    bool headingToRobPoint_ = false;
    float walkSeconds_ = 0.0f;
};

}  // namespace game
