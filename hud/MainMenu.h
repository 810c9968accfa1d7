#pragma once
// The start screen of the menu scene: cash, the cash-for-video button, play, settings,
// the community and cross-promotion links, haptic test buttons and the first-run
// quality panel. It starts the menu start-up, whose last step shows it. A new one is
// built with every visit of the menu scene.
#include <string>
#include <vector>

#include "core/ServiceSeams.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class MainMenu : public engine::Behaviour, public IStartScreen {
public:
    static constexpr const char* kOtherGameUrlKey = "pages.otherGameUrl";
    static constexpr double kResponseShownSeconds = 2.0;
    static constexpr const char* kRewardGrantedText = "Reward Granted";
    static constexpr double kAnimateDelaySeconds = 0.3;

    static inline MainMenu* instance = nullptr;

    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::Text> rvRewardText;
    engine::Ref<engine::Text> qltyInsText;
    engine::Ref<engine::GameObject> qualityPanel;
    // Option i stands for quality level i + 1.
    std::vector<engine::Ref<engine::Toggle>> qltyToggles;
    engine::AudioClipPtr uiButtonSound;
    // Its first child holds the message text (with a LocalizeText).
    engine::Ref<engine::GameObject> rvResponseContianer;
    engine::Ref<engine::GameObject> areaLeft;
    engine::Ref<engine::GameObject> playButton;
    // The maker's other game; from the settings file when left empty.
    std::string otherGameUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeMenu() override;
    void DisplayInitialQualityPanel();

    void OnCloseQltyPnael();
    void OnPressPlay();
    void OnPressSettingBtn();
    void OnPressRV();
    void OnDiscordLinkPressed();
    void ZavrelGameLink();
    void LightVibration();
    void MediumVibration();
    void HardVibration();

    void DisplayResponseText(const std::string& _msg);
    // Opens the response box with the message (through its translation, then as
    // received unless `localizedOnly`) and closes it 2 s later.
    void ShowResponse(const std::string& _msg, bool localizedOnly = false);
    void ShowCash(const std::string& text);

    bool menuShown() const { return menuShown_; }

private:
    void AnimateUI();
    void HideResponse();
    void PlayClickSound();
    static void SendEvent(const std::string& name);

    bool menuShown_ = false;
};

}  // namespace game
