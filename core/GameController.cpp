#include "core/GameController.h"
#include "staff/EmployeeManager.h"

#include <cmath>
#include <exception>

#include "canteen/CanteenCounterUI.h"
#include "core/GameManager.h"
#include "core/GamePlaySound.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "core/SavePointPreferences.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "core/TotalSpendingCalculator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Camera.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/PlayerInteraction.h"
#include "interaction/Playervehiclemanager.h"
#include "services/AdsMediationManager.h"
#include "services/MonetizationManager.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

constexpr float kDefaultAdsInterval = 105.0f;

// The HUD calls; each is logged and skipped when there is no HUD in the scene.
UIController* Hud(const char* call, std::string_view detail = {}) {
    if (UIController* ui = UIController::instance) return ui;
    LogSkipped("UIController", call, detail);
    return nullptr;
}
void HudSavingNotice(bool _enable) {
    if (UIController* ui = Hud("EnableSavingProgressNotification", _enable ? "show" : "hide"))
        ui->EnableSavingProgressNotification(_enable);
}
void HudSavingText(const std::string& _text, GameController::SavingMsgType _type) {
    if (UIController* ui = Hud("UpdateSavingProgressText", _text)) ui->UpdateSavingProgressText(_text, static_cast<int>(_type));
}
void HudAdsTimer(int _remaining) {
    if (UIController* ui = UIController::instance) ui->UpdateAdsTimer(_remaining);
}
void HudRefundPanel(int _refund) {
    if (UIController* ui = Hud("EnableExistingUserUpdatePanel", std::to_string(_refund)))
        ui->EnableExistingUserUpdatePanel(_refund);
}
void HudSetPlayerCurrency() {
    if (UIController* ui = Hud("SetPlayerCurrency")) ui->SetPlayerCurrency();
}
// A damaged record must not start the day clock at a negative or absurd day or time.
void SanitizeDayAndTime(GameData& data) {
    constexpr std::int32_t kMaxDay = 1000000;
    constexpr float kMaxTime = 24.0f * 60.0f * 60.0f;
    const bool dayBad = data.currentDay < 1 || data.currentDay > kMaxDay;
    const bool timeBad = !std::isfinite(data.currentTime) || data.currentTime < 0.0f || data.currentTime > kMaxTime;
    if (!dayBad && !timeBad) return;
    // Only what is damaged starts over: a bad clock keeps a good day (and its tasks).
    engine::Debug::LogWarning("Game record holds day " + std::to_string(data.currentDay) + " at " +
                              std::to_string(data.currentTime) + " s; starting at " +
                              (dayBad ? std::string("day 1") : "day " + std::to_string(data.currentDay)) +
                              ", 12:00 AM");
    if (dayBad) data.currentDay = 1;
    data.currentTime = 0.0f;
}

// The rules of the HUD toggle, without its toasts: at start-up nobody asked.
bool WarehouseMayReopen() {
    const WarehouseManager* warehouse = WarehouseManager::instance;
    if (!warehouse) return false;
    const WarehouseSavableData& data = warehouse->warehouseSaveableData;
    const PlayerDataManager* p = PlayerDataManager::instance;
    if (p && p->playerData.playerLevel < warehouse->warehouseProperties.warehouseReqLevel) return false;
    return data.isWarehousePurchased && data.isWarehouseReady;
}

void WarehouseName(const std::string& _name) {
    if (WarehouseManager* warehouse = WarehouseManager::instance)
        warehouse->SetWarehouseName(_name);
    else
        LogSkipped("WarehouseManager", "SetWarehouseName", _name);
}

void HudWarehouseName(const std::string& _name) {
    if (UIController* ui = Hud("warehouseNameField", _name))
        if (engine::InputField* field = ui->warehouseNameField.Get()) field->SetText(_name);
}

void Loading(bool _enable, const std::string& _msg) {
    if (GameManager* gm = GameManager::instance)
        gm->EnableLoadingScreen(_enable, _msg);
    else
        LogSkipped("GameManager", "EnableLoadingScreen", _msg);
}

void SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

}  // namespace

void GameController::Awake() {
    engine::Debug::Log("Persistent Path: " + engine::Application::persistentDataPath());
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    GameControllerLink::Plug(this);
}

void GameController::Start() {
    if (instance != this) return;
    if (engine::GameObject* held = parentOFPickedObj.Get()) held->SetActive(true);
    engine::Time::SetTimeScale(1.0f);
    StartCoroutine(InitilizeGame());
    canPickItem = true;
    if (AdsMediationManager* ads = AdsMediationManager::instance)
        ads->HideBannerAdd();
    else
        LogSkipped("AdsMediationManager", "HideBannerAdd");
}

void GameController::OnDisable() {
    // A save handed over lands before the scene goes, and its outcome is logged.
    CollectPendingSave();
    // A routine stopped with its object must not leave the home button waiting.
    if (isSavingData) {
        isSavingData = false;
        savingActionsDone_ = false;
        saveAgain_ = false;
        resultShown_ = false;
    }
}

void GameController::OnDestroy() {
    GameControllerLink::Unplug(this);
    if (instance == this) instance = nullptr;
}

void GameController::OnApplicationPause(bool _paused) {
    if (_paused) SaveData(true);
}

engine::Routine GameController::InitilizeGame() {
    // 1. Status event, the saving list, the loading screen.
    if (GamePlaySound* sound = GamePlaySound::instance)
        sound->OnChangeMusicGamePlay();
    else
        LogSkipped("GamePlaySound", "OnChangeMusicGamePlay");
    changeGameStatus.Add(this, &GameController::UpdateGameStatus);
    if (PlayerInteraction* hand = PlayerInteraction::instance)
        changeGameStatus.Add(hand, &PlayerInteraction::StartGame);
    else
        LogSkipped("PlayerInteraction", "StartGame");
    savingActions.clear();
    AddSavingAction([this] { return SaveGameData(); });
    AddSavingAction([] {
        PlayerDataManager* pdm = PlayerDataManager::instance;
        return !pdm || pdm->SavePlayerData();
    });
    Loading(true, "Loading Game Data");
    co_await engine::NextFrame();
    co_await engine::Seconds(0.5);

    // 2. A profile of the older layout gets a fresh profile and a refund.
    PlayerDataManager* pdm = PlayerDataManager::instance;
    if (!pdm) LogSkipped("PlayerDataManager", "playerData", "no profile to migrate");
    std::int32_t refund = 0;
    if (pdm && pdm->playerData.playerRewardGivenState <= 0) {
        Loading(true, "Loading New Environment");
        co_await engine::Seconds(0.5);
        TotalSpendingCalculator* calc = TotalSpendingCalculator::instance;
        if (calc)
            co_await calc->CalculateTotalSpendings();
        else
            LogSkipped("TotalSpendingCalculator", "CalculateTotalSpendings", "no refund");
        refund = calc ? calc->totalSpent : 0;
        if (PlayerDataManager* p = PlayerDataManager::instance) {
            const PlayerData old = p->playerData;
            p->playerData = PlayerData{};
            p->playerData.playerCash = old.playerCash;
            p->playerData.playerHealth = old.playerHealth;
            p->playerData.maxHealth = old.maxHealth;
            p->UpdateCash(refund);
            if (p->playerData.playerCash <= 999) p->playerData.playerCash = 1000;
            refundPaid = refund >= 1;
            // The new profile goes to disk before anything old is deleted, so a visit
            // cut short here loses neither.
            if (!SerializationManager::Save(p->playerData, PlayerDataManager::kRecordName))
                engine::Debug::LogError("Migrated profile not written; the older save files are kept");
            else if (calc)
                calc->DeleteOlderFiles();
        }
    }

    // 3. The game record and the bought items.
    auto loaded = SerializationManager::LoadFile<GameData>(GameData::kRecordName);
    gameData = loaded ? std::move(*loaded) : GameData{};
    SanitizeDayAndTime(gameData);
    Loading(true, "Loading Purchased Items Data");
    if (ItemsSavingManager* items = ItemsSavingManager::instance)
        co_await items->LoadAndSpawnItems();
    else
        LogSkipped("ItemsSavingManager", "LoadAndSpawnItems");
    co_await engine::NextFrame();

    // 4.-8. Warehouse, collection area, canteen, signs and vehicles.
    Loading(true, "Loading WareHouse Data");
    if (WarehouseManager* warehouse = WarehouseManager::instance)
        co_await warehouse->InitializeWarehouseData();
    else
        LogSkipped("WarehouseManager", "InitializeWarehouseData");
    co_await engine::NextFrame();
    Loading(true, "Loading Collection Area Data");
    if (ParcelCollectionManager* collection = ParcelCollectionManager::instance)
        co_await collection->InitializeBusinessData();
    else
        LogSkipped("ParcelCollectionManager", "InitializeBusinessData");
    co_await engine::NextFrame();
    if (CanteenCounterUI* canteen = CanteenCounterUI::instance)
        co_await canteen->Initialization();
    else
        LogSkipped("CanteenCounterUI", "Initialization");
    co_await engine::NextFrame();
    // The staff come back with the game and are saved with it.
    if (EmployeeManager* staff = EmployeeManager::Instance)
        co_await staff->InitializeEmployeeData();
    else
        LogSkipped("EmployeeManager", "InitializeEmployeeData");
    WarehouseName(gameData.bankName);
    co_await engine::NextFrame();
    if (Playervehiclemanager* vehicles = Playervehiclemanager::Instance)
        co_await vehicles->InitializeVehicleData();
    else
        LogSkipped("Playervehiclemanager", "InitializeVehicleData");

    // 9.-11. HUD, monetization, last data.
    Loading(true, "Setting Up Game");
    if (UIController* ui = Hud("InitializeUIController")) co_await ui->InitializeUIController();
    co_await engine::NextFrame();
    if (MonetizationManager* offers = MonetizationManager::instance)
        offers->InitilizeMonetizationManager();
    else
        LogSkipped("MonetizationManager", "InitilizeMonetizationManager");
    co_await engine::Seconds(3.0);
    Loading(true, "Finalizing Data");
    co_await engine::Seconds(0.5);

    // 12.-13. Camera quality, tutorial, initialized.
    if (PlayerDataManager* p = PlayerDataManager::instance) UpdateGameQualitySettings(p->playerData.selectedQualitySettings);
    if (GameTutorialManager* tutorial = GameTutorialManager::instance)
        co_await tutorial->InitializeTutorial();
    else
        LogSkipped("GameTutorialManager", "InitializeTutorial");
    isDataInitialized = true;
    co_await engine::Seconds(0.1);

    // 14. Everything on; the game starts. A warehouse saved open opens again only when it
    // still may (its own record could not be read, or it was never bought or prepared).
    if (gameData.warehouseOpenStatus) {
        if (WarehouseMayReopen()) {
            OnOpenWarehouse(true);
        } else {
            engine::Debug::LogWarning("The game record says the warehouse was open, but it cannot open now; it stays closed");
            gameData.warehouseOpenStatus = false;
        }
    }
    WarehouseName(gameData.bankName);
    HudWarehouseName(gameData.bankName);
    UpdatePlayerSensitivity(engine::PlayerPrefs::GetFloat(GameManager::kSensitivityKey, GameManager::kDefaultSensitivity));
    Loading(false, "");
    if (refundPaid)
        HudRefundPanel(refund);
    else
        HudSetPlayerCurrency();
    changeGameStatus.Invoke(true);
    if (GameTutorialManager* tutorial = GameTutorialManager::instance)
        tutorial->CheckToDisplayTutorial();
    else
        LogSkipped("GameTutorialManager", "CheckToDisplayTutorial");
    if (ParcelManager* parcels = ParcelManager::instance)
        parcels->SetDoorsStatus();
    else
        LogSkipped("ParcelManager", "SetDoorsStatus");
}

void GameController::UpdateGameStatus(bool _started) { gameStarted = _started; }

void GameController::Update() {
    if (!gameStarted) return;
    const float dt = engine::Time::deltaTime();
    CountAdsTimer(dt);
    CountPlayQuarter(dt);
    CountAutoSave(dt);
}

void GameController::CountAdsTimer(float dt) {
    const float interval = GameManager::instance ? GameManager::instance->inGameAdsTimer : kDefaultAdsInterval;
    const int remaining = static_cast<int>(std::ceil(interval - adsTimer));
    if (remaining >= 6) {
        adsTimer += dt;
        return;
    }
    if (!CanShowInterstitial()) {
        ShowAdsTimer(-1);  // holds until an ad may be shown
        return;
    }
    adsTimer += dt;
    ShowAdsTimer(remaining);
    if (remaining <= 0) {
        ShowInterstitial();
        adsTimer = 0.0f;
        if (EnvInteract* touch = EnvInteract::instance)
            touch->OnInGameAd();
        else
            LogSkipped("EnvInteract", "tapTimer", "touch in progress not dropped");
    }
}

void GameController::CountPlayQuarter(float dt) {
    firebaseTimer += dt;
    if (firebaseTimer < kQuarterSeconds) return;
    firebaseTimer = 0.0f;
    ++firebaseQuarter;
    SendEvent("Q_" + std::to_string(firebaseQuarter));
}

void GameController::CountAutoSave(float dt) {
    if (isSavingData) return;
    autoSaveTimer += dt;
    if (autoSaveTimer < autoSaveTimeInterval) return;
    autoSaveTimer = 0.0f;
    SaveData(false);
}

void GameController::ShowSavingNotice(bool visible, const std::string& text, SavingMsgType type) {
    if (!visible) {
        HudSavingNotice(false);
    } else {
        HudSavingNotice(true);
        HudSavingText(text, type);
    }
    savingNoticeChanged.Invoke(visible, text, type);
}

void GameController::ShowAdsTimer(int remaining) {
    HudAdsTimer(remaining);
    adsTimerChanged.Invoke(remaining);
}

void GameController::ResetAdsTimer() {
    adsTimer = 0.0f;
    ShowAdsTimer(-1);
}

// Saving.

void GameController::AddSavingAction(SavingAction _action) {
    if (_action) savingActions.push_back(std::move(_action));
}

bool GameController::RunSavingAction(std::size_t index) {
    try {
        if (savingActions[index]()) return true;
        engine::Debug::LogError("Saving action " + std::to_string(index + 1) + " failed");
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saving action " + std::to_string(index + 1) + " failed: " + e.what());
    } catch (...) {
        engine::Debug::LogError("Saving action " + std::to_string(index + 1) + " failed");
    }
    return false;
}

bool GameController::RunAllSavingActions() {
    bool ok = true;
    SaveBatch batch;
    {
        SerializationManager::Gathering gather(batch);
        for (std::size_t i = 0; i < savingActions.size(); ++i) ok = RunSavingAction(i) && ok;
    }
    if (!savingActions.empty()) batch.files.push_back(SavePointPreferences::Snapshot());
    if (!ok) {
        // All or nothing: a save missing a record would mix two save points.
        engine::Debug::LogError("Nothing of this save was written: a saving action failed");
        return false;
    }
    const auto ticket = SerializationManager::Submit(std::move(batch));
    return ticket && SerializationManager::Finish(*ticket);
}

bool GameController::CollectPendingSave() {
    if (!pendingSave_) return true;
    const std::uint64_t ticket = *pendingSave_;
    pendingSave_.reset();
    return SerializationManager::Finish(ticket);
}

void GameController::SaveData(bool _SavingOnLeaving) {
    if (_SavingOnLeaving) {
        // The routine's save was handed over first and lands first; this one supersedes it.
        CollectPendingSave();
        const bool saved = RunAllSavingActions();
        if (!saved) engine::Debug::LogError("Progress not saved on leaving");
        autoSaveTimer = 0.0f;
        saveAgain_ = false;  // everything was just written
        if (isSavingData) {
            // A running routine reports the latest writes, these ones.
            saveFailed_ = !saved;
            if (!saved && resultShown_) ShowSavingNotice(true, kNotSavedText, SavingMsgType::NotSaved);
        }
        return;
    }
    if (isSavingData) {
        // Past its actions, the running routine would miss what changed since.
        if (savingActionsDone_) saveAgain_ = true;
        return;
    }
    isSavingData = true;
    StartCoroutine(SavingRoutine());
}

engine::Routine GameController::SavingRoutine() {
    do {
        saveFailed_ = false;  // the notice tells of this pass's writes
        saveAgain_ = false;
        savingActionsDone_ = false;
        resultShown_ = false;
        ShowSavingNotice(true, kSavingProgressText, SavingMsgType::InProgress);
        // The actions only encode their records here; a worker writes them together.
        SaveBatch batch;
        bool encoded = true;
        // The count is read again each time: an owner may register while this runs.
        bool preferencesTaken = false;
        for (std::size_t i = 0; i < savingActions.size(); ++i) {
            {
                SerializationManager::Gathering gather(batch);
                if (!RunSavingAction(i)) encoded = false;
            }
            const bool frameEnds = i % kActionsPerFrame == kActionsPerFrame - 1;
            // The preference entries of saved objects go with the save, taken in the frame
            // the profile and the bought items were (a van paid a frame later is not in them).
            if (!preferencesTaken && (frameEnds || i + 1 == savingActions.size())) {
                batch.files.push_back(SavePointPreferences::Snapshot());
                preferencesTaken = true;
            }
            if (frameEnds) co_await engine::NextFrame();
        }
        savingActionsDone_ = true;
        if (!encoded) {
            saveFailed_ = true;
            engine::Debug::LogError("Nothing of this save was written: a saving action failed");
        } else if (!(pendingSave_ = SerializationManager::Submit(std::move(batch)))) {
            saveFailed_ = true;
        }
        co_await engine::RealSeconds(0.5);
        // "Progress Saved!" only once every file of the save is current; a disk slower
        // than the wait holds this frame until it is.
        if (!CollectPendingSave()) saveFailed_ = true;
        if (saveAgain_) continue;
        if (saveFailed_)
            ShowSavingNotice(true, kNotSavedText, SavingMsgType::NotSaved);
        else
            ShowSavingNotice(true, kProgressSavedText, SavingMsgType::Completed);
        resultShown_ = true;
        co_await engine::RealSeconds(2.0);
    } while (saveAgain_);
    ShowSavingNotice(false, {}, SavingMsgType::Completed);
    autoSaveTimer = 0.0f;
    savingActionsDone_ = false;
    resultShown_ = false;
    isSavingData = false;
}

bool GameController::SaveGameData() {
    if (!isDataInitialized) return true;
    return SerializationManager::Save(gameData, GameData::kRecordName);
}

// Shared state and small setters.

void GameController::OnOpenWarehouse(bool _open) {
    gameData.warehouseOpenStatus = _open;
    if (WarehouseManager* warehouse = WarehouseManager::instance)
        warehouse->OpenWarehouse(_open);
    else
        LogSkipped("WarehouseManager", "OpenWarehouse", _open ? "open" : "closed");
}

void GameController::UpdateBankName(const std::string& _name) {
    gameData.bankName = _name;
    WarehouseName(_name);
}

void GameController::UpdatePlayerSensitivity(float _val) {
    if (Controlsmanager* controls = Controlsmanager::instance)
        controls->UpdateSensitivity(_val);
    else
        LogSkipped("Controlsmanager", "UpdateSensitivity", std::to_string(_val));
}

void GameController::UpdateGameQualitySettings(int _val) {
    engine::Camera* cam = gameMainCamera.Get();
    if (!cam) return;
    switch (_val) {
        case 1:
            cam->SetFieldOfView(45.0f);
            cam->SetFarClipPlane(60.0f);
            break;
        case 2:
            cam->SetFieldOfView(55.0f);
            cam->SetFarClipPlane(75.0f);
            break;
        case 3:
            cam->SetFieldOfView(60.0f);
            cam->SetFarClipPlane(300.0f);
            break;
        default:
            break;
    }
}

bool GameController::IsAlreadyPickedItem() const { return currentPicketItem.Get() != nullptr || !canPickItem; }

void GameController::UpdateCurrentPickedItem(engine::GameObject* _item) {
    currentPicketItem = engine::Ref<engine::GameObject>(_item);
}

void GameController::UpdateCurrentPickedTool(engine::GameObject* _tool) {
    currentPickedTool = engine::Ref<engine::GameObject>(_tool);
}

engine::Routine GameController::OnTutorialComplete() {
    if (initializationComplete) co_return;
    initializationComplete = true;
    co_await engine::NextFrame();
    co_await engine::Seconds(1.0);
    co_await engine::Seconds(3.0);
    co_await engine::Seconds(0.5);
}

void GameController::UpdateGameTime() {
    gameData.currentTime += engine::Time::deltaTime();
    if (gameData.currentTime > static_cast<float>(dayCycleMinutes) * 60.0f) {
        ++gameData.currentDay;
        gameData.currentTime = 0.0f;
    }
}

}  // namespace game
