#pragma once
// One delivery area: tracks the parcels inside and whether the player stands in it; once
// it holds no parcel and the player is outside it raises its empty event.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class Parcel;

class ParcelTriggerChecker : public engine::Behaviour {
public:
    std::string parcelTag = "Parcel";
    bool isAreaEmpty = true;
    engine::Event<> onEmptyTrigger;
    std::vector<engine::Ref<engine::GameObject>> trackedParcels;
    bool isPlayerInside = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // The player picked the parcel out of the area.
    void ForceExit(Parcel& parcel);
    bool IsTriggerEmpty() const { return trackedParcels.empty(); }

private:
    void CheckEmpty();
    bool Tracks(const engine::GameObject* obj) const;
    void Untrack(const engine::GameObject* obj);
};

}  // namespace game
