#pragma once
// The robbery director: once started, counts down while the warehouse business is open
// and the locker lesson is done, then sends thieves (one a robbery today) that walk to a
// rob point, take a share of the cash, roam and leave when the robbery time is up. The
// robbery ends once no thief is left and at least 10 s have passed; money carried off is
// the robbery's loss, which the recover offer can pay back. The first robbery shows an
// intro panel once, which pauses thieves and guards while it is open.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GuardController;
class Theifcontroller;

enum class TheftLevel : int { TheftLevel1 = 0, TheftLevel2 = 1, TheftLevel3 = 2 };

// The level of a robbery by the player's cash: up to 3000, up to 10000, above.
TheftLevel TheftLevelForCash(std::int64_t cash);
// What one thief takes: the larger of the minimum and percent of cash, truncated, in
// single precision; never more than the cash there is (0 for none).
std::int32_t TheftAmount(float percentPerThief, std::int32_t cash, std::int32_t minimumAmount);

class TheifManager : public engine::Behaviour {
public:
    static constexpr const char* kShowIntroKey = "showtheifintro";
    static constexpr const char* kServeLockerArea = "Serve_LockerCustomer";
    static constexpr float kDefaultRobberyDuration = 120.0f;
    static constexpr float kLowCashDelay = 10.0f;
    static constexpr std::int32_t kLowCash = 49;
    static constexpr float kMinimumRobberySeconds = 10.0f;
    static constexpr float kRecoverButtonSeconds = 15.0f;
    static constexpr float kIntroDelay = 4.0f;
    static constexpr float kGuardAssignDelay = 7.0f;

    // The latest one created is the scene's.
    static inline TheifManager* instance = nullptr;

    TheftLevel theftLevel = TheftLevel::TheftLevel1;
    std::vector<engine::Ref<engine::GameObject>> totalThiefsSpawned;
    std::vector<engine::Prefab> avlTheifs;
    std::vector<engine::Ref<engine::Transform>> ThiefSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> RobPoints;
    std::vector<engine::Ref<engine::Transform>> exitPoints;
    std::vector<engine::Ref<engine::Transform>> freeRoomPoints;
    float robberyDuration = kDefaultRobberyDuration;
    float theifSpawnTimer = 0.0f;  // authored: the first countdown
    int theifCount = 1;
    float theftPercentagePerTheif = 0.0f;
    std::int32_t totalRobberyAmount = 0;
    bool theifPaused = false;
    bool startRobberyTimer = false;
    float totalTheftAmount = 0.0f;
    float initialSpawnTimer = 0.0f, initialRobberyTime = 0.0f;
    std::vector<int> usedRobPointIndexes;
    bool isInitilized = false;
    engine::AudioClipPtr spawnSound;
    // The game world starts the director by itself once the player has reached this
    // level and the warehouse has loaded; 0 leaves the start to InitilizeTheifManager.
    int startAtLevel = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void InitilizeTheifManager();
    void RobberyBtnPressed();
    void UpdatedTheftLevel();
    float GetSpawnTimer();
    float GetTheftPercentage();
    engine::GameObject* SpawnThief(const engine::Prefab& _template, engine::Transform* spawnPoint);
    void UpdateGuardCount();
    void CheckThiefInstructionPanel();
    void HideThiefInstructionPanel();
    void ShowRecoverMoneyBtn();
    void HideRecoverMoneyBtn();
    void AssigntoGuard();
    void EndRobbery();
    // The recover offer's reward: the robbery's loss back, once.
    void TheftMoneyRecoverSuccess();

    // A rob point: index 1, and index 0 only while the business is open; none (logged)
    // without a candidate.
    engine::Transform* GetRandomRobPoint();
    // Any entry of the points, or none (logged) for an empty list.
    engine::Transform* GetRandomPoint(const std::vector<engine::Ref<engine::Transform>>& points);
    bool CanSpawnThief(const std::vector<engine::Ref<engine::Transform>>& points);
    const std::vector<engine::Ref<engine::Transform>>& GetRobPoints() const { return RobPoints; }
    const std::vector<engine::Ref<engine::Transform>>& GetExitPoints() const { return exitPoints; }
    const std::vector<engine::Ref<engine::Transform>>& GetFreeRoamPoints() const { return freeRoomPoints; }
    void ShowBtnWithDelay() {}

    // Among the thieves alive that no guard has, the nearest to `guard` becomes its
    // thief; with none the guard goes back to patrolling.
    void AssignTheifToGuard(GuardController& guard, float closestDistance);

    // The thieves alive, in spawn order.
    std::vector<Theifcontroller*> Thieves() const;
    // A thief leaves the list of the living (escaped or dead).
    void OnThiefGone(engine::GameObject* thief);
    // Money carried off by an escaped thief.
    void AddEscapedAmount(std::int32_t amount);

private:
    engine::Routine StartRobbery();
    void ShowTimer(float remaining);
    void PruneDeadThieves();

    int shownSeconds_ = -1;
};

}  // namespace game
