/*
 * Holds the settings and state behind aiming, tapping and the move to the counter. The aim result
 * stays in currentInteractingObj between frames, where the interact command picks it up;
 * EnvInteract follows one pointer at a time, and a single flag runs PlayerController's glide. Each
 * class has a static instance that is null until its object awakes or starts and again after it is
 * destroyed, so callers must check it.
 */
#pragma once
// The player's first-person hand: the aim ray that hovers world objects, the interact
// command, the three placement rays of free placement and the dust puff; the full-screen
// touch panel that turns a short tap into the interact command (EnvInteract); the glide
// of the body to the serving counter (PlayerController).
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventData.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// One placement ray's hit, built only when the ray struck something; a miss is an empty optional
// instead.
struct PlacementRayHitData {
    engine::Vector3 hitPoint;
    engine::Ref<engine::Collider> hitCollider;
};

class PlayerInteraction : public engine::Behaviour {
public:
    static constexpr float kPlacementRayLength = 7.0f;
    static constexpr float kPlacementRayTilt = 30.0f;

    static inline PlayerInteraction* instance = nullptr;

    float envInteractionDistance = 3.0f;
    float toolDistance = 0.0f;
    int interactingLayer = engine::Physics::DefaultRaycastLayers;
    // Separate from interactingLayer, so placement rays can see other layers than the aim ray,
    // though both start with the same mask.
    int placingLayer = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::Transform> pickedObjectParent;
    // May still refer to an object on its way out of the scene, so the aiming and interact code
    // checks that it is alive before calling it.
    engine::Ref<InteractableObjects> currentInteractingObj;
    engine::Ref<engine::GameObject> interactingObj;
    engine::Ref<engine::ParticleSystem> dustParticle;
    // Gates only the per-frame aim ray; OnInteract does not look at it.
    bool gameStarted = false;

    void StartGame(bool _start) { gameStarted = _start; }
    void OnInteract();
    std::vector<PlacementRayHitData> GetItemPlacementColliders() const;
    std::optional<PlacementRayHitData> Raycast(const engine::Vector3& direction) const;
    void MoveDustParticle(engine::GameObject* _obj);
    // Replaces the extra reach instead of adding to it, so passing 0 brings back the plain
    // interaction distance.
    void SetToolDistance(float _val) { toolDistance = _val; }
    bool isAlreadyIntreact() const { return currentInteractingObj.Get() != nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AimRay();
    void LeaveTarget();
};

class EnvInteract : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
public:
    // The mouse is pointer -1, so "no pointer" needs a value no pointer has.
    static constexpr std::int32_t kNoPointer = std::numeric_limits<std::int32_t>::min();
    static constexpr float kTapSeconds = 0.5f;
    static constexpr float kTapSlopPixels = 0.25f;
    static constexpr float kSwipeMovePixels = 0.05f;
    static constexpr float kSwipeSeconds = 1.0f;

    static inline EnvInteract* instance = nullptr;

    bool firstSwiped = false;
    engine::Vector3 m_StartPos;
    // Despite the name this is a position, the one from the last tracked frame; Update subtracts
    // it from currentPosition to get the movement.
    engine::Vector3 deltaPosition;
    engine::Vector3 currentPosition;
    float tapTimer = 0.0f;
    std::int32_t tapPointerId = kNoPointer;
    float tapDistance = 0.0f;
    // Seconds spent moving, not seconds pressed; it can build up over several presses until a
    // swipe is reported.
    float swipeTimer = 0.0f;

    bool IsTracking() const { return tapPointerId != kNoPointer; }
    void OnInGameAd();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    // A panel switched off in mid-press may never get the release, so the press is dropped here.
    void OnDisable() override { OnInGameAd(); }
    void OnDestroy() override;
};

class PlayerController : public engine::Behaviour {
public:
    static constexpr float kArrivalDistance = 0.1f;

    static inline PlayerController* instance = nullptr;

    engine::Ref<engine::Transform> CameraLockAtCounter;
    float moveSpeed = 5.0f;
    // Raised by LockAtCounter and lowered by Update on arrival or when the target is gone.
    bool shouldMove = false;
    engine::Vector3 startPosition;

    void LockAtCounter();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
