// Pairs of bodies that sleep are kept without being read again each step; these cases
// check that the messages stay what they were when every pair was compared each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "MessageJournal.h"
#include "PhysicsFixture.h"

using namespace engine;
using test::V;

namespace {

auto& pairJournal = test::messageJournal;
using PairJournal = test::MessageJournal;

long CountOf(const std::string& line) { return std::count(pairJournal.begin(), pairJournal.end(), line); }

class SleepingPairsTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        pairJournal.clear();
    }
    Rigidbody* Parcel(const std::string& name, Vector3 at) {
        Rigidbody* rb = BodyBox(name, at, V(0.4f, 0.4f, 0.4f));
        rb->gameObject().AddComponent<PairJournal>();
        return rb;
    }
    bool SettleAll(const std::vector<Rigidbody*>& bodies, int frames = 64 * 20) {
        return RunUntil(frames, [&] {
            return std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); });
        });
    }
};

// Two parcels stacked on the floor fall asleep; their pairs last through a long sleep
// without a message, come back with stays (not a second enter) when woken, and end
// with one exit each when the top one is lifted away.
TEST_F(SleepingPairsTest, AStackKeepsItsPairsAsleepAndResumesThemWhenWoken) {
    Floor();
    Rigidbody* low = Parcel("Low", V(0, 0.2f, 0));
    Rigidbody* top = Parcel("Top", V(0, 0.61f, 0));
    ASSERT_TRUE(SettleAll({low, top}));
    EXPECT_EQ(CountOf("Low.CollisionEnter(Top)"), 1);
    EXPECT_EQ(CountOf("Top.CollisionEnter(Low)"), 1);
    pairJournal.clear();
    Step(64 * 5);
    EXPECT_TRUE(pairJournal.empty()) << pairJournal.front();

    top->WakeUp();
    Step(2);
    EXPECT_GT(CountOf("Top.CollisionStay(Low)"), 0);
    EXPECT_EQ(CountOf("Top.CollisionEnter(Low)"), 0);
    EXPECT_EQ(CountOf("Low.CollisionEnter(Top)"), 0);

    top->SetUseGravity(false);
    top->SetVelocity(V(0, 5, 0));
    Step(16);
    EXPECT_EQ(CountOf("Top.CollisionExit(Low)"), 1);
    EXPECT_EQ(CountOf("Low.CollisionExit(Top)"), 1);
    EXPECT_EQ(CountOf("Low.CollisionExit(Floor)"), 0) << "the lower one still lies on the floor";
}

// A sleeping parcel destroyed (or disabled) leaves without exits, as any collider does;
// its neighbour keeps its own pair with the floor, and a parcel put in its place enters anew.
TEST_F(SleepingPairsTest, ASleepingParcelTakenOutLeavesWithoutExits) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        EngineTest::TearDown();
        SetUp();
        Floor();
        Rigidbody* a = Parcel("A", V(0, 0.2f, 0));
        Rigidbody* b = Parcel("B", V(0.41f, 0.2f, 0));
        ASSERT_TRUE(SettleAll({a, b}));
        pairJournal.clear();
        if (destroy)
            Destroy(&a->gameObject());
        else
            a->gameObject().SetActive(false);
        Step(64);
        EXPECT_EQ(CountOf("B.CollisionExit(A)"), 0);
        EXPECT_EQ(CountOf("B.CollisionExit(Floor)"), 0);
        EXPECT_EQ(CountOf("A.CollisionExit(Floor)"), 0);
        pairJournal.clear();
        Parcel("C", V(0, 0.2f, 0));
        Step(4);
        EXPECT_EQ(CountOf("C.CollisionEnter(Floor)"), 1);
    }
}

// Taking one sleeping parcel out of a row moves another's contact into its place in
// Bullet's list: the rest keep their pairs through the move without a message, and the
// moved one still ends with one exit when lifted away.
TEST_F(SleepingPairsTest, ARowKeepsItsPairsWhenOneIsTakenOut) {
    for (int gone : {0, 2, 4}) {
        SCOPED_TRACE("taken out: " + std::to_string(gone));
        EngineTest::TearDown();
        SetUp();
        Floor();
        std::vector<Rigidbody*> row;
        for (int i = 0; i < 5; ++i) row.push_back(Parcel("P" + std::to_string(i), V(static_cast<float>(i), 0.2f, 0)));
        ASSERT_TRUE(SettleAll(row));
        pairJournal.clear();
        Destroy(&row[static_cast<std::size_t>(gone)]->gameObject());
        Step(64 * 3);
        EXPECT_TRUE(pairJournal.empty()) << pairJournal.front();
        for (int i = 0; i < 5; ++i) {
            if (i == gone) continue;
            Rigidbody* lifted = row[static_cast<std::size_t>(i)];
            pairJournal.clear();
            lifted->SetUseGravity(false);
            lifted->SetVelocity(V(0, 5, 0));
            Step(16);
            const std::string name = "P" + std::to_string(i);
            EXPECT_EQ(CountOf(name + ".CollisionExit(Floor)"), 1) << name;
            EXPECT_EQ(CountOf(name + ".CollisionEnter(Floor)"), 0) << name;
            EXPECT_EQ(static_cast<long>(pairJournal.size()), CountOf(name + ".CollisionExit(Floor)") +
                                                                 CountOf(name + ".CollisionStay(Floor)"))
                << "only the lifted one hears anything";
        }
    }
}

// Put to sleep while touching: no stays and no exit while it sleeps; a neighbour
// dropped on it wakes it, and the pair goes on with stays.
TEST_F(SleepingPairsTest, PutToSleepWhileTouchingThenWokenByANeighbour) {
    Floor();
    Rigidbody* parcel = Parcel("Parcel", V(0, 0.2f, 0));
    Step(32);
    ASSERT_EQ(CountOf("Parcel.CollisionEnter(Floor)"), 1);
    parcel->Sleep();
    pairJournal.clear();
    Step(64 * 3);
    EXPECT_TRUE(parcel->IsSleeping());
    EXPECT_TRUE(pairJournal.empty()) << pairJournal.front();

    Parcel("Dropped", V(0, 1.5f, 0));
    ASSERT_TRUE(RunUntil(64 * 2, [&] { return !parcel->IsSleeping(); })) << "the landing wakes it";
    Step(2);
    EXPECT_EQ(CountOf("Parcel.CollisionEnter(Dropped)"), 1);
    EXPECT_GT(CountOf("Parcel.CollisionStay(Floor)"), 0);
    EXPECT_EQ(CountOf("Parcel.CollisionEnter(Floor)"), 0);
    EXPECT_EQ(CountOf("Parcel.CollisionExit(Floor)"), 0);
}

// A trigger hears a sleeping body inside it every step, as before; moved out, the body
// leaves with one exit.
TEST_F(SleepingPairsTest, ATriggerKeepsHearingASleepingBodyInside) {
    Floor();
    GameObject* zone = TriggerBox("Zone", V(0, 0.5f, 0), V(2, 1, 2));
    zone->AddComponent<PairJournal>();
    Rigidbody* parcel = Parcel("Parcel", V(0, 0.2f, 0));
    ASSERT_TRUE(SettleAll({parcel}));
    pairJournal.clear();
    Step(10);
    EXPECT_EQ(CountOf("Zone.TriggerStay(Parcel)"), 10);
    EXPECT_EQ(CountOf("Parcel.CollisionStay(Floor)"), 0) << "its solid pair sleeps";

    pairJournal.clear();
    parcel->transform().SetPosition(V(5, 0.2f, 0));
    Step(4);
    EXPECT_EQ(CountOf("Zone.TriggerExit(Parcel)"), 1);
    EXPECT_EQ(CountOf("Parcel.TriggerExit(Zone)"), 1);
    EXPECT_FALSE(parcel->IsSleeping()) << "moved by game code, it is awake";

    // The volume moved onto a sleeping parcel, and off it again.
    ASSERT_TRUE(SettleAll({parcel}));
    pairJournal.clear();
    zone->transform().SetPosition(V(5, 0.5f, 0));
    Step(2);
    EXPECT_EQ(CountOf("Zone.TriggerEnter(Parcel)"), 1);
    zone->transform().SetPosition(V(-5, 0.5f, 0));
    Step(2);
    EXPECT_EQ(CountOf("Zone.TriggerExit(Parcel)"), 1);
}

// Sleeping parcels in a still volume go on hearing it each step, among the pairs that
// move, in instance-id order, the lower one's side first.
TEST_F(SleepingPairsTest, AStillVolumeSendsItsSleepersStaysInOrderAmongTheMoving) {
    Floor();
    GameObject* zone = TriggerBox("Zone", V(0, 0.5f, 0), V(4, 1, 4));
    zone->AddComponent<PairJournal>();
    Rigidbody* p0 = Parcel("P0", V(-1, 0.2f, 0));
    Rigidbody* p1 = BodyBox("P1", V(0, 0.3f, 1), V(0.4f, 0.4f, 0.4f), true);
    p1->gameObject().AddComponent<PairJournal>();
    Rigidbody* p2 = Parcel("P2", V(1, 0.2f, 0));
    ASSERT_TRUE(SettleAll({p0, p2}));
    const std::vector<std::string> each = {"Zone.TriggerStay(P0)", "P0.TriggerStay(Zone)", "Zone.TriggerStay(P1)",
                                           "P1.TriggerStay(Zone)", "Zone.TriggerStay(P2)", "P2.TriggerStay(Zone)"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        p1->transform().SetPosition(V(0.01f * static_cast<float>(i), 0.3f, 1));  // the moving one
        pairJournal.clear();
        Step(1);
        EXPECT_EQ(pairJournal, each);
    }
    EXPECT_TRUE(p0->IsSleeping());
    EXPECT_TRUE(p2->IsSleeping());
}

// Switches a collider off as soon as its object hears a trigger's stay.
class SwitchOffOnStay : public Behaviour {
public:
    Collider* target = nullptr;
    void OnTriggerStay(Collider&) override {
        if (target) target->SetEnabled(false);
        target = nullptr;
    }
};

// What happens to a sleeper's stays in a still volume when a collider of its pair
// changes: switched off by another listener in the middle of the step's stays it hears
// nothing more, at once and without an exit; switched on again it enters anew. A collider
// added to a sleeper's body enters, and the body's own pair goes on with stays.
TEST_F(SleepingPairsTest, ASleepersStaysInAStillVolumeFollowItsColliders) {
    Floor();
    GameObject* zone = TriggerBox("Zone", V(0, 0.5f, 0), V(4, 1, 4));
    zone->AddComponent<PairJournal>();
    Rigidbody* p0 = Parcel("P0", V(-1, 0.2f, 0));
    Rigidbody* p1 = Parcel("P1", V(0, 0.2f, 0));
    Rigidbody* p2 = Parcel("P2", V(1, 0.2f, 0));
    ASSERT_TRUE(SettleAll({p0, p1, p2}));
    Step(2);

    auto* switcher = p0->gameObject().AddComponent<SwitchOffOnStay>();
    auto* lastBox = p2->GetComponent<BoxCollider>();
    switcher->target = lastBox;
    pairJournal.clear();
    Step(1);
    EXPECT_EQ(pairJournal, (std::vector<std::string>{"Zone.TriggerStay(P0)", "P0.TriggerStay(Zone)",
                                                     "Zone.TriggerStay(P1)", "P1.TriggerStay(Zone)"}));
    pairJournal.clear();
    Step(4);
    EXPECT_EQ(CountOf("Zone.TriggerStay(P2)"), 0);
    EXPECT_EQ(CountOf("Zone.TriggerExit(P2)"), 0) << "a collider switched off leaves without exits";
    EXPECT_EQ(CountOf("Zone.TriggerStay(P1)"), 4);

    lastBox->SetEnabled(true);
    pairJournal.clear();
    Step(2);
    EXPECT_EQ(CountOf("Zone.TriggerEnter(P2)"), 1);

    ASSERT_TRUE(SettleAll({p0, p1, p2}));
    Step(2);
    GameObject* arm = GameObject::Create("Arm");
    arm->transform().SetParent(&p1->transform(), false);
    arm->transform().SetLocalPosition(V(0, 0.3f, 0));
    arm->AddComponent<BoxCollider>()->SetSize(V(0.2f, 0.2f, 0.2f));
    pairJournal.clear();
    Step(3);
    EXPECT_EQ(CountOf("Zone.TriggerEnter(Arm)"), 1);
    EXPECT_EQ(CountOf("Zone.TriggerEnter(P1)"), 0);
    EXPECT_EQ(CountOf("Zone.TriggerExit(P1)"), 0);
    EXPECT_EQ(CountOf("Zone.TriggerStay(P1)"), 3);
    EXPECT_EQ(CountOf("Zone.TriggerStay(P0)"), 3);
}

// A volume carried by a body (an item being placed) that stands still hears a static
// block moved out of it: only a sleeping body lets a still volume skip the check.
TEST_F(SleepingPairsTest, AStillVolumeOnABodyHearsAStaticBlockLeave) {
    Rigidbody* item = BodyBox("Item", V(0, 1, 0), V(1, 1, 1));
    item->SetUseGravity(false);
    item->GetComponent<BoxCollider>()->SetIsTrigger(true);
    item->gameObject().AddComponent<PairJournal>();
    GameObject* block = Box("Block", V(0, 1, 0), V(0.3f, 0.3f, 0.3f));
    Step(4);
    ASSERT_EQ(CountOf("Item.TriggerEnter(Block)"), 1);
    block->transform().SetPosition(V(0.7f, 1, 0));  // apart, their bounds still overlapping
    Step(4);
    EXPECT_EQ(CountOf("Item.TriggerExit(Block)"), 1);
}

// What wakes a sleeping parcel: a kinematic pusher moving into it, the static collider
// under it moving away, game code moving it, and becoming kinematic (being picked up).
TEST_F(SleepingPairsTest, SleepingParcelsWakeWhenSomethingMovesThem) {
    struct Case {
        const char* name;
        void (*act)(Rigidbody& parcel, GameObject& floor, Rigidbody& pusher);
    };
    const Case cases[] = {
        {"pusher", [](Rigidbody&, GameObject&, Rigidbody& pusher) {
             pusher.transform().SetPosition(V(0.35f, 0.2f, 0));
         }},
        {"floor moved", [](Rigidbody&, GameObject& floor, Rigidbody&) {
             floor.transform().SetPosition(V(0, -3.0f, 0));
         }},
        {"moved by game code", [](Rigidbody& parcel, GameObject&, Rigidbody&) {
             parcel.transform().SetPosition(V(0, 1.0f, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTest::TearDown();
        SetUp();
        GameObject* floor = Box("Floor", V(0, -0.5f, 0), V(4, 1, 4));
        Rigidbody* parcel = Parcel("Parcel", V(0, 0.2f, 0));
        Rigidbody* pusher = BodyBox("Pusher", V(3, 0.2f, 0), V(0.4f, 0.4f, 0.4f), true);
        ASSERT_TRUE(SettleAll({parcel}));
        c.act(*parcel, *floor, *pusher);
        ASSERT_TRUE(RunUntil(4, [&] { return !parcel->IsSleeping(); }));
    }
    // Picked up: kinematic bodies are not asleep and carry no stale pair.
    EngineTest::TearDown();
    SetUp();
    Floor();
    Rigidbody* parcel = Parcel("Picked", V(2, 0.2f, 2));
    ASSERT_TRUE(SettleAll({parcel}));
    parcel->SetIsKinematic(true);
    EXPECT_FALSE(parcel->IsSleeping());
    parcel->transform().SetPosition(V(2, 3, 2));
    Step(4);
    // Put down again, it lands on the floor as a new pair.
    pairJournal.clear();
    parcel->SetIsKinematic(false);
    ASSERT_TRUE(RunUntil(64 * 2, [&] { return CountOf("Picked.CollisionEnter(Floor)") > 0; }));
    Step(8);
    EXPECT_EQ(CountOf("Picked.CollisionEnter(Floor)"), 1);
}

// A still kinematic body (a placed item, a rack) lets what rests on it sleep; moving
// again it wakes them, and once it stops it pushes nothing with its old speed.
TEST_F(SleepingPairsTest, ParcelsOnAStillKinematicBodySleepAndWakeWhenItMoves) {
    Floor();
    Rigidbody* table = BodyBox("Table", V(0, 0.25f, 0), V(3, 0.5f, 3), true);
    Rigidbody* parcel = Parcel("Parcel", V(0, 0.71f, 0));
    ASSERT_TRUE(SettleAll({parcel})) << "an awake kinematic body wakes what it touches every step";

    for (int i = 1; i <= 30; ++i) {
        table->transform().SetPosition(V(0.02f * static_cast<float>(i), 0.25f, 0));
        Step(1);
        if (i == 2) {
            EXPECT_FALSE(parcel->IsSleeping()) << "the table's move wakes it";
        }
    }
    pairJournal.clear();
    Rigidbody* dropped = Parcel("Dropped", V(-0.8f, 1.2f, -0.8f));
    ASSERT_TRUE(RunUntil(64 * 2, [&] { return CountOf("Dropped.CollisionEnter(Table)") > 0; }));
    Step(16);
    EXPECT_NEAR(dropped->velocity().x, 0.0f, 0.05f) << "the stopped table still pushes with its last speed";
    EXPECT_NEAR(dropped->transform().position().x, -0.8f, 0.05f);
    EXPECT_TRUE(SettleAll({parcel, dropped}));
}

// A body put to sleep as it is made (an item restored where it was saved) joins the world
// asleep and stays where it is, even in the air, until something wakes or pushes it.
TEST_F(SleepingPairsTest, ABodyPutToSleepAsItIsMadeJoinsAsleep) {
    struct Case {
        const char* name;
        void (*after)(Rigidbody& body);
        bool asleep;
    };
    const Case cases[] = {
        {"left alone", [](Rigidbody&) {}, true},
        {"woken", [](Rigidbody& b) { b.WakeUp(); }, false},
        {"given a speed", [](Rigidbody& b) { b.SetVelocity(V(1, 0, 0)); }, false},
        {"pushed", [](Rigidbody& b) { b.AddForce(V(0, 50, 0)); }, false},
    };
    for (const Case& c : cases) {
        for (const bool inactive : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inactive ? ", made inactive" : ""));
            EngineTest::TearDown();
            SetUp();
            Floor();
            GameObject* go = GameObject::Create("Restored");
            go->transform().SetPosition(V(0, 2, 0));
            if (inactive) go->SetActive(false);
            go->AddComponent<BoxCollider>()->SetSize(V(0.4f, 0.4f, 0.4f));
            auto* rb = go->AddComponent<Rigidbody>();
            rb->Sleep();
            c.after(*rb);
            if (inactive) go->SetActive(true);
            Step(32);
            EXPECT_EQ(rb->IsSleeping(), c.asleep);
            if (c.asleep) {
                EXPECT_NEAR(go->transform().position().y, 2.0f, 1e-4f);
            } else {
                EXPECT_LT(go->transform().position().y, 1.9f);
            }
        }
    }
}

// A collider made before its object's rigid body is static for a moment: that wakes
// nothing. A static collider put down beside a sleeping parcel still wakes it.
TEST_F(SleepingPairsTest, OnlyStaticCollidersThatStayStaticWakeTheirNeighbours) {
    Floor();
    Rigidbody* parcel = Parcel("Parcel", V(0, 0.2f, 0));
    ASSERT_TRUE(SettleAll({parcel}));
    GameObject* item = GameObject::Create("Item");
    item->transform().SetPosition(V(0.41f, 0.2f, 0));
    item->AddComponent<BoxCollider>()->SetSize(V(0.4f, 0.4f, 0.4f));
    item->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(4);
    EXPECT_TRUE(parcel->IsSleeping());

    Box("Wall", V(-0.41f, 0.2f, 0), V(0.4f, 0.4f, 0.4f));
    Step(1);
    EXPECT_FALSE(parcel->IsSleeping());
}

// A tipped-out heap of parcels comes to rest and sleeps: a heap is one island, asleep
// only once every parcel in it is still.
TEST_F(SleepingPairsTest, AHeapOfParcelsFallsAsleep) {
    Box("Floor", V(0, -0.5f, 0), V(20, 1, 20));
    std::vector<Rigidbody*> heap;
    for (int i = 0; i < 36; ++i)
        heap.push_back(BodyBox("Heap", V(0.45f * static_cast<float>(i % 3) + 0.05f * static_cast<float>(i % 4),
                                         0.2f + 0.45f * static_cast<float>(i / 9),
                                         0.45f * static_cast<float>((i / 3) % 3)),
                               V(0.5f, 0.4f, 0.5f)));
    EXPECT_TRUE(SettleAll(heap, 64 * 30)) << "still moving after 30 s";
}

}  // namespace

namespace {

// Only moved colliders are synced: a change anywhere on a collider's parent chain, or to
// its layer, must still reach the world by the next frame's queries.
class MovedListTest : public test::PhysicsTest {
protected:
    // Whose collider a ray straight down at x hits, or "" for none.
    static std::string HitAt(float x, int layerMask = Physics::AllLayers) {
        const auto hit = Physics::Raycast(V(x, 10, 0), V(0, -1, 0), 20.0f, layerMask);
        return hit && hit->collider ? hit->collider->gameObject().name() : "";
    }
};

TEST_F(MovedListTest, ChangesAnywhereOnTheChainReachTheWorld) {
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent", &grand->transform());
    GameObject* shelf = Box("Shelf", V(0, 1, 0), V(1, 0.2f, 1), &parent->transform());
    Step(2);
    ASSERT_EQ(HitAt(0), "Shelf");

    grand->transform().SetPosition(V(5, 0, 0));  // two levels up
    Step(1);
    EXPECT_EQ(HitAt(0), "");
    EXPECT_EQ(HitAt(5), "Shelf");

    // Moved under another parent: the new one carries it, the old one no longer does.
    GameObject* other = GameObject::Create("Other");
    parent->transform().SetParent(&other->transform(), true);
    Step(1);
    other->transform().SetPosition(V(-3, 0, 0));
    Step(1);
    EXPECT_EQ(HitAt(2), "Shelf");
    grand->transform().SetPosition(V(0, 0, 0));
    Step(1);
    EXPECT_EQ(HitAt(2), "Shelf");

    // A layer change on a collider nothing moved.
    shelf->SetLayer(5);
    Step(1);
    EXPECT_EQ(HitAt(2, ~(1 << 5)), "");
    EXPECT_EQ(HitAt(2), "Shelf");
}

TEST_F(MovedListTest, ASleepingParcelsLayerChangeAndAMovedThenDestroyedCollider) {
    Box("Pad", V(8, -0.5f, 0), V(1, 1, 1));
    Rigidbody* parcel = BodyBox("Parcel", V(8, 0.2f, 0), V(0.4f, 0.4f, 0.4f));
    ASSERT_TRUE(RunUntil(64 * 15, [&] { return parcel->IsSleeping(); }));
    ASSERT_EQ(HitAt(8), "Parcel");
    parcel->gameObject().SetLayer(5);
    Step(1);
    EXPECT_EQ(HitAt(8, ~(1 << 5)), "Pad");
    EXPECT_TRUE(parcel->IsSleeping()) << "a layer is no reason to wake";

    // Moved and destroyed in one frame: the moved list forgets it.
    GameObject* crate = Box("Crate", V(-8, 0, 0), V(1, 1, 1));
    Step(1);
    crate->transform().SetPosition(V(-9, 0, 0));
    Destroy(crate);
    Step(2);
    EXPECT_EQ(HitAt(-9), "");
}

}  // namespace
