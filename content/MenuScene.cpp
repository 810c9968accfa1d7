#include "content/MenuScene.h"

#include "content/GameWorld.h"
#include "content/LevelUpUi.h"
#include "content/OnlineServices.h"
#include "content/StartScreen.h"
#include "core/ArabicFix.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerDataManager.h"
#include "core/SoundController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "store/ItemCategories.h"

namespace content {
namespace {

using engine::Color;
using engine::UiFactory;
using engine::Vector2;

constexpr Vector2 kButtonSize{360, 80};
// Language buttons: label colours and backgrounds, not selected and selected.
const Color kLanguageLabel[2] = {Color(0.85f, 0.85f, 0.85f, 1.0f), Color(1.0f, 0.8f, 0.1f, 1.0f)};
const char* const kLanguageButtonPicture[2] = {"LanguageBtn", "LanguageBtnSelected"};

void PlaceOnMenu(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

// Fixed English texts follow the player's language.
engine::Text* Label(const char* name, engine::Transform* parent, const char* text, Vector2 at, Vector2 size,
                    int fontSize = 32) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->SetFontSize(fontSize);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    PlaceOnMenu(t, at);
    t->gameObject().AddComponent<game::LocalizeText>();
    return t;
}

engine::Button* TextButton(const char* name, engine::Transform* parent, const char* label, Vector2 size = kButtonSize) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    b->transform().GetChild(0)->gameObject().AddComponent<game::LocalizeText>();
    return b;
}

// Binds a button to a GameManager handler; the handler is skipped once the manager is gone.
template <class Fn>
void OnClick(engine::Button* button, engine::Ref<game::GameManager> gm, Fn handler) {
    button->onClick.Add([gm, handler] {
        if (game::GameManager* g = gm.Get()) (g->*handler)();
    });
}

engine::Prefab LanguageButtonTemplate() {
    return engine::Prefab{"LanguageBtn", [](engine::Scene&, const engine::PrefabArgs& args) -> engine::GameObject* {
                              engine::Button* b =
                                  UiFactory::CreateButton("LanguageBtn", args.parent, "", Vector2(300, 90));
                              b->gameObject().GetComponent<engine::Image>()->SetSprite(kLanguageButtonPicture[0]);
                              // The label is the first child.
                              engine::Transform* label = b->transform().GetChild(0);
                              label->gameObject().GetComponent<engine::Text>()->SetColor(kLanguageLabel[0]);
                              label->gameObject().AddComponent<game::LocalizeText>();
                              return &b->gameObject();
                          }};
}

void BuildSettingsPanel(game::GameManager& gm, engine::Transform* canvas) {
    engine::Ref<game::GameManager> ref(&gm);
    engine::Image* panel = UiFactory::CreatePanel("SettingPanel", canvas);
    panel->SetColor(Color(0.05f, 0.08f, 0.12f, 0.95f));
    engine::Transform* p = panel->rectTransform();
    gm.SettingPanel.Reset(&panel->gameObject());

    Label("Title", p, "Settings", Vector2(0, 420), Vector2(600, 80), 56);

    engine::Button* sound = TextButton("SoundBtn", p, "Sound", kButtonSize);
    PlaceOnMenu(sound, Vector2(-220, 270));
    gm.soundBtn.Reset(sound->gameObject().GetComponent<engine::Image>());
    OnClick(sound, ref, &game::GameManager::OnChangeSound);

    engine::Button* music = TextButton("MusicBtn", p, "Music", kButtonSize);
    PlaceOnMenu(music, Vector2(220, 270));
    gm.musicBtn.Reset(music->gameObject().GetComponent<engine::Image>());
    OnClick(music, ref, &game::GameManager::OnChangeMusic);

    Label("SensitivityLabel", p, "Sensitivity", Vector2(-420, 150), Vector2(300, 60));
    engine::Slider* slider = UiFactory::CreateSlider("SensitivitySlider", p, Vector2(700, 40));
    PlaceOnMenu(slider, Vector2(120, 150));
    slider->SetMinValue(1.0f);
    slider->SetMaxValue(20.0f);
    slider->SetValueWithoutNotify(game::GameManager::kDefaultSensitivity);
    gm.sensitivitySlider.Reset(slider);
    slider->onValueChanged.Add([ref](float) {
        if (game::GameManager* g = ref.Get()) g->OnUpdateSlider();
    });

    Label("QualityLabel", p, "Graphics", Vector2(-420, 40), Vector2(300, 60));
    engine::Dropdown* quality = UiFactory::CreateDropdown("QualityDropdown", p, {"Low", "Medium", "High"},
                                                          Vector2(500, 70));
    PlaceOnMenu(quality, Vector2(120, 40));
    gm.avlQualityStngs.Reset(quality);
    quality->onValueChanged.Add([ref](int option) {
        if (game::GameManager* g = ref.Get()) g->UpdateQualitySettings(option);
    });

    Label("LanguageLabel", p, "Language", Vector2(-420, -70), Vector2(300, 60));
    engine::Dropdown* languages = UiFactory::CreateDropdown("LanguageDropdown", p, {}, Vector2(500, 70));
    PlaceOnMenu(languages, Vector2(120, -70));
    languages->captionText->gameObject().AddComponent<game::FixArabicLegacyText>();
    languages->gameObject().SetActive(false);
    gm.availableLanguages.Reset(languages);
    languages->onValueChanged.Add([ref](int option) {
        if (game::GameManager* g = ref.Get()) g->OnChangeLanguage(option);
    });
    engine::Text* waiting = Label("LanguageLoadingTxt", p, "Loading Languages...", Vector2(120, -70), Vector2(500, 70));
    gm.languageLoadingTxt.Reset(&waiting->gameObject());

    engine::Button* privacy = TextButton("PrivacyBtn", p, "Privacy Policy", kButtonSize);
    PlaceOnMenu(privacy, Vector2(-220, -200));
    OnClick(privacy, ref, &game::GameManager::OnPrivacyPress);
    engine::Button* community = TextButton("DiscordBtn", p, "Join Community", kButtonSize);
    PlaceOnMenu(community, Vector2(220, -200));
    OnClick(community, ref, &game::GameManager::OnDiscordLinkPressed);

    engine::Text* version = UiFactory::CreateText("VersionText", p, "v ", Vector2(400, 50));
    version->SetFontSize(28);
    version->SetAlignment(engine::TextAnchor::MiddleCenter);
    PlaceOnMenu(version, Vector2(0, -330));
    gm.versionText.Reset(version);

    engine::Button* close = TextButton("CloseBtn", p, "Close", Vector2(240, 70));
    PlaceOnMenu(close, Vector2(0, -430));
    OnClick(close, ref, &game::GameManager::OnCloseSetting);
}

void BuildLanguagePanel(game::GameManager& gm, engine::Transform* canvas) {
    engine::Ref<game::GameManager> ref(&gm);
    engine::Image* panel = UiFactory::CreatePanel("SelectLanguagePanel", canvas);
    panel->SetColor(Color(0, 0, 0, 0.85f));
    gm.selectLanguagePanel.Reset(&panel->gameObject());

    // Children of the window by place: title, hint, the button grid, continue (index 3).
    engine::RectTransform* window = UiFactory::CreateRect("Window", panel->rectTransform(), Vector2(1100, 900));
    Label("Title", window, "Select Language", Vector2(0, 380), Vector2(800, 80), 52);
    Label("Hint", window, "You can change it later in Settings", Vector2(0, 310), Vector2(800, 50), 28);
    engine::RectTransform* grid = UiFactory::CreateRect("LanguageGrid", window, Vector2(960, 0), Vector2(0, 270));
    grid->SetPivot(Vector2(0.5f, 1.0f));
    auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->SetPadding(engine::RectOffset(0, 0, 10, 10));
    layout->SetCellSize(Vector2(300, 90));
    layout->SetSpacing(Vector2(30, 20));
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(game::GameManager::kLanguageButtonsPerRow);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    gm.languageBtnCntnr.Reset(grid);
    gm.languageBtnRef = LanguageButtonTemplate();

    engine::Button* proceed = TextButton("ContinueBtn", window, "Continue", kButtonSize);
    PlaceOnMenu(proceed, Vector2(0, -380));
    proceed->SetInteractable(false);
    OnClick(proceed, ref, &game::GameManager::OnContinueInitialLanguagePanel);
    panel->gameObject().SetActive(false);
}

void BuildNoInternetPanel(game::GameManager& gm, engine::Transform* canvas) {
    engine::Image* panel = UiFactory::CreatePanel("NoInternetPanel", canvas);
    panel->SetColor(Color(0, 0, 0, 0.85f));
    engine::Transform* p = panel->rectTransform();
    Label("Message", p, "No Internet Connection! The game goes on in English.", Vector2(0, 80),
                                  Vector2(1000, 120), 36);
    engine::Button* proceed = TextButton("ContinueBtn", p, "Continue", kButtonSize);
    PlaceOnMenu(proceed, Vector2(0, -120));
    OnClick(proceed, engine::Ref<game::GameManager>(&gm), &game::GameManager::OnContinueFailedFetching);
    gm.noInternetPanel.Reset(&panel->gameObject());
    panel->gameObject().SetActive(false);
}

void BuildLoadingPanel(game::GameManager& gm, engine::Transform* canvas) {
    engine::Image* panel = UiFactory::CreatePanel("LoadingPanel", canvas);
    panel->SetColor(Color::white());
    gm.loadingImages = {"Loading_Warehouse", "Loading_Parcels", "Loading_Trucks"};
    panel->SetSprite(gm.loadingImages.front());
    engine::Text* message = Label("LoadingIns", panel->rectTransform(), "", Vector2(0, -420), Vector2(1200, 70), 40);
    gm.loadingPanel.Reset(panel);
    gm.loadingIns.Reset(message);
    gm.gameTips = {"Weigh every parcel before you stamp it.", "Overweight parcels go to the invalid gate.",
                   "Eat at the canteen to keep your speed up."};
}

void BuildGameManager() {
    engine::GameObject* root = engine::GameObject::Create("GameManager");
    auto* gm = root->AddComponent<game::GameManager>();
    gm->categoriesUIData = game::LoadCategoriesUIData();
    gm->soundBtnSprites = {"SoundOff", "SoundOn"};
    gm->musicBtnSprites = {"MusicOff", "MusicOn"};
    gm->initialLnguageBtnImgs = {kLanguageButtonPicture[0], kLanguageButtonPicture[1]};
    gm->lngugBtnColors = {kLanguageLabel[0], kLanguageLabel[1]};
    gm->uiButtonSound = engine::AudioClip::Create("ButtonClick", 0.2f);

    // The manager's panels travel with it from scene to scene; the loading panel is
    // the last child so it covers the others.
    engine::Canvas* canvas = UiFactory::CreateCanvas("GameManagerCanvas", 100);
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(Vector2(1920, 1080));
    canvas->transform().SetParent(&root->transform(), false);
    engine::Transform* c = canvas->rectTransform();
    BuildSettingsPanel(*gm, c);
    BuildLanguagePanel(*gm, c);
    BuildNoInternetPanel(*gm, c);
    BuildLoadingPanel(*gm, c);
}

void BuildSoundController() {
    engine::GameObject* root = engine::GameObject::Create("SoundController");
    auto* sound = root->AddComponent<game::SoundController>();
    engine::GameObject* musicObject = engine::GameObject::Create("BgMusicPlayer", &root->transform());
    auto* music = musicObject->AddComponent<engine::AudioSource>();
    music->SetClip(engine::AudioClip::Create("MenuMusic", 96.0f));
    music->SetLoop(true);
    music->SetPlayOnAwake(false);
    music->SetVolume(0.6f);
    music->SetGroup(engine::AudioGroup::Music);
    engine::GameObject* effectsObject = engine::GameObject::Create("InteractionSoundPlayer", &root->transform());
    auto* effects = effectsObject->AddComponent<engine::AudioSource>();
    effects->SetPlayOnAwake(false);
    sound->bgMusicPlayer.Reset(music);
    sound->interactionSoundPlayer.Reset(effects);
}

}  // namespace

void BuildMenuScene(engine::Scene&) {
    BuildGameManager();
    engine::GameObject::Create("PlayerDataManager")->AddComponent<game::PlayerDataManager>();
    BuildSoundController();
    engine::GameObject::Create("LocalizationManager")->AddComponent<game::LocalizationManager>();
    BuildLevelUpUi();
    BuildOnlineServices();
    // Last, so the managers above are set up when it starts the menu start-up.
    BuildStartScreen();
}

void RegisterScenes() {
    engine::SceneManager::RegisterScene(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
    engine::SceneManager::RegisterScene(kGameWorldSceneIndex, kGameWorldSceneName, BuildGameWorld);
}

}  // namespace content
