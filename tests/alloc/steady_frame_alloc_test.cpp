// A steady frame of the game world, HUD live, allocates nothing: every operator new in
// this program is counted (CountingAllocator.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "bank/AtmMachine.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "content/LevelGeometry.h"
#include "core/GameController.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "content/ConveyorBelts.h"
#include "gamectl/GameWorldFixture.h"
#include "hud/UIController.h"
#include "interaction/Cleanables.h"
#include "interaction/PlayerInteraction.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"
#include "warehouse/WarehouseManager.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class SteadyFrameTest : public test::GameWorldTest {
protected:
    // Allocations of each of `frames` frames.
    long AllocationsOver(int frames, long* first = nullptr) {
        long total = 0;
        for (int i = 0; i < frames; ++i) {
            const long before = AllocationCount();
            Step();
            const long n = AllocationCount() - before;
            if (i == 0 && first) *first = n;
            total += n;
        }
        return total;
    }
};

// The day's quota met, its clock runs on past the day's length asking for sleep.
TEST_F(SteadyFrameTest, AWarehouseDayRunningOnPastItsQuotaAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    game::WarehouseManager::instance->warehouseSaveableData.currentTaskProgress = 99;
    gc().gameData.currentTime = 239.0f;
    Step(120);
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
}

TEST_F(SteadyFrameTest, AGameWorldFrameWithTheHudAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);  // ten seconds on: start-up's routines and toasts are over
    ASSERT_FALSE(engine::UiSystem::Get().canvases().empty()) << "the HUD is up";
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "allocations over 120 frames; in the first: " << first;
}

TEST_F(SteadyFrameTest, PlacedRacksFullOfParcelsAndAnAtmAllocateNothing) {
    ASSERT_TRUE(EnterGameWorld());
    const engine::Prefab* rackTemplate = engine::PrefabRegistry::Find("Item_Racks_2_0");
    const engine::Prefab* atmTemplate = engine::PrefabRegistry::Find("Item_Products_2_0");
    ASSERT_TRUE(rackTemplate && atmTemplate);
    for (int i = 0; i < 3; ++i) {
        auto* rack = engine::Instantiate(*rackTemplate, engine::Vector3(-6.0f + 3.0f * i, 0, -4), {})
                         ->GetComponent<game::StorageRack>();
        rack->rackId = 100 + i;
        for (const auto& shelfObject : rack->RackShelf) {
            auto* shelf = shelfObject->GetComponent<game::RackShelf>();
            for (game::StorageRackItemPlacer& slot : shelf->rackItemPlacers) slot.isOccupied = true;
            shelf->SpawnMissingPlacedItems(0);
        }
    }
    auto* atm = engine::Instantiate(*atmTemplate, engine::Vector3(6, 0, -4), {})->GetComponent<game::AtmMachine>();
    atm->itemsSavingProps = std::make_shared<game::ItemSavingProps>();
    Step(600);
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "allocations over 120 frames; in the first: " << first;
}

// Aiming at trash with the dust bin in hand: the caption and the interact button are set
// every frame.
TEST_F(SteadyFrameTest, AimingAtTrashWithATool) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    game::PlayerInteraction& hand = *game::PlayerInteraction::instance;
    engine::GameObject* trash = content::BuildSolid({.name = "Alloc Trash",
                                                     .position = hand.transform().position() + engine::Vector3(0, 0, 1.5f),
                                                     .size = engine::Vector3(0.4f, 0.4f, 0.4f),
                                                     .layer = content::Layer::Interactable});
    trash->AddComponent<engine::Outline>();
    trash->AddComponent<game::DustBinTrash>();
    game::UIController::instance->OnClickToolsButton("Dust Bin");
    ASSERT_NE(game::GameController::instance->currentPickedTool.Get(), nullptr);
    Step(30);
    ASSERT_EQ(game::UIController::instance->hoverItemNameText->text(), "Tap To Remove Trash!");
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
}

TEST_F(SteadyFrameTest, AnIdleBeltBlinkingOnTheFloorAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    content::BuildConveyorBelt("Idle Belt", content::kBeltLengths[1], engine::Vector3(25.0f, 0.0f, -7.0f));
    Step(600);
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
}

}  // namespace
