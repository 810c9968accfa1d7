#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "interaction/DoorOpen.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineFixture.h"

namespace test {
namespace {

using engine::Vector3;
using game::DoorOpen;

enum class Event { Enter, Stay, Exit };

const char* EventName(Event e) { return e == Event::Enter ? "enter" : e == Event::Stay ? "stay" : "exit"; }

class DoorTest : public EngineTest {
protected:
    DoorOpen* MakeDoor(bool open = false) {
        engine::GameObject* go = engine::GameObject::Create("Door");
        DoorOpen* d = go->AddComponent<DoorOpen>();
        d->doorOpenAngle = 90.0f;
        d->doorCloseAngle = 0.0f;
        d->smooth = 2.0f;
        d->isOpen = open;
        if (open) go->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
        Step();  // Start takes the angles
        return d;
    }
    engine::Collider& Body(const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create("Body " + tag);
        go->SetTag(tag);
        return *go->AddComponent<engine::BoxCollider>();
    }
    static float Yaw(const DoorOpen& d) { return d.transform().localEulerAngles().y; }
    template <class Detector>
    static void Deliver(Detector& det, Event e, engine::Collider& body) {
        if (e == Event::Enter) det.OnTriggerEnter(body);
        else if (e == Event::Stay) det.OnTriggerStay(body);
        else det.OnTriggerExit(body);
    }
};

struct TriggerCase {
    const char* tag;
    Event event;
    bool locked;
    bool openAfter;  // the door starts closed for enter and stay, open for exit
    const char* logged = nullptr;
};

std::string Name(const testing::TestParamInfo<TriggerCase>& info) {
    const TriggerCase& c = info.param;
    return testsupport::CaseName(c.tag, EventName(c.event), c.locked ? "locked" : "unlocked");
}

class DoorTriggerTest : public DoorTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(DoorTriggerTest, OpensOrClosesByTagAndLock) {
    const TriggerCase& c = GetParam();
    engine::LogCapture log;
    DoorOpen* door = MakeDoor(c.event == Event::Exit);
    door->isLock = c.locked;
    auto* det = engine::GameObject::Create("Volume")->AddComponent<game::TriggerDetecter>();
    det->door = engine::Ref<engine::GameObject>(&door->gameObject());
    Deliver(*det, c.event, Body(c.tag));
    EXPECT_EQ(door->isOpen, c.openAfter);
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged));
    }
    Step(40);  // a motion lasts half a second
    EXPECT_NEAR(Yaw(*door), c.openAfter ? 90.0f : 0.0f, 0.01f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tags, DoorTriggerTest, testing::Values(
    TriggerCase{"Customer", Event::Enter, false, true},  TriggerCase{"Customer", Event::Enter, true, false},
    TriggerCase{"Player", Event::Enter, false, true},    TriggerCase{"Player", Event::Enter, true, false},
    TriggerCase{"Employee", Event::Enter, false, true, "Employee triggered"},
    TriggerCase{"Employee", Event::Enter, true, false, "Employee triggered"},
    TriggerCase{"trolly", Event::Enter, false, true, "trolly triggered"},
    TriggerCase{"trolly", Event::Enter, true, false, "trolly triggered"},
    TriggerCase{"Untagged", Event::Enter, false, false}, TriggerCase{"Untagged", Event::Enter, true, false},
    // staying does not ask the lock
    TriggerCase{"Customer", Event::Stay, false, true},   TriggerCase{"Customer", Event::Stay, true, true},
    TriggerCase{"Player", Event::Stay, false, true},     TriggerCase{"Player", Event::Stay, true, true},
    TriggerCase{"Employee", Event::Stay, false, false},  TriggerCase{"Employee", Event::Stay, true, false},
    TriggerCase{"trolly", Event::Stay, false, false},    TriggerCase{"trolly", Event::Stay, true, false},
    // closing always goes ahead; the trolley's leaving does not close
    TriggerCase{"Customer", Event::Exit, false, false},  TriggerCase{"Customer", Event::Exit, true, false},
    TriggerCase{"Player", Event::Exit, false, false},    TriggerCase{"Player", Event::Exit, true, false},
    TriggerCase{"Employee", Event::Exit, false, false},  TriggerCase{"Employee", Event::Exit, true, false},
    TriggerCase{"trolly", Event::Exit, false, true},     TriggerCase{"trolly", Event::Exit, true, true},
    TriggerCase{"Untagged", Event::Exit, false, true},   TriggerCase{"Untagged", Event::Exit, true, true}),
    Name);
// clang-format on

class VanTriggerTest : public DoorTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(VanTriggerTest, AnswersTheVanAndCustomers) {
    const TriggerCase& c = GetParam();
    DoorOpen* door = MakeDoor(c.event == Event::Exit);
    door->isLock = c.locked;
    auto* det = engine::GameObject::Create("Van volume")->AddComponent<game::VanTriggerDetecter>();
    det->door = engine::Ref<engine::GameObject>(&door->gameObject());
    Deliver(*det, c.event, Body(c.tag));
    EXPECT_EQ(door->isOpen, c.openAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tags, VanTriggerTest, testing::Values(
    TriggerCase{"Truck", Event::Enter, false, true},    TriggerCase{"Truck", Event::Enter, true, false},
    TriggerCase{"Customer", Event::Enter, false, true}, TriggerCase{"Player", Event::Enter, false, false},
    TriggerCase{"Truck", Event::Stay, true, true},      TriggerCase{"Player", Event::Stay, false, false},
    TriggerCase{"Truck", Event::Exit, true, false},     TriggerCase{"Customer", Event::Exit, false, false},
    TriggerCase{"Player", Event::Exit, false, true}),
    Name);
// clang-format on

TEST_F(DoorTest, PlayerLeavingClosesUntilACustomerStayingReopens) {
    DoorOpen* door = MakeDoor();
    auto* det = engine::GameObject::Create("Volume")->AddComponent<game::TriggerDetecter>();
    det->door = engine::Ref<engine::GameObject>(&door->gameObject());
    engine::Collider& customer = Body("Customer");
    engine::Collider& player = Body("Player");
    det->OnTriggerEnter(customer);
    det->OnTriggerEnter(player);
    det->OnTriggerExit(player);
    EXPECT_FALSE(door->isOpen);
    det->OnTriggerStay(customer);
    EXPECT_TRUE(door->isOpen);
}

TEST_F(DoorTest, LockedTapDoesNotOpenAndButtonDoorsIgnoreTaps) {
    DoorOpen* door = MakeDoor();
    door->isLock = true;
    door->OnInteract();
    EXPECT_FALSE(door->isOpen);
    door->isLock = false;
    door->isDoorHaveBtn = true;
    door->OnInteract();
    EXPECT_FALSE(door->isOpen);
    door->isDoorHaveBtn = false;
    door->OnInteract();
    EXPECT_TRUE(door->isOpen);
    door->OnInteract();
    EXPECT_FALSE(door->isOpen);
}

TEST_F(DoorTest, HingedDoorEasesOutOfItsFirstFrameAndSnapsAfterOneOverSmooth) {
    DoorOpen* door = MakeDoor();
    door->InteractWithDoor(true);
    Step();
    EXPECT_NEAR(Yaw(*door), 0.0f, 1e-4f) << "the progress factor starts at 0";
    Step();
    const float early = Yaw(*door);
    EXPECT_GT(early, 0.0f);
    Step(29);  // 31 frames: 31/64 * 2 < 1
    EXPECT_TRUE(door->isInInteraction);
    Step();
    EXPECT_FALSE(door->isInInteraction);
    EXPECT_NEAR(Yaw(*door), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(door->transition, 0.0f);
}

TEST_F(DoorTest, SameStateAsksNothing) {
    DoorOpen* door = MakeDoor();
    door->InteractWithDoor(false);
    EXPECT_FALSE(door->isInInteraction);
}

TEST_F(DoorTest, HingedDoorReversedHalfWayGoesBackFromWhereItIs) {
    DoorOpen* door = MakeDoor();
    door->InteractWithDoor(true);
    Step(5);  // the eased motion covers most of the way in its first quarter
    const float halfway = Yaw(*door);
    ASSERT_GT(halfway, 1.0f);
    ASSERT_LT(halfway, 89.0f);
    door->InteractWithDoor(false);
    EXPECT_FLOAT_EQ(door->transition, 0.0f);
    Step();
    EXPECT_NEAR(Yaw(*door), halfway, 1e-3f) << "no jump to the open pose";
    Step(40);
    EXPECT_NEAR(Yaw(*door), 0.0f, 1e-3f);
    EXPECT_FALSE(door->isOpen);
}

TEST_F(DoorTest, ShutterScalesItsFirstChildAndReversesFromWhereItIs) {
    engine::GameObject* go = engine::GameObject::Create("Shutter");
    engine::GameObject* leaf = engine::GameObject::Create("Leaf", &go->transform());
    leaf->transform().SetLocalScale(Vector3(2, 1, 3));
    DoorOpen* door = go->AddComponent<DoorOpen>();
    door->isWindow = true;
    door->doorOpenAngle = 0.1f;
    door->doorCloseAngle = 1.0f;
    door->smooth = 2.0f;
    Step();
    door->InteractWithDoor(true);
    Step();
    EXPECT_FLOAT_EQ(leaf->transform().localScale().y, 1.0f);
    Step(4);
    const float halfway = leaf->transform().localScale().y;
    ASSERT_LT(halfway, 0.99f);
    ASSERT_GT(halfway, 0.11f);
    door->InteractWithDoor(false);
    Step();
    EXPECT_FLOAT_EQ(leaf->transform().localScale().y, halfway);
    Step(40);
    EXPECT_FLOAT_EQ(leaf->transform().localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(leaf->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(leaf->transform().localScale().z, 3.0f);
}

TEST_F(DoorTest, SlidingDoorMovesChildrenWithTargetsAndLogsTheRest) {
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Sliding");
    engine::GameObject* left = engine::GameObject::Create("Left", &go->transform());
    engine::GameObject* right = engine::GameObject::Create("Right", &go->transform());
    engine::GameObject* extra = engine::GameObject::Create("Extra", &go->transform());
    right->transform().SetLocalPosition(Vector3(1, 0, 0));
    DoorOpen* door = go->AddComponent<DoorOpen>();
    door->isSlidingDoor = true;
    door->smooth = 2.0f;
    door->doorClosePositions = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
    door->doorsOpenPositions = {Vector3(-1, 0, 0), Vector3(2, 0, 0)};
    Step();
    door->InteractWithDoor(true);
    Step();
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, 0.0f);
    EXPECT_TRUE(log.Contains("Invalid Door Close Position"));
    Step(4);
    const float halfway = left->transform().localPosition().x;
    ASSERT_LT(halfway, -0.01f);
    ASSERT_GT(halfway, -0.99f);
    door->InteractWithDoor(false);
    Step();
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, halfway);
    Step(40);
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(right->transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(extra->transform().localPosition().x, 0.0f);
}

}  // namespace
}  // namespace test
