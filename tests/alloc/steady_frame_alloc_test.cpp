// A steady frame of the game world, HUD live, allocates nothing: every operator new in
// this program is counted (CountingAllocator.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "gamectl/GameWorldFixture.h"
#include "warehouse/WarehouseManager.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class SteadyFrameTest : public test::GameWorldTest {
protected:
    void ExpectNoAllocations() {
        std::vector<long> perFrame;
        for (int i = 0; i < 120; ++i) {
            const long before = AllocationCount();
            Step();
            perFrame.push_back(AllocationCount() - before);
        }
        long total = 0;
        for (long n : perFrame) total += n;
        EXPECT_EQ(total, 0) << "allocations over 120 frames; in the first: " << perFrame.front();
    }
};

// The day's quota met, its clock runs on past the day's length asking for sleep.
TEST_F(SteadyFrameTest, AWarehouseDayRunningOnPastItsQuotaAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    game::WarehouseManager::instance->warehouseSaveableData.currentTaskProgress = 99;
    gc().gameData.currentTime = 239.0f;
    Step(120);
    ExpectNoAllocations();
}

TEST_F(SteadyFrameTest, AGameWorldFrameWithTheHudAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);  // ten seconds on: start-up's routines and toasts are over
    ASSERT_FALSE(engine::UiSystem::Get().canvases().empty()) << "the HUD is up";
    std::vector<long> perFrame;
    for (int i = 0; i < 120; ++i) {
        const long before = AllocationCount();
        Step();
        perFrame.push_back(AllocationCount() - before);
    }
    long total = 0;
    for (long n : perFrame) total += n;
    EXPECT_EQ(total, 0) << "allocations over 120 frames; in the first: " << perFrame.front();
}

}  // namespace
