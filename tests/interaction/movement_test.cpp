#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {
namespace {

using engine::Vector2;
using engine::Vector3;

class MovementTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }
    float Alpha() { return stick().background->gameObject().GetComponent<engine::Image>()->color().a; }
    Vector2 BasePosition() { return stick().background->anchoredPosition(); }
    // Walking velocity after holding the stick at this offset for a while.
    Vector3 HoldStick(Vector2 offset, int frames = 40) {
        Down(1, kStickPress);
        Step();
        MoveTo(1, kStickPress + offset);
        Step(frames);
        const Vector3 v = motor().Velocity();
        Up(1, kStickPress + offset);
        Step();
        return v;
    }
};

struct MoveCase {
    const char* name;
    Vector2 offset;     // thumb from where it landed, in pixels
    Vector3 velocity;   // in units of the walking speed, the player facing +z
};

class MovementTableTest : public MovementTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovementTableTest, StickOffsetGivesWalkingVelocity) {
    const MoveCase& c = GetParam();
    const float speed = character().MaxStableMoveSpeed;
    const Vector3 v = HoldStick(c.offset);
    EXPECT_NEAR(v.x, c.velocity.x * speed, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 0.05f);
    EXPECT_NEAR(v.z, c.velocity.z * speed, 0.05f);
}

const float kDiag = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(Stick, MovementTableTest,
                         ::testing::Values(MoveCase{"InsideDeadZone", {6, 6}, {0, 0, 0}},
                                           MoveCase{"StraightAhead", {0, 110}, {0, 0, 1}},
                                           MoveCase{"HalfWay", {0, 55}, {0, 0, 0.5f}},
                                           MoveCase{"Back", {0, -110}, {0, 0, -1}},
                                           MoveCase{"Right", {110, 0}, {1, 0, 0}},
                                           MoveCase{"DiagonalPastTheRim", {300, 300}, {kDiag, 0, kDiag}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, OneStepOnTheGroundClosesAFifthOfTheGapToTheTargetVelocity) {
    ASSERT_TRUE(motor().GroundingStatus().IsStableOnGround);
    character()._moveInputVector = Vector3::forward();
    Vector3 v = Vector3::zero();
    character().UpdateVelocity(v, 1.0f / 60.0f);
    // Sharpness 15 over 1/60 s: 1 - e^-0.25 of the way.
    EXPECT_NEAR(v.z, character().MaxStableMoveSpeed * (1.0f - std::exp(-0.25f)), 1e-3f);
    EXPECT_NEAR(v.z / character().MaxStableMoveSpeed, 0.22f, 0.005f);
}

TEST_F(MovementTest, WalkingUpToAPropAndLookingAtItShowsItsCaption) {
    gc().UpdatePlayerSensitivity(1.0f);
    const Vector3 target = engine::GameObject::Find("Test Crate")->transform().position();
    const float degreesPerPixel = look().RotationSpeed;
    auto turn = [&](Vector2 pixels) {
        Down(3, kLookPoint);
        Step();
        MoveTo(3, kLookPoint + pixels);
        Step();
        Up(3, kLookPoint + pixels);
        Step();
    };
    // Face the crate, walk until it is within reach, then look down at it.
    const Vector3 toCrate = target - Feet();
    turn(Vector2(std::atan2(toCrate.x, toCrate.z) * 57.29578f / degreesPerPixel, 0));
    Down(1, kStickPress);
    Step();
    MoveTo(1, kStickPress + Vector2(0, kStickRadius));
    ASSERT_TRUE(RunUntil(64 * 3, [&] {
        const Vector3 d = target - Feet();
        return std::sqrt(d.x * d.x + d.z * d.z) < 2.0f;
    }));
    Up(1, kStickPress + Vector2(0, kStickRadius));
    Step(10);
    const Vector3 eye = hand().transform().position();
    const Vector3 d = target - eye;
    const float down = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    turn(Vector2(0, -down / degreesPerPixel));
    Step();
    EXPECT_TRUE(CaptionShown());
    EXPECT_EQ(Caption(), "Test Crate");
}

TEST_F(MovementTest, StickFloatsToTheThumbAndBackToItsRest) {
    const Vector2 rest = stick().fixedPosition;
    EXPECT_EQ(BasePosition(), rest);
    EXPECT_FLOAT_EQ(Alpha(), 0.2f);
    Down(1, kStickPress);
    Step();
    EXPECT_TRUE(stick().isPointerDown);
    EXPECT_NE(BasePosition(), rest);
    EXPECT_NEAR(stick().background->screenRect().center().x, kStickPress.x, 1e-3f);
    EXPECT_NEAR(stick().background->screenRect().center().y, kStickPress.y, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Up(1, kStickPress);
    Step();
    EXPECT_FALSE(stick().isPointerDown);
    EXPECT_EQ(BasePosition(), rest);
    EXPECT_FLOAT_EQ(Alpha(), 0.2f);
}

TEST_F(MovementTest, HoldingOutOfTheDeadZoneTwoSecondsReportsTheMoveStepOnce) {
    engine::LogCapture log;
    // Resting inside the dead zone counts nothing.
    Down(1, kStickPress);
    Step();
    Step(64 * 3);
    EXPECT_FALSE(stick().firstMoved);
    Up(1, kStickPress);
    Step();

    Down(1, kStickPress);
    Step();
    MoveTo(1, kStickPress + Vector2(0, 100));
    Step(64 * 2 - 2);
    EXPECT_FALSE(stick().firstMoved);
    EXPECT_TRUE(stick().isPressed());
    Step(2);
    EXPECT_TRUE(stick().firstMoved);
    EXPECT_FALSE(stick().isPressed()) << "the stick is let go after the report";
    EXPECT_EQ(stick().Direction(), Vector2::zero());
    EXPECT_TRUE(log.Contains("Controls_T0_Move"));
    Up(1, kStickPress + Vector2(0, 100));
    Step();

    log.Clear();
    Down(2, kStickPress);
    Step();
    MoveTo(2, kStickPress + Vector2(0, 100));
    Step(64 * 3);
    EXPECT_TRUE(stick().isPressed()) << "later holds are not let go";
    EXPECT_FALSE(log.Contains("Controls_T0_Move"));
}

TEST_F(MovementTest, WalkingSpeedFollowsTheControlsFacade) {
    EXPECT_FLOAT_EQ(character().MaxStableMoveSpeed, controls().characterMoveSpeed);
    controls().UpdateCharacterSpeed(2.0f);
    EXPECT_NEAR(HoldStick({0, 110}).z, 2.0f, 0.05f);
    controls().StopPlayer();
    EXPECT_FLOAT_EQ(character().MaxStableMoveSpeed, controls().characterStoppingSpeed);
    controls().MovePlayer();
    EXPECT_FLOAT_EQ(character().MaxStableMoveSpeed, controls().characterMoveSpeed);
}

TEST_F(MovementTest, ControlsSwitchedOffHideTheStickAndLookPadAndStopThePlayer) {
    Down(1, kStickPress);
    Step();
    MoveTo(1, kStickPress + Vector2(0, 100));
    Step(10);
    controls().ActivateControls(false, 0.0f);
    EXPECT_FALSE(stick().gameObject().activeSelf());
    EXPECT_FALSE(controls().crosshair->gameObject().activeSelf());
    EXPECT_FALSE(lookPad().enabled());
    EXPECT_FALSE(stick().isPressed()) << "the stick is released";
    Up(1, kStickPress + Vector2(0, 100));
    Step(64);
    const Vector3 before = Feet();
    EXPECT_NEAR(HoldStick({0, 110}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(Feet(), before), 0.0f, 1e-3f);

    controls().ActivateControls(true, 4.5f);
    EXPECT_TRUE(stick().gameObject().activeSelf());
    EXPECT_TRUE(lookPad().enabled());
    EXPECT_NEAR(HoldStick({0, 110}).z, 4.5f, 0.05f);
}

TEST_F(MovementTest, LookSensitivityComesFromThePreferenceAndAppliesAtOnce) {
    EXPECT_FLOAT_EQ(lookPad().sensitivity(),
                    engine::PlayerPrefs::GetFloat("Sensitivity", game::GameManager::kDefaultSensitivity));
    gc().UpdatePlayerSensitivity(3.5f);
    EXPECT_FLOAT_EQ(lookPad().sensitivity(), 3.5f);
}

TEST_F(MovementTest, LookPadTurnsTheViewAndThePitchStaysClamped) {
    gc().UpdatePlayerSensitivity(1.0f);
    const float perPixel = look().RotationSpeed;
    Down(3, kLookPoint);
    Step();
    MoveTo(3, kLookPoint + Vector2(50, 0));
    Step();
    const Vector3 f = hand().transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, 50 * perPixel, 0.05f);
    Step();  // the body takes the view's heading of the frame before
    EXPECT_NEAR(character().MeshRoot->forward().x, f.x, 1e-3f) << "the body turns with the view";
    Step(64);
    EXPECT_NEAR(motor().CharacterForward().x, f.x, 1e-3f) << "the capsule follows";

    for (int i = 1; i <= 20; ++i) {
        MoveTo(3, kLookPoint + Vector2(50, 100.0f * i));
        Step();
    }
    EXPECT_FLOAT_EQ(look().TargetVerticalAngle(), look().MinVerticalAngle);
    for (int i = 1; i <= 40; ++i) {
        MoveTo(3, kLookPoint + Vector2(50, 2000.0f - 100.0f * i));
        Step();
    }
    EXPECT_FLOAT_EQ(look().TargetVerticalAngle(), look().MaxVerticalAngle);
    Up(3, kLookPoint);
    Step();
}

TEST_F(MovementTest, SpaceJumpsAndThePlayerLandsAgain) {
    const float ground = Feet().y;
    ASSERT_TRUE(motor().GroundingStatus().IsStableOnGround);
    engine::Input::InjectKeyDown(engine::KeyCode::Space);
    Step();
    engine::Input::InjectKeyUp(engine::KeyCode::Space);
    float peak = ground;
    for (int i = 0; i < 20; ++i) {
        Step();
        peak = std::max(peak, Feet().y);
    }
    EXPECT_GT(peak, ground + 0.5f);
    Step(64);
    EXPECT_NEAR(Feet().y, ground, 0.02f);
    EXPECT_TRUE(motor().GroundingStatus().IsStableOnGround);
}

TEST_F(MovementTest, FootstepsAlternateWhileWalkingAndStopWithThePlayer) {
    auto* bridge = motor().gameObject().GetComponentInChildren<game::Controllerinputmanager>();
    ASSERT_NE(bridge, nullptr);
    engine::AudioSource& source = *bridge->audioSource;
    Down(1, kStickPress);
    Step();
    MoveTo(1, kStickPress + Vector2(0, 100));
    std::vector<std::string> clips;
    for (int i = 0; i < 64 * 1.5; ++i) {
        Step();
        if (source.isPlaying() && (clips.empty() || clips.back() != source.clip()->name()))
            clips.push_back(source.clip()->name());
    }
    EXPECT_TRUE(bridge->isWalking);
    ASSERT_GE(clips.size(), 3u);
    EXPECT_EQ(clips[0], "Footstep2");
    EXPECT_EQ(clips[1], "Footstep1");
    EXPECT_EQ(clips[2], "Footstep2");
    Up(1, kStickPress + Vector2(0, 100));
    Step(3);
    EXPECT_FALSE(bridge->isWalking);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(MovementTest, IgnoredCollidersArePassedThroughAndTheListPopsSafely) {
    engine::GameObject* block = content::BuildSolid(
        {.name = "Block", .position = Feet() + Vector3(0, 1, 1.5f), .size = Vector3(2, 2, 0.3f), .layer = content::Layer::Wall});
    controls().RemoveItemToIgnoreCollision();  // empty: nothing happens
    EXPECT_TRUE(character().IgnoredColliders.empty());
    const float start = Feet().z;
    HoldStick({0, 110});
    EXPECT_LT(Feet().z, start + 1.5f) << "the block stops the player";
    controls().AddToIgnoreCollision(block->GetComponent<engine::Collider>());
    HoldStick({0, 110});
    EXPECT_GT(Feet().z, start + 2.0f) << "an ignored block is walked through";
    controls().RemoveItemToIgnoreCollision();
    EXPECT_TRUE(character().IgnoredColliders.empty());
}

}  // namespace
}  // namespace test
