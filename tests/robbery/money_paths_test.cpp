// Every way the robbery moves money, against the profile's ledger: what a thief takes,
// and each way it comes back (guard kill, player kill and pickup, recover video), once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robbery/RobberyFixture.h"

namespace test {
namespace {

using Bookings = std::vector<std::int32_t>;

// Ties each theft to its repayment by comparing the complete list of cash bookings, so that a
// missing, doubled or wrongly sized one fails. The ledger is created before the robbery in order
// to catch the theft itself.
class MoneyPaths : public RobberyTest {
protected:
    // The thief steals at its rob point: 10 % of 4567 at this cash level.
    static constexpr std::int32_t kStolen = 456;

    // Returns once the theft is booked, while the thief is still in the world. It uses EXPECT
    // because the ASSERT macros of GoogleTest only work in functions that return void. The
    // reference holds only as long as the thief exists, so tests that outlast it need a Ref.
    game::Theifcontroller& RobbedBy() {
        game::Theifcontroller* thief = StartRobbery();
        EXPECT_NE(thief, nullptr);
        EXPECT_TRUE(UntilStolen(*thief));
        return *thief;
    }
    // The thief leaves by an exit as at the end of the robbery time.
    void Escape(game::Theifcontroller& thief) {
        const engine::Ref<game::Theifcontroller> ref(&thief);
        // Zero time left makes the director end the robbery, which sends the thief to an exit. The
        // wait accepts a thief already destroyed as well as one that has reached its exit. A
        // failed ASSERT here leaves only this helper, not the calling test.
        director().robberyDuration = 0.0f;
        ASSERT_TRUE(RunUntil(60 * kSecond, [ref] { return !ref.Get() || ref->exitPointReached; }));
    }
};

TEST_F(MoneyPaths, AThiefTakesItsShareOnceAtItsRobPoint) {
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    // The thief is given five more seconds in which a second theft would show up as another
    // booking.
    Step(5 * kSecond);
    EXPECT_EQ(ledger.bookings, Bookings({-kStolen}));
    EXPECT_EQ(thief.AmountStolen, kStolen);
    EXPECT_TRUE(ledger.Balanced());
}

TEST_F(MoneyPaths, AThiefTakesNoMoreThanTheCashThereIs) {
    // 10 % of 30 is 3, which the minimum raises to 50 and the cash at hand cuts to 30, so the
    // balance ends at exactly 0.
    profile().playerCash = 30;
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    EXPECT_EQ(ledger.bookings, Bookings({-30}));
    EXPECT_EQ(thief.AmountStolen, 30);
    EXPECT_EQ(profile().playerCash, 0);
}

TEST_F(MoneyPaths, PlayerKillDropsThePickupWhichPaysBackOnce) {
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    const std::int32_t xp = profile().playerXP;
    Blow(thief);
    // Two seconds outlast both the lock between taps and the stun; without them the second blow
    // would not count.
    Step(2 * kSecond);
    Blow(thief);
    ASSERT_TRUE(thief.isDead);
    EXPECT_EQ(Toast(), "Congratulations! You have saved your Bank from theft.");
    EXPECT_EQ(Pickup(), nullptr) << "the money drops 2 s after the death";
    Step(2 * kSecond);
    game::StolenMoney* pickup = Pickup();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->moneytoAddBack, kStolen);
    // Both calls come before the next step, while the pickup object still exists. The pickup
    // itself therefore has to remember that it has paid.
    pickup->Collect();
    pickup->Collect();  // the capsule touches it in two fixed steps
    Step();
    EXPECT_EQ(Pickup(), nullptr);
    EXPECT_EQ(ledger.bookings, Bookings({-kStolen, kStolen}));
    EXPECT_EQ(ledger.now(), ledger.before());
    EXPECT_EQ(profile().playerXP, xp + 50);
    EXPECT_EQ(Toast(), "$456 Collected!");
}

TEST_F(MoneyPaths, AThiefKilledBeforeItStoleLeavesFiftyAndTakesNothing) {
    CashLedger ledger(profileManager());
    game::Theifcontroller* thief = StartRobbery();
    ASSERT_NE(thief, nullptr);
    Blow(*thief);
    Step(2 * kSecond);
    Blow(*thief);
    ASSERT_TRUE(thief->isDead);
    EXPECT_FALSE(thief->stolen);
    // No wait is needed here: a thief that has stolen nothing leaves its pickup at once, whereas
    // stolen money drops 2 s after the death. The 50 is a pure gain, as no theft was booked before
    // it.
    game::StolenMoney* pickup = Pickup();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->moneytoAddBack, 50);
    pickup->Collect();
    EXPECT_EQ(ledger.bookings, Bookings({50}));
}

TEST_F(MoneyPaths, EscapedMoneyComesBackOnceThroughTheRecoverVideo) {
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    Escape(thief);
    Step(kSecond);
    // Escaped money is kept in this total, and the video pays it out. Paying must also clear it,
    // or the second request below would book the amount again.
    EXPECT_EQ(director().totalRobberyAmount, kStolen);
    EXPECT_FALSE(director().startRobberyTimer);
    EXPECT_TRUE(hud().recoverTheftMoneyBtn->activeSelf());
    SetOnline(true);
    hud().OnPressTheftMoneyRecoverRVMonetization();
    Step();
    EXPECT_EQ(Toast(), "Successfully recovered your stolen money of $456");
    EXPECT_FALSE(hud().recoverTheftMoneyBtn->activeSelf());
    EXPECT_EQ(Events("theftmoneyrecovered"), 1);
    // A second reward finds nothing left to pay and says nothing of a recovery.
    hud().DisplayInstructions("");
    hud().OnPressTheftMoneyRecoverRVMonetization();
    Step();
    EXPECT_NE(Toast(), "Successfully recovered your stolen money of $456");
    EXPECT_EQ(ledger.bookings, Bookings({-kStolen, kStolen}));
    EXPECT_TRUE(ledger.Balanced());
}

TEST_F(MoneyPaths, TheRecoverButtonHidesFifteenSecondsAfterTheRobbery) {
    game::Theifcontroller& thief = RobbedBy();
    Escape(thief);
    Step(kSecond);
    ASSERT_TRUE(hud().recoverTheftMoneyBtn->activeSelf());
    Step(15 * kSecond);
    EXPECT_FALSE(hud().recoverTheftMoneyBtn->activeSelf());
}

TEST_F(MoneyPaths, ABlowLandingAfterTheEscapeRefundsNothing) {
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    Escape(thief);
    // The two blows add up to 4, more than the 3 health of a fresh thief, so only the escape keeps
    // it alive. A kill at this point would return money that the recover video can still pay out.
    thief.OnHit(2.0f);
    thief.OnHit(2.0f);
    EXPECT_FALSE(thief.isDead);
    Step(3 * kSecond);
    EXPECT_EQ(Pickup(), nullptr);
    EXPECT_EQ(ledger.bookings, Bookings({-kStolen}));
    EXPECT_EQ(director().totalRobberyAmount, kStolen);
}

TEST_F(MoneyPaths, AGuardKillPaysTheMoneyStraightBack) {
    CashLedger ledger(profileManager());
    game::Theifcontroller& thief = RobbedBy();
    // A guard hired after the theft is given the thief, runs after it and hits it.
    game::GuardController* guard = HireGuard();
    ASSERT_NE(guard, nullptr);
    Step(kSecond);
    // The guard was hired after the robbery began, so the thief is handed to it by an explicit
    // call. The second before this lets the guard's start step, due 0.2 s after the hire, go by.
    director().AssigntoGuard();
    EXPECT_EQ(guard->nearestThief.Get(), &thief.transform());
    EXPECT_TRUE(thief.isInFocus);
    const engine::Ref<game::Theifcontroller> ref(&thief);
    ASSERT_TRUE(RunUntil(60 * kSecond, [ref] { return !ref.Get() || ref->isDead; }));
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(ref->hitByGuard);
    EXPECT_EQ(Toast(), "Congratulations! You have saved your Bank from theft.");
    // Three seconds is longer than the 2 s after which a player's kill drops its pickup. A guard's
    // kill books the money directly, so a pickup as well would pay it twice.
    Step(3 * kSecond);
    EXPECT_EQ(Pickup(), nullptr);
    EXPECT_EQ(ledger.bookings, Bookings({-kStolen, kStolen}));
    // Back on patrol once its thief is gone.
    Step(kSecond);
    EXPECT_EQ(guard->nearestThief.Get(), nullptr);
    EXPECT_NE(guard->guardActiveState, game::GuardState::Chasing);
}

TEST_F(MoneyPaths, TheThiefBusterHiresAGuardForAVideoAndBooksNoCash) {
    CashLedger ledger(profileManager());
    StartRobbery();
    ASSERT_TRUE(hud().thiefBusterBtn->activeSelf());
    SetOnline(true);
    hud().OnPressThiefBusterRVMonetization();
    Step();
    game::Employee* guard = MemberAt(kGuardDept, 0);
    ASSERT_NE(guard, nullptr);
    EXPECT_NE(dynamic_cast<game::GuardController*>(guard), nullptr);
    // The reward is 0.85 of a four-minute duty: 0.85 * 4 * 60 = 204 s. The tolerance covers the
    // frame already stepped.
    EXPECT_NEAR(guard->savableData->remDutyTime, 0.85f * 4 * 60, 0.1f);
    EXPECT_EQ(Toast(), "SecurityGuard hired");
    EXPECT_EQ(Events("theifbusteraquired"), 1);
    EXPECT_FALSE(hud().thiefBusterBtn->activeSelf());
    EXPECT_TRUE(ledger.bookings.empty());
}

TEST_F(MoneyPaths, TheThiefBusterWithoutAFreeGuardWorkplaceSaysSoAndHiresNobody) {
    FillDepartment(kGuardDept);
    const size_t members = Members().size();
    StartRobbery();
    SetOnline(true);
    const int requests = ads->rewardedRequests;
    hud().OnPressThiefBusterRVMonetization();
    Step();
    EXPECT_EQ(Toast(), "No More Workplace Available!");
    EXPECT_EQ(ads->rewardedRequests, requests) << "no video for a reward that cannot be given";
    EXPECT_EQ(Members().size(), members);
    EXPECT_EQ(Events("theifbusteraquired"), 0);
    // The reward handler is also called directly and must refuse by itself, because the check made
    // before the video does not cover a workplace lost later.
    EXPECT_FALSE(game::SecurityGuardManager::instance->ThiefBusterRewardSuccess());
}

TEST_F(MoneyPaths, TheLastGuardWorkplaceTakenWhileTheVideoRanGivesNoAcquiredEvent) {
    StartRobbery();
    SetOnline(true);
    // Hold keeps the success callback instead of running it, which leaves the video open while the
    // department fills up. The free workplace has to be checked again when the reward arrives, and
    // the event may be sent only after a real hire.
    ads->outcome = FakeAds::Outcome::Hold;
    hud().OnPressThiefBusterRVMonetization();
    ASSERT_TRUE(ads->heldSuccess);
    FillDepartment(kGuardDept);
    const size_t members = Members().size();
    ads->heldSuccess("Reward Received!");
    Step();
    EXPECT_EQ(Toast(), "No More Workplace Available!");
    EXPECT_EQ(Members().size(), members);
    EXPECT_EQ(Events("theifbusteraquired"), 0);
}

TEST_F(MoneyPaths, OfflineTheOffersOpenTheNoInternetPanel) {
    StartRobbery();
    SetOnline(false);
    const int requests = ads->rewardedRequests;
    hud().OnPressThiefBusterRVMonetization();
    EXPECT_TRUE(hud().turnInternetOnPanel->activeSelf());
    EXPECT_EQ(Events("Clicthiefbuster_no_net"), 1);
    // The panel is closed again so that the second offer has to open it itself.
    hud().turnInternetOnPanel->SetActive(false);
    hud().OnPressTheftMoneyRecoverRVMonetization();
    EXPECT_TRUE(hud().turnInternetOnPanel->activeSelf());
    EXPECT_EQ(Events("Clicktheftmoneyrecover_no_net"), 1);
    // The count was taken before both offers, so this covers the two of them: offline, neither may
    // request a video.
    EXPECT_EQ(ads->rewardedRequests, requests);
}

}  // namespace
}  // namespace test
