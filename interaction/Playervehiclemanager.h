#pragma once
// The owned vehicles: their kinds and parking spots (authored), the record
// "VehiclesData" that lists them, their respawn at every game start and the one call
// that adds a vehicle to the player's own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/storage/nrbf/Serialize.h"
#include "interaction/PlayerVechicle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Authored data of one vehicle kind; only the template is read by the game.
struct VehicleData {
    std::int32_t vehicleId = 0;
    VehicleType vehicleType = VehicleType::Walk;
    std::int32_t cost = 0;
    std::int32_t unlockLevel = 0;
    std::string vehicleTag;
    std::string tagSprite, displayImg;
    std::string vehicleDescription;
    engine::Prefab vehiclePrefab;
};

struct VehicleSpawnPoints {
    engine::Ref<engine::Transform> spawnPoint;
    bool isOccupied = false;
};

struct Vehicles {
    VehicleType vehicleType = VehicleType::Walk;
    std::shared_ptr<const VehicleData> vechicleProps;
    std::vector<VehicleSpawnPoints> spawnPoint;
};

// One owned vehicle in the record: its kind and its parking spot among that kind's.
struct VehicleSaveableData {
    std::int32_t vehicleType = 0;
    std::int32_t spawnPointIndex = 0;

    static constexpr std::string_view kNrbfClassName = "VehicleSaveableData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("vehicleType", &VehicleSaveableData::vehicleType),
                          Field("spawnPointIndex", &VehicleSaveableData::spawnPointIndex)};
    }
};

// The record "VehiclesData".
struct VehiclesSaveableData {
    std::vector<VehicleSaveableData> savedVehicles;

    static constexpr const char* kRecordName = "VehiclesData";
    static constexpr std::string_view kNrbfClassName = "VehiclesSaveableData";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("savedVehicles", &VehiclesSaveableData::savedVehicles)};
    }
};

class Playervehiclemanager : public engine::Behaviour {
public:
    static constexpr const char* kMissingVehicleText = "Vehicle properties or spawn position is null.";
    static constexpr const char* kTrolleyDeliveredText = "Trolley Delivered Outside the Supermarket";
    static constexpr float kBoardDeliveryDistance = 1.0f;

    static inline Playervehiclemanager* Instance = nullptr;

    std::vector<Vehicles> vehicles;
    VehiclesSaveableData saveData;
    bool isDataInitialized = false;
    std::vector<engine::Ref<engine::GameObject>> spawnedVehciles;
    // The shipped world's hand-over: a player who owns no trolley gets one at start-up
    // once at the trolley's unlock level (0 hands none).
    bool handOverTrolleyAtUnlockLevel = false;

    engine::Routine InitializeVehicleData();
    void LoadData();
    // The saving action; nothing before initialization; false when the write failed.
    bool SaveData();
    engine::GameObject* SpawnSavedVehicle(const VehicleSaveableData& _data);
    void SpawnNewVehicle(VehicleType _type);
    void Vehicle() { SpawnNewVehicle(VehicleType::Trolly); }
    engine::Transform* GetSpawnPoint(VehicleType _type, std::int32_t _spawnPointIndex) const;
    void OccupySpawnPoint(VehicleType _type, std::int32_t _spawnIndex);
    std::int32_t GetSpawnPointIndex(VehicleType _type) const;
    std::int32_t GetSpawnPointsCount(VehicleType _type) const;
    bool IsVehiclePurchased(VehicleType _type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const Vehicles* Kind(VehicleType _type) const;
    engine::GameObject* Create(const Vehicles& kind, std::int32_t spotIndex);
    void HandOverTrolley();
};

}  // namespace game
