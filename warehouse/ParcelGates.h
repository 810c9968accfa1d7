#pragma once
// The gates that judge a parcel thrown, dropped or carried into them: a route gate takes
// valid, approved parcels of its route; the invalid-parcel gate takes invalid parcels
// with a denied sticker. Either pays or charges at once, counts the submission and walks
// the parcel along its path before it is destroyed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "warehouse/Parcel.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ParcelGate : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> parcelStartPoint;
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    float moveSpeed = 1.0f;
    engine::Ref<engine::Transform> RejectParcelLocation;
    std::vector<engine::Ref<engine::GameObject>> activeParcels;

    static constexpr float kArrive = 0.05f;
    static constexpr float kTurnRate = 5.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void CheckAndUseParcel(engine::GameObject* obj);
    bool IsWalking(const engine::GameObject* obj) const;

protected:
    // The gate's own order of tutorial report, verdict and effects.
    virtual void Judge(Parcel& parcel) = 0;
    void Join(Parcel& parcel);
    // A parcel riding a belt frees it before it is judged.
    static void ReleaseFromBelt(Parcel& parcel);
    void StartWalkOut(Parcel& parcel);

private:
    engine::Routine WalkOut(engine::Ref<engine::GameObject> parcel);
};

class ValidParcelGateTrigger : public ParcelGate {
public:
    ValidAreaType validArea = ValidAreaType::ByRoad;

protected:
    void Judge(Parcel& parcel) override;
};

class InvalidParcelGateTrigger : public ParcelGate {
protected:
    void Judge(Parcel& parcel) override;
};

}  // namespace game
