#include "content/LevelUpUi.h"

#include "core/LevelManager.h"
#include "core/LevelTable.h"
#include "core/LevelUpUiManager.h"
#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/WorldLabels.h"

namespace content {
namespace {

using engine::UiFactory;
using engine::Vector2;

engine::ParticleSystem* Effect(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(false);
    ps->SetDuration(2.0f);
    return ps;
}

void PlaceOnLevelUpPanel(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

}  // namespace

game::LevelUpUiManager* BuildLevelUpUi() {
    engine::GameObject* levelObject = engine::GameObject::Create("LevelManager");
    auto* levels = levelObject->AddComponent<game::LevelManager>();
    levels->levels = game::LoadLevelTable();
    auto* sound = levelObject->AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip(engine::AudioClip::Create("LevelUp", 1.5f));

    engine::Canvas* canvas = UiFactory::CreateCanvas("LevelUpCanvas", 40);
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(Vector2(1920, 1080));
    auto* ui = canvas->gameObject().AddComponent<game::LevelUpUiManager>();
    ui->canvas.Reset(canvas);
    engine::Transform* root = canvas->rectTransform();

    engine::Image* panel = UiFactory::CreatePanel("LevelUpPanel", root);
    panel->SetColor(engine::Color(0, 0, 0, 0.75f));
    engine::Transform* p = panel->rectTransform();

    // Four effects: the first two children and the first child of each.
    // Rays turning slowly behind the reward.
    engine::Image* rays = UiFactory::CreateImage("LevelUpRays", p, Vector2(560, 560), "level_up_rays");
    rays->rectTransform()->SetAnchoredPosition(Vector2(0, 120));
    rays->SetColor(engine::Color(1.0f, 0.85f, 0.3f, 0.35f));
    rays->SetRaycastTarget(false);
    rays->gameObject().AddComponent<game::Rotaterays>();
    engine::RectTransform* vfx = UiFactory::CreateRect("LevelUpVFX", p, Vector2(600, 600), Vector2(0, 120));
    engine::ParticleSystem* burst = Effect("Burst", vfx);
    engine::ParticleSystem* glow = Effect("Glow", vfx);
    Effect("BurstSparks", &burst->transform());
    Effect("GlowRays", &glow->transform());
    ui->levelUpVFX.Reset(&vfx->gameObject());

    engine::Text* title = UiFactory::CreateText("CurrentLevelText", p, "LEVEL 1", Vector2(600, 90));
    title->rectTransform()->SetAnchoredPosition(Vector2(0, 220));
    title->SetFontSize(64);
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    engine::Text* cash = UiFactory::CreateText("CashRewardText", p, "$0", Vector2(300, 60));
    cash->rectTransform()->SetAnchoredPosition(Vector2(-170, 40));
    cash->SetFontSize(40);
    engine::Text* blitz = UiFactory::CreateText("BlitzRewardText", p, "0", Vector2(300, 60));
    blitz->rectTransform()->SetAnchoredPosition(Vector2(170, 40));
    blitz->SetFontSize(40);
    engine::Button* twice = UiFactory::CreateButton("DoubleRewardBtn", p, "Claim 2x", Vector2(360, 90));
    PlaceOnLevelUpPanel(twice, Vector2(0, -120));
    engine::Button* decline = UiFactory::CreateButton("NoThanksBtn", p, "No Thanks", Vector2(260, 60));
    PlaceOnLevelUpPanel(decline, Vector2(0, -240));
    decline->gameObject().SetActive(false);
    for (engine::Button* b : {twice, decline}) b->transform().GetChild(0)->gameObject().AddComponent<game::LocalizeText>();

    ui->levelUpPanel.Reset(panel);
    ui->currentLevelupText.Reset(title);
    ui->CashRewardText.Reset(cash);
    ui->BlitzRewardText.Reset(blitz);
    ui->doubleRewardButton.Reset(twice);
    ui->noThankxButton.Reset(decline);

    engine::Ref<game::LevelUpUiManager> self(ui);
    twice->onClick.Add([self] {
        if (auto* m = self.Get()) m->OnDoubleLevelUpReward();
    });
    decline->onClick.Add([self] {
        if (auto* m = self.Get()) m->HideLevelUpPanel();
    });
    panel->gameObject().SetActive(false);
    return ui;
}

}  // namespace content
