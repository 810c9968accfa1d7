#include "content/Robbery.h"

#include <memory>
#include <string>
#include <vector>

#include "bank/StolenMoney.h"
#include "bank/TheifManager.h"
#include "bank/Theifcontroller.h"
#include "content/Player.h"
#include "content/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/PlayerWeaponsInteraction.h"

// Authored robbery values, chosen for a fair game:
// - the director starts by itself once the player has reached level 2 (a business that
//   has grown is worth robbing; a first day is never robbed), and the first robbery comes
//   after 90 s of open business; later ones after 90 s, 75 s or 60 s by the cash level;
// - thieves come in through the doorway from the test room, rob at the inspection
//   counter (only while open) or at the boards on the south wall, roam the hall's open floor and
//   leave by the doorway again; every point lies on the floor inside the navigation mesh;
// - a thief walks at 1 unit/s (1.25 and 1.5 at the higher levels), much slower than the
//   player, so a player can catch it.
namespace content {
namespace {

using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

constexpr float kFirstCountdown = 90.0f;
constexpr int kDirectorStartLevel = 2;
constexpr float kThiefSpeed = 1.0f;
constexpr const char* kThiefTemplate = "Thief";
constexpr const char* kPickupTemplate = "StolenMoney";

const Vector3 kSpawnPoints[] = {{16.5f, 0.0f, 9.5f}, {16.5f, 0.0f, 6.5f}};
// Index 0 is robbed only while the business is open.
const Vector3 kRobPoints[] = {{24.5f, 0.0f, -1.0f}, {26.0f, 0.0f, -10.3f}};
const Vector3 kExitPoints[] = {{16.0f, 0.0f, 8.0f}, {16.0f, 0.0f, 9.0f}};
const Vector3 kRoamPoints[] = {{22.0f, 0.0f, 0.0f}, {24.0f, 0.0f, 6.5f}, {20.5f, 0.0f, -6.0f}, {26.0f, 0.0f, -8.0f}};

std::vector<engine::Ref<engine::Transform>> RobberyPoints(const std::string& name, engine::Transform* parent,
                                                           const Vector3* points, size_t count) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create(name + " " + std::to_string(i), parent);
        go->transform().SetPosition(points[i]);
        out.emplace_back(&go->transform());
    }
    return out;
}

std::shared_ptr<const engine::AnimatorController> ThiefAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Thief");
    c->AddState("walk", 1.0f, true).AddState("running", 0.6f, true).AddState("death", 1.2f);
    for (int i = 0; i < 6; ++i) c->AddState("hit" + std::to_string(i), 0.5f);
    return c;
}

engine::GameObject* Effect(const std::string& name, engine::Transform* parent, const Vector3& at, const engine::Color& c) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Sphere);
    r->SetSize(Vector3(0.3f, 0.3f, 0.3f));
    r->SetSharedMaterial(engine::Material::Create(name, c));
    go->SetActive(false);
    return go;
}

// A cash bundle on the floor: walked over, it pays.
engine::Prefab PickupTemplate() {
    return {kPickupTemplate, [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = engine::GameObject::Create(kPickupTemplate, a.parent);
                go->transform().SetPositionAndRotation(a.position, a.rotation);
                auto* box = go->AddComponent<engine::BoxCollider>();
                // Collected from a hand's reach away, as the player comes up to it.
                box->SetSize(Vector3(3.0f, 2.0f, 3.0f));
                box->SetIsTrigger(true);
                box->navigationStatic = false;
                engine::GameObject* bundle = engine::GameObject::Create("CashBundle", &go->transform());
                auto* r = bundle->AddComponent<engine::MeshRenderer>();
                r->SetShape(engine::PrimitiveShape::Cube);
                r->SetSize(Vector3(0.4f, 0.15f, 0.25f));
                r->SetSharedMaterial(engine::Material::Create("CashBundle", engine::Color(0.3f, 0.75f, 0.3f)));
                bundle->AddComponent<engine::Outline>()->SetEnabled(false);
                go->AddComponent<game::StolenMoney>();
                return go;
            }};
}

engine::Prefab ThiefTemplate() {
    return {kThiefTemplate, [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = engine::GameObject::Create(kThiefTemplate, a.parent);
                go->transform().SetPositionAndRotation(a.position, a.rotation);
                go->SetLayer(8);  // aimed at
                auto* body = go->AddComponent<engine::CapsuleCollider>();
                body->SetCenter(Vector3(0, 0.9f, 0));
                body->SetRadius(0.35f);
                body->SetHeight(1.8f);
                body->SetIsTrigger(true);
                body->navigationStatic = false;
                engine::GameObject* mesh = engine::GameObject::Create("ThiefBody", &go->transform());
                mesh->transform().SetLocalPosition(Vector3(0, 0.9f, 0));
                auto* r = mesh->AddComponent<engine::MeshRenderer>();
                r->SetShape(engine::PrimitiveShape::Capsule);
                r->SetSize(Vector3(0.5f, 1.8f, 0.5f));
                r->SetSharedMaterial(engine::Material::Create("Thief", engine::Color(0.15f, 0.15f, 0.15f)));
                go->AddComponent<engine::Outline>()->SetEnabled(false);
                go->AddComponent<engine::Animator>()->SetController(ThiefAnimations());
                go->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
                auto* agent = go->AddComponent<engine::NavMeshAgent>();
                agent->SetStoppingDistance(0.2f);
                agent->SetRadius(0.35f);
                auto* thief = go->AddComponent<game::Theifcontroller>();
                thief->Name = "Thief";
                thief->speed = kThiefSpeed;
                thief->hitSound = SoundClip("ThiefHit");
                thief->deadSound = SoundClip("ThiefDeath");
                thief->starsVFX = Effect("StunStars", &go->transform(), Vector3(0, 2.0f, 0), engine::Color(1, 0.9f, 0.2f));
                thief->soulVFX = Effect("Soul", &go->transform(), Vector3(0, 1.2f, 0), engine::Color(0.8f, 0.9f, 1.0f));
                thief->moneyPrefab = PickupTemplate();
                return go;
            }};
}

// The broom in front of the view, hidden but for a blow.
void BuildBroom(const PlayerRig& player) {
    engine::GameObject* broom = engine::GameObject::Create("Broom", &player.camera->transform());
    broom->transform().SetLocalPosition(Vector3(0.35f, -0.35f, 0.7f));
    auto* r = broom->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Capsule);
    r->SetSize(Vector3(0.05f, 1.0f, 0.05f));
    r->SetSharedMaterial(engine::Material::Create("Broom", engine::Color(0.6f, 0.45f, 0.25f)));
    auto swing = std::make_shared<engine::AnimatorController>("Broom");
    swing->AddBool("hit").AddState("Rest", 0.1f).AddState("Swing", 0.5f);
    swing->AddTransition({.from = "Rest", .to = "Swing", .conditions = {engine::AnimatorCondition::If("hit")}});
    swing->AddTransition({.from = "Swing", .to = "Rest", .conditions = {engine::AnimatorCondition::IfNot("hit")}});
    auto* anim = broom->AddComponent<engine::Animator>();
    anim->SetController(swing);
    anim->SetEnabled(false);
    auto* sound = broom->AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip(SoundClip("BroomSwing"));
    broom->SetActive(false);
    auto* weapon = player.body->AddComponent<game::PlayerWeaponsInteraction>();
    weapon->Broom = broom;
    if (auto* controls = player.body->GetComponent<game::Controlsmanager>()) controls->weaponsInteraction = weapon;
}

void BuildDirector() {
    engine::GameObject* root = engine::GameObject::Create("TheifManager");
    auto* director = root->AddComponent<game::TheifManager>();
    director->theifSpawnTimer = kFirstCountdown;
    director->startAtLevel = kDirectorStartLevel;
    director->spawnSound = SoundClip("ThiefAlarm");
    director->avlTheifs = {ThiefTemplate()};
    engine::Transform* t = &root->transform();
    director->ThiefSpawnPoints = RobberyPoints("Robbery Spawn Point", t, kSpawnPoints, std::size(kSpawnPoints));
    director->RobPoints = RobberyPoints("Rob Point", t, kRobPoints, std::size(kRobPoints));
    director->exitPoints = RobberyPoints("Robbery Exit Point", t, kExitPoints, std::size(kExitPoints));
    director->freeRoomPoints = RobberyPoints("Robbery Roam Point", t, kRoamPoints, std::size(kRoamPoints));
}

engine::GameObject* HudBox(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at) {
    engine::Image* img = UiFactory::CreateImage(name, parent, size);
    img->SetColor(engine::Color(0.4f, 0.05f, 0.05f, 0.8f));
    img->SetRaycastTarget(false);
    engine::RectTransform::From(&img->transform())->SetAnchoredPosition(at);
    return &img->gameObject();
}

engine::Button* HudButton(const std::string& name, engine::Transform* parent, const std::string& label, Vector2 at,
                          Vector2 size, std::function<void()> onClick) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    engine::RectTransform::From(&b->transform())->SetAnchoredPosition(at);
    b->onClick.Add(std::move(onClick));
    return b;
}

void BuildRobberyHud(game::UIController& ui) {
    engine::Transform* root = &ui.transform();
    game::UIController* hud = &ui;
    // Under the laptop and the pause panel, which cover it while they are open.
    const int below = [&] {
        engine::GameObject* laptop = ui.pcClickPanel.Get();
        return laptop ? laptop->transform().GetSiblingIndex() : root->childCount();
    }();
    std::vector<engine::GameObject*> made;

    engine::GameObject* timer = HudBox("TheifTimeContainer", root, Vector2(300, 70), Vector2(0, 380));
    ui.theifTimer = UiFactory::CreateText("TheifTimer", &timer->transform(), "02 : 00", Vector2(160, 50));
    engine::Text* count = UiFactory::CreateText("TheifCountText", &timer->transform(), "0", Vector2(60, 50));
    engine::RectTransform::From(&count->transform())->SetAnchoredPosition(Vector2(120, 0));
    ui.theifCountText = count;
    ui.theifTimeContainer = timer;
    made.push_back(timer);

    engine::Button* buster = HudButton("ThiefBusterButton", root, "THIEF BUSTER", Vector2(760, 100), Vector2(220, 70),
                                       [hud] { hud->OnPressThiefBusterRVMonetization(); });
    ui.thiefBusterBtn = &buster->gameObject();
    made.push_back(&buster->gameObject());
    engine::Button* recover = HudButton("RecoverTheftMoneyButton", root, "RECOVER CASH", Vector2(760, 20),
                                        Vector2(220, 70), [hud] { hud->OnPressTheftMoneyRecoverRVMonetization(); });
    ui.recoverTheftMoneyBtn = &recover->gameObject();
    made.push_back(&recover->gameObject());

    engine::Image* intro = UiFactory::CreatePanel("TheifInstructionPanel", root);
    intro->SetColor(engine::Color(0, 0, 0, 0.8f));
    UiFactory::CreateText("TheifIntroText", &intro->transform(),
                          "A thief is robbing your warehouse! Tap the thief to hit it with your broom, "
                          "then pick up the money it drops.",
                          Vector2(1200, 120));
    HudButton("TheifIntroOkButton", &intro->transform(), "OK", Vector2(0, -160), Vector2(160, 60), [] {
        if (game::TheifManager* director = game::TheifManager::instance) director->HideThiefInstructionPanel();
    });
    ui.theifInstructionPanel = &intro->gameObject();
    made.push_back(&intro->gameObject());

    // The money box offer: nothing in the world offers it yet.
    engine::Image* box = UiFactory::CreatePanel("MoneyBoxPanel", root);
    box->SetColor(engine::Color(0, 0, 0, 0.8f));
    UiFactory::CreateText("MoneyBoxText", &box->transform(), "Watch a video to open the money box", Vector2(900, 60));
    HudButton("MoneyBoxWatchButton", &box->transform(), "WATCH", Vector2(-120, -120), Vector2(180, 60),
              [hud] { hud->OnPressWatchRVMoneyBox(); });
    HudButton("MoneyBoxCloseButton", &box->transform(), "CLOSE", Vector2(120, -120), Vector2(180, 60),
              [hud] { hud->OnCloseRVMoneyBox(); });
    ui.moneyBoxPanel = &box->gameObject();
    made.push_back(&box->gameObject());

    int index = below;
    for (engine::GameObject* go : made) {
        go->transform().SetSiblingIndex(index++);
        go->SetActive(false);
    }
}

}  // namespace

void BuildRobbery(game::UIController& hud, const PlayerRig& player) {
    BuildDirector();
    BuildBroom(player);
    BuildRobberyHud(hud);
}

}  // namespace content
