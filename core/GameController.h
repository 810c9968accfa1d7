#pragma once
// The game scene's controller: the start-up that loads every record in a fixed order,
// the shared state of the player's hands, the saving-action list and routine, and the
// per-frame timers (interstitial countdown, play-time quarters, autosave). One per
// visit of the game scene; not persistent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/ServiceSeams.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/Material.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// The ads reach its interstitial countdown through GameControllerLink.
class GameController : public engine::Behaviour, public IAdsCountdown {
public:
    enum class SavingMsgType : int { InProgress = 0, NotSaved = 1, Completed = 2 };
    using ChangeGameStatus = engine::Event<bool>;
    // A saving action; false reports a failed write.
    using SavingAction = std::function<bool()>;

    static constexpr const char* kSavingProgressText = "Saving Progress!";
    static constexpr const char* kProgressSavedText = "Progress Saved!";
    static constexpr const char* kNotSavedText = "Progress Not Saved!";
    static constexpr float kQuarterSeconds = 240.0f;
    static constexpr int kActionsPerFrame = 5;

    static inline GameController* instance = nullptr;

    std::int32_t dayCycleMinutes = 4;
    float autoSaveTimeInterval = 180.0f;
    engine::Ref<engine::Camera> gameMainCamera;
    engine::Ref<engine::GameObject> parentOFPickedObj;
    engine::Ref<engine::GameObject> toolParent;
    engine::Ref<engine::GameObject> currentPicketItem;
    engine::Ref<engine::GameObject> currentPickedTool;
    // The look of a free-placement preview that cannot be placed where it is.
    engine::MaterialPtr invalidPlacerMaterial;
    bool canPickItem = true;
    bool isMountedOnTrolley = false;
    GameData gameData;
    bool gameStarted = false;
    ChangeGameStatus changeGameStatus;
    std::vector<SavingAction> savingActions;
    float adsTimer = 0.0f;
    bool isDataInitialized = false;
    float firebaseTimer = 0.0f;
    float autoSaveTimer = 0.0f;
    std::int32_t firebaseQuarter = 0;
    bool isSavingData = false;
    bool initializationComplete = false;
    // Refund paid to a profile of the older layout in this visit.
    bool refundPaid = false;

    // What the HUD is asked to show, raised with each call: the saving notice
    // (visible, text, type) and the interstitial countdown label (-1 hides it).
    engine::Event<bool, const std::string&, SavingMsgType> savingNoticeChanged;
    engine::Event<int> adsTimerChanged;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool _paused) override;

    // The start-up routine.
    engine::Routine InitilizeGame();
    void UpdateGameStatus(bool _started);

    // Saving. Every action reports its write: the notice never claims a save that failed.
    void AddSavingAction(SavingAction _action);
    // false: the saving routine over frames with its notice; true: every action now.
    void SaveData(bool _SavingOnLeaving);
    bool IsSavingInProgress() const { return isSavingData; }
    // The first saving action: "_gameData" once start-up has loaded everything.
    bool SaveGameData();

    void ResetAdsTimer() override;
    void OnOpenWarehouse(bool _open);
    void UpdateBankName(const std::string& _name);
    void UpdatePlayerSensitivity(float _val);
    void UpdateGameQualitySettings(int _val);
    void CanPickItem(bool _canPick) { canPickItem = _canPick; }
    bool IsAlreadyPickedItem() const;
    void UpdateCurrentPickedItem(engine::GameObject* _item);
    void UpdateCurrentPickedTool(engine::GameObject* _tool);
    bool IsMountedOnTrolley() const { return isMountedOnTrolley; }
    void SetTrolleyMounting(bool _isMounted) { isMountedOnTrolley = _isMounted; }
    engine::Routine OnTutorialComplete();
    void UpdateGameTime();

private:
    engine::Routine SavingRoutine();
    bool RunSavingAction(std::size_t index);
    // Every action now, their records written together; false when one failed.
    bool RunAllSavingActions();
    // Waits for the save handed to the writer by the routine, if any; false when it failed.
    bool CollectPendingSave();
    void ShowSavingNotice(bool visible, const std::string& text, SavingMsgType type);
    void ShowAdsTimer(int remaining);
    void CountAdsTimer(float dt);
    void CountPlayQuarter(float dt);
    void CountAutoSave(float dt);

    bool savingActionsDone_ = false;  // the running routine is past its actions
    bool saveAgain_ = false;          // a request arrived after that point
    bool saveFailed_ = false;
    bool resultShown_ = false;        // the running routine shows its outcome
    std::optional<std::uint64_t> pendingSave_;  // the routine's save, being written
};

}  // namespace game
