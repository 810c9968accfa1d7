#pragma once
// The level-up panel: shows the new level, pays its reward (from the level table, or
// 10 x (N - 1) cash and N blitz past it) and offers to pay it again for a rewarded
// video. The doubled reward is paid at most once per level-up, whatever the ad
// service reports.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace game {

struct LevelReward {
    std::int32_t cash = 0;
    std::int32_t blitz = 0;
};

class LevelUpUiManager : public engine::Behaviour {
public:
    static constexpr const char* kDoubledMessage = "2x Reward Has been Aded";
    static constexpr double kNoThanksDelay = 2.0;

    static inline LevelUpUiManager* Instance = nullptr;

    engine::Ref<engine::Image> levelUpPanel;
    engine::Ref<engine::Button> noThankxButton;
    engine::Ref<engine::GameObject> levelUpVFX;  // children hold the particle effects
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> currentLevelupText;
    engine::Ref<engine::Text> BlitzRewardText;
    engine::Ref<engine::Text> CashRewardText;
    std::int32_t currancyEarned = 0;
    std::int32_t blitzEarned = 0;
    engine::Ref<engine::Button> doubleRewardButton;

    void Awake() override;
    void OnDestroy() override;

    void ShowLevelUpPanel();
    // The decline button.
    void HideLevelUpPanel();
    // The double-reward button.
    void OnDoubleLevelUpReward();
    void ShowNoThankx();

    // The reward for reaching `_newLevel` with the level manager's table.
    static LevelReward RewardFor(std::int32_t _newLevel);

private:
    void SetDataOnLevelUp();
    void PlayEffects();
    void OnDoubleSucceeded(std::uint64_t levelUp);
    void OnDoubleFailed(std::uint64_t levelUp, const std::string& message);
    // The floating blitz and cash changes, blitz first.
    void ShowRewardOnHud(std::int32_t cash, std::int32_t blitz);
    void Toast(const std::string& message);

    std::uint64_t levelUpSerial_ = 0;  // one per shown level-up
    bool doublePaid_ = false;
};

}  // namespace game
