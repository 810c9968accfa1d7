#include "warehouse/WarehouseManager.h"

#include <algorithm>

#include "canteen/CanteenCounterUI.h"
#include "core/GameController.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "warehouse/DeliveryRoutes.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseTrash.h"
#include "warehouse/WarehouseSeams.h"
#include "warehouse/VanParcelTrigger.h"

namespace game {
namespace {

using namespace warehouse_seams;

const std::vector<std::string> kNoRoutes;
const std::string kNoSprite;

}  // namespace

bool WarehouseManager::Listed(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](const auto& r) { return r.Get() == obj; });
}

// ---- area triggers -------------------------------------------------------------------

void TriggerArea::OnTriggerEnter(engine::Collider& other) {
    if (relatedTo != ObjectRelavance::Warehouse || !other.gameObject().CompareTag("Player")) return;
    if (WarehouseManager* wm = WarehouseManager::instance) wm->UpdateAroundWarehouseTrigger(true);
}

void TriggerArea::OnTriggerExit(engine::Collider& other) {
    if (relatedTo != ObjectRelavance::Warehouse || !other.gameObject().CompareTag("Player")) return;
    if (WarehouseManager* wm = WarehouseManager::instance) wm->UpdateAroundWarehouseTrigger(false);
}

// ---- lifecycle -----------------------------------------------------------------------

std::map<int, std::vector<std::string>> WarehouseManager::DefaultDeliveryRoutes() {
    return {{0, {"Road", "Rail"}}, {1, {"Road", "Rail", "Sea"}}, {2, {"Road", "Rail", "Air"}},
            {3, {"Road", "Rail"}}, {4, {"Road", "Rail", "Air"}}, {5, {"Road"}},
            {6, {"Road"}}};
}

void WarehouseManager::Awake() {
    instance = this;
    deliveryRoutes = DefaultDeliveryRoutes();
}

void WarehouseManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WarehouseManager::Update() {
    if (ActiveTrashInWarehouse.empty()) warehouseDirty = false;
}

// ---- load and save -------------------------------------------------------------------

engine::Routine WarehouseManager::InitializeWarehouseData() {
    auto loaded = SerializationManager::LoadFile<WarehouseSavableData>(WarehouseSavableData::kRecordName);
    warehouseSaveableData = loaded ? *loaded : WarehouseSavableData{};
    if (GameController* gc = GameController::instance)
        gc->changeGameStatus.Add(this, &WarehouseManager::OnChangeGameStatus);
    if (engine::GameObject* door = warehouseDoorTrigger.Get()) door->SetActive(warehouseSaveableData.isDoorOpen);
    engine::GameObject* trash = warehouseProperties.warehouseTrashContainer.Get();
    engine::GameObject* dust = warehouseProperties.warehouseDustContainer.Get();
    totalDustBinTrash = trash ? static_cast<std::int32_t>(trash->transform().childCount()) : 0;
    totalMopTrash = dust ? static_cast<std::int32_t>(dust->transform().childCount()) : 0;
    co_await engine::NextFrame();

    UpdateWarehouseLockStatus();
    auto hideFirst = [](engine::GameObject* container, std::int32_t count) {
        if (!container || count <= 0) return;
        const auto& children = container->transform().children();
        const size_t n = std::min(children.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < n; ++i) children[i]->gameObject().SetActive(false);
    };
    hideFirst(trash, warehouseSaveableData.dustBinTrashCounter);
    hideFirst(dust, warehouseSaveableData.mopTrashCounter);
    // What was cleared before counts on from there.
    removableTrashCount = std::clamp(warehouseSaveableData.dustBinTrashCounter, 0, totalDustBinTrash);
    removableDustCount = std::clamp(warehouseSaveableData.mopTrashCounter, 0, totalMopTrash);
    if (engine::GameObject* woods = warehouseProperties.warehouseWoodsLockParent.Get())
        woods->SetActive(!warehouseSaveableData.isWarehousePurchased);
    isDataInitialized = true;
    if (GameController* gc = GameController::instance)
        gc->AddSavingAction([this] { return SaveWarehouseData(); });
    parcelDataInitialized();
    if (engine::GameObject* van = vanTrigger.Get()) {
        if (VanParcelTrigger* trigger = van->GetComponent<VanParcelTrigger>()) trigger->LoadVanParcels();
    }
    CheckSpeed();
}

bool WarehouseManager::SaveWarehouseData() {
    if (!isDataInitialized) return true;
    return SerializationManager::Save(warehouseSaveableData, WarehouseSavableData::kRecordName);
}

// ---- purchase, preparation, opening --------------------------------------------------

bool WarehouseManager::OnPurchaseWarehouse() {
    WarehouseSavableData& data = warehouseSaveableData;
    if (data.isWarehousePurchased) return false;
    PlayerDataManager* p = PlayerDataManager::instance;
    if (!p) {
        LogSkipped("PlayerDataManager", "playerData", "warehouse purchase");
        return false;
    }
    UIController* ui = UIController::instance;
    const WarehouseProperties& props = warehouseProperties;
    if (p->playerData.playerLevel < props.warehouseReqLevel) {
        calls::Event("warehouseUnlkBfLev");
        if (ui) ui->EnablePopupNotification("Warehouse Will Unlock At Level " + std::to_string(props.warehouseReqLevel), 2.0f);
        return false;
    }
    if (p->playerData.playerCash < props.warehousePrice) {
        calls::Event("NoCshWH");
        if (ui) ui->EnableNoCashPanel();
        return false;
    }
    ReportSubTask("Bank_Purchase", "BS_Purchase", "Bank");
    removableTrashCount = 0;
    removableDustCount = 0;
    data.isWarehousePurchased = true;
    if (engine::GameObject* woods = props.warehouseWoodsLockParent.Get()) woods->SetActive(false);
    if (engine::GameObject* door = warehouseDoorTrigger.Get()) door->SetActive(true);
    data.isDoorOpen = true;
    if (ui) ui->UpdateCurrency(-props.warehousePrice);
    p->UpdateCash(-props.warehousePrice);
    Toast("Warehouse Unlocked!");
    calls::Event("warehouseUnlocked");
    p->playerData.playerXP += kPurchaseXp;
    if (ui) ui->UpdateXP(kPurchaseXp);
    CheckWarehouseProgress(true);
    return true;
}

void WarehouseManager::UpdateWarehouseLockStatus() {
    const PlayerDataManager* p = PlayerDataManager::instance;
    const UIController* ui = UIController::instance;
    const WarehouseProperties& props = warehouseProperties;
    const bool levelReached = p && p->playerData.playerLevel >= props.warehouseReqLevel;
    engine::Image* img = props.warehouseLockBtnImg.Get();
    engine::Text* text = props.warehouseLockPriceText.Get();
    if (levelReached) {
        if (img && ui) img->SetSprite(ui->unPurchase3dBtnImg);
        if (text) {
            if (ui) text->SetColor(ui->unPurchasedBtnTxtClr);
            text->SetText("$" + std::to_string(props.warehousePrice));
        }
    } else {
        if (img && ui) img->SetSprite(ui->lock3dBtnImg);
        if (text) {
            if (ui) text->SetColor(ui->lock3dBtnTxtClr);
            text->SetText("Level " + std::to_string(props.warehouseReqLevel));
        }
    }
}

void WarehouseManager::CheckWarehouseProgress(bool /*_isPreparingBank*/) {
    WarehouseSavableData& data = warehouseSaveableData;
    if (!data.isWarehousePurchased || !isAroundWarehouse) return;
    data.isWarehouseReady = false;
    if (data.dustBinTrashCounter < totalDustBinTrash) {
        ProgressLine(true, "Dispose of Trash in Dustbin (" + std::to_string(removableTrashCount) + "/" +
                               std::to_string(totalDustBinTrash) + ")");
    } else if (data.mopTrashCounter < totalMopTrash) {
        ProgressLine(true, "Clean Dust with Mop (" + std::to_string(removableDustCount) + "/" +
                               std::to_string(totalMopTrash) + ")");
    } else {
        ProgressLine(false, "");
        data.isWarehouseReady = true;
    }
}

void WarehouseManager::OnRemoveDustBinTrash() {
    ++removableTrashCount;
    // Kept at every piece, so that a restart keeps a partial cleaning.
    warehouseSaveableData.dustBinTrashCounter = std::min(removableTrashCount, totalDustBinTrash);
    CheckWarehouseProgress(true);
}

void WarehouseManager::OnRemoveMopDust() {
    ++removableDustCount;
    warehouseSaveableData.mopTrashCounter = std::min(removableDustCount, totalMopTrash);
    CheckWarehouseProgress(true);
}

void WarehouseManager::OpenWarehouse(bool _open) {
    warehouseSaveableData.openStatus = _open;
    calls::Event(_open ? "WarehouseOpened" : "WarehouseClosed");
    CheckWarehouseProgress(true);
}

bool WarehouseManager::CanOpenWarehouse() {
    const PlayerDataManager* p = PlayerDataManager::instance;
    const WarehouseSavableData& data = warehouseSaveableData;
    if (p && p->playerData.playerLevel < warehouseProperties.warehouseReqLevel) {
        Toast("Warehouse Will Unlock At Level " + std::to_string(warehouseProperties.warehouseReqLevel));
        return false;
    }
    if (!data.isWarehousePurchased) {
        Toast("Purchase Warehouse First!");
        return false;
    }
    if (!data.isWarehouseReady) {
        Toast("Prepare Warehouse First!");
        return false;
    }
    return true;
}

void WarehouseManager::EnableTrashOutline() { OutlineWarehouseTrash(warehouseProperties.warehouseTrashContainer.Get()); }

void WarehouseManager::CheckTrashStatus() {
    if (BankTrashManager* trash = BankTrashManager::instance)
        trash->SpawnTrash(10);
    else
        LogSkipped("BankTrashManager", "SpawnTrash", "10");
    // Trash lying about makes the warehouse dirty until the last piece is gone, which is
    // what a hired cleaner looks for.
    if (!ActiveTrashInWarehouse.empty()) warehouseDirty = true;
}

// ---- player --------------------------------------------------------------------------

void WarehouseManager::CheckSpeed() {
    Controlsmanager* controls = Controlsmanager::instance;
    if (controls && controls->isOnHoverBoard) return;
    const PlayerDataManager* p = PlayerDataManager::instance;
    if (!p) return;
    const std::int32_t health = p->playerData.playerHealth;
    float speed = kSpeedHealthy;
    const char* toast = nullptr;
    if (health == 50) return;
    if (health > 50) speed = kSpeedHealthy;
    else if (health >= 21) speed = kSpeedBelow50, toast = "Your health is below 50%. Speed reduced \u2014 eat food now";
    else if (health >= 10) speed = kSpeedBelow20, toast = "Your health is below 20%. Speed reduced \u2014 eat food now";
    else speed = kSpeedBelow10, toast = "Your health is below 10%. Speed reduced \u2014 eat food now";
    if (controls)
        controls->UpdateCharacterSpeed(speed);
    else
        LogSkipped("Controlsmanager", "UpdateCharacterSpeed");
    // The toast asks the player to eat: while the canteen takes no orders it shows once
    // per drop in speed, not at every pick-up.
    if (toast && (CanteenTakesOrders() || toast != lastHealthToast_)) Toast(toast);
    lastHealthToast_ = toast;
}

void WarehouseManager::UpdateAroundWarehouseTrigger(bool _isAround) {
    isAroundWarehouse = _isAround;
    if (_isAround)
        CheckWarehouseProgress(true);
    else
        ProgressLine(false, "");
}

void WarehouseManager::SetWarehouseName(const std::string& _name) {
    for (const auto& sign : warehouseNameTexts)
        if (engine::Text* t = sign.Get()) t->SetText(_name);
}

void WarehouseManager::PlayWarehouseMusic() {
    if (engine::AudioSource* music = warehouseProperties.WarehouseMusicAudioSource.Get())
        if (!music->isPlaying()) music->Play();
}

void WarehouseManager::StopWarehouseMusic() {
    if (engine::AudioSource* music = warehouseProperties.WarehouseMusicAudioSource.Get())
        if (music->isPlaying()) music->Stop();
}

// ---- machines ------------------------------------------------------------------------

void WarehouseManager::AddNewMachine(engine::GameObject* _machine) {
    if (_machine && !Listed(warehouseBelt, _machine)) warehouseBelt.emplace_back(_machine);
    CheckWarehouseProgress(true);
}

void WarehouseManager::AddSavedMachine(engine::GameObject* _machine) {
    if (_machine) warehouseBelt.emplace_back(_machine);
}

void WarehouseManager::RemoveMachine(engine::GameObject* _machine) {
    auto it = std::find_if(warehouseBelt.begin(), warehouseBelt.end(), [_machine](const auto& r) { return r.Get() == _machine; });
    if (it == warehouseBelt.end()) return;
    warehouseBelt.erase(it);
    CheckWarehouseProgress(true);
}

engine::GameObject* WarehouseManager::GetBankMachine(CategoryName _mainCat, int _subID, int _itemID) const {
    for (const auto* list : {&warehouseBelt, &Rack})
        for (const auto& ref : *list) {
            engine::GameObject* go = ref.Get();
            const ItemPickandPlace* item = go ? go->GetComponent<ItemPickandPlace>() : nullptr;
            if (item && item->mainCat == _mainCat && item->SubCatId == _subID && item->itemId == _itemID) return go;
        }
    return nullptr;
}

// ---- statistics ----------------------------------------------------------------------

float WarehouseManager::Accuracy(std::int32_t _valid, std::int32_t _invalid) {
    const std::int32_t total = _valid + _invalid;
    if (total == 0) return 100.0f;
    return static_cast<float>(_valid) / static_cast<float>(total) * 100.0f;
}

std::string WarehouseManager::FormatAccuracy(float _accuracy) { return engine::ToString(_accuracy, "F1") + "%"; }

void WarehouseManager::SetBoard(const engine::Ref<engine::Text>& board, std::string_view text) {
    if (engine::Text* t = board.Get()) t->SetText(std::string(text));
}

void WarehouseManager::SetBoard(const engine::Ref<engine::Text>& board, std::int32_t value) {
    SetBoard(board, std::to_string(value));
}

void WarehouseManager::ValidSubmissionToday() {
    WarehouseSavableData& d = warehouseSaveableData;
    ++d.DailyValidSubmission;
    d.DailyAccuracy = Accuracy(d.DailyValidSubmission, d.DailyinValidSubmission);
    SetBoard(validSubMissionsToday, d.DailyValidSubmission);
    SetBoard(DailyAccuracy, FormatAccuracy(d.DailyAccuracy));
}

void WarehouseManager::inValidSubmissionsToday() {
    WarehouseSavableData& d = warehouseSaveableData;
    ++d.DailyinValidSubmission;
    d.DailyAccuracy = Accuracy(d.DailyValidSubmission, d.DailyinValidSubmission);
    SetBoard(inValidSubmissionToday, d.DailyinValidSubmission);
    SetBoard(DailyAccuracy, FormatAccuracy(d.DailyAccuracy));
}

void WarehouseManager::ValidSubmissionAlltime() {
    WarehouseSavableData& d = warehouseSaveableData;
    ++d.streak;
    ++d.allTimeValidSubmission;
    d.allTimeAccuracy = Accuracy(d.allTimeValidSubmission, d.allTimeInvalidSubmission);
    SetBoard(allTimeStreak, d.streak);
    SetBoard(allTimeValid, d.allTimeValidSubmission);
    SetBoard(allTimeAccuracy, FormatAccuracy(d.allTimeAccuracy));
}

void WarehouseManager::inValidSubmissionsAllTime() {
    WarehouseSavableData& d = warehouseSaveableData;
    d.streak = 0;
    ++d.allTimeInvalidSubmission;
    d.allTimeAccuracy = Accuracy(d.allTimeValidSubmission, d.allTimeInvalidSubmission);
    SetBoard(allTimeStreak, d.streak);
    SetBoard(allTimeInvalid, d.allTimeInvalidSubmission);
    SetBoard(allTimeAccuracy, FormatAccuracy(d.allTimeAccuracy));
}

void WarehouseManager::CountSubmission(bool _correct) {
    if (_correct) {
        ValidSubmissionToday();
        ValidSubmissionAlltime();
    } else {
        inValidSubmissionsToday();
        inValidSubmissionsAllTime();
    }
}

void WarehouseManager::ResetDailySubmissions() {
    WarehouseSavableData& d = warehouseSaveableData;
    d.DailyAccuracy = 100.0f;
    d.DailyValidSubmission = 0;
    d.DailyinValidSubmission = 0;
    SetBoard(validSubMissionsToday, 0);
    SetBoard(inValidSubmissionToday, 0);
    SetBoard(DailyAccuracy, FormatAccuracy(d.DailyAccuracy));
}

void WarehouseManager::TotalTaskTodayAndComletedTask() {
    SetBoard(CompletedTaskToday, warehouseSaveableData.currentTaskProgress);
    const ParcelManager* pm = ParcelManager::instance;
    SetBoard(TotalTaskToday, pm ? pm->GetTotalTasksForToday() : 0);
}

void WarehouseManager::ShowStatisticsBoards(bool _atLoad) {
    WarehouseSavableData& d = warehouseSaveableData;
    d.DailyAccuracy = Accuracy(d.DailyValidSubmission, d.DailyinValidSubmission);
    d.allTimeAccuracy = Accuracy(d.allTimeValidSubmission, d.allTimeInvalidSubmission);
    (void)_atLoad;
    SetBoard(validSubMissionsToday, d.DailyValidSubmission);
    SetBoard(inValidSubmissionToday, d.DailyinValidSubmission);
    SetBoard(DailyAccuracy, FormatAccuracy(d.DailyAccuracy));
    SetBoard(allTimeValid, d.allTimeValidSubmission);
    SetBoard(allTimeInvalid, d.allTimeInvalidSubmission);
    SetBoard(allTimeAccuracy, FormatAccuracy(d.allTimeAccuracy));
    SetBoard(allTimeStreak, d.streak);
}

void WarehouseManager::parcelDataInitialized() {
    TotalTaskTodayAndComletedTask();
    if (ParcelManager* pm = ParcelManager::instance)
        pm->SpawnParcels();
    else
        LogSkipped("ParcelManager", "SpawnParcels");
    ShowStatisticsBoards(true);
    ShowAvailableDeliveryRoutes();
}

// ---- routes --------------------------------------------------------------------------

const std::vector<std::string>& WarehouseManager::RoutesOfDay(int _currentDay) const {
    const auto it = deliveryRoutes.find(ParcelManager::WeekdayOf(_currentDay));
    return it == deliveryRoutes.end() ? kNoRoutes : it->second;
}

const std::string& WarehouseManager::TagSpriteOfRoute(std::string_view _routeName) const {
    const DeliveryRoute* route = FindDeliveryRoute(_routeName);
    if (!route) return kNoSprite;
    switch (route->route) {
        case ValidAreaType::ByRoad: return roadTagSprites;
        case ValidAreaType::ByTrain: return railTagSprites;
        case ValidAreaType::ByAir: return airTagSprites;
        case ValidAreaType::BySea: return seaTagSprites;
    }
    return kNoSprite;
}

void WarehouseManager::ShowAvailableDeliveryRoutes() {
    for (const auto* list : {&deliveryOptionImages, &deliveryOptionImagesValidMainScreen,
                             &deliveryOptionImagesMiniValidScreen})
        for (const auto& img : *list)
            if (engine::Image* i = img.Get()) i->gameObject().SetActive(false);
    const GameController* gc = GameController::instance;
    const std::vector<std::string>& routes = RoutesOfDay(gc ? gc->gameData.currentDay : 1);
    for (size_t i = 0; i < routes.size() && i < deliveryOptionImages.size(); ++i)
        for (const auto* list : {&deliveryOptionImages, &deliveryOptionImagesValidMainScreen,
                                 &deliveryOptionImagesMiniValidScreen})
            if (i < list->size())
                if (engine::Image* img = (*list)[i].Get()) {
                    img->SetSprite(TagSpriteOfRoute(routes[i]));
                    img->gameObject().SetActive(true);
                }
}

}  // namespace game
