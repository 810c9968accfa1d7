// A steady frame of the game world, HUD live, allocates nothing: every operator new in
// this program is counted (CountingAllocator.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "content/ConveyorBelts.h"
#include "gamectl/GameWorldFixture.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class SteadyFrameTest : public test::GameWorldTest {
protected:
    void ExpectNoAllocations() {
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
};

TEST_F(SteadyFrameTest, AGameWorldFrameWithTheHudAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    ExpectNoAllocations();
}

TEST_F(SteadyFrameTest, AnIdleBeltBlinkingOnTheFloorAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    content::BuildConveyorBelt("Idle Belt", content::kBeltLengths[1], engine::Vector3(10.0f, 0.0f, 6.0f));
    ExpectNoAllocations();
}

}  // namespace
