#include "core/LevelUpUiManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/LevelManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hud/UIController.h"

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

engine::Transform* ChildOrNull(engine::Transform* t, int index) {
    return t && index < t->childCount() ? t->GetChild(index) : nullptr;
}

}  // namespace

void LevelUpUiManager::Awake() {
    Instance = this;
    RegisterMethod("ShowNoThankx", [this] { ShowNoThankx(); });
}

void LevelUpUiManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

LevelReward LevelUpUiManager::RewardFor(std::int32_t _newLevel) {
    const std::vector<LevelData>* table = LevelManager::Instance ? &LevelManager::Instance->levels : nullptr;
    const std::int64_t rows = table ? static_cast<std::int64_t>(table->size()) : 0;
    if (_newLevel < rows) {
        if (_newLevel >= 1) {
            const LevelData& row = (*table)[static_cast<std::size_t>(_newLevel - 1)];
            return {row.cashReward, row.blitzReward};
        }
        engine::Debug::LogWarning("Level-up to level " + std::to_string(_newLevel) +
                                  " has no table row; paying the built-in reward");
    }
    const std::int64_t cash = 10 * (static_cast<std::int64_t>(_newLevel) - 1);
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(cash, INT32_MIN, INT32_MAX)), _newLevel};
}

void LevelUpUiManager::ShowLevelUpPanel() {
    if (LevelManager* levels = LevelManager::Instance)
        levels->PlayLevelUpSound();
    else
        LogSkipped("LevelManager", "PlayLevelUpSound");
    if (engine::Image* panel = levelUpPanel.Get())
        SetShown(panel, true);
    else
        engine::Debug::LogWarning("LevelUpUiManager: no level-up panel to show");
    SetDataOnLevelUp();
    PlayEffects();
    Invoke("ShowNoThankx", kNoThanksDelay);
}

void LevelUpUiManager::PlayEffects() {
    engine::GameObject* vfx = levelUpVFX.Get();
    if (!vfx) return;
    engine::Transform* root = &vfx->transform();
    engine::Transform* first = ChildOrNull(root, 0);
    engine::Transform* second = ChildOrNull(root, 1);
    engine::Transform* effects[] = {first, second, ChildOrNull(first, 0), ChildOrNull(second, 0)};
    for (engine::Transform* t : effects) {
        engine::ParticleSystem* ps = t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
        if (ps)
            ps->Play();
        else
            engine::Debug::LogWarning("LevelUpUiManager: a level-up effect is missing under " + vfx->name());
    }
}

void LevelUpUiManager::SetDataOnLevelUp() {
    PlayerDataManager* profile = PlayerDataManager::instance;
    if (!profile) {
        engine::Debug::LogWarning("LevelUpUiManager: no player profile; no level-up reward");
        return;
    }
    ++levelUpSerial_;
    doublePaid_ = false;
    const std::int32_t level = profile->playerData.playerLevel;
    if (engine::Button* b = doubleRewardButton.Get()) b->SetInteractable(true);
    SetText(currentLevelupText, "LEVEL " + std::to_string(level));

    const LevelReward reward = RewardFor(level);
    SetText(CashRewardText, "$" + std::to_string(reward.cash));
    SetText(BlitzRewardText, std::to_string(reward.blitz));
    profile->UpdateCash(reward.cash);
    profile->UpdateBlitz(reward.blitz);
    currancyEarned = reward.cash;
    blitzEarned = reward.blitz;
    ShowRewardOnHud(reward.cash, reward.blitz);
}

void LevelUpUiManager::ShowRewardOnHud(std::int32_t cash, std::int32_t blitz) {
    if (UIController* ui = UIController::InstanceFor("UpdateBlitz", std::to_string(blitz))) {
        ui->UpdateBlitz(blitz);
        ui->UpdateCurrency(cash);
    }
}

void LevelUpUiManager::Toast(const std::string& message) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", message)) ui->DisplayInstructions(message);
}

void LevelUpUiManager::OnDoubleLevelUpReward() {
    if (engine::Button* b = doubleRewardButton.Get()) b->SetInteractable(false);
    const std::uint64_t levelUp = levelUpSerial_;
    engine::Ref<LevelUpUiManager> self(this);
    ShowRewardedVideo(
        [self, levelUp](const std::string&) {
            if (LevelUpUiManager* me = self.Get()) me->OnDoubleSucceeded(levelUp);
        },
        [self, levelUp](const std::string& message) {
            if (LevelUpUiManager* me = self.Get()) me->OnDoubleFailed(levelUp, message);
        });
}

void LevelUpUiManager::OnDoubleSucceeded(std::uint64_t levelUp) {
    if (levelUp != levelUpSerial_ || doublePaid_) {
        engine::Debug::LogWarning("LevelUpUiManager: a second or late reward for the same level-up; not paid again");
        return;
    }
    PlayerDataManager* profile = PlayerDataManager::instance;
    if (!profile) return;
    doublePaid_ = true;
    Toast(kDoubledMessage);
    profile->UpdateCash(currancyEarned);
    profile->UpdateBlitz(blitzEarned);
    SetText(CashRewardText, "$" + std::to_string(currancyEarned));
    SetText(BlitzRewardText, std::to_string(blitzEarned));
    ShowRewardOnHud(currancyEarned, blitzEarned);
    HideLevelUpPanel();
}

void LevelUpUiManager::OnDoubleFailed(std::uint64_t levelUp, const std::string& message) {
    if (levelUp == levelUpSerial_ && !doublePaid_)
        if (engine::Button* b = doubleRewardButton.Get()) b->SetInteractable(true);
    Toast(message);
}

void LevelUpUiManager::HideLevelUpPanel() {
    SetShown(levelUpPanel.Get(), false);
    if (UIController* ui = UIController::InstanceFor("UpdateMotelLevelAndXPBar")) ui->UpdateMotelLevelAndXPBar();
    SetShown(noThankxButton.Get(), false);
}

void LevelUpUiManager::ShowNoThankx() { SetShown(noThankxButton.Get(), true); }

}  // namespace game
