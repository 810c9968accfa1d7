#include "content/GameWorld.h"

#include "content/Canteen.h"
#include "content/CollectionArea.h"
#include "content/Hud.h"
#include "content/HudTextSizes.h"
#include "content/InspectionCounter.h"
#include "content/LevelUpUi.h"
#include "content/Office.h"
#include "content/Paint.h"
#include "content/Machines.h"
#include "content/Tutorial.h"
#include "content/Placeables.h"
#include "content/Robbery.h"
#include "content/Staff.h"
#include "content/Player.h"
#include "content/TestProps.h"
#include "content/Tools.h"
#include "content/Vehicles.h"
#include "content/Warehouse.h"
#include "content/WarehouseTrash.h"
#include "content/WarehouseItems.h"
#include "content/WorldLabels.h"
#include "core/GameController.h"
#include "core/GamePlaySound.h"
#include "core/ItemsSavingManager.h"
#include "core/TotalSpendingCalculator.h"
#include "store/BoxManager.h"
#include "hud/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "staff/Departments.h"
#include "warehouse/CounterComputer.h"

namespace content {
namespace {

// Where deliveries and loose items come back, in front of the warehouse doors.
constexpr engine::Vector3 kItemsSpawnPoint{0.0f, 1.0f, 6.0f};
// The scale and the inspection counter stand in the middle of the warehouse (the annex east
// of the test room), between the storage room's door and the gates, their working sides
// facing east, where the player comes from with a parcel.
constexpr engine::Vector3 kScaleAt{28.0f, 0.0f, 2.5f};
constexpr engine::Vector3 kCounterAt{28.0f, 0.0f, -1.0f};
constexpr float kStationsYaw = -90.0f;

void BuildInspectionStations(game::UIController& hud, const PlayerRig& player) {
    BuildWeightMachine(kScaleAt, kStationsYaw);
    // The counter view starts from and returns to the player's own view.
    BuildInspectionCounter(hud, kCounterAt, kStationsYaw)->playerEye = &player.camera->transform();
}

void BuildGameController(engine::Camera* camera) {
    engine::GameObject* go = engine::GameObject::Create("GameController");
    auto* gc = go->AddComponent<game::GameController>();
    gc->gameMainCamera.Reset(camera);
    // Held items and tools hang in front of the view; hidden until the first frame.
    engine::GameObject* held = engine::GameObject::Create("PickedObjectParent", &camera->transform());
    held->transform().SetLocalPosition(engine::Vector3(0.0f, -0.3f, 0.8f));
    held->SetActive(false);
    gc->parentOFPickedObj.Reset(held);
    gc->invalidPlacerMaterial = InvalidPlacerMaterial();
    engine::GameObject* tools = engine::GameObject::Create("ToolParent", &camera->transform());
    tools->transform().SetLocalPosition(engine::Vector3(0.3f, -0.4f, 0.6f));
    gc->toolParent.Reset(tools);
    BuildHandTools(tools);
}

void BuildItemsSavingManager() {
    engine::GameObject* go = engine::GameObject::Create("ItemsSavingManager");
    auto* items = go->AddComponent<game::ItemsSavingManager>();
    engine::GameObject* point = engine::GameObject::Create("ItemsSpawnPoint", &go->transform());
    point->transform().SetPosition(kItemsSpawnPoint);
    items->itemsSpawnPoint.Reset(&point->transform());
}

void BuildGamePlaySound() {
    engine::GameObject* go = engine::GameObject::Create("GamePlaySound");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    go->AddComponent<game::GamePlaySound>()->gameSound.Reset(source);
}

// The older profile's staff are priced from the same departments the hiring uses.
void BuildTotalSpendingCalculator() {
    auto* refund = engine::GameObject::Create("TotalSpendingCalculator")->AddComponent<game::TotalSpendingCalculator>();
    refund->departments = game::LoadDepartments();
}

}  // namespace

void BuildGameWorld(engine::Scene& scene) {
    BuildTestRoom();
    BuildLockedAreas();
    BuildDoors();
    RegisterBoughtItemTemplates();
    RegisterPaintTemplates();
    RegisterWarehouseItemTemplates();
    const PlayerRig player = BuildPlayer();
    BuildGameController(player.camera);
    BuildVehicles(player);
    BuildTestItems();  // after the controller: free placement takes its invalid look
    game::BoxManager* boxes = BuildOffice();
    BuildItemsSavingManager();
    const BuiltWarehouse warehouse = BuildWarehouse();
    BuildWarehouseTrash(warehouse.warehouse);
    BuildWarehouseMachines(warehouse.warehouse, warehouse.parcels);
    const BuiltCollectionArea collection = BuildCollectionArea(&player.camera->transform());
    BuildTotalSpendingCalculator();
    BuildStaff();
    BuildLevelUpUi();
    game::UIController* hud = BuildHud(scene);
    hud->boxmanager = boxes;
    BuildCanteen(*hud);
    ConnectPlayerControls(player, *hud);
    BuildVehicleHud(*hud);
    BuildInspectionStations(*hud, player);
    BuildWarehouseHud(*hud, &warehouse.parcels);
    BuildCollectionHud(*hud, collection.counter);
    BuildRobbery(*hud, player);
    BuildTutorial(hud);
    BuildGamePlaySound();
    SizeScreenTexts();
}

}  // namespace content
