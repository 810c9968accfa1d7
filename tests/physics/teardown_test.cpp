// Many bodies destroyed in one frame leave the world together: what stays behind hears
// nothing of them, what rested on them wakes and falls, what was far away sleeps on.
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

auto& batchJournal = test::messageJournal;
using BatchJournal = test::MessageJournal;

constexpr int kRiderLayer = 3;

// Whose solid collider a ray straight down at (x, z) hits first, riders left out.
std::string SolidBelow(float x, float z) {
    const auto hit = Physics::Raycast(V(x, 5, z), V(0, -1, 0), 10.0f, ~(1 << kRiderLayer),
                                      QueryTriggerInteraction::Ignore);
    return hit && hit->collider ? hit->collider->gameObject().name() : "";
}

// Casts down where it stood as it is destroyed, after every collider of the batch left.
class BatchProbe : public Behaviour {
public:
    void OnDestroy() override { seen = SolidBelow(transform().position().x, transform().position().z); }
    static inline std::string seen;
};

std::vector<std::string> EntersAndExits() {
    std::vector<std::string> out;
    for (const std::string& line : batchJournal)
        if (line.find("Enter(") != std::string::npos || line.find("Exit(") != std::string::npos) out.push_back(line);
    return out;
}

class TeardownTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        batchJournal.clear();
        BatchProbe::seen = "unset";
    }
    Rigidbody* Parcel(const std::string& name, Vector3 at) {
        Rigidbody* rb = BodyBox(name, at, V(0.4f, 0.4f, 0.4f));
        rb->gameObject().AddComponent<BatchJournal>();
        return rb;
    }
    // A base of the row: its body before or after its colliders, every other one of two boxes.
    GameObject* Base(int i, bool bodyFirst, bool kinematic) {
        GameObject* go = GameObject::Create("Base" + std::to_string(i));
        go->transform().SetPosition(V(0.41f * static_cast<float>(i), 0.2f, 0));
        if (bodyFirst) go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
        go->AddComponent<BoxCollider>()->SetSize(V(0.4f, 0.3f, 0.4f));
        if (i % 2 == 0) {
            auto* lid = go->AddComponent<BoxCollider>();
            lid->SetSize(V(0.4f, 0.1f, 0.4f));
            lid->SetCenter(V(0, 0.15f, 0));
        }
        if (!bodyFirst) go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
        go->AddComponent<BatchJournal>();
        return go;
    }
    bool SettleAll(const std::vector<Rigidbody*>& bodies) {
        return RunUntil(64 * 20, [&] {
            return std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); });
        });
    }
};

// A row of resting bases under a trigger zone, two riders on its ends, a parcel beside it
// and one far away; the whole row is destroyed in one frame.
TEST_F(TeardownTest, ABatchLeavesSilentlyAndWakesWhatRestedOnIt) {
    struct Case {
        const char* name;
        int count;
        bool bodyFirst;
        bool kinematic;
    };
    const Case cases[] = {
        {"two, colliders first", 2, false, false},
        {"two, body first", 2, true, false},
        {"forty, colliders first", 40, false, false},
        {"forty, body first", 40, true, false},
        {"forty kinematic", 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTest::TearDown();
        SetUp();
        Floor();
        const float end = 0.41f * static_cast<float>(c.count - 1);
        ASSERT_GT(end, 0.4f) << "a rider on each end";
        GameObject* zone = TriggerBox("Zone", V(end * 0.5f, 0.5f, 0), V(end + 4.0f, 1.0f, 1.0f));
        zone->AddComponent<BatchJournal>();
        std::vector<GameObject*> row;
        std::vector<Rigidbody*> resting;
        for (int i = 0; i < c.count; ++i) {
            row.push_back(Base(i, c.bodyFirst, c.kinematic));
            if (!c.kinematic) resting.push_back(row.back()->GetComponent<Rigidbody>());
        }
        row.front()->AddComponent<BatchProbe>();
        Rigidbody* first = Parcel("RiderFirst", V(0, 0.61f, 0));
        Rigidbody* last = Parcel("RiderLast", V(end, 0.61f, 0));
        first->gameObject().SetLayer(kRiderLayer);
        last->gameObject().SetLayer(kRiderLayer);
        Rigidbody* side = Parcel("Side", V(-0.41f, 0.2f, 0));
        Rigidbody* far = Parcel("Far", V(12, 0.2f, 12));
        resting.insert(resting.end(), {first, last, side, far});
        ASSERT_TRUE(SettleAll(resting));
        const int bodiesBefore = PhysicsWorld::Get().rigidbodyCount();
        ASSERT_EQ(SolidBelow(0, 0), "Base0");

        for (GameObject* go : row) Destroy(go);
        Step();  // its step still has them; they go at the frame's end
        EXPECT_EQ(BatchProbe::seen, "Floor") << "a query during the batch sees none of it";
        EXPECT_EQ(PhysicsWorld::Get().rigidbodyCount(), bodiesBefore - c.count);
        batchJournal.clear();
        Step(3);
        EXPECT_EQ(EntersAndExits(), std::vector<std::string>{});
        EXPECT_FALSE(first->IsSleeping()) << "what rested on the row wakes";
        EXPECT_FALSE(last->IsSleeping());
        EXPECT_FALSE(side->IsSleeping()) << "so does what leaned on it";
        EXPECT_TRUE(far->IsSleeping()) << "what was far away sleeps on";

        ASSERT_TRUE(RunUntil(64 * 2, [&] { return first->transform().position().y < 0.25f; })) << "it falls";
        ASSERT_TRUE(RunUntil(64 * 2, [&] { return last->transform().position().y < 0.25f; }));
        Step(8);
        EXPECT_EQ(std::count(batchJournal.begin(), batchJournal.end(), "RiderFirst.CollisionEnter(Floor)"), 1);
        EXPECT_EQ(std::count(batchJournal.begin(), batchJournal.end(), "RiderLast.CollisionEnter(Floor)"), 1);
        EXPECT_EQ(std::count(batchJournal.begin(), batchJournal.end(), "Zone.TriggerExit(RiderFirst)"), 0);
        EXPECT_EQ(SolidBelow(end * 0.5f, 0.1f), "Floor");
    }
}

// One collider of a body that stays is destroyed: the body goes on with the other one.
TEST_F(TeardownTest, ABodyThatStaysKeepsItsOtherCollider) {
    Floor();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(V(0, 0.2f, 0));
    auto* low = cart->AddComponent<BoxCollider>();
    low->SetSize(V(0.4f, 0.4f, 0.4f));
    auto* arm = cart->AddComponent<BoxCollider>();
    arm->SetSize(V(0.2f, 0.2f, 0.2f));
    arm->SetCenter(V(0.6f, 0, 0));
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Step(2);
    const auto before = Physics::Raycast(V(0.6f, 5, 0), V(0, -1, 0), 10.0f);
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before->collider, arm);

    Destroy(arm);
    Step();
    const auto where = Physics::Raycast(V(0.6f, 5, 0), V(0, -1, 0), 10.0f);
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(where->collider->gameObject().name(), "Floor");
    const auto kept = Physics::Raycast(V(0, 5, 0), V(0, -1, 0), 10.0f);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->collider, low);
    rb->SetIsKinematic(false);
    Step(32);
    EXPECT_NEAR(cart->transform().position().y, 0.2f, 0.02f) << "it rests on its one box";
}

}  // namespace
