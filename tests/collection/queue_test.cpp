// The walk-in customers' queue in the game world: arrivals take the lowest free slot, the
// head is served or rejected at the counter, and a second later everyone waiting moves up,
// also a customer still in its first second. Every frame no two customers share a slot,
// and a customer stands at the counter exactly when it holds slot 0.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/collection/CollectionFixture.h"

namespace test {
namespace {

// ArriveNone asks for a customer while the queue is full and expects none. Accept and Reject need
// a customer at the counter, so a Settle normally comes before them.
enum class Act { Arrive, ArriveNone, Settle, Accept, Reject, Wait };

// The trailing underscore keeps the type apart from the fixture's Step function, which is called
// in the same scope.
struct Step_ {
    Act act;
    double seconds = 0.0;  // Wait only
};

// After the steps, each customer (by arrival order) holds this slot in this state; a
// customer that left holds none (-1).
struct Expect {
    // Compared only for customers that stay. For a Leaving entry the test checks directly that no
    // slot holds the customer.
    int slot;
    Status status;
};

struct QueueCase {
    const char* name;
    std::vector<Step_> steps;
    // One entry for each arrival, including those that left, since the test requires both lists to
    // have the same length.
    std::vector<Expect> expected;
};

// googletest finds this overload through the type's namespace and prints the case's name in
// failure messages, not the raw bytes of the struct.
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class QueueTable : public CollectionTest, public testing::WithParamInterface<QueueCase> {
protected:
    // In order of arrival, so that an index here matches the index in the expected list. The
    // entries are Refs because a customer that left may be destroyed while the case still runs.
    std::vector<engine::Ref<game::WarehouseCustomer>> arrived;
    // Broken rules are collected and not asserted on the spot, so the case runs on to its end. A
    // lasting fault is added again in each frame, and the first entry tells where it began.
    std::vector<std::string> faults;

    // The slot that holds the customer, or -1.
    int SlotOf(const game::WarehouseCustomer* c) {
        // Searches the manager's slots and does not use the customer's own queueIndex, so that the
        // two records can be compared with each other.
        const auto& q = customers().counterQueue;
        for (size_t i = 0; i < q.size(); ++i)
            if (q[i].queCustomerRef.Get() == &c->gameObject()) return static_cast<int>(i);
        return -1;
    }

    // Looks at the queue from both sides: no customer may be held by two slots, and each
    // customer's own index must match the slot that holds it. Both are needed, since either record
    // could be wrong while the other looks right.
    void CheckInvariants() {
        std::set<const engine::GameObject*> holders;
        for (const game::CounterPoint& p : customers().counterQueue) {
            // Free slots are skipped, as several of them may have no customer and would look like
            // duplicates.
            if (!p.isOccupied) continue;
            if (!holders.insert(p.queCustomerRef.Get()).second) faults.push_back("two slots hold one customer");
        }
        std::set<int> slots;
        for (const auto& ref : arrived) {
            const game::WarehouseCustomer* c = ref.Get();
            // A customer that is gone or on its way out has no claim to a slot, whatever index it
            // still carries.
            if (!c || c->customerStatus == Status::Leaving) continue;
            const int slot = SlotOf(c);
            if (slot != c->queueIndex) faults.push_back(c->gameObject().name() + " walks to a slot it does not hold");
            if (!slots.insert(c->queueIndex).second) faults.push_back("two customers share slot " + std::to_string(c->queueIndex));
            // Compares two truths, so a mismatch in either direction is a fault. A customer still
            // walking to slot 0 passes, as both sides are false. One standing in slot 0 as InQueue
            // fails, and so does one AtCounter in slot 1.
            if ((c->customerStatus == Status::AtCounter) != (slot == 0 && Settled(c)))
                faults.push_back(c->gameObject().name() + " at the counter without slot 0 or the other way");
        }
    }

    // Checks after every single frame, so that a slot held twice for only a moment during a move
    // is caught too.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            CheckInvariants();
        }
    }

    // Returns without stepping when everyone already stands or leaves, and a destroyed customer
    // counts as settled. Right after an accept the waiting customers are still InQueue, so this
    // would return before they move up; that is why the cases wait 1.2 s first. The limit of 3000
    // frames is about 47 s.
    bool SettleAll() {
        for (int i = 0; i < 3000; ++i) {
            bool all = true;
            for (const auto& ref : arrived)
                if (const game::WarehouseCustomer* c = ref.Get(); c && !Settled(c)) all = false;
            if (all) return true;
            Run(1);
        }
        return false;
    }

    // Null while nobody is at the counter, for instance when the next customer is still walking
    // up.
    game::WarehouseCustomer* Head() { return customers().GetCustomerAtCounter(); }
};

TEST_P(QueueTable, SlotsAndStates) {
    EnterAsReturningPlayer();
    OpenForTest();
    const QueueCase& c = GetParam();
    for (const Step_& s : c.steps) {
        switch (s.act) {
            case Act::Arrive: {
                game::WarehouseCustomer* customer = Arrive();
                ASSERT_NE(customer, nullptr) << "a slot was free";
                // Added before the check at the end of the step, so the newcomer's slot is
                // examined from its first frame on.
                arrived.emplace_back(customer);
                break;
            }
            case Act::ArriveNone: {
                // A timer at 0 makes a customer due in the next frame. With the queue full, the
                // timer is set to 5 s and may lose a frame or so of it, hence the bound of 4.9.
                const float before = customers().spawningTimer = 0.0f;
                Step();
                EXPECT_GT(customers().spawningTimer, before + 4.9f) << "a full queue waits 5 s";
                // Parks the timer again; otherwise a customer would arrive unasked 5 s later, as
                // soon as a slot is free.
                customers().spawningTimer = 100000.0f;
                break;
            }
            case Act::Settle: ASSERT_TRUE(SettleAll()); break;
            case Act::Accept:
            case Act::Reject: {
                // Read before the decision, because afterwards this customer is no longer found at
                // the counter.
                game::WarehouseCustomer* head = Head();
                ASSERT_NE(head, nullptr) << "the head of the queue is at the counter";
                panel().CustomerAccept(s.act == Act::Accept);
                EXPECT_EQ(panel().customerAtCounter.Get(), head);
                break;
            }
            // The fraction of a frame is cut off: 1.2 s give 76 frames, 0.5 s give 32 and 0.7 s
            // give 44.
            case Act::Wait: Run(static_cast<int>(s.seconds * 64.0)); break;
        }
        // Also covers the steps that take no frame, such as Accept, whose effect on the slots must
        // be consistent at once.
        CheckInvariants();
    }
    ASSERT_TRUE(SettleAll());
    // The message is built only when the check fails, so front is never called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(arrived.size(), c.expected.size());
    for (size_t i = 0; i < arrived.size(); ++i) {
        const game::WarehouseCustomer* customer = arrived[i].Get();
        const Expect& e = c.expected[i];
        if (e.status == Status::Leaving) {
            // Both outcomes are right: the customer may still be walking out or may already be
            // destroyed, depending on how long the case ran.
            EXPECT_TRUE(!customer || customer->customerStatus == Status::Leaving) << "customer " << i;
            if (customer) {
                EXPECT_EQ(SlotOf(customer), -1) << "customer " << i;
            }
            continue;
        }
        ASSERT_NE(customer, nullptr) << "customer " << i;
        EXPECT_EQ(SlotOf(customer), e.slot) << "customer " << i;
        // The slot and the customer's own index are checked separately, since the move up has to
        // change both.
        EXPECT_EQ(customer->queueIndex, e.slot) << "customer " << i;
        EXPECT_EQ(customer->customerStatus, e.status) << "customer " << i;
    }
    // Whoever is at the counter put its item there, with a box beside it.
    if (game::WarehouseCustomer* head = Head()) {
        // The desk keeps its own reference to the customer, which has to follow when the queue
        // moves up.
        EXPECT_EQ(desk().CustomerAtCounter.Get(), head);
        ASSERT_NE(head->spawnedItem.Get(), nullptr);
        EXPECT_EQ(head->spawnedItem->transform().parent(), desk().CounterPlacerPoint.Get());
    }
}

constexpr Step_ kArrive{Act::Arrive}, kSettle{Act::Settle}, kAccept{Act::Accept}, kReject{Act::Reject},
    kFull{Act::ArriveNone};
constexpr Step_ Wait(double s) { return {Act::Wait, s}; }

// The 1.2 s after each decision outlast the second before the queue moves up. In FullQueueMovesUp
// the head leaves slot 0, the other three go from 1, 2, 3 to 0, 1, 2, and the fifth arrival takes
// the freed slot 3. In MidSetUp the second customer arrives 0.5 s after the accept, so it is about
// half a second old when the move comes.
INSTANTIATE_TEST_SUITE_P(
    Queue, QueueTable,
    testing::Values(
        QueueCase{"One", {kArrive, kSettle}, {{0, Status::AtCounter}}},
        QueueCase{"OneServed", {kArrive, kSettle, kAccept, Wait(1.2)}, {{-1, Status::Leaving}}},
        QueueCase{"ThreeInLine", {kArrive, kArrive, kArrive, kSettle},
                  {{0, Status::AtCounter}, {1, Status::InQueue}, {2, Status::InQueue}}},
        QueueCase{"ThreeHeadServed", {kArrive, kArrive, kArrive, kSettle, kAccept, Wait(1.2), kSettle},
                  {{-1, Status::Leaving}, {0, Status::AtCounter}, {1, Status::InQueue}}},
        QueueCase{"ThreeHeadRejected", {kArrive, kArrive, kArrive, kSettle, kReject, Wait(1.2), kSettle},
                  {{-1, Status::Leaving}, {0, Status::AtCounter}, {1, Status::InQueue}}},
        QueueCase{"ThreeServedInTurn",
                  {kArrive, kArrive, kArrive, kSettle, kAccept, Wait(1.2), kSettle, kReject, Wait(1.2), kSettle},
                  {{-1, Status::Leaving}, {-1, Status::Leaving}, {0, Status::AtCounter}}},
        QueueCase{"FullQueueWaits", {kArrive, kArrive, kArrive, kArrive, kFull, kSettle},
                  {{0, Status::AtCounter}, {1, Status::InQueue}, {2, Status::InQueue}, {3, Status::InQueue}}},
        QueueCase{"FullQueueMovesUp", {kArrive, kArrive, kArrive, kArrive, kSettle, kAccept, Wait(1.2), kArrive, kSettle},
                  {{-1, Status::Leaving},
                   {0, Status::AtCounter},
                   {1, Status::InQueue},
                   {2, Status::InQueue},
                   {3, Status::InQueue}}},
        // Served with a second customer still in its set-up second when the queue moves up:
        // it takes slot 0 and ends at the counter, where accept finds it.
        QueueCase{"MidSetUp", {kArrive, kSettle, kAccept, Wait(0.5), kArrive, Wait(0.7), kSettle, kAccept, Wait(1.2)},
                  {{-1, Status::Leaving}, {-1, Status::Leaving}}}),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// ---- spawn timing and the start-up checks ----------------------------------------------

TEST_F(CollectionTest, SpawnIntervalLiesAroundItsCentre) {
    EnterAsReturningPlayer();
    struct Range {
        float centre, low, high;
    };
    // The draw lies within 2 of the centre but never below 0: a centre of 10 gives 8 to 12, and a
    // centre of 1 gives 0 to 3. The negative centre checks that no negative delay comes out.
    for (const Range r : {Range{10.0f, 8.0f, 12.0f}, Range{1.0f, 0.0f, 3.0f}, Range{-3.0f, 0.0f, 5.0f}}) {
        customers().appproxCustomerSpawnDelay = r.centre;
        // The interval is random, so one draw would prove little; 200 draws make a value outside
        // the range likely to show.
        for (int i = 0; i < 200; ++i) {
            const float v = customers().DrawSpawnInterval();
            ASSERT_GE(v, r.low) << r.centre;
            ASSERT_LE(v, r.high) << r.centre;
        }
    }
}

TEST_F(CollectionTest, BadSetUpIsRefusedAtStartWithALogLine) {
    EnterAsReturningPlayer();
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing. Each one spoils a
        // single part of an otherwise working set-up, so the log line can be tied to that part.
        void (*spoil)(game::WarehouseCustomerManager&);
        const char* line;
    };
    const Case cases[] = {
        {"no customers", [](game::WarehouseCustomerManager& m) { m.availableCustomers.clear(); },
         "no customer template with an item"},
        {"no spawn points", [](game::WarehouseCustomerManager& m) { m.customerSpawnPoints.clear(); }, "no spawn points"},
        {"no exit points", [](game::WarehouseCustomerManager& m) { m.customerExitPoints.clear(); }, "no exit points"},
        {"template without item",
         [](game::WarehouseCustomerManager& m) {
             // This template builds a customer component but gives it no item. Its name must
             // appear in the log line, so that the faulty template can be found.
             m.availableCustomers = {engine::Prefab{"EmptyHanded", [](engine::Scene&, const engine::PrefabArgs& a) {
                                                        auto* go = engine::GameObject::Create("EmptyHanded", a.parent);
                                                        go->AddComponent<game::WarehouseCustomer>();
                                                        return go;
                                                    }}};
         },
         "the customer template EmptyHanded brings no item"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so a line logged by an earlier case cannot satisfy this one.
        engine::LogCapture log;
        auto* go = engine::GameObject::Create(std::string("Spoilt ") + c.name);
        // Kept inactive while the fields are filled, so that the start-up check runs on the
        // finished set-up and not on an empty component.
        go->SetActive(false);
        auto* m = go->AddComponent<game::WarehouseCustomerManager>();
        // Copied from the manager of the running world, which is known to create customers;
        // whatever is refused below is due to the spoilt part.
        m->availableCustomers = customers().availableCustomers;
        m->counterQueue = customers().counterQueue;
        m->customerSpawnPoints = customers().customerSpawnPoints;
        m->customerExitPoints = customers().customerExitPoints;
        c.spoil(*m);
        go->SetActive(true);
        Step(2);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.line)) << c.name;
        EXPECT_FALSE(m->CanCreateCustomers()) << c.name;
        // Switches on everything that would normally bring customers, to show that the refusal
        // holds afterwards and is more than a log line.
        m->UpdateGameStatus(true);
        m->OnOpenBusiness(true);
        Step(5);
        EXPECT_TRUE(m->customersList.empty()) << c.name;
        engine::Destroy(go);
        // Gives the destruction a frame to take effect before the next case builds its own
        // manager.
        Step();
    }
}

}  // namespace
}  // namespace test
