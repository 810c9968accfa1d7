#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "PhysicsFixture.h"

using namespace engine;
using test::V;

namespace {

std::vector<std::string> journal;

// Writes "<object>.<message>(<other object>)" for every message it gets.
class Recorder : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override {
        Note("CollisionEnter", *c.collider);
        lastCollision = c;
    }
    void OnCollisionStay(Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(Collision& c) override { Note("CollisionExit", *c.collider); }
    Collision lastCollision;

private:
    void Note(const char* what, Collider& other) {
        journal.push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

// One object's messages, with repeats folded into "...".
std::vector<std::string> Seen(const std::string& object) {
    std::vector<std::string> out;
    for (const auto& l : journal) {
        if (l.rfind(object + ".", 0) != 0) continue;
        if (!out.empty() && (out.back() == l || out.back() == l + "...")) {
            if (out.back() == l) out.back() += "...";
            continue;
        }
        out.push_back(l);
    }
    return out;
}

class EventTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        journal.clear();
    }
    // A body sliding through the air at constant speed.
    Rigidbody* Mover(const std::string& name, Vector3 from, Vector3 velocity, bool kinematic = false) {
        Rigidbody* rb = BodyBox(name, from, V(0.5f, 0.5f, 0.5f), kinematic);
        rb->SetUseGravity(false);
        rb->SetVelocity(velocity);
        rb->gameObject().AddComponent<Recorder>();
        return rb;
    }
};

TEST_F(EventTest, ABodyCrossingAVolumeEntersStaysAndExitsOnce) {
    GameObject* zone = TriggerBox("Zone", V(0, 5, 0), V(2, 2, 2));
    zone->AddComponent<Recorder>();
    Mover("Parcel", V(-3, 5, 0), V(4, 0, 0));
    Step(64 * 2);
    EXPECT_EQ(Seen("Zone"), (std::vector<std::string>{"Zone.TriggerEnter(Parcel)", "Zone.TriggerStay(Parcel)...",
                                                     "Zone.TriggerExit(Parcel)"}));
    EXPECT_EQ(Seen("Parcel"), (std::vector<std::string>{"Parcel.TriggerEnter(Zone)", "Parcel.TriggerStay(Zone)...",
                                                       "Parcel.TriggerExit(Zone)"}));
    EXPECT_EQ(journal[0], "Zone.TriggerEnter(Parcel)") << "the trigger's side first, then the body's";
    // Crossing 2.5 units of overlap at 4 units/s takes 40 steps, give or take a contact margin.
    const auto stays = std::count(journal.begin(), journal.end(), "Zone.TriggerStay(Parcel)");
    EXPECT_NEAR(static_cast<double>(stays), 40.0, 3.0);
}

// Who hears a collider is worked out once and kept: a behaviour joining or leaving the
// collider's object or its body's object, while a body rests in a volume, hears from the
// next step on, or no more.
TEST_F(EventTest, ListenersJoiningOrLeavingMidContactAreHeardFromTheNextStep) {
    GameObject* zone = TriggerBox("Zone", V(0, 0, 0), V(4, 4, 4));
    GameObject* cart = GameObject::Create("Cart");
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* wheel = Box("Wheel", V(0, 0, 0), V(0.5f, 0.5f, 0.5f), &cart->transform());
    Step(4);
    ASSERT_TRUE(journal.empty());
    for (GameObject* target : {zone, wheel, cart}) {
        SCOPED_TRACE(target->name());
        journal.clear();
        auto* ear = target->AddComponent<Recorder>();
        Step(2);
        EXPECT_FALSE(journal.empty()) << "the new listener hears the pair";
        Destroy(ear);
        Step(1);
        journal.clear();
        Step(2);
        EXPECT_TRUE(journal.empty()) << journal.front();
    }
}

TEST_F(EventTest, MessagesReachTheRigidBodysObjectToo) {
    TriggerBox("Zone", V(0, 0, 0), V(2, 2, 2));
    auto* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(V(0, 0, 0));
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    cart->AddComponent<Recorder>();
    GameObject* wheel = Box("Wheel", V(0, 0, 0), V(0.5f, 0.5f, 0.5f), &cart->transform());
    wheel->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Wheel.TriggerEnter(Zone)", "Cart.TriggerEnter(Zone)"}));
}

TEST_F(EventTest, ADisabledColliderLeavesWithoutAnExit) {
    GameObject* zone = TriggerBox("Zone", V(0, 5, 0), V(2, 2, 2));
    zone->AddComponent<Recorder>();
    Rigidbody* parcel = Mover("Parcel", V(0, 5, 0), V(0, 0, 0));
    Step(3);
    ASSERT_EQ(journal.front(), "Zone.TriggerEnter(Parcel)");
    journal.clear();
    parcel->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(journal.empty());
    parcel->GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerEnter(Parcel)", "Parcel.TriggerEnter(Zone)"}));

    // Destroying it, or deactivating the volume, is a silent leave as well.
    journal.clear();
    zone->SetActive(false);
    Step(2);
    zone->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerEnter(Parcel)", "Parcel.TriggerEnter(Zone)"}));
    journal.clear();
    Destroy(&parcel->gameObject());  // gone at the end of this frame, still inside during its step
    Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerStay(Parcel)", "Parcel.TriggerStay(Zone)"}));
}

TEST_F(EventTest, AKinematicBodyMovedByItsTransformFiresEnters) {
    GameObject* zone = TriggerBox("Zone", V(10, 0, 0), V(2, 2, 2));
    zone->AddComponent<Recorder>();
    Rigidbody* carried = Mover("Held", V(0, 0, 0), V(0, 0, 0), true);
    Step(2);
    EXPECT_TRUE(journal.empty());
    carried->transform().SetPosition(V(10, 0, 0));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerEnter(Held)", "Held.TriggerEnter(Zone)"}));
    journal.clear();
    carried->transform().SetPosition(V(0, 0, 0));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerExit(Held)", "Held.TriggerExit(Zone)"}));
}

TEST_F(EventTest, WithoutARigidBodyOnEitherSideNothingIsSent) {
    GameObject* zone = TriggerBox("Zone", V(0, 0, 0), V(2, 2, 2));
    zone->AddComponent<Recorder>();
    GameObject* post = Box("Post", V(0, 0, 0), V(0.5f, 0.5f, 0.5f));
    post->AddComponent<Recorder>();
    Step(3);
    post->transform().SetPosition(V(0.2f, 0, 0));
    Step(3);
    EXPECT_TRUE(journal.empty());
    // A static trigger and a kinematic trigger still meet: the body is enough.
    GameObject* sensor = TriggerBox("Sensor", V(0.8f, 0, 0), V(0.2f, 0.2f, 0.2f));
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    sensor->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.TriggerEnter(Sensor)", "Sensor.TriggerEnter(Zone)"}));
}

TEST_F(EventTest, ExitsComeBeforeStaysInTheSameStep) {
    TriggerBox("Left", V(0, 0, 0), V(2, 2, 2));
    TriggerBox("Right", V(1.5f, 0, 0), V(2, 2, 2));
    Rigidbody* parcel = Mover("Parcel", V(0.5f, 0, 0), V(0, 0, 0), true);
    Step(2);
    journal.clear();
    parcel->transform().SetPosition(V(2.0f, 0, 0));  // leaves Left, still inside Right
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Parcel.TriggerExit(Left)", "Parcel.TriggerStay(Right)"}));
}

TEST_F(EventTest, CollisionsCarryTheOtherPartyAndContacts) {
    GameObject* floor = Floor();
    floor->AddComponent<Recorder>();
    Rigidbody* crate = BodyBox("Crate", V(0, 1, 0), V(1, 1, 1));
    auto* rec = crate->gameObject().AddComponent<Recorder>();
    ASSERT_TRUE(RunUntil(64, [] { return !journal.empty(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor.CollisionEnter(Crate)", "Crate.CollisionEnter(Floor)"}));
    const Collision& c = rec->lastCollision;
    EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_VEC_NEAR(c.GetContact(0).normal, V(0, 1, 0), 1e-3f);  // from the floor towards the crate
    EXPECT_EQ(c.GetContact(0).thisCollider, crate->GetComponent<BoxCollider>());
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.03f);
    EXPECT_GT(c.relativeVelocity.y, 2.0f) << "the floor rushes up at the falling crate";

    journal.clear();
    Step(4);
    EXPECT_EQ(Seen("Crate"), (std::vector<std::string>{"Crate.CollisionStay(Floor)..."}));
    EXPECT_EQ(journal.size(), 8u) << "both sides, every step";
    journal.clear();
    crate->transform().SetPosition(V(0, 5, 0));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor.CollisionExit(Crate)", "Crate.CollisionExit(Floor)"}));
}

TEST_F(EventTest, KinematicAgainstStaticMakesNoCollision) {
    Floor()->AddComponent<Recorder>();
    Mover("Door", V(0, 0, 0), V(0, 0, 0), true);  // sunk into the floor
    Step(4);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, TogglingIsTriggerStartsAfresh) {
    GameObject* zone = TriggerBox("Zone", V(0, 0, 0), V(2, 2, 2));
    Mover("Preview", V(0, 0, 0), V(0, 0, 0), true);
    Step(2);
    journal.clear();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(false);  // a kinematic body and a wall: no messages
    Step(2);
    EXPECT_TRUE(journal.empty());
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Preview.TriggerEnter(Zone)"}));
}

}  // namespace

namespace {

// Takes its own object out of the world from inside its first trigger message.
class SelfRemover : public Behaviour {
public:
    bool comeBack = false;  // back in at once, within the same message
    void OnTriggerEnter(Collider& other) override {
        journal.push_back(gameObject().name() + ".TriggerEnter(" + other.gameObject().name() + ")");
        if (done) return;
        done = true;
        gameObject().SetActive(false);
        if (comeBack) gameObject().SetActive(true);
    }
    void OnTriggerStay(Collider& other) override {
        journal.push_back(gameObject().name() + ".TriggerStay(" + other.gameObject().name() + ")");
    }
    void OnTriggerExit(Collider& other) override {
        journal.push_back(gameObject().name() + ".TriggerExit(" + other.gameObject().name() + ")");
    }
    bool done = false;
};

class SelfRemovalTest : public EventTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfRemovalTest, ABodyRemovedDuringItsOwnTriggerMessage) {
    const bool comeBack = GetParam();
    TriggerBox("ZoneA", V(0, 5, 0), V(2, 2, 2));
    TriggerBox("ZoneB", V(0.5f, 5, 0), V(2, 2, 2));
    // Bodies on either side of it in the world's lists keep moving through the removal.
    Rigidbody* before = Mover("Before", V(10, 5, 0), V(1, 0, 0));
    Rigidbody* parcel = BodyBox("Parcel", V(0, 5, 0), V(0.5f, 0.5f, 0.5f));
    parcel->SetUseGravity(false);
    auto* remover = parcel->gameObject().AddComponent<SelfRemover>();
    remover->comeBack = comeBack;
    Rigidbody* after = Mover("After", V(-10, 5, 0), V(-1, 0, 0));
    Step();
    EXPECT_EQ(Seen("Parcel").front(), "Parcel.TriggerEnter(ZoneA)");
    journal.clear();
    Step(3);
    if (comeBack) {
        // Back as a new body: it enters afresh, and leaves nothing behind to exit from.
        EXPECT_EQ(Seen("Parcel"),
                  (std::vector<std::string>{"Parcel.TriggerEnter(ZoneA)", "Parcel.TriggerEnter(ZoneB)",
                                            "Parcel.TriggerStay(ZoneA)", "Parcel.TriggerStay(ZoneB)",
                                            "Parcel.TriggerStay(ZoneA)", "Parcel.TriggerStay(ZoneB)"}));
    } else {
        EXPECT_TRUE(Seen("Parcel").empty()) << "a removed body sends nothing, not even an exit";
        parcel->gameObject().SetActive(true);
        Step();
        EXPECT_EQ(Seen("Parcel"),
                  (std::vector<std::string>{"Parcel.TriggerEnter(ZoneA)", "Parcel.TriggerEnter(ZoneB)"}));
    }
    EXPECT_GT(before->transform().position().x, 10.0f);
    EXPECT_LT(after->transform().position().x, -10.0f);
    EXPECT_EQ(PhysicsWorld::Get().rigidbodyCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfRemovalTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BackInTheSameMessage" : "StaysOut");
                         });

}  // namespace

namespace {

// A body asleep on the floor keeps its pair: no stays while it sleeps, no exit; woken it
// stays again, and lifted off it leaves with one exit.
TEST_F(EventTest, ASleepingPairKeepsItsContactWithoutStays) {
    Floor();
    Rigidbody* parcel = BodyBox("Parcel", V(0, 0.6f, 0), V(0.4f, 0.4f, 0.4f));
    parcel->gameObject().AddComponent<Recorder>();
    ASSERT_TRUE(RunUntil(64 * 15, [&] { return parcel->IsSleeping(); }));
    journal.clear();
    Step(64);
    EXPECT_TRUE(journal.empty()) << journal.front();

    parcel->WakeUp();
    Step(3);
    EXPECT_EQ(Seen("Parcel"), (std::vector<std::string>{"Parcel.CollisionStay(Floor)..."}));
    ASSERT_TRUE(RunUntil(64 * 15, [&] { return parcel->IsSleeping(); }));
    journal.clear();
    Step(8);
    EXPECT_TRUE(journal.empty()) << journal.front();

    parcel->SetVelocity(V(0, 6, 0));
    Step(8);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "Parcel.CollisionExit(Floor)");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Parcel.CollisionExit(Floor)"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Parcel.CollisionEnter(Floor)"), 0);
}

}  // namespace
