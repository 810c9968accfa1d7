#include "content/Tutorial.h"

#include <memory>

#include "core/LocalizeText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "tutorial/TutorialCatalogue.h"

namespace content {
namespace {

using engine::UiFactory;
using engine::Vector2;

std::shared_ptr<const engine::AnimatorController> HandController() {
    auto c = std::make_shared<engine::AnimatorController>("TutorialHand");
    c->AddState("Point", 0.8f, true).AddState("Tap", 0.6f, true);
    return c;
}

engine::Text* Localized(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at) {
    engine::Text* t = UiFactory::CreateText(name, parent, "", size);
    t->gameObject().AddComponent<game::LocalizeText>();
    t->rectTransform()->SetAnchoredPosition(at);
    return t;
}

// The tutorial's own tool button, over the HUD's: the tool panel opens through it
// while the cleaning lesson keeps the HUD's one closed.
void BuildTutorialToolButton(game::UIController* hud, engine::Transform* root) {
    engine::Button* b = UiFactory::CreateButton("ToolButtonTutorial", root, "TOOLS", Vector2(160, 60));
    engine::RectTransform::From(&b->transform())->SetAnchoredPosition(Vector2(760, -100));
    b->onClick.Add([hud] { hud->OnPressToolButtonTutorial(); });
    b->gameObject().SetActive(false);
}

// The tutorial's laptop button: the ordering lesson opens the laptop through it,
// before the office computer answers.
void BuildTutorialPcButton(game::UIController* hud, engine::Transform* root) {
    engine::Button* b = UiFactory::CreateButton("PcButtonTutorial", root, "LAPTOP", Vector2(160, 60));
    engine::RectTransform::From(&b->transform())->SetAnchoredPosition(Vector2(760, 0));
    b->onClick.Add([hud] { hud->OnPressPcTutorial(); });
    b->gameObject().SetActive(false);
}

void BuildPointer(game::GameTutorialManager* t) {
    engine::GameObject* pointer = engine::GameObject::Create("TargetPointer");
    engine::GameObject* arrow = engine::GameObject::Create("TargetArrow", &pointer->transform());
    arrow->transform().SetLocalPosition(engine::Vector3(0.0f, 1.5f, 0.0f));
    arrow->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cylinder);
    auto* outline = arrow->AddComponent<engine::Outline>();
    outline->SetColor(engine::Color(1.0f, 0.8f, 0.0f, 1.0f));
    outline->SetEnabled(false);
    pointer->SetActive(false);
    t->targetPointer = pointer;
    t->targetArrow = arrow;
}

}  // namespace

game::GameTutorialManager* BuildTutorial(game::UIController* hud) {
    engine::ConstructionScope construction;
    engine::Transform* root = &hud->transform();
    BuildTutorialToolButton(hud, root);
    BuildTutorialPcButton(hud, root);

    auto* t = engine::GameObject::Create("GameTutorialManager")->AddComponent<game::GameTutorialManager>();

    // Over the HUD, under the pause panel.
    engine::RectTransform* layer = UiFactory::CreateStretched("Tutorial", root);
    if (engine::GameObject* pause = hud->pausePanel.Get()) layer->SetSiblingIndex(pause->transform().GetSiblingIndex());

    engine::Image* overlay = UiFactory::CreatePanel("TutorialOverlayPanel", layer);
    overlay->SetColor(engine::Color(0, 0, 0, 0));
    auto* cutout = overlay->gameObject().AddComponent<engine::CutoutMask>();
    engine::RectTransform* home = UiFactory::CreateStretched("CutOutObjectParent", overlay->rectTransform());
    engine::Image* hole = UiFactory::CreateImage("CutOutObject", home, Vector2(100, 100));
    hole->SetRaycastTarget(false);
    cutout->SetHole(hole->rectTransform());
    t->tutorialOverlayPanel = overlay;
    t->cutOutObjectParent = home;
    t->cutOutObject = hole;

    engine::Image* box = UiFactory::CreateImage("OverlayInstructionCntnr", layer, Vector2(900, 220));
    box->SetColor(engine::Color(0.05f, 0.1f, 0.2f, 0.9f));
    box->SetRaycastTarget(false);
    box->rectTransform()->SetAnchoredPosition(Vector2(0, -260));
    t->overlayInstructionCntnr = &box->gameObject();
    t->overlayInstructionTxt = Localized("OverlayInstructionTxt", box->rectTransform(), Vector2(860, 130), Vector2(0, 30));
    t->overlayInstructionTapPress =
        Localized("OverlayInstructionTapPress", box->rectTransform(), Vector2(860, 40), Vector2(0, -80));

    engine::Image* tap = UiFactory::CreatePanel("OverlayTapPanel", layer);
    tap->SetColor(engine::Color(0, 0, 0, 0));
    auto* tapButton = tap->gameObject().AddComponent<engine::Button>();
    engine::Ref<game::GameTutorialManager> manager(t);
    tapButton->onClick.Add([manager] {
        if (game::GameTutorialManager* m = manager.Get()) m->OnTutorialInstructionTapped();
    });
    t->overlayTapPanel = &tap->gameObject();

    engine::RectTransform* handHome = UiFactory::CreateStretched("HandAnimDefaultParent", layer);
    engine::Image* hand = UiFactory::CreateImage("AnimHand", handHome, Vector2(120, 120), "tutorial_hand");
    hand->SetRaycastTarget(false);
    hand->gameObject().AddComponent<engine::Animator>()->SetController(HandController());
    t->handAnimDefaultParent = handHome;
    t->animHandObj = &hand->gameObject();

    BuildPointer(t);
    // Hidden until a step asks for them.
    for (engine::GameObject* go : {&overlay->gameObject(), &hole->gameObject(), &box->gameObject(), &tap->gameObject(),
                                   &hand->gameObject()})
        go->SetActive(false);

    // Names in the catalogue: a path below the HUD canvas first, else a world object.
    t->tutorialAreas = game::LoadTutorialCatalogue([root](const std::string& name) -> engine::GameObject* {
        if (engine::Transform* widget = root->Find(name)) return &widget->gameObject();
        return engine::GameObject::Find(name);
    });
    return t;
}

}  // namespace content
