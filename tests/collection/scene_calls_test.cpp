// What only the scene or a reception would call, built and checked here: the business's
// open state and its checks, the customers' reception calls, the spawner's own start; and
// the content's part: the rack panel that completes the collection lesson, a customer's
// arrival on the floor plane and its way out of a walk that cannot end.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/support/TutorialLessons.h"
#include "tutorial/GameTutorialManager.h"

namespace test {
namespace {

class SceneCalls : public CollectionTest {
protected:
    // Empty when the text is missing or hidden, so a match also proves that the message is
    // showing.
    std::string Toast() {
        const engine::Text* t = game::UIController::instance->instructionsText.Get();
        return t && t->gameObject().activeInHierarchy() ? t->text() : "";
    }
    // Expects an empty queue, since only the customer in slot 0 gets to the counter.
    game::WarehouseCustomer& HeadAtCounter() {
        game::WarehouseCustomer* c = Arrive();
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(RunUntil(2000, [c] { return c->customerStatus == Status::AtCounter; }));
        return *c;
    }
};

TEST_F(SceneCalls, OpeningNeedsTheLevelThePurchaseAndTheReadiness) {
    // The cash is more than enough, so the level is what is missing first. The conditions are then
    // met one at a time, and each message names the first one still open.
    EnterAsReturningPlayer(9000, 2);
    EXPECT_FALSE(business().CanOpenBusiness());
    EXPECT_EQ(Toast(), "Unlocks at Level 3");
    profile().playerLevel = 3;
    EXPECT_FALSE(business().CanOpenBusiness());
    EXPECT_EQ(Toast(), "Purchase the business first!");
    ASSERT_TRUE(business().OnPurchaseBusiness());
    // The purchase has already set the flag, so it is cleared by hand to reach the third check.
    business().businessSaveableData.isReady = false;
    EXPECT_FALSE(business().CanOpenBusiness());
    EXPECT_EQ(Toast(), "Prepare the business first!");
    // Near the business it is made ready, and the check passes.
    business().UpdateAroundBusinessTrigger(true);
    EXPECT_TRUE(business().businessSaveableData.isReady);
    EXPECT_TRUE(business().CanOpenBusiness());

    // Closed first, because the purchase has already switched the door triggers on: only this
    // order shows that closing and opening each change them.
    business().OpenBusiness(false);
    EXPECT_FALSE(business().IsBusinessOpen());
    EXPECT_FALSE(business().businessDoorTrigger->activeSelf());
    EXPECT_TRUE(analytics->Sent("ParcelCollection_Closed"));
    business().OpenBusiness(true);
    EXPECT_TRUE(business().IsBusinessOpen());
    EXPECT_TRUE(business().businessDoor2Trigger->activeSelf());
    EXPECT_TRUE(analytics->Sent("ParcelCollection_Opened"));
}

TEST_F(SceneCalls, ReceptionCallsCountAndMoveTheQueueUpLater) {
    EnterAsReturningPlayer();
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    game::WarehouseCustomer* second = Arrive();
    ASSERT_NE(second, nullptr);
    // Called on the customer directly, without the counter panel. The count goes up at once, while
    // the queue moves only later.
    head.OnAllowCustomerReceptionist();
    EXPECT_EQ(customers().totalAllotedCustomers, 1);
    EXPECT_EQ(head.anim->GetInteger("Move"), 1);
    Step(70);  // 1.1 s: not yet
    EXPECT_EQ(second->queueIndex, 1);
    // 90 frames in all are about 1.4 s, past the delay of 1.3 s.
    Step(20);  // past 1.3 s
    EXPECT_EQ(second->queueIndex, 0);
    // The slot must name the new holder too, not just the customer its new index.
    EXPECT_EQ(customers().counterQueue[0].queCustomerRef.Get(), &second->gameObject());

    ASSERT_TRUE(RunUntil(2000, [second] { return second->customerStatus == Status::AtCounter; }));
    second->OnRejectGymRequestReceptionist();
    EXPECT_EQ(second->customerStatus, Status::Leaving);
    Step(70);
    // Nobody was waiting behind the rejected customer, so its slot becomes free and is not handed
    // on.
    EXPECT_FALSE(customers().counterQueue[0].isOccupied);
}

TEST_F(SceneCalls, StartSpawningSetsTheTimerOrDrawsOne) {
    EnterAsReturningPlayer();
    // A delay that is not negative is used as it stands, without a draw.
    customers().StartSpawningCustomers(3.5f);
    EXPECT_FLOAT_EQ(customers().spawningTimer, 3.5f);
    customers().appproxCustomerSpawnDelay = 10.0f;
    // The negative value asks for a drawn interval, which for a centre of 10 lies between 8 and
    // 12.
    customers().StartSpawningCustomers(-1.0f);
    EXPECT_GE(customers().spawningTimer, 8.0f);
    EXPECT_LE(customers().spawningTimer, 12.0f);
}

TEST_F(SceneCalls, ArrivalCountsOnTheFloorPlaneAndAWalkThatCannotEndTimesOut) {
    EnterAsReturningPlayer();
    OpenForTest();
    // Slot 0's point lifted above the floor: the customer still arrives there.
    engine::Transform* head = customers().counterQueue[0].queuePoint.Get();
    // If height counted, a customer walking on the floor would stay 0.6 away from this point and
    // never arrive.
    head->SetPosition(head->position() + engine::Vector3(0.0f, 0.6f, 0.0f));
    game::WarehouseCustomer* first = Arrive();
    // 1200 frames are under 19 s, well short of the 30 s limit, so the customer must have arrived
    // by walking and was not put there.
    ASSERT_TRUE(RunUntil(1200, [first] { return first->customerStatus == Status::AtCounter; }));
    // Slot 1's point inside the annex's wall: no path ends there, and after 30 s of walking
    // the customer is put on its point.
    engine::Transform* next = customers().counterQueue[1].queuePoint.Get();
    // Moved before the second customer arrives, so that it heads for the unreachable point from
    // the start.
    next->SetPosition(engine::Vector3(33.0f, 0.0f, -17.1f));
    engine::LogCapture log;
    game::WarehouseCustomer* second = Arrive();
    // The two waits enclose the limit: not settled after 25 s, but settled within the next 10 s. A
    // customer given up on too early fails the first one.
    EXPECT_FALSE(RunUntil(64 * 25, [second] { return second->customerStatus == Status::InQueue; }));
    ASSERT_TRUE(RunUntil(64 * 10, [second] { return second->customerStatus == Status::InQueue; }));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "did not reach its queue point in time"));
    EXPECT_EQ(second->transform().position(), next->position());
}

TEST_F(SceneCalls, TheRackPanelOpensAfterItsStepSoTheLessonCanFinish) {
    EnterAsReturningPlayer();
    game::UIController& ui = *game::UIController::instance;
    testsupport::ReopenTutorialTask("Parcel_Collection", "POS_Area",
                                    {"W8_Customer", "To_Counter", "Press_Item", "Press_Printer", "Press_Sticker",
                                     "Press_Approved", "Press_Leave", "Pick_Parcel"});
    Step(30);
    EXPECT_FALSE(ui.rackPanel->activeSelf()) << "not before the box went into the van or onto a rack";
    // Reports the step to the tutorial directly, so no parcel has to be carried. This step is the
    // one the panel waits for.
    game::GameTutorialManager::instance->OnSubTaskComplete("POS_Area", "Van_Rack", "Parcel_Collection");
    Step(30);
    ASSERT_TRUE(ui.rackPanel->activeSelf());
    // Pressing the panel's button completes the last step; if the panel never opened, the lesson
    // could not be finished.
    ui.OnPressRackPanelBtn();
    Step(30);
    EXPECT_TRUE(game::GameTutorialManager::instance->IsAreaTutorialComplete("Parcel_Collection", "POS_Area", "Rack_Panel"));
    EXPECT_FALSE(ui.rackPanel->activeSelf()) << "it stays closed once its step is done";
}

TEST_F(SceneCalls, TheComputersDelayedUnlockFreesAParcelAfterTwoSeconds) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer* c = Arrive();
    ASSERT_TRUE(RunUntil(2000, [c] { return c->customerStatus == Status::AtCounter; }));
    game::Parcel* box = desk().SpawnedParcel->GetComponent<game::Parcel>();
    // Locked by hand, so that the unlocking can be seen as a change.
    box->isInteract = true;
    // The coroutine is run by the parcel itself and gets it as a Ref, not as a raw pointer.
    box->StartCoroutine(game::WarehouseComputer::DelayedStartMovingParcel(engine::Ref<game::Parcel>(box)));
    // 2 s are 128 frames: after 120 the parcel is still locked, and after 130 it is free.
    Step(120);
    EXPECT_TRUE(box->isInteract);
    Step(10);
    EXPECT_FALSE(box->isInteract);
}

TEST_F(SceneCalls, ACustomerAimedAtShowsItsName) {
    EnterAsReturningPlayer();
    OpenForTest();
    game::WarehouseCustomer* c = Arrive();
    // Done right after the arrival, while the customer is still on its way, so the name does not
    // depend on reaching the counter.
    c->OnHoverItems();
    EXPECT_EQ(game::UIController::instance->hoverItemNameText->text(), c->customerName);
    c->TurnOffOutline();
}

}  // namespace
}  // namespace test
