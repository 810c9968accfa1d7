#include "content/GameWorld.h"

#include "content/Hud.h"
#include "content/LevelUpUi.h"
#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "core/TotalSpendingCalculator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "staff/Departments.h"

namespace content {
namespace {

// Where deliveries and loose items come back, in front of the warehouse doors.
constexpr engine::Vector3 kItemsSpawnPoint{0.0f, 1.0f, 6.0f};

engine::Camera* BuildPlayerCamera() {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform().SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    engine::GameObject* camObject = engine::GameObject::Create("PlayerCamera", &player->transform());
    camObject->SetTag("MainCamera");
    camObject->transform().SetLocalPosition(engine::Vector3(0.0f, 0.7f, 0.0f));
    return camObject->AddComponent<engine::Camera>();
}

void BuildGameController(engine::Camera* camera) {
    engine::GameObject* go = engine::GameObject::Create("GameController");
    auto* gc = go->AddComponent<game::GameController>();
    gc->gameMainCamera.Reset(camera);
    // Held items and tools hang in front of the camera; hidden until the first frame.
    engine::GameObject* held = engine::GameObject::Create("PickedObjectParent", &camera->transform());
    held->transform().SetLocalPosition(engine::Vector3(0.0f, -0.3f, 0.8f));
    held->SetActive(false);
    gc->parentOFPickedObj.Reset(held);
    engine::GameObject* tools = engine::GameObject::Create("ToolParent", &camera->transform());
    tools->transform().SetLocalPosition(engine::Vector3(0.3f, -0.4f, 0.6f));
    gc->toolParent.Reset(tools);
}

void BuildItemsSavingManager() {
    engine::GameObject* go = engine::GameObject::Create("ItemsSavingManager");
    auto* items = go->AddComponent<game::ItemsSavingManager>();
    engine::GameObject* point = engine::GameObject::Create("ItemsSpawnPoint", &go->transform());
    point->transform().SetPosition(kItemsSpawnPoint);
    items->itemsSpawnPoint.Reset(&point->transform());
}

// The older profile's staff are priced from the same departments the hiring uses.
void BuildTotalSpendingCalculator() {
    auto* refund = engine::GameObject::Create("TotalSpendingCalculator")->AddComponent<game::TotalSpendingCalculator>();
    refund->departments = game::LoadDepartments();
}

}  // namespace

void BuildGameWorld(engine::Scene& scene) {
    BuildGameController(BuildPlayerCamera());
    BuildItemsSavingManager();
    BuildTotalSpendingCalculator();
    BuildLevelUpUi();
    BuildHud(scene);
}

}  // namespace content
