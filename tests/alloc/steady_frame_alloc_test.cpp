// A steady frame of the game world, HUD live, allocates nothing: every operator new in
// this program is counted (CountingAllocator.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "bank/AtmMachine.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "gamectl/GameWorldFixture.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class SteadyFrameTest : public test::GameWorldTest {
protected:
    // Allocations over 120 steady frames.
    long CountOver120Frames(long* first) {
        std::vector<long> perFrame;
        for (int i = 0; i < 120; ++i) {
            const long before = AllocationCount();
            Step();
            perFrame.push_back(AllocationCount() - before);
        }
        long total = 0;
        for (long n : perFrame) total += n;
        *first = perFrame.front();
        return total;
    }
};

TEST_F(SteadyFrameTest, AGameWorldFrameWithTheHudAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);  // ten seconds on: start-up's routines and toasts are over
    ASSERT_FALSE(engine::UiSystem::Get().canvases().empty()) << "the HUD is up";
    long first = 0;
    EXPECT_EQ(CountOver120Frames(&first), 0) << "allocations over 120 frames; in the first: " << first;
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
    EXPECT_EQ(CountOver120Frames(&first), 0) << "allocations over 120 frames; in the first: " << first;
}

}  // namespace
