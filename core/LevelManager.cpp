#include "core/LevelManager.h"

#include "core/GameManager.h"
#include "core/LevelUpUiManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/media/AudioSource.h"
#include "hud/UIController.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {
// Levels beyond this are far past what 32-bit XP can reach; capping keeps the
// thresholds inside 64 bits for any stored level.
constexpr std::int64_t kLevelCap = 1'000'000;
std::int64_t Capped(std::int64_t level) { return level > kLevelCap ? kLevelCap : level; }

PlayerData* LevelProfile() { return PlayerDataManager::Profile(); }
}  // namespace

void LevelManager::Awake() { Instance = this; }

void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::int64_t LevelManager::RequiredXP(std::int64_t level) {
    const std::int64_t l = level < 2 ? 1 : Capped(level);
    return l * (l + 3) * 100;
}

std::int64_t LevelManager::GetLeveRequiredXPs(std::int64_t _level) {
    if (_level <= 0) return 0;
    const std::int64_t l = Capped(_level);
    return l * (l + 3) * 100;
}

float LevelManager::LevelBarFill(std::int64_t xp, std::int64_t level) {
    level = Capped(level);
    const std::int64_t start = level >= 2 ? (level - 1) * (level + 2) * 100 : 0;
    const std::int64_t span = RequiredXP(level) - start;
    return static_cast<float>(xp - start) / static_cast<float>(span);
}

std::int64_t LevelManager::GetRequiredXP() const {
    const PlayerData* p = LevelProfile();
    return RequiredXP(p ? p->playerLevel : 1);
}

std::string LevelManager::GetCurrentAndNextLevelRequiredXPS() const {
    const PlayerData* p = LevelProfile();
    return std::to_string(p ? p->playerXP : 0) + "/" + std::to_string(GetRequiredXP());
}

std::string LevelManager::GetCurrentHealth() const {
    const PlayerData* p = LevelProfile();
    return std::to_string(p ? p->playerHealth : 0) + "/" + "100";
}

float LevelManager::GetLevelBarFillValue() const {
    const PlayerData* p = LevelProfile();
    return p ? LevelBarFill(p->playerXP, p->playerLevel) : 0.0f;
}

float LevelManager::GetHealthBarFillValue() const {
    const PlayerData* p = LevelProfile();
    return p ? static_cast<float>(p->playerHealth) / 100.0f : 0.0f;
}

void LevelManager::CheckForLevelUp() {
    const PlayerData* p = LevelProfile();
    if (!p) {
        engine::Debug::LogWarning("LevelManager: no player profile; level-up test skipped");
        return;
    }
    if (p->playerXP >= GetRequiredXP()) LevelUp();
    if (UIController* ui = UIController::InstanceFor("UpdateMotelLevelAndXPBar")) ui->UpdateMotelLevelAndXPBar();
}

void LevelManager::LevelUp() {
    PlayerDataManager* profile = PlayerDataManager::instance;
    const std::int32_t old = profile->playerData.playerLevel;
    profile->UpdateLevel(1);
    const std::string eventName = "Level_" + std::to_string(old) + "_Up";
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(eventName, eventName + "_prm", 1);
    else
        LogSkipped("GameManager", "CallFireBase", eventName);
    if (LevelUpUiManager* ui = LevelUpUiManager::Instance)
        ui->ShowLevelUpPanel();
    else
        LogSkipped("LevelUpUiManager", "ShowLevelUpPanel");
    if (UIController* ui = UIController::InstanceFor("OnUpdateLevel")) ui->OnUpdateLevel();
    if (WarehouseManager* warehouse = WarehouseManager::instance)
        warehouse->UpdateWarehouseLockStatus();
    else
        LogSkipped("WarehouseManager", "UpdateWarehouseLockStatus");
}

void LevelManager::AddXP() {
    if (PlayerDataManager* profile = PlayerDataManager::instance) profile->UpdateXP(50);
    if (UIController* ui = UIController::InstanceFor("UpdateXP", "50")) ui->UpdateXP(50);
}

void LevelManager::PlayLevelUpSound() {
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>())
        source->Play();
    else
        engine::Debug::LogWarning("LevelManager: no audio source for the level-up sound");
}

}  // namespace game
