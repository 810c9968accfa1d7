#include "content/Player.h"

#include "content/Hud.h"
#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchPad.h"
#include "hud/UIController.h"
#include "interaction/Camerafollow.h"
#include "interaction/Charactercontroller.h"
#include "interaction/Controls.h"
#include "interaction/PlayerInteraction.h"

namespace content {

using engine::Vector3;

namespace {

constexpr float kWalkSpeed = 4.5f;
constexpr float kStoppingSpeed = 1.0f;
constexpr float kEyeHeight = 1.6f;
constexpr float kFootstepInterval = 0.45f;
constexpr float kReach = 3.0f;

}  // namespace

PlayerRig BuildPlayer() {
    engine::GameObject* player = engine::GameObject::Create(kPlayerName);
    player->SetTag("Player");
    player->SetLayer(static_cast<int>(Layer::Player));
    auto* motor = player->AddComponent<engine::CharacterMotor>();
    motor->SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
    motor->CollidableLayers = ~LayerMask({Layer::IgnoreRaycast, Layer::Player});
    auto* character = player->AddComponent<game::Charactercontroller>();
    character->Motor = motor;
    character->MaxStableMoveSpeed = kWalkSpeed;
    character->JumpUpSpeed = 8.0f;
    character->JumpScalableForwardSpeed = 0.0f;

    // The input bridge sits on the first child.
    engine::GameObject* inputs = engine::GameObject::Create("PlayerInputs", &player->transform());
    auto* bridge = inputs->AddComponent<game::Controllerinputmanager>();
    bridge->Character = character;
    bridge->audioSource = inputs->AddComponent<engine::AudioSource>();
    bridge->footstep1 = engine::AudioClip::Create("Footstep1", 0.3f);
    bridge->footstep2 = engine::AudioClip::Create("Footstep2", 0.3f);
    bridge->footstepInterval = kFootstepInterval;

    engine::GameObject* follow = engine::GameObject::Create("CameraFollowPoint", &player->transform());
    follow->transform().SetLocalPosition(Vector3(0, kEyeHeight, 0));
    character->CameraFollowPoint = &follow->transform();
    engine::GameObject* mesh = engine::GameObject::Create("MeshRoot", &player->transform());
    mesh->SetLayer(static_cast<int>(Layer::Player));
    auto* body = mesh->AddComponent<engine::MeshRenderer>();
    body->SetShape(engine::PrimitiveShape::Capsule);
    body->SetCenter(Vector3(0, 1, 0));
    character->MeshRoot = &mesh->transform();

    auto* controls = player->AddComponent<game::Controlsmanager>();
    controls->kinematicCharacterMotor = motor;
    controls->charactercontroller = character;
    controls->characterStoppingSpeed = kStoppingSpeed;
    player->AddComponent<game::PlayerController>();

    // The view: a first-person look camera that is also the aim ray's origin.
    engine::GameObject* view = engine::GameObject::Create(kPlayerCameraName);
    view->SetTag("MainCamera");
    view->transform().SetPosition(Vector3(0, kEyeHeight, 0));
    auto* camera = view->AddComponent<engine::Camera>();
    // First person: the view sits inside the player's own body, which it must not draw.
    camera->SetCullingMask(~LayerMask({Layer::Player}));
    auto* look = view->AddComponent<game::Camerafollow>();
    look->Camera = camera;
    look->DefaultDistance = look->MinDistance = look->MaxDistance = 0.0f;
    look->DefaultVerticalAngle = 0.0f;
    look->MinVerticalAngle = -80.0f;
    look->MaxVerticalAngle = 80.0f;
    look->RotationSpeed = 0.2f;
    bridge->CharacterCamera = look;

    auto* hand = view->AddComponent<game::PlayerInteraction>();
    hand->envInteractionDistance = kReach;
    hand->interactingLayer = LayerMask({Layer::Default, Layer::Interactable, Layer::Ground, Layer::Wall});
    hand->placingLayer = LayerMask({Layer::Ground});
    engine::GameObject* dust = engine::GameObject::Create("DustParticle");
    auto* puff = dust->AddComponent<engine::ParticleSystem>();
    puff->SetPlayOnAwake(false);
    puff->SetDuration(0.6f);
    hand->dustParticle = puff;
    return PlayerRig{player, camera};
}

void ConnectPlayerControls(const PlayerRig& rig, game::UIController& hud) {
    const PlayControls hudControls = FindPlayControls(hud);
    auto* controls = rig.body->GetComponent<game::Controlsmanager>();
    controls->joystick = hudControls.stick;
    controls->touchpad = hudControls.lookPad;
    controls->crosshair = hudControls.crosshair;
    if (auto* bridge = rig.body->GetComponentInChildren<game::Controllerinputmanager>())
        bridge->joystick = hudControls.stick;
}

}  // namespace content
