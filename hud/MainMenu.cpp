#include "hud/MainMenu.h"

#include "core/GameManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Haptics.h"
#include "engine/media/Animator.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "services/FreeCurrencyBtn.h"
#include "services/StoreManager.h"

namespace game {
namespace {

constexpr int kGameWorldSceneIndex = 1;

PlayerData* MenuProfile() { return PlayerDataManager::Profile(); }

const char* QualityName(int level) {
    if (level == 1) return "Low";
    if (level == 2) return "Medium";
    return "High";
}

void EnableAnimations(engine::GameObject* obj) {
    if (!obj) return;
    for (engine::Animator* animator : obj->GetComponents<engine::Animator>()) animator->SetEnabled(true);
}

}  // namespace

void MainMenu::Awake() {
    instance = this;
    StartScreenSlot::Plug(this);
    RegisterMethod("AnimateUI", [this] { AnimateUI(); });
    RegisterMethod("HideResponse", [this] { HideResponse(); });
}

void MainMenu::OnDestroy() {
    StartScreenSlot::Unplug(this);
    if (instance == this) instance = nullptr;
}

void MainMenu::Start() {
    GameManager* gm = GameManager::instance;
    if (!gm) {
        engine::Debug::LogError("MainMenu: no GameManager; the menu start-up cannot run");
        return;
    }
    gm->StartCoroutine(gm->InitializeGameData());
}

void MainMenu::SendEvent(const std::string& name) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, name, 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

void MainMenu::PlayClickSound() {
    if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(uiButtonSound);
}

void MainMenu::ShowCash(const std::string& text) {
    if (engine::Text* t = CashText.Get()) t->SetText(text);
}

void MainMenu::InitializeMenu() {
    PlayerData* p = MenuProfile();
    if (p)
        ShowCash("$" + std::to_string(p->playerCash));  // as the game's HUD writes cash
    else
        engine::Debug::LogError("MainMenu: no profile; the cash label keeps its text");
    if (engine::GameObject* box = rvResponseContianer.Get()) box->SetActive(false);
    if (GameManager* gm = GameManager::instance) gm->EnableLoadingScreen(false, "");
    if (engine::GameObject* panel = qualityPanel.Get()) panel->SetActive(false);
    if (p && !p->qualityPnlDisplayed) DisplayInitialQualityPanel();
    Invoke("AnimateUI", kAnimateDelaySeconds);
    menuShown_ = true;
    engine::Debug::Log("MainMenu: menu shown");
}

void MainMenu::AnimateUI() {
    EnableAnimations(areaLeft.Get());
    EnableAnimations(playButton.Get());
}

void MainMenu::DisplayInitialQualityPanel() {
    PlayerData* p = MenuProfile();
    const int level = p ? p->selectedQualitySettings : 0;
    if (p) p->qualityPnlDisplayed = true;
    if (engine::GameObject* panel = qualityPanel.Get()) panel->SetActive(true);
    if (engine::Text* t = qltyInsText.Get())
        t->SetText(std::string("We recommend the ") + QualityName(level) + " quality settings for your device");
    for (std::size_t i = 0; i < qltyToggles.size(); ++i)
        if (engine::Toggle* toggle = qltyToggles[i].Get())
            toggle->SetIsOnWithoutNotify(level == static_cast<int>(i) + 1);
}

void MainMenu::OnCloseQltyPnael() {
    if (engine::GameObject* panel = qualityPanel.Get()) panel->SetActive(false);
    for (std::size_t i = 0; i < qltyToggles.size(); ++i) {
        engine::Toggle* toggle = qltyToggles[i].Get();
        if (!toggle || !toggle->isOn()) continue;
        PlayerData* p = MenuProfile();
        const int level = static_cast<int>(i) + 1;
        if (p && level != p->selectedQualitySettings) {
            if (GameManager* gm = GameManager::instance)
                gm->OnChangeQualityFromInitialPanel(static_cast<int>(i));
            else
                LogSkipped("GameManager", "OnChangeQualityFromInitialPanel");
        }
        return;
    }
}

void MainMenu::OnPressPlay() {
    PlayClickSound();
    if (GameManager* gm = GameManager::instance) gm->EnableLoadingScreen(true, "Please Wait...");
    engine::SceneManager::LoadScene(kGameWorldSceneIndex);
    SendEvent("OnPlay");
    ShowInterstitial();
}

void MainMenu::OnPressSettingBtn() {
    if (GameManager* gm = GameManager::instance)
        gm->OnPressSettings();
    else
        LogSkipped("GameManager", "OnPressSettings");
}

void MainMenu::OnDiscordLinkPressed() {
    if (GameManager* gm = GameManager::instance)
        gm->OnDiscordLinkPressed();
    else
        LogSkipped("GameManager", "OnDiscordLinkPressed");
}

void MainMenu::ZavrelGameLink() {
    SendEvent("ZavrelAdClicked");
    const std::string address =
        otherGameUrl.empty() ? engine::Settings::Current().GetString(kOtherGameUrlKey) : otherGameUrl;
    if (address.empty()) {
        engine::Debug::LogWarning(std::string("MainMenu: no address for the other game's store page (set ") +
                                  kOtherGameUrlKey + "); nothing opened");
        return;
    }
    engine::Application::OpenURL(address);
}

void MainMenu::OnPressRV() {
    PlayClickSound();
    engine::Ref<MainMenu> self(this);
    ShowRewardedVideo(
        [self](const std::string& msg) {
            MainMenu* menu = self.Get();
            if (!menu) return;
            const std::int32_t amount = StoreManager::Instance ? StoreManager::Instance->GetCashRVAmount()
                                                               : StoreManager::kDefaultCashRVAmount;
            if (!StoreManager::Instance) LogSkipped("StoreManager", "GetCashRVAmount", "paying the default");
            if (PlayerDataManager* profile = PlayerDataManager::instance) {
                profile->UpdateCash(amount);
                menu->ShowCash("$" + std::to_string(profile->playerData.playerCash));
            } else {
                LogSkipped("PlayerDataManager", "UpdateCash", "the cash was not granted");
            }
            menu->ShowResponse(msg);
            // The box shows the fixed text once the message went through its translation,
            // and keeps it when the language is applied again while it is open.
            if (engine::GameObject* box = menu->rvResponseContianer.Get(); box && box->transform().childCount() > 0) {
                engine::GameObject& child = box->transform().GetChild(0)->gameObject();
                if (auto* text = child.GetComponent<engine::Text>()) text->SetText(kRewardGrantedText);
                if (auto* localized = child.GetComponent<LocalizeText>()) localized->textToDisplay = kRewardGrantedText;
            }
            SendEvent("successRVAd_main");
        },
        [self](const std::string& msg) {
            MainMenu* menu = self.Get();
            if (!menu) return;
            menu->ShowResponse(msg);
            SendEvent("failRVAd_main");
        });
    SendEvent("MainScrn_RV");
}

void MainMenu::ShowResponse(const std::string& _msg, bool localizedOnly) {
    engine::GameObject* box = rvResponseContianer.Get();
    if (!box) {
        engine::Debug::LogWarning("MainMenu: no response box; \"" + _msg + "\" not shown");
        return;
    }
    box->SetActive(true);
    if (box->transform().childCount() > 0) {
        engine::GameObject& child = box->transform().GetChild(0)->gameObject();
        LocalizeText* localized = child.GetComponent<LocalizeText>();
        if (localized) localized->UpdateText(_msg);
        if (!localized || !localizedOnly)
            if (engine::Text* text = child.GetComponent<engine::Text>()) text->SetText(_msg);
    }
    // A later message does not move an earlier close.
    Invoke("HideResponse", kResponseShownSeconds);
}

void MainMenu::DisplayResponseText(const std::string& _msg) { ShowResponse(_msg); }

void MainMenu::HideResponse() {
    if (engine::GameObject* box = rvResponseContianer.Get()) box->SetActive(false);
}

void MainMenu::LightVibration() {
    engine::Debug::Log("Light Vibration");
    engine::Haptics::Light();
}

void MainMenu::MediumVibration() {
    engine::Debug::Log("Medium Vibration");
    engine::Haptics::Medium();
}

void MainMenu::HardVibration() {
    engine::Debug::Log("Hard Vibration");
    engine::Haptics::Heavy();
}

}  // namespace game
