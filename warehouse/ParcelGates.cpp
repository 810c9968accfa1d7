/*
 * Judges a parcel that enters a gate and walks it along the gate's path until it is destroyed. The
 * trigger passes the parcel to the gate's own Judge, which claims it, takes it off the belt,
 * copies its facts, starts the walk and books the verdict. The walk is a coroutine of the gate and
 * outlives the parcel's own routines, while activeParcels lists the parcels under way.
 */
#include "warehouse/ParcelGates.h"

#include <algorithm>

#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/GameCalls.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/GateVerdict.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {
using warehouse_seams::ReportSubTask;

bool ParcelGate::IsWalking(const engine::GameObject* obj) const {
    return std::any_of(activeParcels.begin(), activeParcels.end(), [obj](const auto& r) { return r.Get() == obj; });
}

void ParcelGate::OnTriggerEnter(engine::Collider& other) {
    Parcel* parcel = other.gameObject().GetComponent<Parcel>();
    // The list knows only this gate's walkers; the parcel's own flag also covers one that another
    // gate has claimed. Without these checks a repeated contact would book the same parcel twice.
    if (!parcel || IsWalking(&parcel->gameObject()) || parcel->IsBeingJudged()) return;
    Judge(*parcel);
}

void ParcelGate::CheckAndUseParcel(engine::GameObject* obj) {
    if (!obj) return;
    if (Parcel* parcel = obj->GetComponent<Parcel>()) parcel->TurnOffOutline();
}

void ParcelGate::Join(Parcel& parcel) {
    activeParcels.emplace_back(&parcel.gameObject());
    // From here on the parcel cannot be picked up and judged a second time.
    parcel.MarkBeingJudged();
}

void ParcelGate::ReleaseFromBelt(Parcel& parcel) { ConveyorBelt::ReleaseParcelToJudge(parcel); }

void ParcelGate::StartWalkOut(Parcel& parcel) { StartCoroutine(WalkOut(engine::Ref<engine::GameObject>(&parcel.gameObject()))); }

engine::Routine ParcelGate::WalkOut(engine::Ref<engine::GameObject> parcelRef) {
    engine::GameObject* go = parcelRef.Get();
    if (!go) co_return;
    if (Parcel* p = go->GetComponent<Parcel>()) {
        // The parcel's own update and coroutines, such as an unfinished station glide, would move
        // it against the walk. This does not stop the walk itself, which belongs to the gate.
        p->SetEnabled(false);
        p->StopAllCoroutines();
    }
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        // Clears speed left from a throw or the belt before the walk takes over the position.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetIsKinematic(true);
    }
    if (engine::Transform* start = parcelStartPoint.Get()) go->transform().SetPositionAndRotation(start->position(), start->rotation());
    co_await engine::NextFrame();
    for (size_t i = 0; i < pathPoints.size(); ++i) {
        while (true) {
            engine::GameObject* obj = parcelRef.Get();
            // The parcel may be destroyed during a wait, so it is fetched and tested again each
            // frame.
            if (!obj || obj->isDestroying()) co_return;
            engine::Transform* point = i < pathPoints.size() ? pathPoints[i].Get() : nullptr;
            // An empty path point is skipped and the walk goes on to the next one.
            if (!point) break;
            engine::Transform& t = obj->transform();
            if ((t.position() - point->position()).magnitude() <= kArrive) break;
            const float dt = engine::Time::deltaTime();
            // MoveTowards stops at the point instead of passing it, so the arrival test is met.
            // The turn covers a share of the remaining angle each frame and slows as it nears the
            // end.
            t.SetPosition(engine::Vector3::MoveTowards(t.position(), point->position(), moveSpeed * dt));
            t.SetRotation(engine::Quaternion::Slerp(t.rotation(), point->rotation(), kTurnRate * dt));
            co_await engine::NextFrame();
        }
    }
    engine::GameObject* obj = parcelRef.Get();
    // Runs before the test on obj, so null entries are dropped even if this parcel is gone.
    std::erase_if(activeParcels, [obj](const auto& r) { return r.Get() == obj || r.IsNull(); });
    if (!obj) co_return;
    // The manager is told while the object still exists.
    if (ParcelManager* pm = ParcelManager::instance) pm->RemoveSpawnedParcel(obj);
    engine::Destroy(obj);
}

void ValidParcelGateTrigger::Judge(Parcel& parcel) {
    ReportSubTask("PS_Door", "PS_Throw", "PS_Valid");
    Join(parcel);
    ReleaseFromBelt(parcel);
    // Copied before the walk starts, so the verdict rests on the parcel as it arrived.
    const ParcelFacts facts = FactsOf(parcel);
    StartWalkOut(parcel);
    if (IsCorrectAtRouteGate(facts, validArea)) {
        warehouse_seams::Toast(gate::kValidText);
        CountSubmission(true);
        BookXp(gate::kPayXp);
        BookCash(gate::kPayCash);
        calls::Event("validParcelAtvalidGate");
    } else {
        warehouse_seams::Toast(gate::kInvalidText);
        CountSubmission(false);
        BookCash(gate::kChargeCash);
        calls::Event("InvalidParcelAtvalidGate");
    }
}

void InvalidParcelGateTrigger::Judge(Parcel& parcel) {
    Join(parcel);
    if (warehouse_seams::TutorialDone("BS_InValid", "Open_InvalidGate", "BS_GateBtn"))
        ReportSubTask("Open_InvalidGate", "BS_Throw", "BS_InValid");
    ReleaseFromBelt(parcel);
    const ParcelFacts facts = FactsOf(parcel);
    StartWalkOut(parcel);
    // A parcel in perfect order is wrong at this gate: with valid details and an approved sticker
    // it costs 2 cash and earns no XP.
    if (IsCorrectAtInvalidGate(facts)) {
        warehouse_seams::Toast(gate::kValidText);
        CountSubmission(true);
        BookXp(gate::kPayXp);
        calls::Event("validParcelAtInvalidGate");
        BookCash(gate::kPayCash);
    } else {
        BookCash(gate::kChargeCash);
        warehouse_seams::Toast(gate::kInvalidText);
        CountSubmission(false);
        calls::Event("InvalidParcelAtInvalidGate");
    }
}

}  // namespace game
