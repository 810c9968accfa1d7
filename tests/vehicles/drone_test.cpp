// The delivery drone, which nothing in the game world starts: one flight in a test world
// that starts it, its paths and its cool-down; and the spinning reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "services/Drone.h"
#include "services/MonetizationManager.h"
#include "services/Rotatereward.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

using engine::Vector3;

// Builds a small world with a manager, one drone and two paths, without the game scene. The tests
// call the manager's own entry points and read the results from its public fields.
class DroneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        offers = engine::GameObject::Create("MonetizationManager")->AddComponent<game::MonetizationManager>();
        engine::GameObject* go = engine::GameObject::Create("Drone");
        go->AddComponent<engine::AudioSource>();
        drone = go->AddComponent<game::Drone>();
        drone->briefcase = engine::GameObject::Create("Briefcase", &go->transform());
        drone->Safe = engine::GameObject::Create("Safe", &go->transform());
        // Both loads and the drone start inactive, so whatever a test later finds active was
        // switched on by the delivery itself.
        drone->briefcase->SetActive(false);
        drone->Safe->SetActive(false);
        go->SetActive(false);
        offers->deliveryDrone = go;
        // Two parallel paths of three points at height 10, with x at 0, 5 and 10: path 0 lies at z
        // = 0 and path 1 at z = 3.
        for (int path = 0; path < 2; ++path) {
            game::MonetizationManager::DroneWavePoints wave;
            for (float x : {0.0f, 5.0f, 10.0f}) {
                engine::GameObject* p = engine::GameObject::Create("Wave" + std::to_string(path));
                p->transform().SetPosition(Vector3(x, 10.0f, path * 3.0f));
                wave.wavepoints.emplace_back(&p->transform());
            }
            offers->droneSpawnPoints.push_back(wave);
        }
        offers->reSpawnDroneTimer = 90.0f;
        offers->InitilizeMonetizationManager();
        Step();
    }

    game::MonetizationManager* offers = nullptr;
    game::Drone* drone = nullptr;
};

TEST_F(DroneTest, OneFlightOutAndBackDeliversItsLoadAndStartsTheNextCoolDown) {
    auto script = std::make_shared<engine::ScriptedRandom>();
    script->QueueInts({1, 1});  // the second path, a safe
    // Stays in force to the end of the test, because the coroutine may draw its numbers in later
    // frames.
    engine::ScopedRandomSource scoped(script);
    offers->StartCoroutine(offers->StartDroneDelivery());
    Step(70);
    ASSERT_TRUE(drone->gameObject().activeSelf());
    EXPECT_TRUE(offers->droneSpawnPoints[1].isPathUsed);
    EXPECT_FALSE(offers->droneSpawnPoints[0].isPathUsed);
    EXPECT_EQ(offers->moneyItemToSpawn, 1);
    EXPECT_TRUE(drone->Safe->activeSelf());
    EXPECT_FALSE(drone->briefcase->activeSelf());
    EXPECT_TRUE(drone->isMoving);

    // 10 units out at 5 per second, and back: the load is gone at the far end.
    ASSERT_TRUE(RunUntil(64 * 3, [this] { return drone->isReversing; }));
    EXPECT_FALSE(drone->Safe->activeSelf());
    // One leg takes about 2 s, or 128 frames at 64 a second, so the limit of 192 leaves a second
    // to spare.
    ASSERT_TRUE(RunUntil(64 * 3, [this] { return !drone->gameObject().activeSelf(); }));
    EXPECT_EQ(offers->totalDroneArrived, 1);
    EXPECT_FALSE(drone->isMoving);
    EXPECT_TRUE(offers->startResponeDroneTimer);
    // Differs from the 90 given in SetUp, which shows that the landing set the timer anew.
    EXPECT_FLOAT_EQ(offers->reSpawnDroneTimer, 40.0f);
}

TEST_F(DroneTest, NoFreePathDoesNothing) {
    for (auto& wave : offers->droneSpawnPoints) wave.isPathUsed = true;
    EXPECT_EQ(offers->GetEmptySpotForSpawning(), -1);
    offers->StartCoroutine(offers->StartDroneDelivery());
    // Well beyond the 70 frames after which the first test finds the drone flying, so an inactive
    // drone here is not merely late.
    Step(128);
    EXPECT_FALSE(drone->gameObject().activeSelf());
}

TEST_F(DroneTest, AfterThreeArrivalsTheCoolDownRestsUntilReset) {
    offers->totalDroneArrived = 3;
    offers->StartNextDroneDeliveryTimer();
    EXPECT_FALSE(offers->startResponeDroneTimer);
    EXPECT_FLOAT_EQ(offers->reSpawnDroneTimer, 90.0f);
    offers->totalMoneyBoxesAdsWatched = 3;
    // Paths start out free, so one is marked used to make its release by the reset visible.
    offers->droneSpawnPoints[0].isPathUsed = true;
    offers->CheckForDronCoolDown();
    EXPECT_EQ(offers->totalDroneArrived, 0);
    EXPECT_FALSE(offers->droneSpawnPoints[0].isPathUsed);
    EXPECT_TRUE(offers->startResponeDroneTimer);
}

TEST_F(DroneTest, TheRewardSpinsAtItsSpeed) {
    auto* spin = engine::GameObject::Create("Reward")->AddComponent<game::Rotatereward>();
    Step(64);
    // 64 frames are one second, hence 50 degrees. The tolerance is less than one frame's turn of
    // about 0.78 degrees, so a single frame too many or too few fails.
    EXPECT_NEAR(spin->transform().eulerAngles().y, 50.0f, 0.5f);
}

}  // namespace
}  // namespace test
