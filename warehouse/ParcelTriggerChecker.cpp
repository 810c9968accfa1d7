#include "warehouse/ParcelTriggerChecker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "warehouse/Parcel.h"

namespace game {

bool ParcelTriggerChecker::Tracks(const engine::GameObject* obj) const {
    return std::any_of(trackedParcels.begin(), trackedParcels.end(), [obj](const auto& r) { return r.Get() == obj; });
}

void ParcelTriggerChecker::Untrack(const engine::GameObject* obj) {
    // Destroyed parcels read as null: they leave the set too.
    std::erase_if(trackedParcels, [obj](const auto& r) { return r.Get() == obj || r.IsNull(); });
}

void ParcelTriggerChecker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(parcelTag)) {
        if (Parcel* parcel = go.GetComponent<Parcel>()) parcel->Area.Reset(&gameObject());
        if (!Tracks(&go)) trackedParcels.emplace_back(&go);
        isAreaEmpty = false;
    } else if (go.CompareTag("Player")) {
        isAreaEmpty = false;
        isPlayerInside = true;
    }
}

void ParcelTriggerChecker::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(parcelTag)) {
        if (!Tracks(&go)) return;
        Untrack(&go);
        CheckEmpty();
    } else if (go.CompareTag("Player")) {
        isPlayerInside = false;
        CheckEmpty();
    }
}

void ParcelTriggerChecker::ForceExit(Parcel& parcel) {
    engine::GameObject* go = &parcel.gameObject();
    if (Tracks(go)) {
        Untrack(go);
        CheckEmpty();
    }
    parcel.Area.Reset();
}

void ParcelTriggerChecker::CheckEmpty() {
    std::erase_if(trackedParcels, [](const auto& r) { return r.IsNull(); });
    if (!trackedParcels.empty() || isPlayerInside) return;
    isAreaEmpty = true;
    onEmptyTrigger.Invoke();
}

}  // namespace game
