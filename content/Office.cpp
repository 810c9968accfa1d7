#include "content/Office.h"

#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Outline.h"
#include "store/BoxManager.h"
#include "store/Computer.h"

namespace content {
namespace {

using engine::Vector3;

constexpr float kOfficeWallHeight = 3.0f;
// The office spans x 8..15 and z 9..15 (the room's north-east corner); its doorway in the
// south wall is 2 wide, centred on x = 11.5.
constexpr float kWestX = 8.0f, kSouthZ = 9.0f, kEastX = 15.0f, kNorthZ = 15.0f;
constexpr float kDoorX = 11.5f, kDoorWidth = 2.0f;
// The dock holds every drop (1.5 around its centre) with room to spare.
constexpr float kDockSize = 3.6f, kDockHeight = 0.6f, kDockZ = kSouthZ - 3.5f;

}  // namespace

game::BoxManager* BuildOffice() {
    const engine::Color wall(0.75f, 0.78f, 0.82f), wood(0.45f, 0.3f, 0.2f);
    const float y = kOfficeWallHeight * 0.5f;
    const float westPart = (kDoorX - kDoorWidth * 0.5f) - kWestX;
    const float eastPart = kEastX - (kDoorX + kDoorWidth * 0.5f);
    BuildSolid({.name = "OfficeWallSouthWest", .position = Vector3(kWestX + westPart * 0.5f, y, kSouthZ),
                .size = Vector3(westPart, kOfficeWallHeight, 0.2f), .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "OfficeWallSouthEast", .position = Vector3(kEastX - eastPart * 0.5f, y, kSouthZ),
                .size = Vector3(eastPart, kOfficeWallHeight, 0.2f), .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "OfficeWallWest", .position = Vector3(kWestX, y, (kSouthZ + kNorthZ) * 0.5f),
                .size = Vector3(0.2f, kOfficeWallHeight, kNorthZ - kSouthZ), .layer = Layer::Wall, .tag = "Wall", .color = wall});
    BuildSolid({.name = "OfficeDesk", .position = Vector3(11.5f, 0.4f, 13.0f), .size = Vector3(2.0f, 0.8f, 1.0f),
                .layer = Layer::Wall, .tag = "Table", .color = wood});

    engine::GameObject* computer = BuildSolid({.name = kComputerName, .position = Vector3(11.5f, 1.05f, 13.0f),
                                               .size = Vector3(0.6f, 0.5f, 0.4f), .layer = Layer::Interactable,
                                               .tag = "Computer", .color = engine::Color(0.15f, 0.15f, 0.18f)});
    computer->AddComponent<engine::Outline>()->SetEnabled(false);
    computer->AddComponent<game::Computer>();

    // Boxes land on a loading dock outside the office door: waist high, so that a box is
    // picked from beside the dock, never from under the player's feet.
    BuildSolid({.name = "DeliveryDock", .position = Vector3(kDoorX, kDockHeight * 0.5f, kDockZ),
                .size = Vector3(kDockSize, kDockHeight, kDockSize), .layer = Layer::Wall, .tag = "Dock",
                .color = engine::Color(0.5f, 0.45f, 0.35f)});
    engine::GameObject* go = engine::GameObject::Create("BoxManager");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    auto* boxes = go->AddComponent<game::BoxManager>();
    engine::GameObject* point = engine::GameObject::Create(kBoxDeliveryPointName, &go->transform());
    point->transform().SetPosition(Vector3(kDoorX, kDockHeight + 0.6f, kDockZ));
    boxes->spawnPoint.Reset(&point->transform());
    boxes->boxDeliverSound = engine::AudioClip::Create("BoxDelivered", 0.8f);
    return boxes;
}

}  // namespace content
