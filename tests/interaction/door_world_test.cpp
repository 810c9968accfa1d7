// The test room's door and shutter as the player meets them.
#include <gtest/gtest.h>

#include "engine/ui/UiProbe.h"
#include "interaction/DoorOpen.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {
namespace {

class DoorWorldTest : public PlayerTest {
protected:
    game::DoorOpen& Door(const char* name) {
        return *engine::UiProbe::FindByName(name)->GetComponent<game::DoorOpen>();
    }
};

TEST_F(DoorWorldTest, LockedDoorTappedSaysLockedAndAnUnlockedOneOpens) {
    EnterWorld();
    for (const char* name : {"Test Door", "Test Shutter"}) {
        SCOPED_TRACE(name);
        game::DoorOpen& door = Door(name);
        door.OnHoverItems();
        EXPECT_EQ(Caption(), door.interactName);
        door.isLock = true;
        door.OnInteract();
        // The next frame's aim rewrites the caption; the refusal is still to be read.
        Step();
        door.OnHoverItems();
        Step(60);
        EXPECT_EQ(Toast(), "Locked");
        EXPECT_FALSE(door.isOpen);
        door.isLock = false;
        door.OnInteract();
        EXPECT_TRUE(door.isOpen);
        Step(40);
        EXPECT_FALSE(door.isInInteraction);
    }
}

}  // namespace
}  // namespace test
