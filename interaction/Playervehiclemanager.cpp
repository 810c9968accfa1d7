/*
 * Keeps the player's owned vehicles in step between the saved record, the spawned objects and the
 * parking spots. InitializeVehicleData loads the record, respawns each entry through Create and
 * only then allows saving. SpawnNewVehicle uses the same Create for a new vehicle and adds it to
 * saveData, which the registered saving action writes later. Ownership questions are answered from
 * the spawned objects, not from the record, so they are meaningful only after the respawn.
 */
#include "interaction/Playervehiclemanager.h"

#include "core/GameController.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "services/MonetizationManager.h"

namespace game {
namespace {

// Null when the object is gone or carries no PlayerVechicle, so callers can pass over such
// entries.
PlayerVechicle* OwnedVehicleOf(const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* go = ref.Get();
    return go ? go->GetComponent<PlayerVechicle>() : nullptr;
}

}  // namespace

void Playervehiclemanager::Awake() { Instance = this; }

void Playervehiclemanager::OnDestroy() {
    // Cleared only by the instance that holds it, so destroying an older manager doesn't unhook
    // its successor.
    if (Instance == this) Instance = nullptr;
}

void Playervehiclemanager::LoadData() {
    auto loaded = SerializationManager::LoadFile<VehiclesSaveableData>(VehiclesSaveableData::kRecordName);
    // A record that can't be loaded gives an empty list, that is, a player with no vehicles.
    saveData = loaded ? std::move(*loaded) : VehiclesSaveableData{};
}

engine::Routine Playervehiclemanager::InitializeVehicleData() {
    LoadData();
    co_await engine::NextFrame();
    // SpawnSavedVehicle leaves savedVehicles alone, which this loop depends on: adding to the
    // vector here would invalidate its iterators. An entry that can't be spawned is logged and
    // stays in the record.
    for (const VehicleSaveableData& entry : saveData.savedVehicles) SpawnSavedVehicle(entry);
    isDataInitialized = true;
    if (GameController* gc = GameController::instance) {
        // The action holds a Ref instead of a bare pointer because it may outlive the manager;
        // once the manager is gone it reports success with nothing to write.
        engine::Ref<Playervehiclemanager> self(this);
        gc->AddSavingAction([self] {
            Playervehiclemanager* m = self.Get();
            return !m || m->SaveData();
        });
    } else {
        LogSkipped("GameController", "AddSavingAction", "owned vehicles are not saved");
    }
    // Must follow the respawn: before it, IsVehiclePurchased would miss a saved trolley and the
    // saved vehicles' spots would still look free.
    if (handOverTrolleyAtUnlockLevel) HandOverTrolley();
}

bool Playervehiclemanager::SaveData() {
    // Before initialization the list may still be empty, and writing it would replace the player's
    // record. Skipping counts as success.
    if (!isDataInitialized) return true;
    return SerializationManager::Save(saveData, VehiclesSaveableData::kRecordName);
}

const Vehicles* Playervehiclemanager::Kind(VehicleType _type) const {
    for (const Vehicles& v : vehicles)
        if (v.vehicleType == _type) return &v;
    return nullptr;
}

// Null for an unknown kind, for an index outside its list, and for a spot whose transform is
// missing. The negative test comes before the cast, which would turn -1 into a huge index.
engine::Transform* Playervehiclemanager::GetSpawnPoint(VehicleType _type, std::int32_t _spawnPointIndex) const {
    const Vehicles* kind = Kind(_type);
    if (!kind || _spawnPointIndex < 0 || static_cast<std::size_t>(_spawnPointIndex) >= kind->spawnPoint.size())
        return nullptr;
    return kind->spawnPoint[static_cast<std::size_t>(_spawnPointIndex)].spawnPoint.Get();
}

void Playervehiclemanager::OccupySpawnPoint(VehicleType _type, std::int32_t _spawnIndex) {
    for (Vehicles& v : vehicles)
        if (v.vehicleType == _type) {
            if (_spawnIndex >= 0 && static_cast<std::size_t>(_spawnIndex) < v.spawnPoint.size())
                v.spawnPoint[static_cast<std::size_t>(_spawnIndex)].isOccupied = true;
            return;
        }
}

// Gives the first free spot, or -1 when all are taken: with the first of three occupied it returns
// 1. A kind that isn't listed is answered from the first kind's spots, so callers must check the
// kind themselves, as SpawnNewVehicle does.
std::int32_t Playervehiclemanager::GetSpawnPointIndex(VehicleType _type) const {
    const Vehicles* kind = Kind(_type);
    if (!kind && !vehicles.empty()) kind = &vehicles.front();
    if (!kind) return -1;
    for (std::size_t i = 0; i < kind->spawnPoint.size(); ++i)
        if (!kind->spawnPoint[i].isOccupied) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t Playervehiclemanager::GetSpawnPointsCount(VehicleType _type) const {
    const Vehicles* kind = Kind(_type);
    return kind ? static_cast<std::int32_t>(kind->spawnPoint.size()) : 0;
}

bool Playervehiclemanager::IsVehiclePurchased(VehicleType _type) const {
    for (const auto& ref : spawnedVehciles)
        if (const PlayerVechicle* v = OwnedVehicleOf(ref); v && v->vechicleType == _type) return true;
    return false;
}

// Common to saved and new vehicles. Everything is checked before anything is built, so a failure
// leaves neither an object nor an occupied spot. It doesn't touch the record; adding an entry is
// up to the caller.
engine::GameObject* Playervehiclemanager::Create(const Vehicles& kind, std::int32_t spotIndex) {
    engine::Transform* spot = GetSpawnPoint(kind.vehicleType, spotIndex);
    if (!kind.vechicleProps || !kind.vechicleProps->vehiclePrefab.build || !spot) {
        engine::Debug::LogError(kMissingVehicleText);
        return nullptr;
    }
    engine::GameObject* go =
        engine::Instantiate(kind.vechicleProps->vehiclePrefab, spot->position(), engine::Quaternion::identity());
    if (!go) {
        engine::Debug::LogError(kMissingVehicleText);
        return nullptr;
    }
    if (auto* v = go->GetComponent<PlayerVechicle>()) v->purchasedVehicle = true;
    // An owned vehicle stands still and without outline, the same state in which ExitVehicle
    // leaves a board that has time left.
    if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    if (auto* outline = go->GetComponent<engine::Outline>()) outline->SetEnabled(false);
    spawnedVehciles.emplace_back(go);
    OccupySpawnPoint(kind.vehicleType, spotIndex);
    return go;
}

engine::GameObject* Playervehiclemanager::SpawnSavedVehicle(const VehicleSaveableData& _data) {
    // The number comes from the record; one that matches no listed kind is logged and skipped.
    const Vehicles* kind = Kind(static_cast<VehicleType>(_data.vehicleType));
    if (!kind || !GetSpawnPoint(kind->vehicleType, _data.spawnPointIndex)) {
        engine::Debug::LogError(kMissingVehicleText);
        return nullptr;
    }
    return Create(*kind, _data.spawnPointIndex);
}

void Playervehiclemanager::SpawnNewVehicle(VehicleType _type) {
    const Vehicles* kind = Kind(_type);
    const std::int32_t spot = GetSpawnPointIndex(_type);
    if (!kind || spot < 0) return;
    engine::GameObject* go = Create(*kind, spot);
    if (!go) return;
    // Recorded only after the object exists, so a failed spawn adds no entry.
    saveData.savedVehicles.push_back({static_cast<std::int32_t>(_type), spot});
    if (_type == VehicleType::HoverBoard) {
        if (MonetizationManager* m = MonetizationManager::instance)
            m->DisableAllHoverBoardsVehicle();
        else
            LogSkipped("MonetizationManager", "DisableAllHoverBoardsVehicle");
        if (Controlsmanager* controls = Controlsmanager::instance) {
            const engine::Transform& body = controls->transform();
            // The board is delivered one unit in front of the player at height 0. The record keeps
            // the parking spot, so at the next start it stands there instead.
            engine::Vector3 at = body.position() + body.forward() * kBoardDeliveryDistance;
            at.y = 0.0f;
            go->transform().SetPosition(at);
        }
    } else if (_type == VehicleType::Trolly) {
        if (UIController* ui = UIController::instance)
            ui->DisplayInstructions(kTrolleyDeliveredText);
        else
            LogSkipped("UIController", "DisplayInstructions", kTrolleyDeliveredText);
    }
}

// A trolley comes with reaching its level; it is the player's from then on.
void Playervehiclemanager::HandOverTrolley() {
    // Runs once per start, so a level reached during play brings the trolley at the next one. With
    // an unlock level of 5, level 4 gets nothing and level 5 or higher gets it, unless a trolley
    // is already owned.
    const Vehicles* kind = Kind(VehicleType::Trolly);
    if (!kind || !kind->vechicleProps || kind->vechicleProps->unlockLevel <= 0) return;
    if (IsVehiclePurchased(VehicleType::Trolly)) return;
    const PlayerDataManager* p = PlayerDataManager::instance;
    if (!p || p->playerData.playerLevel < kind->vechicleProps->unlockLevel) return;
    SpawnNewVehicle(VehicleType::Trolly);
}

}  // namespace game
