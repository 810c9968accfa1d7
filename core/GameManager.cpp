#include "core/GameManager.h"

#include "core/GameController.h"
#include "core/LocalizationManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/QualitySettings.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace game {
namespace {

// A toggle preference is on only at 1; anything but 0 or 1 comes from a damaged store
// and reads as off.
int ReadTogglePref(const char* key) {
    const int v = engine::PlayerPrefs::GetInt(key, 1);
    if (v == 0 || v == 1) return v;
    engine::Debug::LogWarning(std::string("Preference ") + key + " holds " + std::to_string(v) + "; read as 0 (off)");
    return 0;
}

}  // namespace

int DecideQualityLevel(int systemMemoryMB, engine::GraphicsDeviceType graphicsApi, int graphicsMemoryMB) {
    if (systemMemoryMB < 2000 || graphicsApi == engine::GraphicsDeviceType::OpenGLES2 || graphicsMemoryMB <= 512)
        return 1;
    if (systemMemoryMB < 4000) return 2;
    return 3;
}

void GameManager::Awake() {
    if (instance && instance != this) {
        ShowInterstitial();
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (engine::Image* panel = loadingPanel.Get()) panel->gameObject().SetActive(false);
    RegisterMethod("OnChangeLocalizationLanguage", [this] { OnChangeLocalizationLanguage(); });
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    if (instance != this) return;
    engine::Debug::Log("Persistent data path: " + engine::Application::persistentDataPath());
    if (engine::Text* v = versionText.Get()) v->SetText("v " + engine::Application::version());
    if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(false);
    soundCounter = ReadTogglePref(SoundController::kSoundKey);
    ShowSprite(soundBtn, soundBtnSprites, soundCounter, "sound button");
    musicCounter = ReadTogglePref(SoundController::kMusicKey);
    if (engine::Slider* s = sensitivitySlider.Get())
        s->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kSensitivityKey, kDefaultSensitivity));
    ShowSprite(musicBtn, musicBtnSprites, musicCounter, "music button");
    if (SoundController* sound = SoundController::instance) {
        sound->OnMusicChanged(musicCounter);
        sound->OnSoundChanged(soundCounter);
    } else {
        LogSkipped("SoundController", "OnMusicChanged/OnSoundChanged");
    }
}

PlayerData* GameManager::Profile() const {
    return PlayerDataManager::Profile();
}

void GameManager::CallFireBase(const std::string& eventName, const std::string& paramName, int val) {
    (void)paramName;
    (void)val;
    if (IAnalytics* analytics = AnalyticsSlot::Get())
        analytics->CallFirebasEvent(eventName);
    else
        engine::Debug::Log("Analytics event dropped (no analytics manager): " + eventName);
}

void GameManager::EnableLoadingScreen(bool _enable, const std::string& _msg) {
    engine::Image* panel = loadingPanel.Get();
    if (!panel) {
        engine::Debug::LogWarning("GameManager: no loading panel; \"" + _msg + "\" not shown");
        return;
    }
    if (!loadingImages.empty()) {
        panel->SetSprite(loadingImages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(loadingImages.size())))]);
    } else if (!loadingImagesWarned_) {
        loadingImagesWarned_ = true;
        engine::Debug::LogWarning("GameManager: no loading pictures; the loading panel keeps its picture");
    }
    if (engine::Text* text = loadingIns.Get()) {
        if (LocalizeText* localized = text->GetComponent<LocalizeText>())
            localized->UpdateText(_msg);
        else
            text->SetText(_msg);
    }
    panel->gameObject().SetActive(_enable);
}

engine::Routine GameManager::LoadItems(CategoryName _categoryName, std::string _categoryPath) {
    return catalogue.LoadItems(_categoryName, std::move(_categoryPath));
}

const ItemData* GameManager::GetItem(CategoryName _itemName, int _subCatId, int _itemId) const {
    return catalogue.GetItem(_itemName, _subCatId, _itemId);
}

void GameManager::RegisterLocalizationCallbacks() {
    LocalizationManager* loc = LocalizationManager::instance;
    if (!loc) {
        LogSkipped("LocalizationManager", "uiUpdateAction/fetchingFailedAction");
        return;
    }
    engine::Ref<GameManager> self(this);
    loc->uiUpdateAction = [self] {
        if (GameManager* gm = self.Get()) gm->SetLocalizationDropdown();
    };
    loc->fetchingFailedAction = [self] {
        if (GameManager* gm = self.Get()) gm->OnLanguageFetchingFailed();
    };
    loc->RegisterLoadingScreenCallback([self](bool enable, const std::string& msg) {
        if (GameManager* gm = self.Get()) gm->EnableLoadingScreen(enable, msg);
    });
}

engine::Routine GameManager::InitializeGameData() {
    EnableLoadingScreen(true, "");
    co_await engine::Seconds(0.1);

    if (!isDataLoaded) {
        EnableLoadingScreen(true, "Loading Files");
        bool first = true;
        for (CategoryName category : kCategoryNames) {
            if (!first) co_await engine::NextFrame();
            first = false;
            co_await LoadItems(category, Catalogue::CategoryPath(category));
        }
        if (PlayerDataManager* profile = PlayerDataManager::instance)
            profile->LoadPlayerData();
        else
            engine::Debug::LogError("GameManager: no PlayerDataManager; the profile was not loaded");
        isDataLoaded = true;
        co_await engine::NextFrame();

        if (PlayerData* p = Profile()) {
            if (p->selectedQualitySettings <= 0) {
                DecideQualitySettings();
                CallFireBase("AutoQlty_" + std::to_string(p->selectedQualitySettings), "AutoQlty", 1);
            } else if (p->selectedQualitySettings > kMaxQuality) {
                engine::Debug::LogWarning("Profile quality " + std::to_string(p->selectedQualitySettings) +
                                          " is beyond the highest level; using " + std::to_string(kMaxQuality));
                p->selectedQualitySettings = kMaxQuality;
            }
            SetGameQuality(p->selectedQualitySettings);
            if (engine::Dropdown* quality = avlQualityStngs.Get())
                quality->SetValueWithoutNotify(p->selectedQualitySettings - 1);
        }
        RegisterLocalizationCallbacks();
    }

    if (IAdsMediation* ads = AdsSlot::Get(); !ads || !ads->IsAdsInitialized()) {
        EnableLoadingScreen(true, "Loading Game Ads..");
        if (ads)
            ads->InitializeMediationAds(0);
        else
            LogSkipped("AdsMediationManager", "InitializeMediationAds");
        co_await engine::Seconds(0.5);
    }

    if (IAnalytics* analytics = AnalyticsSlot::Get(); !analytics || !analytics->isInitialized()) {
        EnableLoadingScreen(true, "Connecting With Remote..");
        if (analytics)
            analytics->InitializeFirebase();
        else
            LogSkipped("FirebaseManager", "InitializeFirebase");
        co_await engine::Seconds(0.1);
    }

    LocalizationManager* loc = LocalizationManager::instance;
    if (loc && loc->IsLocalizationDataFethced()) {
        co_await engine::NextFrame();
        SetLocalizationDropdown();
        co_await engine::NextFrame();
    } else {
        if (loc)
            loc->InitializeLocalization();
        else
            LogSkipped("LocalizationManager", "InitializeLocalization");
        co_await engine::NextFrame();
    }

    if (IWelcomeBackReward* welcome = WelcomeBackSlot::Get())
        welcome->CheckForRewardPanel();
    else
        LogSkipped("Welcomebackreward", "CheckForRewardPanel");
    co_await engine::NextFrame();

    if (IStartScreen* menu = StartScreenSlot::Get()) {
        menu->InitializeMenu();
    } else {
        // Nobody else would ever lift the loading screen.
        LogSkipped("MainMenu", "InitializeMenu", "hiding the loading screen here");
        EnableLoadingScreen(false, "");
    }
}

void GameManager::DecideQualitySettings() {
    PlayerData* p = Profile();
    if (!p) return;
    p->selectedQualitySettings = DecideQualityLevel(engine::SystemInfo::systemMemorySize(),
                                                    engine::SystemInfo::graphicsDeviceType(),
                                                    engine::SystemInfo::graphicsMemorySize());
}

bool GameManager::IsGraphicsCapable() const {
    return engine::SystemInfo::graphicsDeviceType() != engine::GraphicsDeviceType::OpenGLES2 &&
           engine::SystemInfo::graphicsMemorySize() > 512;
}

void GameManager::SetGameQuality(int _val) {
    if (_val < kMinQuality || _val > kMaxQuality) {
        const int clamped = _val < kMinQuality ? kMinQuality : kMaxQuality;
        engine::Debug::LogWarning("Quality level " + std::to_string(_val) + " is not one of 1 to 3; using " +
                                  std::to_string(clamped));
        _val = clamped;
    }
    engine::QualitySettings::SetQualityLevel(_val);
    engine::Debug::Log("Low quality settings applied.");
    // Only the game scene has a controller and its camera.
    if (GameController* gc = GameController::instance) gc->UpdateGameQualitySettings(_val);
}

void GameManager::UpdateQualitySettings(int _val) {
    if (_val < 0 || _val > kMaxQuality - 1) {
        const int clamped = _val < 0 ? 0 : kMaxQuality - 1;
        engine::Debug::LogWarning("Quality option " + std::to_string(_val) + " is not one of 0 to 2; using " +
                                  std::to_string(clamped));
        _val = clamped;
    }
    if (PlayerData* p = Profile()) p->selectedQualitySettings = _val + 1;
    SetGameQuality(_val + 1);
    CallFireBase("PlyrQlty_" + std::to_string(_val + 1), "PlyrQlty", 1);
}

void GameManager::OnChangeQualityFromInitialPanel(int _val) {
    UpdateQualitySettings(_val);
    if (engine::Dropdown* quality = avlQualityStngs.Get()) quality->SetValueWithoutNotify(_val);
}

void GameManager::UpdateInGameAdsTimer(std::int64_t _val) { inGameAdsTimer = static_cast<float>(_val); }

void GameManager::UpdateDeliveryModeVal(std::int64_t _val) { (void)_val; }

}  // namespace game
