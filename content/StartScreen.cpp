#include "content/StartScreen.h"

#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/MainMenu.h"
#include "services/StoreManager.h"
#include "services/Welcomebackreward.h"

namespace content {
namespace {

using engine::Color;
using engine::UiFactory;
using engine::Vector2;

void PlaceOnStartScreen(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

engine::Text* Label(const char* name, engine::Transform* parent, const char* text, Vector2 at, Vector2 size,
                    int fontSize = 32, bool localized = true) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->SetFontSize(fontSize);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    PlaceOnStartScreen(t, at);
    if (localized) t->gameObject().AddComponent<game::LocalizeText>();
    return t;
}

template <class T, class Fn>
engine::Button* Button(const char* name, engine::Transform* parent, const char* label, Vector2 at, Vector2 size,
                       T* target, Fn handler) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    b->transform().GetChild(0)->gameObject().AddComponent<game::LocalizeText>();
    PlaceOnStartScreen(b, at);
    engine::Ref<T> ref(target);
    b->onClick.Add([ref, handler] {
        if (T* t = ref.Get()) (t->*handler)();
    });
    return b;
}

void BuildStoreManager() {
    engine::GameObject* root = engine::GameObject::Create("StoreManager");
    auto* store = root->AddComponent<game::StoreManager>();
    // On a later visit this copy destroys itself and the run's list stays.
    store->offerProducts = {
        {"Cash Bundle", "CashBundleIcon", "OfferBg", {{game::RewardType::Currency, "CashIcon", "Cash", 2000}}},
        {"Free Cash", "FreeCashIcon", "OfferBg", {{game::RewardType::Currency, "CashIcon", "Cash", kCashVideoAmount}}},
    };
}

void BuildQualityPanel(game::MainMenu& menu, engine::Transform* canvas) {
    engine::Image* panel = UiFactory::CreatePanel("QualityPanel", canvas);
    panel->SetColor(Color(0, 0, 0, 0.85f));
    engine::Transform* p = panel->rectTransform();
    Label("Title", p, "Graphics Quality", Vector2(0, 300), Vector2(800, 80), 52);
    menu.qltyInsText.Reset(Label("InsText", p, "", Vector2(0, 200), Vector2(1200, 70), 34, false));
    const char* names[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        engine::Toggle* toggle = UiFactory::CreateToggle(std::string("QualityToggle") + std::to_string(i + 1), p,
                                                         names[i], Vector2(300, 60));
        PlaceOnStartScreen(toggle, Vector2(-350.0f + 350.0f * static_cast<float>(i), 40));
        menu.qltyToggles.emplace_back(toggle);
    }
    // Picking one option switches the others off.
    for (std::size_t i = 0; i < menu.qltyToggles.size(); ++i) {
        std::vector<engine::Ref<engine::Toggle>> all = menu.qltyToggles;
        menu.qltyToggles[i]->onValueChanged.Add([all, i](bool on) {
            if (!on) return;
            for (std::size_t j = 0; j < all.size(); ++j)
                if (j != i)
                    if (engine::Toggle* other = all[j].Get()) other->SetIsOnWithoutNotify(false);
        });
    }
    Button("QualityCloseBtn", p, "Continue", Vector2(0, -200), Vector2(300, 80), &menu, &game::MainMenu::OnCloseQltyPnael);
    menu.qualityPanel.Reset(&panel->gameObject());
    panel->gameObject().SetActive(false);
}

void BuildResponseBox(game::MainMenu& menu, engine::Transform* canvas) {
    engine::Image* box = UiFactory::CreateImage("RVResponse", canvas, Vector2(900, 140));
    box->SetColor(Color(0.1f, 0.1f, 0.1f, 0.9f));
    PlaceOnStartScreen(box, Vector2(0, -300));
    Label("Message", box->rectTransform(), "", Vector2(0, 0), Vector2(860, 120), 36);
    menu.rvResponseContianer.Reset(&box->gameObject());
    box->gameObject().SetActive(false);
}

void BuildWelcomeBack(engine::Transform* canvas) {
    engine::GameObject* root = engine::GameObject::Create("Welcomebackreward");
    auto* reward = root->AddComponent<game::Welcomebackreward>();
    reward->welcomeBackRewardQuantity = kWelcomeBackCash;
    reward->offlineRewardQuantity = kOfflineCash;
    reward->adtoWatchWelcomeBack = kWelcomeBackVideos;
    reward->adtoWatchOffline = kOfflineVideos;

    engine::Image* panel = UiFactory::CreatePanel("WelcomeBackPanel", canvas);
    panel->SetColor(Color(0, 0, 0, 0.85f));
    engine::Transform* p = panel->rectTransform();
    reward->welcomeBackPanelHeading.Reset(Label("Heading", p, "Welcome Back", Vector2(0, 300), Vector2(800, 80), 52));
    reward->welcomeBackPanelRewardQuantity.Reset(
        Label("RewardQuantity", p, "", Vector2(0, 150), Vector2(600, 80), 60, false));
    Label("AdsLabel", p, "Videos to watch", Vector2(-100, 20), Vector2(400, 60));
    reward->adtoWatchQuantity.Reset(Label("AdsToWatch", p, "", Vector2(200, 20), Vector2(120, 60), 40, false));
    Button("WelcomeBackWatchBtn", p, "Watch Ad", Vector2(0, -150), Vector2(360, 90), reward,
           &game::Welcomebackreward::OnWatchAdClick);
    engine::Button* close = Button("WelcomeBackCloseBtn", p, "Close", Vector2(0, -300), Vector2(240, 70), reward,
                                   &game::Welcomebackreward::HideWelcomeBackPanel);
    reward->closebutton.Reset(&close->gameObject());
    close->gameObject().SetActive(false);
    reward->welcomeBacPanel.Reset(&panel->gameObject());
    panel->gameObject().SetActive(false);
}

}  // namespace

void BuildStartScreen() {
    BuildStoreManager();

    engine::GameObject* root = engine::GameObject::Create("MainMenu");
    auto* menu = root->AddComponent<game::MainMenu>();
    menu->uiButtonSound = engine::AudioClip::Create("ButtonClick", 0.2f);

    engine::Canvas* canvas = UiFactory::CreateCanvas("MainMenuCanvas", 10);
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(Vector2(1920, 1080));
    canvas->transform().SetParent(&root->transform(), false);
    engine::Transform* c = canvas->rectTransform();

    engine::Image* bg = UiFactory::CreateImage("Background", c, Vector2(1920, 1080), "MenuBackground");
    (void)bg;
    engine::RectTransform* areaLeft = UiFactory::CreateRect("AreaLeft", c, Vector2(500, 900), Vector2(-650, 0));
    menu->areaLeft.Reset(&areaLeft->gameObject());

    engine::Image* cashBox = UiFactory::CreateImage("CashBox", c, Vector2(360, 80), "CashBox");
    PlaceOnStartScreen(cashBox, Vector2(700, 460));
    menu->CashText.Reset(Label("CashText", cashBox->rectTransform(), "", Vector2(0, 0), Vector2(340, 70), 40, false));

    engine::Button* rv = Button("RVCashBtn", areaLeft, "", Vector2(0, 250), Vector2(400, 120), menu,
                                &game::MainMenu::OnPressRV);
    engine::Text* rvText = rv->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    rvText->SetText("Watch Ad: +" + std::to_string(kCashVideoAmount) + "$");
    menu->rvRewardText.Reset(rvText);

    Button("SettingBtn", areaLeft, "Settings", Vector2(0, 100), Vector2(400, 100), menu,
           &game::MainMenu::OnPressSettingBtn);
    Button("CommunityBtn", areaLeft, "Join Community", Vector2(0, -30), Vector2(400, 100), menu,
           &game::MainMenu::OnDiscordLinkPressed);
    Button("OtherGameBtn", areaLeft, "More Games", Vector2(0, -160), Vector2(400, 100), menu,
           &game::MainMenu::ZavrelGameLink);
    Button("LightVibrationBtn", areaLeft, "Light", Vector2(-140, -300), Vector2(130, 70), menu,
           &game::MainMenu::LightVibration);
    Button("MediumVibrationBtn", areaLeft, "Medium", Vector2(0, -300), Vector2(130, 70), menu,
           &game::MainMenu::MediumVibration);
    Button("HardVibrationBtn", areaLeft, "Hard", Vector2(140, -300), Vector2(130, 70), menu,
           &game::MainMenu::HardVibration);

    engine::Button* play = Button("PlayBtn", c, "Play", Vector2(500, -350), Vector2(420, 140), menu,
                                  &game::MainMenu::OnPressPlay);
    menu->playButton.Reset(&play->gameObject());

    BuildResponseBox(*menu, c);
    BuildQualityPanel(*menu, c);
    BuildWelcomeBack(c);
}

}  // namespace content
