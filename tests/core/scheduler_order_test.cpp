// Where the scheduler's queues could reorder or lose work: same-instant delayed calls,
// routines that start and stop within one frame, and mixed waits coming due together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives the engine's delayed calls and coroutines frame by frame and compares the sequence in
// which they ran with the exact sequence expected. The registered methods and the routines of
// Orders push their names or tags into one shared list, which SetUp empties before a test since it
// outlives the fixture object. A test queues work through Invoke or StartCoroutine, advances
// frames with Step and then reads the list. Because whole lists are compared, an extra, missing or
// swapped entry fails the test.
std::vector<std::string> order;

class Orders : public Behaviour {
public:
    void Awake() override {
        // The lambda copies the pointer n, which points to a string literal, so it stays valid
        // long after this loop ends.
        for (const char* n : {"A", "B", "C"}) RegisterMethod(n, [n] { order.push_back(n); });
        RegisterMethod("CancelC", [this] {
            order.push_back("CancelC");
            CancelInvoke("C");
        });
        RegisterMethod("AddA", [this] {
            order.push_back("AddA");
            Invoke("A", 0.0);  // asked for during the pass: next frame
        });
    }
    // The tag is taken by value so that the coroutine owns its copy while suspended; a reference
    // to the caller's temporary would dangle by the time it is pushed. All five kinds are expected
    // to come due on the next frame.
    Routine Tagged(std::string tag, int kind) {
        switch (kind) {
            case 0: co_await NextFrame(); break;
            case 1: co_await Frames(1); break;
            case 2: co_await Seconds(0.0); break;
            // The frame number is captured when the wait begins, and the strict comparison keeps
            // the wait going within that same frame: begun in frame 10, it ends in frame 11.
            case 3: co_await Until([f = Time::frameCount()] { return Time::frameCount() > f; }); break;
            case 4: co_await RealSeconds(0.0); break;
        }
        order.push_back(tag);
    }
    // Takes a pointer because the victim is started after this routine, so its handle is not known
    // yet. It is read only after the wait, and must still exist then.
    Routine Stopper(RoutineHandle* victim) {
        co_await NextFrame();
        StopCoroutine(*victim);
        order.push_back("stopper");
    }
    Routine TimedThenNextFrame(std::string tag) {
        co_await Seconds(0.0);
        co_await NextFrame();
        order.push_back(tag);
    }
    Routine Forever(std::string tag) {
        for (;;) {
            co_await Seconds(0.01);
            order.push_back(tag);
        }
    }
};

// Starts a one-frame routine from its first Update, before that frame's routines run.
class UpdateStarter : public Behaviour {
public:
    Orders* target = nullptr;
    void Update() override {
        if (target) target->StartCoroutine(target->Tagged("late", 0));
        // Cleared so that later Updates do not start further routines.
        target = nullptr;
    }
};

class SchedulerOrderTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        order.clear();
        o = GameObject::Create("o")->AddComponent<Orders>();
    }
    Orders* o = nullptr;
};

// "A" is pending twice, and both entries must fire: one at 0.125, the other at 0.25 between "C"
// and "B".
TEST_F(SchedulerOrderTest, DelayedCallsDueAtOneInstantKeepTheOrderAskedFor) {
    o->Invoke("C", 0.25);
    o->Invoke("A", 0.25);
    o->Invoke("B", 0.25);
    o->Invoke("A", 0.125);  // earlier due: first, whatever the order it was asked in
    Step(64);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "A", "B"}));
}

TEST_F(SchedulerOrderTest, ACallCancelledOrAddedDuringThePassIsHonoured) {
    o->Invoke("CancelC", 0.0);
    o->Invoke("C", 0.0);
    o->Invoke("AddA", 0.0);
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"CancelC", "AddA"}));
    EXPECT_TRUE(o->IsInvoking("A"));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"CancelC", "AddA", "A"}));
    EXPECT_FALSE(o->IsInvoking());
}

TEST_F(SchedulerOrderTest, RepeatingCallsCancelledFromOutsideStop) {
    o->InvokeRepeating("A", 0.0, 1.0 / 64.0);
    o->InvokeRepeating("B", 0.0, 1.0 / 64.0);
    Step(2);
    o->CancelInvoke("A");
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A", "B", "B", "B"}));
}

TEST_F(SchedulerOrderTest, ARoutineStartedAndStoppedInOneFrameNeverResumes) {
    const RoutineHandle h = o->StartCoroutine(o->Tagged("stopped", 0));
    EXPECT_TRUE(h);
    o->StopCoroutine(h);
    const RoutineHandle timed = o->StartCoroutine(o->Tagged("timed", 2));
    o->StopCoroutine(timed);
    o->StartCoroutine(o->Tagged("kept", 0));
    Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"kept"}));
}

// The second Step shows that the victim was really stopped and not just put off by a frame.
TEST_F(SchedulerOrderTest, ARoutineStoppedByOneResumedBeforeItInTheSamePass) {
    RoutineHandle victim;
    o->StartCoroutine(o->Stopper(&victim));
    victim = o->StartCoroutine(o->Tagged("victim", 0));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"stopper"}));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"stopper"}));
}

// The kinds start in the order 3, 2, 0, 4, 1, so resuming them grouped by kind of wait would break
// the expected list.
TEST_F(SchedulerOrderTest, MixedWaitsDueTogetherResumeInStartOrder) {
    o->StartCoroutine(o->Tagged("until", 3));
    o->StartCoroutine(o->Tagged("seconds", 2));
    o->StartCoroutine(o->Tagged("frame", 0));
    o->StartCoroutine(o->Tagged("real", 4));
    o->StartCoroutine(o->Tagged("frames", 1));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"until", "seconds", "frame", "real", "frames"}));
}

TEST_F(SchedulerOrderTest, OneFrameWaitsBegunOutOfStartOrderResumeInStartOrder) {
    // "late" begins its one-frame wait in Update; the older routine begins its own after
    // that, when its timed wait ends in the same frame.
    o->StartCoroutine(o->TimedThenNextFrame("early"));
    GameObject::Create("starter")->AddComponent<UpdateStarter>()->target = o;
    Step();
    // Neither one-frame wait may end in the frame in which it began.
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
}

// The routine's 0.01 s wait ends once per frame here, giving two entries. Switching the object off
// ends the routine for good: switching it on again does not revive it, so four more frames add
// nothing.
TEST_F(SchedulerOrderTest, DeactivationStopsIdleTimedRoutines) {
    o->StartCoroutine(o->Forever("x"));
    Step(2);
    EXPECT_EQ(order.size(), 2u);
    o->gameObject().SetActive(false);
    o->gameObject().SetActive(true);
    Step(4);
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
