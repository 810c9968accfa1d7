#pragma once
// The warehouse as a business and the owner of "_WarehouseData": the purchase, the
// preparation (trash and dust cleared), opening and closing, the registry of machines and
// racks placed inside, the walking speed from health, the business-name signs, whether
// the player is inside, the submission statistics with their boards, and the weekday
// route table with its boards.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/storage/nrbf/Serialize.h"
#include "interaction/ItemPickandPlace.h"
#include "store/ItemData.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A trigger volume marking an area of the world. Placeable items keep the areas they are
// in (last entered last); the player entering or leaving a Warehouse-related one tells
// the warehouse whether the player is inside.
class TriggerArea : public engine::Behaviour {
public:
    enum class AreaType { SuperStore = 0, Trolley = 1, StorageRoom = 2, Warehouse = 3 };

    AreaType triggerAreaType = AreaType::SuperStore;
    ObjectRelavance relatedTo = ObjectRelavance::SuperStore;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
using AreaType = TriggerArea::AreaType;

// Authored prices, lock objects and trash containers.
struct WarehouseProperties {
    std::int32_t warehousePrice = 0;
    std::int32_t warehouseReqLevel = 0;
    engine::Ref<engine::GameObject> warehouseWoodsLockParent;
    engine::Ref<engine::Image> warehouseLockBtnImg;
    engine::Ref<engine::Text> warehouseLockPriceText;
    engine::Ref<engine::GameObject> warehouseTrashContainer;  // children: trash objects
    engine::Ref<engine::GameObject> warehouseDustContainer;   // children: dust stains
    std::int32_t cleaningCompleteXps = 0;
    engine::Ref<engine::AudioSource> WarehouseMusicAudioSource, WarehouseTimerAudioSource,
        WarehouseCustomerServedAudioSource;
};

// The record "_WarehouseData".
struct WarehouseSavableData {
    bool isWarehouseReady = false;
    bool openStatus = false;
    bool isDoorOpen = false;
    bool isWarehousePurchased = false;
    std::int32_t mopTrashCounter = 0;
    std::int32_t dustBinTrashCounter = 0;
    std::int32_t warehouseStatus = 0;
    std::int32_t warehouseTutorialValue = 0;
    std::int32_t DailyValidSubmission = 0;
    std::int32_t DailyinValidSubmission = 0;
    float DailyAccuracy = 100.0f;
    std::int32_t allTimeValidSubmission = 0;
    std::int32_t allTimeInvalidSubmission = 0;
    float allTimeAccuracy = 100.0f;
    std::int32_t streak = 0;
    std::int32_t currentTaskProgress = 0;

    static constexpr const char* kRecordName = "_WarehouseData";
    static constexpr std::string_view kNrbfClassName = "WarehouseSavableData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using W = WarehouseSavableData;
        return std::tuple{Field("isWarehouseReady", &W::isWarehouseReady), Field("openStatus", &W::openStatus),
                          Field("isDoorOpen", &W::isDoorOpen), Field("isWarehousePurchased", &W::isWarehousePurchased),
                          Field("mopTrashCounter", &W::mopTrashCounter),
                          Field("dustBinTrashCounter", &W::dustBinTrashCounter),
                          Field("warehouseStatus", &W::warehouseStatus),
                          Field("warehouseTutorialValue", &W::warehouseTutorialValue),
                          Field("DailyValidSubmission", &W::DailyValidSubmission),
                          Field("DailyinValidSubmission", &W::DailyinValidSubmission),
                          Field("DailyAccuracy", &W::DailyAccuracy),
                          Field("allTimeValidSubmission", &W::allTimeValidSubmission),
                          Field("allTimeInvalidSubmission", &W::allTimeInvalidSubmission),
                          Field("allTimeAccuracy", &W::allTimeAccuracy), Field("streak", &W::streak),
                          Field("currentTaskProgress", &W::currentTaskProgress)};
    }
};

class WarehouseManager : public engine::Behaviour {
public:
    enum class WarehouseStatus { Locked = 0, NotPurchased = 1, NotReady = 2, Ready = 3 };

    static constexpr const char* NextIdKey = "WAREHOUSE_NEXT_RACK_ID";
    static constexpr float kSpeedHealthy = 4.5f, kSpeedBelow50 = 3.5f, kSpeedBelow20 = 2.5f, kSpeedBelow10 = 1.5f;
    static constexpr std::int32_t kPurchaseXp = 20;

    static inline WarehouseManager* instance = nullptr;

    WarehouseProperties warehouseProperties;
    WarehouseSavableData warehouseSaveableData;
    std::vector<engine::Ref<engine::Text>> warehouseNameTexts;
    std::int32_t totalDustBinTrash = 0, totalMopTrash = 0;
    bool isDataInitialized = false;
    bool isAroundWarehouse = false;
    bool gameStarted = false;
    engine::Ref<engine::GameObject> warehouseDoorTrigger;
    std::vector<engine::Ref<engine::GameObject>> warehouseBelt;
    std::vector<engine::Ref<engine::GameObject>> Rack;
    std::int32_t removableTrashCount = 0, removableDustCount = 0;
    std::vector<engine::Ref<engine::GameObject>> ActiveTrashInWarehouse;
    bool warehouseDirty = false;
    engine::Ref<engine::Text> validSubMissionsToday, inValidSubmissionToday, DailyAccuracy, allTimeValid,
        allTimeInvalid, allTimeAccuracy, allTimeStreak, TotalTaskToday, CompletedTaskToday;
    engine::Ref<engine::Text> day;
    engine::Ref<engine::Text> ScreenTier;
    std::string roadTagSprites, airTagSprites, railTagSprites, seaTagSprites;
    std::map<int, std::vector<std::string>> deliveryRoutes;
    std::vector<engine::Ref<engine::Image>> deliveryOptionImages, deliveryOptionImagesValidMainScreen,
        deliveryOptionImagesMiniValidScreen;
    engine::Ref<engine::GameObject> vanTrigger;

    // Load and save.
    engine::Routine InitializeWarehouseData();
    // The saving action; false when the write failed. Nothing before the load finished.
    bool SaveWarehouseData();

    // Purchase, preparation, opening.
    bool OnPurchaseWarehouse();
    void UpdateWarehouseLockStatus();
    void CheckWarehouseProgress(bool _isPreparingBank);
    void OnRemoveDustBinTrash();
    void OnRemoveMopDust();
    void OpenWarehouse(bool _open);
    bool CanOpenWarehouse();
    bool IsBusinessOpend() const { return warehouseSaveableData.openStatus; }
    // The trash manager marks spawned trash; cleared every frame while none is active.
    void SetWarehouseDirty(bool _dirty) { warehouseDirty = _dirty; }
    bool GetDirtyBankStatus() const { return warehouseDirty; }
    void EnableTrashOutline();
    void CheckTrashStatus();

    // Player.
    void CheckSpeed();
    void UpdateAroundWarehouseTrigger(bool _isAround);
    bool IsPlayerAtWarehouseArea() const { return isAroundWarehouse; }
    void SetWarehouseName(const std::string& _name);
    void OnChangeGameStatus(bool _enable) { gameStarted = _enable; }
    bool IsGameStarted() const { return gameStarted; }
    void PlayWarehouseMusic();
    void StopWarehouseMusic();

    // Machines (belts, bank machines).
    void AddNewMachine(engine::GameObject* _machine);
    void AddSavedMachine(engine::GameObject* _machine);
    void RemoveMachine(engine::GameObject* _machine);
    engine::GameObject* GetBankMachine(CategoryName _mainCat, int _subID, int _itemID) const;
    bool CheckForRequiredMachinesPlaced();

    // Racks.
    int AllocateRackId();
    void AddNewRack(engine::GameObject* _machine);
    void AddSavedRack(engine::GameObject* _machine);
    void RemoveRack(engine::GameObject* _machine);
    void RemoveParcelFromRack(engine::GameObject* _rack, int _shelfId, engine::Transform* _placingPoint);

    // Submission statistics and task boards.
    void ValidSubmissionToday();
    void inValidSubmissionsToday();
    void ValidSubmissionAlltime();
    void inValidSubmissionsAllTime();
    void ResetDailySubmissions();
    void TotalTaskTodayAndComletedTask();
    void parcelDataInitialized();
    // One correct or wrong submission, today's and all-time counts.
    void CountSubmission(bool _correct);

    // Routes of today and their boards.
    void ShowAvailableDeliveryRoutes();
    // Route names of the weekday of a day number (day % 7, 0 = Monday); empty when none.
    const std::vector<std::string>& RoutesOfDay(int _currentDay) const;
    const std::string& TagSpriteOfRoute(std::string_view _routeName) const;

    // "66.7%": one decimal and the percent sign.
    static std::string FormatAccuracy(float _accuracy);
    // valid / (valid + invalid) x 100 in single precision; 100 when both are 0.
    static float Accuracy(std::int32_t _valid, std::int32_t _invalid);
    static std::map<int, std::vector<std::string>> DefaultDeliveryRoutes();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static bool Listed(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* obj);
    void ShowStatisticsBoards(bool _atLoad);
    void SetBoard(const engine::Ref<engine::Text>& board, std::string_view text);
    void SetBoard(const engine::Ref<engine::Text>& board, std::int32_t value);

    // The last low-health toast shown; while no food can be bought it is not repeated.
    const char* lastHealthToast_ = nullptr;
};

}  // namespace game
