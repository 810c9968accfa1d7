// The parcel-collection business and its counter in the game world: the purchase and its
// refusals, pay and XP booked once per served customer, nothing for a rejected one, the
// counter's box from first to last, and the business record across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"
#include "hud/UIController.h"
#include "interaction/DoorOpen.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/support/TutorialLessons.h"

namespace test {
namespace {

// Every change of the profile's cash and XP, frame by frame.
struct Ledger {
    // Each entry is one frame's net change with its sign. Two payments in the same frame would
    // show as one entry holding their sum, so the tests check the amount as well as the number of
    // entries.
    std::vector<long long> cashBookings, xpBookings;
    long long cash = 0, xp = 0;

    // Sets the baseline that the first Note compares with. It has to run before the action under
    // test, because a change made inside that call would otherwise be part of the baseline and
    // never be booked. Entries already in the lists stay there.
    void Start(const game::PlayerData& p) {
        cash = p.playerCash;
        xp = p.playerXP;
    }
    // Compares first and moves the baseline afterwards. Cash going from 2500 to 0 books -2500, and
    // the next frame compares 0 with 0 and books nothing.
    void Note(const game::PlayerData& p) {
        if (p.playerCash != cash) cashBookings.push_back(p.playerCash - cash);
        if (p.playerXP != xp) xpBookings.push_back(p.playerXP - xp);
        cash = p.playerCash;
        xp = p.playerXP;
    }
};

class Business : public CollectionTest {
protected:
    // googletest builds a new fixture object for each test, so the ledger starts empty every time.
    Ledger ledger;

    // Steps before it notes, so a change made by a call just before Watch is booked in the first
    // round. Frames stepped outside Watch are not noted one by one: their changes arrive as one
    // sum at the next Note.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ledger.Note(profile());
        }
    }
    // Call this with an empty queue, since a customer behind another one does not get to the
    // counter while the head stays. The checks are EXPECT and not ASSERT because ASSERT can only
    // be used in a function returning void. 2000 frames are about 31 s at 64 frames a second.
    game::WarehouseCustomer& HeadAtCounter() {
        game::WarehouseCustomer* c = Arrive();
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(RunUntil(2000, [c] { return c->customerStatus == Status::AtCounter; }));
        return *c;
    }
    // An empty result means that the text object is missing or hidden, so comparing with a message
    // also proves that the message is on screen at that moment.
    std::string Toast() {
        const engine::Text* t = game::UIController::instance->instructionsText.Get();
        return t && t->gameObject().activeInHierarchy() ? t->text() : "";
    }
};

// ---- the purchase ------------------------------------------------------------------------

struct PurchaseCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    int cash, level;
    // The expected outcome. It drives every check in the test, so a refused case proves that each
    // flag stayed as it was.
    bool bought;
};

// The parameter interface is added here and not in Business, so that the plain TEST_F tests can go
// on using Business without a parameter.
class Purchase : public Business, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, TakesThePriceOnceOrRefusesWithoutAChange) {
    const PurchaseCase c = GetParam();
    EnterAsReturningPlayer(c.cash, c.level);
    // The label depends on the level alone: with 2499 at level 3 it still shows the price, and
    // with 9000 at level 2 it shows the level needed.
    EXPECT_EQ(business().purchasePriceText->text(), c.level >= kLevel ? "$2500" : "Level 3");
    // Taken before the purchase call, so that a price deducted inside the call still differs from
    // the baseline when Watch looks.
    ledger.Start(profile());
    EXPECT_EQ(business().OnPurchaseBusiness(), c.bought);
    Watch(2);
    const auto& data = business().businessSaveableData;
    EXPECT_EQ(data.isPurchased, c.bought);
    EXPECT_EQ(data.isReady, c.bought);
    EXPECT_EQ(data.isDoorOpen, c.bought);
    EXPECT_EQ(business().businessDoorTrigger->activeSelf(), c.bought);
    EXPECT_EQ(business().businessDoor2Trigger->activeSelf(), c.bought);
    // The lock is the inverse of the other flags: it is visible until the purchase and hidden
    // after it.
    EXPECT_EQ(business().businessProperties.lockParent->activeSelf(), !c.bought);
    // The purchase itself starts the customers; no separate opening call is made here.
    EXPECT_EQ(customers().startSpawning, c.bought);
    if (c.bought) {
        // Comparing the whole list is stricter than comparing the balance: a price taken in two
        // parts, or taken twice with one refund, would end at the right balance but fail here.
        EXPECT_EQ(ledger.cashBookings, (std::vector<long long>{-kPrice}));
        EXPECT_EQ(ledger.xpBookings, (std::vector<long long>{15}));
        EXPECT_EQ(Toast(), "Parcel Collection Unlocked!");
        // A second tap does nothing.
        EXPECT_FALSE(business().OnPurchaseBusiness());
        // The ledger is not restarted, so the count stays at 1 only if the second call moved no
        // cash in these frames.
        Watch(2);
        EXPECT_EQ(ledger.cashBookings.size(), 1u);
    } else {
        EXPECT_TRUE(ledger.cashBookings.empty());
        EXPECT_TRUE(ledger.xpBookings.empty());
    }
    // ExactPrice ends at 2500 - 2500 = 0 and Plenty at 9000 - 2500 = 6500, while the refused cases
    // keep 2499 and 9000.
    EXPECT_EQ(profile().playerCash, c.bought ? c.cash - kPrice : c.cash);
}

// The first two cases sit on either side of the price, at 2500 and 2499. The third shows that
// money does not make up for a missing level, and the last that a level above 3 is accepted too.
INSTANTIATE_TEST_SUITE_P(Collection, Purchase,
                         testing::Values(PurchaseCase{"ExactPrice", 2500, 3, true},
                                         PurchaseCase{"OneShort", 2499, 3, false},
                                         PurchaseCase{"LevelTooLow", 9000, 2, false},
                                         PurchaseCase{"Plenty", 9000, 5, true}),
                         [](const testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

TEST_F(Business, UnlockSignWaitsForTheCanteenLessonAndHasItsOwnCaption) {
    // 5000 in cash at level 3 is enough to buy, so the refusal below can only come from the
    // reopened lesson.
    EnterAsReturningPlayer();
    auto* sign = engine::GameObject::Find("ParcelCollectionUnlock")->GetComponent<game::ParcelCollectionUnlockCollider>();
    sign->OnHoverItems();
    EXPECT_EQ(game::UIController::instance->hoverItemNameText->text(), "Unlock Parcel Collection!");
    testsupport::ReopenTutorialTask("Canteen_Info");
    sign->OnInteract();
    Step();
    EXPECT_EQ(Toast(), "Follow Tutorial Instruction");
    EXPECT_FALSE(business().businessSaveableData.isPurchased);
}

// ---- serving -----------------------------------------------------------------------------

TEST_F(Business, ServedCustomerPaysOnceAndLeavesTheBoxForTheRoad) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    // Must follow the purchase, which starts the customers by itself. Parking the spawn timer
    // afterwards leaves Arrive as the only source of customers.
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    game::Parcel* box = BoxOnCounter();
    ASSERT_NE(box, nullptr);
    // The customer and the desk must point to the same box, as the two references are kept
    // separately.
    EXPECT_EQ(head.SpawnedParcelOnTable.Get(), &box->gameObject());
    BoxAndSticker(head);
    EXPECT_TRUE(panel().ConfirmButton->activeSelf()) << "shown once the item is in the box";
    EXPECT_TRUE(box->gameObject().GetComponent<game::ParcelOpenAndClose>()->isOccupied);
    EXPECT_TRUE(box->isHaveSticker);

    // Started after the purchase, so that its -2500 and 15 XP do not show among the bookings for
    // the customer.
    ledger.Start(profile());
    panel().AcceptCustomerBtnClick();
    panel().AcceptCustomerBtnClick();  // nobody is at the counter any more
    // 120 frames are almost 2 s, long enough for a late second payment to show up in the list.
    Watch(120);
    ASSERT_EQ(ledger.cashBookings.size(), 1u);
    // The pay varies from customer to customer, so only its bounds of 5 and 14 are checked, while
    // the XP is a fixed 4.
    EXPECT_GE(ledger.cashBookings[0], 5);
    EXPECT_LE(ledger.cashBookings[0], 14);
    EXPECT_EQ(ledger.xpBookings, (std::vector<long long>{4}));
    EXPECT_TRUE(box->isCustomerServed);
    EXPECT_FALSE(panel().ConfirmButton->activeSelf());
    EXPECT_TRUE(analytics->Sent("WarhCusServe_0"));
    // One, although the accept button was pressed twice.
    EXPECT_EQ(customers().totalAllotedCustomers, 1);
    // The box is a valid road parcel with the item in it, ready to be picked up.
    EXPECT_TRUE(box->isParcelDetailsValid);
    EXPECT_TRUE(box->isWeightValid);
    EXPECT_EQ(box->validRouteType, game::ValidAreaType::ByRoad);
    box->OnInteract();
    // Picking the box up moves it from the desk to the player's hand: the desk drops its
    // reference, which is what makes room for the next box.
    EXPECT_EQ(gc().currentPicketItem.Get(), &box->gameObject());
    EXPECT_EQ(desk().SpawnedParcel.Get(), nullptr);
}

TEST_F(Business, RejectedCustomerPaysNothingAndTakesItsItemAndBoxAway) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    // Held as a Ref and not as a raw pointer, because the rejection destroys the box: the Ref then
    // reads null, where a raw pointer would dangle.
    const engine::Ref<engine::GameObject> box = desk().SpawnedParcel;
    ASSERT_NE(box.Get(), nullptr);
    head.spawnedItem->GetComponent<game::CustomerSpawnedItems>()->OnInteract();
    // 30 frames are about 0.47 s of the 1.2 s hop, so the rejection has to interrupt a moving
    // item.
    Step(30);  // mid-hop
    ledger.Start(profile());
    panel().RejectCustomerBtnClick();
    // Long enough for the hop to have finished had it gone on, so an item still flying to the
    // removed box would be noticed in the checks below.
    Watch(120);
    EXPECT_TRUE(ledger.cashBookings.empty());
    EXPECT_TRUE(ledger.xpBookings.empty());
    EXPECT_EQ(desk().SpawnedParcel.Get(), nullptr);
    EXPECT_EQ(box.Get(), nullptr);
    ASSERT_NE(head.spawnedItem.Get(), nullptr);
    // The item hangs on the customer's own spawn point again, so it survives the box and leaves
    // with its owner.
    EXPECT_EQ(head.spawnedItem->transform().parent(), head.SpawnPoint.Get());
    EXPECT_TRUE(analytics->Sent("WarhCusDcline_0"));
    EXPECT_EQ(customers().totalDeclinedCustomers, 1);
}

TEST_F(Business, ConfirmWithoutACustomerMarksNothingServed) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    BoxAndSticker(head);
    game::Parcel* box = BoxOnCounter();
    // The customer gives up its place before the confirm (as a shift would take it).
    head.customerStatus = Status::InQueue;
    // Goes straight to the call with the accept flag. The head still holds slot 0, but its status
    // no longer says AtCounter, and that is enough for it not to be found.
    panel().CustomerAccept(true);
    Step();
    EXPECT_EQ(Toast(), "No customer available!");
    EXPECT_FALSE(box->isCustomerServed);
    // The box already has its item and its sticker, so the message names the one condition left,
    // the confirmation.
    box->OnInteract();
    EXPECT_EQ(Toast(), "Please Confirm/Reject Customer first!");
}

TEST_F(Business, NextBoxComesOnlyForACustomerStillThere) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer& first = HeadAtCounter();
    game::WarehouseCustomer* second = Arrive();
    ASSERT_NE(second, nullptr);
    BoxAndSticker(first);
    // Kept to show later that the box on the counter is still this very one and not a new one.
    game::Parcel* served = BoxOnCounter();
    panel().AcceptCustomerBtnClick();
    ASSERT_TRUE(RunUntil(2000, [second] { return second->customerStatus == Status::AtCounter; }));
    EXPECT_EQ(BoxOnCounter(), served) << "no second box while the served one lies there";
    // The second customer is at the counter without a box, which is the state the delayed spawn
    // has to resolve after the pick-up.
    EXPECT_EQ(second->SpawnedParcelOnTable.Get(), nullptr);

    // Picked up: the waiting item gets a box 1.5 s later ...
    served->OnInteract();
    EXPECT_EQ(desk().SpawnedParcel.Get(), nullptr);
    // 100 frames are about 1.56 s, just past the 1.5 s delay.
    Step(100);
    ASSERT_NE(BoxOnCounter(), nullptr);
    EXPECT_EQ(second->SpawnedParcelOnTable.Get(), desk().SpawnedParcel.Get());

    // ... but not once its customer was rejected in the meantime.
    desk().DeleteParcelFromTable();
    // Together with the deletion above, this restores the state of a customer waiting for its box,
    // so that the delayed spawn started next has a reason to make one.
    second->SpawnedParcelOnTable.Reset();
    desk().SpawnParcelOnTableWithDelay();
    panel().RejectCustomerBtnClick();
    // 110 frames are about 1.72 s, so a box that was still going to come would be there by now.
    Step(110);
    EXPECT_EQ(desk().SpawnedParcel.Get(), nullptr);
}

TEST_F(Business, BoxRefusesToBePickedUntilFilledStickeredAndServed) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    game::Parcel* box = BoxOnCounter();
    // The box is checked in a fixed order, and each attempt here meets the first condition that
    // fails: the item, then the sticker. The confirmation comes last and has its own test.
    box->OnInteract();
    EXPECT_EQ(Toast(), "Add Customer items First than pick!");
    head.spawnedItem->GetComponent<game::CustomerSpawnedItems>()->OnInteract();
    // 90 frames are about 1.4 s, which covers the 1.2 s hop; earlier the box would not yet count
    // as filled.
    Step(90);
    box->OnInteract();
    EXPECT_EQ(Toast(), "Please Add Sticker First");
    // A second item into a full box is refused.
    engine::GameObject* stray = engine::Instantiate(head.gameItems.front(), engine::Vector3(), engine::Quaternion::identity());
    stray->GetComponent<game::CustomerSpawnedItems>()->OnInteract();
    EXPECT_EQ(Toast(), "Picked Previous Parcel First");
    // Neither the refused pick-ups nor the refused stray item left anything in the player's hand.
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
}

TEST_F(Business, TheItemHopsIntoTheBoxIn1Point2SecondsAndOnlyThenConfirmShows) {
    EnterAsReturningPlayer();
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer& head = HeadAtCounter();
    engine::GameObject* item = head.spawnedItem.Get();
    auto* hop = item->GetComponent<game::CustomerSpawnedItems>();
    const engine::Vector3 start = item->transform().position();
    hop->OnInteract();
    const engine::Vector3 end = hop->targetPoint->position();
    float highest = 0.0f;
    int frames = 0;
    // The second condition forces at least one frame, so the loop is entered even if the item does
    // not count as moving right after the tap.
    while (hop->isMoving || frames == 0) {
        // Checked before the step, so the frame in which the hop ends is left out: the button may
        // appear in that very frame.
        EXPECT_FALSE(panel().ConfirmButton->activeSelf()) << "frame " << frames;
        Step();
        ++frames;
        const engine::Vector3 at = item->transform().position();
        // Above the straight line from start to end, at the same share of the way.
        const float share = (end - start).magnitude() > 0 ? (at - start).magnitude() / (end - start).magnitude() : 1.0f;
        // The share is cut at 1 because the arc can make the distance from the start longer than
        // the straight line. With a start at height 1.0, an end at 1.4 and a share of 0.5 the line
        // is at 1.2, so an item at 1.6 counts as 0.4 above it.
        highest = std::max(highest, at.y - (start.y + (end.y - start.y) * std::min(share, 1.0f)));
        // A hop that never ends fails here after about 3 s and does not hang the test.
        ASSERT_LT(frames, 200);
    }
    // 1.2 s are 76.8 frames, so with two frames of tolerance 75 to 78 frames pass.
    EXPECT_NEAR(frames / 64.0, 1.2, 2.0 / 64.0);
    EXPECT_LE(highest, 0.5f + 1e-3f);
    // The lower bound rules out an item that merely slides along the straight line.
    EXPECT_GT(highest, 0.3f);
    EXPECT_EQ(item->transform().position(), end);
    EXPECT_TRUE(panel().ConfirmButton->activeSelf());
    EXPECT_FALSE(item->GetComponent<engine::Collider>()->enabled()) << "it cannot be tapped again";
}

TEST_F(Business, ThePrinterPrintsOneStickerAtATimeAndReplacesAnUntappedOne) {
    EnterAsReturningPlayer();
    // The area is not bought here: the printer works without the purchase and without a customer.
    printer().OnInteractMachine();
    printer().OnInteractMachine();  // while the first one moves
    Step();
    int stickers = 0;
    // A sticker marked for destruction can still be found, so it is left out of the count. The
    // bool adds 1 or 0.
    for (game::Sticker* st : engine::FindObjectsOfType<game::Sticker>()) stickers += !st->gameObject().isDestroying();
    EXPECT_EQ(stickers, 1);
    Step(60);
    game::Sticker* first = printer().currentSticker.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isStickerValid);
    // Prints an invalid sticker while the approved one still lies untapped, so the new one has to
    // take its place.
    panel().onPressDenied();
    Step(60);
    game::Sticker* second = printer().currentSticker.Get();
    ASSERT_NE(second, nullptr);
    // The first sticker is compared by address only, since its object may be gone by now and must
    // not be read.
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->isStickerValid);
    stickers = 0;
    for (game::Sticker* st : engine::FindObjectsOfType<game::Sticker>()) stickers += !st->gameObject().isDestroying();
    EXPECT_EQ(stickers, 1);
}

TEST_F(Business, CustomersOpenTheStreetDoorsOnlyOnceTheAreaIsBought) {
    EnterAsReturningPlayer();
    auto* entrance = engine::GameObject::Find("Collection Entrance Door")->GetComponent<game::DoorOpen>();
    auto* exit = engine::GameObject::Find("Collection Exit Door")->GetComponent<game::DoorOpen>();
    EXPECT_FALSE(business().businessDoorTrigger->activeSelf());
    EXPECT_FALSE(business().businessDoor2Trigger->activeSelf());
    ASSERT_TRUE(business().OnPurchaseBusiness());
    OpenForTest();
    game::WarehouseCustomer* customer = Arrive();
    ASSERT_NE(customer, nullptr);
    // Whichever door it walks through opens for it on its way to the counter.
    bool opened = false;
    // The doors are sampled in every frame and the result is kept, because a door may have closed
    // again by the time the customer is at the counter.
    ASSERT_TRUE(RunUntil(2000, [&] {
        opened |= entrance->isOpen || exit->isOpen;
        return customer->customerStatus == Status::AtCounter;
    }));
    EXPECT_TRUE(opened);
}

// ---- the record across a restart ---------------------------------------------------------

TEST_F(Business, RecordSurvivesARestartAndRestartsItsCustomers) {
    EnterAsReturningPlayer();
    EXPECT_FALSE(customers().startSpawning);
    ASSERT_TRUE(business().OnPurchaseBusiness());
    // Runs every registered saving action and requires each to report success, so the record
    // reaches the file through the game's own saving.
    for (auto& action : gc().savingActions) ASSERT_TRUE(action());
    const auto saved = game::SerializationManager::LoadFile<game::ParcelCollectionSavableData>("_ParcelCollectionData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->isPurchased && saved->isReady && saved->isDoorOpen);
    // Buying opens the door but does not set the open status, so the two are saved as separate
    // facts.
    EXPECT_FALSE(saved->openStatus);

    const game::GameController* first = &gc();
    ASSERT_TRUE(EnterGameWorld());
    // The old controller has already started, so waiting for gameStarted alone would end at once.
    // The first pointer serves only for comparison, to tell that a new controller has taken over.
    ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
    Step(2);
    EXPECT_TRUE(business().businessSaveableData.isPurchased);
    EXPECT_TRUE(business().businessDoorTrigger->activeSelf());
    EXPECT_FALSE(business().businessProperties.lockParent->activeSelf());
    // Neither a purchase nor OpenForTest ran after the restart, so only the loaded record can have
    // started the customers.
    EXPECT_TRUE(customers().startSpawning);
    // A loaded game starts with an empty queue: its first customer comes within the first
    // frames of play and is still on its way.
    ASSERT_EQ(customers().customersList.size(), 1u);
    const auto* newcomer = customers().customersList.front()->GetComponent<game::WarehouseCustomer>();
    EXPECT_FALSE(newcomer->customerReachedToQueue);
    EXPECT_EQ(customers().customersInWaiting, 0);
}

TEST_F(Business, SavingBeforeTheLoadWritesNothing) {
    EnterMenuAndDismissNoInternet();
    auto* go = engine::GameObject::Create("Loose Business");
    auto* loose = go->AddComponent<game::ParcelCollectionManager>();
    // Gives the unloaded component a record that differs from an empty one, so a file written by
    // mistake would be found and would claim a purchase.
    loose->businessSaveableData.isPurchased = true;
    // Reports success although nothing is written, so a true result alone does not prove that a
    // file exists.
    EXPECT_TRUE(loose->SaveBusinessData());
    EXPECT_FALSE(game::SerializationManager::LoadFile<game::ParcelCollectionSavableData>("_ParcelCollectionData"));
}

}  // namespace
}  // namespace test
