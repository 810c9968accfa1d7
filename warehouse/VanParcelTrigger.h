#pragma once
// The delivery van of one route. Parcels thrown or dropped into its loading volume
// make up its load, counted on a sign against its capacity. Full, it leaves 2 s later,
// drives its path, judges every parcel by the route-gate rule, pays once for the whole
// load, waits 10 s and drives back to take the next one. The load is written to the
// preference store at every change and recreated, one parcel every 2 s, at load.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "warehouse/Parcel.h"

namespace engine {
class Collider;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One parcel of the saved load.
struct SavedParcelData {
    engine::Json vanArea = engine::Json{{"instanceID", 0}};  // an empty object reference; ignored when read
    std::int32_t prefabIndex = 0;
    bool isParcelDetailsValid = false;
    bool isStickerValid = false;
    bool isWeightValid = false;
    std::int32_t validRouteType = 0;
    // The parcel's type picture, so that its weight agrees with it when it comes back;
    // absent in loads saved before it was kept (a type is then drawn anew).
    std::optional<std::string> productType;
};
SORTLINE_JSON_RECORD(SavedParcelData, vanArea, prefabIndex, isParcelDetailsValid, isStickerValid, isWeightValid,
                     validRouteType, productType)

class VanParcelTrigger : public engine::Behaviour {
public:
    struct SavedParcelList {
        std::vector<SavedParcelData> parcels;
    };

    static constexpr const char* SaveKey = "SavedVanParcels";
    static constexpr float kStartDelay = 2.0f;
    static constexpr float kReturnDelay = 10.0f;
    static constexpr float kRestoreInterval = 2.0f;
    static constexpr float kArrived = 0.1f;
    static constexpr const char* kValidEvent = "validParcelAtVan";
    static constexpr const char* kInvalidEvent = "InvalidParcelAtVan";

    std::vector<engine::Prefab> parcelPrefabs;
    engine::Ref<engine::Transform> parcelSpawnPoint;
    ValidAreaType validRoute = ValidAreaType::ByRoad;
    std::vector<engine::Ref<Parcel>> parcelsInVan;
    std::int32_t parcelCount = 0;
    std::int32_t MaxLimitOfVan = 3;
    engine::Ref<engine::GameObject> vanObject;
    bool isVanStarted = false;
    bool isVanMoveBack = false;
    std::vector<engine::Ref<engine::Transform>> tires;
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    float rotationSpeed = 500.0f;
    float moveSpeed = 5.0f;
    engine::Ref<engine::Text> totalText, countingText;
    engine::Ref<engine::GameObject> textPanel;
    std::vector<engine::Ref<engine::GameObject>> vanColliderObjects;
    bool vanStartTriggered = false;
    std::int32_t currentPointIndex = 0;
    engine::RoutineHandle startVanRoutine;
    std::int32_t validSubCount = 0, inValidSubCount = 0, totalXp = 0, totalCash = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void PickParcelFromVan(Parcel& parcel);
    void LoadVanParcels();
    void SaveVanParcels();
    void ReturnVanToStart(float delay);
    void ProcessParcelsInVan();

    // The text of a load, and a load read back from it (nothing when it cannot be read).
    static std::string ToJson(const SavedParcelList& list);
    static std::optional<SavedParcelList> FromJson(const std::string& text);

protected:
    void Start() override;
    void Update() override;

private:
    void LoadParcel(Parcel& parcel);
    void UnloadParcel(Parcel& parcel);
    void CheckFullLoad();
    // Parcels gone or taken by a judge elsewhere leave the load; true when any left.
    bool DropLostParcels();
    void WriteSign();
    void SetVanCollidersTrigger(bool trigger);
    void DriveOut();
    engine::Routine StartVan();
    engine::Routine DriveBack(float delay);
    engine::Routine RestoreLoad(SavedParcelList list);
    int PrefabIndexOf(const engine::GameObject& parcelObj) const;
    // The records of a restore not yet recreated: they stay in what is saved meanwhile.
    std::vector<SavedParcelData> restoring_;
    bool departed_ = false;      // on the road with this load (left point 0, not yet judged)
    bool startPending_ = false;  // the start routine is waiting its 2 s
};

SORTLINE_JSON_RECORD(VanParcelTrigger::SavedParcelList, parcels)

}  // namespace game
