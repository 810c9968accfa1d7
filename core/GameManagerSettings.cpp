// GameManager: the settings panel, the language list and the first-run language panel.
#include <cmath>

#include "core/ArabicFix.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GamePlaySound.h"
#include "core/LocalizationManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace game {
namespace {

engine::Transform* ChildOrNull(engine::Transform* t, int index) {
    return t && index >= 0 && index < t->childCount() ? t->GetChild(index) : nullptr;
}

}  // namespace

void GameManager::PlayClickSound() {
    if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(uiButtonSound);
}

void GameManager::ShowSprite(const engine::Ref<engine::Image>& image, const std::vector<std::string>& sprites,
                             int index, const char* what) {
    engine::Image* img = image.Get();
    if (!img) return;
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        engine::Debug::LogWarning(std::string("GameManager: no picture ") + std::to_string(index) + " for the " + what);
        return;
    }
    img->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

// --- settings panel ---------------------------------------------------------------

void GameManager::OnPressSettings() {
    if (engine::Text* v = versionText.Get()) v->SetText("v " + engine::Application::version());
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(true);
    PlayClickSound();
    CallFireBase("OnSettingPrs", "OnSettingPrs", 1);
    if (CanShowInterstitial()) {
        if (GameController* gc = GameController::instance) gc->ResetAdsTimer();
        ShowInterstitial();
    }
    Invoke("OnChangeLocalizationLanguage", 0.1);
}

void GameManager::OnCloseSetting() {
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(false);
    PlayClickSound();
    if (CanShowInterstitial())
        if (GameController* gc = GameController::instance) gc->ResetAdsTimer();
    // The facade refuses by itself while its cooldown runs.
    ShowInterstitial();
}

void GameManager::OnChangeSound() {
    soundCounter = (soundCounter + 1) % 2;
    ShowSprite(soundBtn, soundBtnSprites, soundCounter, "sound button");
    if (SoundController* sound = SoundController::instance)
        sound->OnSoundChanged(soundCounter);
    else
        LogSkipped("SoundController", "OnSoundChanged");
    // After the change: switching sound on is heard, switching it off is not.
    PlayClickSound();
    if (GamePlaySound* game = GamePlaySound::instance) game->OnChangeMusicGamePlay();
}

void GameManager::OnChangeMusic() {
    musicCounter = (musicCounter + 1) % 2;
    ShowSprite(musicBtn, musicBtnSprites, musicCounter, "music button");
    if (SoundController* sound = SoundController::instance)
        sound->OnMusicChanged(musicCounter);
    else
        LogSkipped("SoundController", "OnMusicChanged");
    PlayClickSound();
    if (GamePlaySound* game = GamePlaySound::instance) game->OnChangeMusicGamePlay();
}

void GameManager::OnUpdateSlider() {
    engine::Slider* slider = sensitivitySlider.Get();
    if (!slider) return;
    engine::PlayerPrefs::SetFloat(kSensitivityKey, slider->value());
    if (GameController* gc = GameController::instance) gc->UpdatePlayerSensitivity(slider->value());
}

void GameManager::OpenPage(const std::string& url, const char* settingsKey, const char* what) {
    const std::string address = url.empty() ? engine::Settings::Current().GetString(settingsKey) : url;
    if (address.empty()) {
        engine::Debug::LogWarning(std::string("GameManager: no address for the ") + what + " (set " + settingsKey +
                                  "); nothing opened");
        return;
    }
    engine::Application::OpenURL(address);
}

void GameManager::OnPrivacyPress() {
    OpenPage(privacyPageUrl, kPrivacyUrlKey, "privacy page");
    PlayClickSound();
}

void GameManager::OnDiscordLinkPressed() { OpenPage(communityPageUrl, kCommunityUrlKey, "community page"); }

void GameManager::OnContinueFailedFetching() {
    if (engine::GameObject* panel = noInternetPanel.Get()) panel->SetActive(false);
    CallFireBase("Lclztn_FlPnl", "Lclztn_FlPnl", 1);
}

void GameManager::OnLanguageFetchingFailed() {
    if (engine::GameObject* panel = noInternetPanel.Get()) panel->SetActive(true);
}

// --- language list ----------------------------------------------------------------

void GameManager::ShowLanguageCaption(int option) {
    engine::Dropdown* dropdown = availableLanguages.Get();
    if (!dropdown) return;
    const auto& options = dropdown->options();
    if (option < 0 || option >= static_cast<int>(options.size())) {
        engine::Debug::LogWarning("GameManager: the language list has no option " + std::to_string(option));
        return;
    }
    const std::string& text = options[static_cast<std::size_t>(option)].text;
    engine::Text* caption = dropdown->captionText.Get();
    if (!caption) return;
    if (ArabicFix* fix = caption->GetComponent<ArabicFix>())
        fix->FixText(text);
    else
        caption->SetText(text);
}

void GameManager::SetLocalizationDropdown() {
    LocalizationManager* loc = LocalizationManager::instance;
    if (!loc) {
        LogSkipped("LocalizationManager", "GetLanguagesList");
        return;
    }
    if (engine::GameObject* waiting = languageLoadingTxt.Get()) waiting->SetActive(false);
    const std::vector<std::string> languages = loc->GetLanguagesList();
    engine::Dropdown* dropdown = availableLanguages.Get();
    if (dropdown) {
        dropdown->gameObject().SetActive(true);
        dropdown->ClearOptions();
        dropdown->AddOptions(languages);
    }
    PlayerData* p = Profile();
    if (!p) return;
    int index = p->selectedLanguage;
    if (index < 0 || index >= static_cast<int>(languages.size())) index = 0;
    if (dropdown) dropdown->SetValueWithoutNotify(index);
    ShowLanguageCaption(index);
    p->selectedLanguage = index;
    SetLocalization(true);
    if (!p->initialLocalizationSet) {
        p->initialLocalizationSet = true;
        SetInitialLanguageSelectPanel(languages);
    }
}

void GameManager::SetLocalization(bool _sceneUpdated) {
    LocalizationManager* loc = LocalizationManager::instance;
    PlayerData* p = Profile();
    if (!loc || !p) {
        LogSkipped("LocalizationManager", "OnUpdateLocalization");
        return;
    }
    loc->OnUpdateLocalization(p->selectedLanguage, _sceneUpdated);
}

void GameManager::OnChangeLanguage(int _val) {
    PlayerData* p = Profile();
    if (!p || _val == p->selectedLanguage) return;
    engine::Dropdown* dropdown = availableLanguages.Get();
    if (_val < 0 || !dropdown || _val >= static_cast<int>(dropdown->options().size())) {
        engine::Debug::LogWarning("GameManager: no language option " + std::to_string(_val) + "; language unchanged");
        return;
    }
    p->selectedLanguage = _val;
    SetLocalization(false);
    ShowLanguageCaption(_val);
}

void GameManager::OnChangeLocalizationLanguage() {
    LocalizationManager* loc = LocalizationManager::instance;
    PlayerData* p = Profile();
    if (loc && p && loc->IsLocalizationDataFethced()) ShowLanguageCaption(p->selectedLanguage);
}

// --- first-run language panel -------------------------------------------------------

engine::Button* GameManager::InitialPanelContinueButton() const {
    engine::GameObject* panel = selectLanguagePanel.Get();
    engine::Transform* holder = ChildOrNull(panel ? &panel->transform() : nullptr, 0);
    engine::Transform* button = ChildOrNull(holder, 3);
    return button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
}

void GameManager::MarkLanguageButton(engine::GameObject& button, int look) {
    if (look < static_cast<int>(lngugBtnColors.size())) {
        engine::Transform* label = ChildOrNull(&button.transform(), 0);
        if (engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr)
            text->SetColor(lngugBtnColors[static_cast<std::size_t>(look)]);
    } else {
        engine::Debug::LogWarning("GameManager: no language label colour " + std::to_string(look));
    }
    if (look < static_cast<int>(initialLnguageBtnImgs.size())) {
        if (engine::Image* image = button.GetComponent<engine::Image>())
            image->SetSprite(initialLnguageBtnImgs[static_cast<std::size_t>(look)]);
    } else {
        engine::Debug::LogWarning("GameManager: no language button picture " + std::to_string(look));
    }
}

void GameManager::SetInitialLanguageSelectPanel(const std::vector<std::string>& _languages) {
    engine::GameObject* panel = selectLanguagePanel.Get();
    engine::RectTransform* container = languageBtnCntnr.Get();
    if (!panel || !container || !languageBtnRef.build) {
        engine::Debug::LogWarning("GameManager: the first-run language panel is incomplete; not shown");
        return;
    }
    panel->SetActive(true);
    for (auto& old : languageButtons_)
        if (engine::GameObject* b = old.Get()) engine::Destroy(b);
    languageButtons_.clear();

    engine::Ref<GameManager> self(this);
    for (std::size_t i = 0; i < _languages.size(); ++i) {
        engine::GameObject* button = engine::Instantiate(languageBtnRef, container);
        if (!button) continue;
        button->transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        if (engine::Transform* label = ChildOrNull(&button->transform(), 0)) {
            if (LocalizeText* localized = label->gameObject().GetComponent<LocalizeText>())
                localized->UpdateText(_languages[i]);
            else if (engine::Text* text = label->gameObject().GetComponent<engine::Text>())
                text->SetText(_languages[i]);
        }
        if (engine::Button* click = button->GetComponent<engine::Button>()) {
            const int index = static_cast<int>(i);
            click->onClick.Add([self, index] {
                if (GameManager* gm = self.Get()) gm->OnInitialLanguageButton(index);
            });
        }
        languageButtons_.emplace_back(button);
    }
    if (!languageButtons_.empty())
        if (engine::GameObject* first = languageButtons_.front().Get()) MarkLanguageButton(*first, 1);
    if (engine::Button* proceed = InitialPanelContinueButton())
        proceed->SetInteractable(true);
    else
        engine::Debug::LogWarning("GameManager: the first-run language panel has no continue button");

    if (auto* grid = container->gameObject().GetComponent<engine::GridLayoutGroup>()) {
        const int rows = (static_cast<int>(_languages.size()) + kLanguageButtonsPerRow - 1) / kLanguageButtonsPerRow;
        const int rowHeight = static_cast<int>(grid->cellSize().y + grid->spacing().y);
        const engine::Vector2 size = container->sizeDelta();
        container->SetSizeDelta(engine::Vector2(size.x, static_cast<float>(grid->padding().top + rows * rowHeight)));
    }
}

void GameManager::OnInitialLanguageButton(int _index) {
    if (_index < 0 || _index >= static_cast<int>(languageButtons_.size())) {
        engine::Debug::LogWarning("GameManager: no language button " + std::to_string(_index));
        return;
    }
    for (auto& ref : languageButtons_)
        if (engine::GameObject* b = ref.Get()) MarkLanguageButton(*b, 0);
    PlayClickSound();
    if (PlayerData* p = Profile()) p->selectedLanguage = _index;
    if (engine::GameObject* chosen = languageButtons_[static_cast<std::size_t>(_index)].Get())
        MarkLanguageButton(*chosen, 1);
    if (engine::Button* proceed = InitialPanelContinueButton()) proceed->SetInteractable(true);
}

void GameManager::OnContinueInitialLanguagePanel() {
    if (engine::GameObject* panel = selectLanguagePanel.Get()) panel->SetActive(false);
    SetLocalization(false);
    if (engine::Dropdown* dropdown = availableLanguages.Get())
        if (PlayerData* p = Profile()) dropdown->SetValueWithoutNotify(p->selectedLanguage);
    Invoke("OnChangeLocalizationLanguage", 0.5);
}

}  // namespace game
