// A step visits only bodies that can be moving: those Bullet left awake, those game
// code pushed since, and those with a move pending. These cases start a resting body
// between two steps and check it is not missed: the collision it makes in that very
// step carries its speed, and its object follows it.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collision.h"
#include "PhysicsFixture.h"

using namespace engine;
using test::V;

namespace {

// What the last collision enter it heard said.
class EnterProbe : public Behaviour {
public:
    void OnCollisionEnter(Collision& c) override {
        ++enters;
        relativeVelocity = c.relativeVelocity;
        if (disableOnEnter) disableOnEnter->SetEnabled(false);
    }
    int enters = 0;
    Vector3 relativeVelocity;
    Rigidbody* disableOnEnter = nullptr;
};

struct PushCase {
    const char* name;
    bool kinematic;
    void (*push)(Rigidbody& mover);  // starts it at 4 m/s along +x
};

const PushCase kPushCases[] = {
    {"SetVelocity", false, [](Rigidbody& rb) { rb.SetVelocity(V(4, 0, 0)); }},
    {"Impulse", false, [](Rigidbody& rb) { rb.AddForce(V(4, 0, 0), ForceMode::Impulse); }},
    {"VelocityChange", false, [](Rigidbody& rb) { rb.AddForce(V(4, 0, 0), ForceMode::VelocityChange); }},
    {"ImpulseAtItsCentre", false,
     [](Rigidbody& rb) { rb.AddForceAtPosition(V(4, 0, 0), rb.transform().position(), ForceMode::Impulse); }},
    {"KinematicMovePosition", true,
     [](Rigidbody& rb) { rb.MovePosition(rb.transform().position() + V(4.0f / 64.0f, 0, 0)); }},
};

class MovingBodiesTest : public test::PhysicsTest, public ::testing::WithParamInterface<PushCase> {
protected:
    // Two boxes side by side (just overlapping) without gravity, both asleep: Bullet leaves
    // sleeping pairs unread, so they touch only once one of them moves.
    void MakeRestingPair() {
        target = BodyBox("Target", V(0.395f, 1, 0), V(0.4f, 0.4f, 0.4f));
        mover = BodyBox("Mover", V(0, 1, 0), V(0.4f, 0.4f, 0.4f), GetParam().kinematic);
        for (Rigidbody* rb : {target, mover}) {
            rb->SetUseGravity(false);
            rb->Sleep();
        }
        probe = target->gameObject().AddComponent<EnterProbe>();
        Step(3);
    }
    Rigidbody* target = nullptr;
    Rigidbody* mover = nullptr;
    EnterProbe* probe = nullptr;
};

TEST_P(MovingBodiesTest, ABodyStartedBetweenStepsCarriesItsSpeedIntoThatStep) {
    MakeRestingPair();
    ASSERT_TRUE(target->IsSleeping());
    ASSERT_EQ(probe->enters, 0);
    const float startX = mover->transform().position().x;

    GetParam().push(*mover);
    Step();
    ASSERT_EQ(probe->enters, 1) << "the two touch in the first step";
    EXPECT_VEC_NEAR(probe->relativeVelocity, V(4, 0, 0), 0.05f);
    EXPECT_GT(mover->transform().position().x, startX + 0.005f) << "its object follows it";
    EXPECT_FALSE(target->IsSleeping()) << "it was pushed";
    Step(8);
    EXPECT_GT(target->transform().position().x, 0.42f) << "the woken one is written back too";
}

// A body leaving the world while listed (awake, or with a move pending) is dropped from
// the lists; the steps after it go on.
TEST_P(MovingBodiesTest, ABodyLeavingWhileListedIsForgotten) {
    MakeRestingPair();
    probe->disableOnEnter = mover;  // leaves during the step's messages, still listed as awake
    GetParam().push(*mover);
    Step();
    ASSERT_EQ(probe->enters, 1);
    target->MovePosition(V(2, 1, 0));
    target->SetVelocity(V(0, 1, 0));
    target->SetEnabled(false);  // with a move pending
    Step(4);
    target->SetEnabled(true);
    Step(4);
    EXPECT_GT(target->transform().position().y, 1.0f) << "it came back with its speed";
}

INSTANTIATE_TEST_SUITE_P(Pushes, MovingBodiesTest, ::testing::ValuesIn(kPushCases),
                         [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

}  // namespace
