// The player's broom blows and a thief's walk.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "interaction/PlayerWeaponsInteraction.h"
#include "tests/robbery/RobberyFixture.h"

namespace test {
namespace {

// Hits a thief in two ways: OnInteract is the player's tap, whose broom blow lands about half a
// second later, and OnHit applies damage at once without the swing. A fresh thief has 3 health and
// a tapped blow takes 2, so the second one kills. The remaining tests cover a thief without a
// target, the trolley and the caption.
class Hits : public RobberyTest {};

TEST_F(Hits, TwoBlowsKillAFreshThiefAndBlowsAreAtLeastASecondAndAHalfApart) {
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    thief->OnInteract();
    game::PlayerWeaponsInteraction* weapon = controls().weaponsInteraction.Get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->Broom->activeSelf());
    Step(kSecond / 2 + 2);
    EXPECT_FLOAT_EQ(thief->currentHealth, 1.0f);
    EXPECT_TRUE(thief->isHit);
    EXPECT_FALSE(weapon->Broom->activeSelf());
    // Taps within a second of the blow are refused.
    thief->OnInteract();
    Step(kSecond / 2);
    thief->OnInteract();
    Step(kSecond / 2);
    EXPECT_FLOAT_EQ(thief->currentHealth, 1.0f);
    EXPECT_FALSE(thief->isDead);
    // After the lock the next tap lands, after the stun.
    Step(kSecond / 4);
    // Counted from the first tap, the refused taps came at about 0.5 s and 1 s and this one comes
    // at about 1.8 s. It is less than a second after the last refused tap, so a refused tap does
    // not restart the lock.
    thief->OnInteract();
    Step(kSecond / 2 + 2);
    EXPECT_TRUE(thief->isDead);
}

TEST_F(Hits, ABlowDuringTheStunDoesNothing) {
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    thief->OnHit(1.0f);
    ASSERT_TRUE(thief->isHit);
    thief->OnHit(1.0f);
    EXPECT_FLOAT_EQ(thief->currentHealth, 2.0f);
    Step(2 * kSecond);
    EXPECT_FALSE(thief->isHit);
    EXPECT_TRUE(thief->isExiting) << "a stunned thief makes for an exit";
    thief->OnHit(1.0f);
    EXPECT_FLOAT_EQ(thief->currentHealth, 1.0f);
}

TEST_F(Hits, AThiefWithoutARobPointStealsNothingWhereItWasCreated) {
    // Cleared before the robbery starts, so the thief gets no target. It must not take its own
    // position for the rob point and steal there.
    director().RobPoints.clear();
    CashLedger ledger(profileManager());
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    const engine::Vector3 at = thief->transform().position();
    Step(10 * kSecond);
    EXPECT_FALSE(thief->stolen);
    EXPECT_TRUE(ledger.bookings.empty());
    EXPECT_LT(engine::Vector3::Distance(thief->transform().position(), at), 0.01f);
}

TEST_F(Hits, AThiefOnTheTrolleyCannotBeHit) {
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    gc().SetTrolleyMounting(true);
    thief->OnInteract();
    Step(kSecond);
    EXPECT_FLOAT_EQ(thief->currentHealth, 3.0f);
    gc().SetTrolleyMounting(false);
}

TEST_F(Hits, AimedAtTheThiefShowsItsName) {
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    thief->OnHoverItems();
    EXPECT_EQ(Caption(), "Thief");
}

}  // namespace
}  // namespace test
