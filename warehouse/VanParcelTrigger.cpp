#include "warehouse/VanParcelTrigger.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/GateVerdict.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {

using engine::Vector3;
using warehouse_seams::ReportSubTask;
using warehouse_seams::TutorialDone;

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

void ForgetSpawnedParcel(engine::GameObject* obj) {
    if (ParcelManager* pm = ParcelManager::instance)
        pm->RemoveSpawnedParcel(obj);
    else
        LogSkipped("ParcelManager", "spawnedParcels", obj->name());
}

}  // namespace

// ---- the sign --------------------------------------------------------------------

void VanParcelTrigger::Start() {
    SetText(totalText, "Total Parcels: " + std::to_string(MaxLimitOfVan));
    WriteSign();
    if (engine::GameObject* panel = textPanel.Get()) panel->SetActive(true);
}

void VanParcelTrigger::WriteSign() {
    SetText(countingText, "Parcel Deliverd: " + std::to_string(parcelCount) + "/" + std::to_string(MaxLimitOfVan));
}

// ---- loading and unloading ----------------------------------------------------------

void VanParcelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Parcel* parcel = other.gameObject().GetComponent<Parcel>()) {
        if (TutorialDone("BS_Open", "Open_Gate", "BS_pickFtable")) ReportSubTask("Open_Gate", "BS_ThowVan", "BS_Open");
        if (TutorialDone("Parcel_Collection", "POS_Area", "Pick_Parcel"))
            ReportSubTask("POS_Area", "Van_Rack", "Parcel_Collection");
        LoadParcel(*parcel);
    }
    CheckFullLoad();
}

void VanParcelTrigger::OnTriggerExit(engine::Collider& other) {
    if (Parcel* parcel = other.gameObject().GetComponent<Parcel>()) UnloadParcel(*parcel);
}

void VanParcelTrigger::PickParcelFromVan(Parcel& parcel) { UnloadParcel(parcel); }

void VanParcelTrigger::LoadParcel(Parcel& parcel) {
    DropLostParcels();
    const bool inLoad = std::any_of(parcelsInVan.begin(), parcelsInVan.end(),
                                    [&](const auto& r) { return r.Get() == &parcel; });
    // One place at a time: not while a judge or a rack slot holds it.
    if (inLoad || parcel.IsBeingJudged() || parcel.isOnRack) return;
    if (engine::GameObject* otherVan = parcel.VanArea.Get(); otherVan && otherVan != &gameObject())
        if (auto* van = otherVan->GetComponent<VanParcelTrigger>()) van->PickParcelFromVan(parcel);
    parcel.VanArea.Reset(&gameObject());
    parcelsInVan.emplace_back(&parcel);
    ++parcelCount;
    WriteSign();
    if (engine::GameObject* van = vanObject.Get()) parcel.transform().SetParent(&van->transform(), true);
    SaveVanParcels();
}

void VanParcelTrigger::UnloadParcel(Parcel& parcel) {
    auto it = std::find_if(parcelsInVan.begin(), parcelsInVan.end(), [&](const auto& r) { return r.Get() == &parcel; });
    if (parcel.VanArea.Get() == &gameObject()) parcel.VanArea.Reset();
    if (it == parcelsInVan.end()) return;
    parcelsInVan.erase(it);
    parcel.transform().SetParent(nullptr, true);
    --parcelCount;
    WriteSign();
    // Taken out on the road: the van halts where it is until the load is full again, its
    // bed solid meanwhile so that a parcel put back stays on it.
    if (isVanStarted) {
        isVanStarted = false;
        SetVanCollidersTrigger(false);
    }
    SaveVanParcels();
}

bool VanParcelTrigger::DropLostParcels() {
    const size_t before = parcelsInVan.size();
    std::erase_if(parcelsInVan, [](const auto& r) {
        const Parcel* p = r.Get();
        return !p || p->IsBeingJudged() || p->gameObject().isDestroying();
    });
    if (parcelsInVan.size() == before) return false;
    parcelCount = static_cast<std::int32_t>(parcelsInVan.size());
    WriteSign();
    SaveVanParcels();
    return true;
}

void VanParcelTrigger::CheckFullLoad() {
    if (parcelCount < MaxLimitOfVan || startPending_) return;
    // A van halted on the road by a parcel taken out goes on once it is full again.
    const bool haltedOnTheRoad = vanStartTriggered && departed_ && !isVanStarted && !isVanMoveBack;
    if (vanStartTriggered && !haltedOnTheRoad) return;
    vanStartTriggered = true;
    if (startVanRoutine) StopCoroutine(startVanRoutine);
    startVanRoutine = StartCoroutine(StartVan());
}

// ---- the drive -----------------------------------------------------------------------

engine::Routine VanParcelTrigger::StartVan() {
    startPending_ = true;
    co_await engine::Seconds(kStartDelay);
    startPending_ = false;
    DropLostParcels();
    for (const engine::Ref<Parcel>& ref : parcelsInVan) {
        Parcel* parcel = ref.Get();
        if (!parcel) continue;
        // Off any belt it still rides: the van carries it now.
        ConveyorBelt::ReleaseParcelToJudge(*parcel);
        engine::GameObject& obj = parcel->gameObject();
        engine::Rigidbody* body = obj.GetComponent<engine::Rigidbody>();
        if (!body) body = obj.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
    }
    SetVanCollidersTrigger(true);
    if (!departed_) currentPointIndex = 0;
    departed_ = true;
    isVanStarted = true;
}

void VanParcelTrigger::SetVanCollidersTrigger(bool trigger) {
    for (const engine::Ref<engine::GameObject>& ref : vanColliderObjects)
        if (engine::GameObject* go = ref.Get())
            for (engine::Collider* c : go->GetComponents<engine::Collider>()) c->SetIsTrigger(trigger);
}

void VanParcelTrigger::Update() {
    if (!isVanStarted && !isVanMoveBack) return;
    const float spin = (isVanMoveBack ? -rotationSpeed : rotationSpeed) * engine::Time::deltaTime();
    for (const engine::Ref<engine::Transform>& tire : tires)
        if (engine::Transform* t = tire.Get()) t->Rotate(Vector3(spin, 0.0f, 0.0f));
    if (isVanStarted) DriveOut();
}

void VanParcelTrigger::DriveOut() {
    engine::GameObject* van = vanObject.Get();
    if (!van || currentPointIndex < 0 || currentPointIndex >= static_cast<int>(pathPoints.size())) return;
    const engine::Transform* point = pathPoints[static_cast<size_t>(currentPointIndex)].Get();
    if (!point) return;
    if (engine::GameObject* panel = textPanel.Get()) panel->SetActive(false);
    engine::Transform& body = van->transform();
    body.SetPosition(Vector3::MoveTowards(body.position(), point->position(), moveSpeed * engine::Time::deltaTime()));
    if (Vector3::Distance(body.position(), point->position()) < kArrived) ++currentPointIndex;
    if (currentPointIndex >= static_cast<int>(pathPoints.size())) {
        isVanStarted = false;
        ProcessParcelsInVan();
    }
}

void VanParcelTrigger::ProcessParcelsInVan() {
    DropLostParcels();
    // Judged here once: no gate, rack or second run of this van takes them again.
    for (const engine::Ref<Parcel>& ref : parcelsInVan)
        if (Parcel* parcel = ref.Get()) parcel->MarkBeingJudged();
    for (const engine::Ref<Parcel>& ref : parcelsInVan) {
        const Parcel* parcel = ref.Get();
        if (!parcel) continue;
        const bool correct = IsCorrectAtRouteGate(FactsOf(*parcel), validRoute);
        CountSubmission(correct);
        if (correct) {
            ++validSubCount;
            totalXp += gate::kPayXp;
            totalCash += gate::kPayCash;
            calls::Event(kValidEvent);
        } else {
            ++inValidSubCount;
            totalCash += gate::kChargeCash;
            calls::Event(kInvalidEvent);
        }
    }
    BookXp(totalXp);
    BookCash(totalCash);
    const std::string summary = "Invalid Submissions " + std::to_string(inValidSubCount) + " Valid Submissions " +
                                std::to_string(validSubCount);
    warehouse_seams::Toast(summary);
    validSubCount = inValidSubCount = totalXp = totalCash = 0;
    for (const engine::Ref<Parcel>& ref : parcelsInVan) {
        Parcel* parcel = ref.Get();
        if (!parcel) continue;
        engine::GameObject& obj = parcel->gameObject();
        obj.transform().SetParent(nullptr, true);
        parcel->VanArea.Reset();
        ForgetSpawnedParcel(&obj);
        engine::Destroy(&obj);
    }
    parcelsInVan.clear();
    parcelCount = 0;
    departed_ = false;
    WriteSign();
    SaveVanParcels();
    ReturnVanToStart(kReturnDelay);
}

void VanParcelTrigger::ReturnVanToStart(float delay) { StartCoroutine(DriveBack(delay)); }

engine::Routine VanParcelTrigger::DriveBack(float delay) {
    co_await engine::Seconds(delay);
    isVanMoveBack = true;
    for (int i = currentPointIndex - 1; i >= 0; --i) {
        for (;;) {
            engine::GameObject* van = vanObject.Get();
            const engine::Transform* point =
                i < static_cast<int>(pathPoints.size()) ? pathPoints[static_cast<size_t>(i)].Get() : nullptr;
            if (!van || !point) break;
            engine::Transform& body = van->transform();
            if (Vector3::Distance(body.position(), point->position()) <= kArrived) break;
            body.SetPosition(
                Vector3::MoveTowards(body.position(), point->position(), moveSpeed * engine::Time::deltaTime()));
            co_await engine::NextFrame();
        }
        currentPointIndex = i;
    }
    SetVanCollidersTrigger(false);
    isVanStarted = false;
    isVanMoveBack = false;
    departed_ = false;
    if (engine::GameObject* panel = textPanel.Get()) panel->SetActive(true);
    vanStartTriggered = false;
    // Filled again on the way back: it leaves once more rather than waiting full.
    CheckFullLoad();
}

// ---- saving and restoring -------------------------------------------------------------

int VanParcelTrigger::PrefabIndexOf(const engine::GameObject& parcelObj) const {
    for (size_t i = 0; i < parcelPrefabs.size(); ++i)
        if (!parcelPrefabs[i].name.empty() && parcelObj.name().find(parcelPrefabs[i].name) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

std::string VanParcelTrigger::ToJson(const SavedParcelList& list) { return engine::ToJson(list); }

std::optional<VanParcelTrigger::SavedParcelList> VanParcelTrigger::FromJson(const std::string& text) {
    return engine::FromJson<SavedParcelList>(text, SaveKey);
}

void VanParcelTrigger::SaveVanParcels() {
    SavedParcelList list;
    for (const engine::Ref<Parcel>& ref : parcelsInVan) {
        const Parcel* parcel = ref.Get();
        if (!parcel) continue;
        const int index = PrefabIndexOf(parcel->gameObject());
        if (index < 0) continue;
        SavedParcelData record;
        record.prefabIndex = index;
        record.isParcelDetailsValid = parcel->isParcelDetailsValid;
        record.isStickerValid = parcel->isStickerValid;
        record.isWeightValid = parcel->isWeightValid;
        record.validRouteType = static_cast<std::int32_t>(parcel->validRouteType);
        if (std::string type = parcel->TypeSprite(); !type.empty()) record.productType = std::move(type);
        list.parcels.push_back(std::move(record));
    }
    // A change while the load is coming back must not drop the parcels still to come.
    list.parcels.insert(list.parcels.end(), restoring_.begin(), restoring_.end());
    engine::PlayerPrefs::SetString(SaveKey, ToJson(list));
    engine::PlayerPrefs::Save();
}

void VanParcelTrigger::LoadVanParcels() {
    if (!engine::PlayerPrefs::HasKey(SaveKey)) return;
    std::optional<SavedParcelList> list = FromJson(engine::PlayerPrefs::GetString(SaveKey));
    if (!list) {
        engine::Debug::LogWarning(std::string("VanParcelTrigger: \"") + SaveKey + "\" unreadable, the van starts empty");
        return;
    }
    StartCoroutine(RestoreLoad(std::move(*list)));
}

engine::Routine VanParcelTrigger::RestoreLoad(SavedParcelList list) {
    parcelsInVan.clear();
    parcelCount = 0;
    restoring_ = std::move(list.parcels);
    while (!restoring_.empty()) {
        const SavedParcelData record = restoring_.front();
        restoring_.erase(restoring_.begin());
        if (record.prefabIndex < 0 || record.prefabIndex >= static_cast<int>(parcelPrefabs.size())) {
            engine::Debug::LogWarning("VanParcelTrigger: no parcel template " + std::to_string(record.prefabIndex) +
                                      ", that parcel is not recreated");
            continue;
        }
        if (record.validRouteType < 0 || record.validRouteType > static_cast<int>(ValidAreaType::ByTrain)) {
            engine::Debug::LogWarning("VanParcelTrigger: no route " + std::to_string(record.validRouteType) +
                                      ", that parcel is not recreated");
            continue;
        }
        const engine::Transform* point = parcelSpawnPoint.Get();
        engine::GameObject* van = vanObject.Get();
        engine::GameObject* obj = engine::Instantiate(
            parcelPrefabs[static_cast<size_t>(record.prefabIndex)], point ? point->position() : transform().position(),
            point ? point->rotation() : transform().rotation(), van ? &van->transform() : nullptr);
        Parcel* parcel = obj ? obj->GetComponent<Parcel>() : nullptr;
        if (!parcel) {
            if (obj) engine::Destroy(obj);
            continue;
        }
        parcel->spawnInVan = true;
        parcel->isParcelDetailsValid = record.isParcelDetailsValid;
        parcel->isStickerValid = record.isStickerValid;
        parcel->isWeightValid = record.isWeightValid;
        parcel->validRouteType = static_cast<ValidAreaType>(record.validRouteType);
        // Only an approved sticker is known to have been put on; the pictures and the
        // weight follow the stored facts, as a rack shelf's restore does.
        parcel->isHaveSticker = record.isStickerValid;
        parcel->RestoreType(record.productType.value_or(std::string()));
        parcel->addRoute();
        parcel->AddDetailsOnParcel();
        parcel->VanArea.Reset(&gameObject());
        parcelsInVan.emplace_back(parcel);
        ++parcelCount;
        WriteSign();
        CheckFullLoad();
        co_await engine::Seconds(kRestoreInterval);
    }
}

}  // namespace game
