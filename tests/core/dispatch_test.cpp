// The frame loop calls each per-frame callback on exactly the behaviours that have it,
// in creation order, seeing changes made earlier in the same pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Named : Behaviour {
    std::string label;
};

// Overrides on an intermediate class reach every class below it.
struct Ticker : Named {
    void Update() override { calls.push_back(label + ".Update"); }
};
struct DerivedTicker : Ticker {
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
};
struct Fixed : Named {
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
};

// Switches another behaviour off, on, or destroys it from its own Update.
struct Meddler : Named {
    enum class Act { Disable, Deactivate, Enable, Destroy } act = Act::Disable;
    Behaviour* target = nullptr;
    void Update() override {
        calls.push_back(label + ".Update");
        if (!target) return;
        switch (act) {
            case Act::Disable: target->SetEnabled(false); break;
            case Act::Deactivate: target->gameObject().SetActive(false); break;
            case Act::Enable: target->SetEnabled(true); break;
            case Act::Destroy: engine::Destroy(&target->gameObject()); break;
        }
    }
};

template <class T>
T* Make(const std::string& label) {
    auto* b = GameObject::Create(label)->AddComponent<T>();
    b->label = label;
    return b;
}

class DispatchTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        Time::SetFixedDeltaTime(static_cast<float>(test::kFrame));
    }
};

TEST_F(DispatchTest, EachCallbackReachesTheBehavioursThatHaveIt) {
    Make<Ticker>("a");
    Make<Fixed>("b");
    Make<DerivedTicker>("c");
    Make<Named>("none");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.FixedUpdate", "a.Update", "c.Update", "c.LateUpdate"}));
}

struct MidPassCase {
    const char* name;
    Meddler::Act act;
    bool targetBefore;  // made before the meddler, so already called this pass
    bool startEnabled;
    std::vector<std::string> expected;
};

class DispatchMidPassTest : public DispatchTest, public ::testing::WithParamInterface<MidPassCase> {};

TEST_P(DispatchMidPassTest, ChangesMadeEarlierInThePassHold) {
    const MidPassCase& c = GetParam();
    Ticker* target = nullptr;
    if (c.targetBefore) target = Make<Ticker>("t");
    auto* m = Make<Meddler>("m");
    if (!c.targetBefore) target = Make<Ticker>("t");
    Make<Ticker>("after");
    Step();  // everything starts
    if (!c.startEnabled) target->SetEnabled(false);
    m->target = target;
    m->act = c.act;
    calls.clear();
    Step();
    EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchMidPassTest,
    ::testing::Values(
        MidPassCase{"DisabledLaterInList", Meddler::Act::Disable, false, true, {"m.Update", "after.Update"}},
        MidPassCase{"DeactivatedLaterInList", Meddler::Act::Deactivate, false, true, {"m.Update", "after.Update"}},
        MidPassCase{"EnabledLaterInList", Meddler::Act::Enable, false, false, {"m.Update", "t.Update", "after.Update"}},
        MidPassCase{"DestroyedStillRunsThisFrame", Meddler::Act::Destroy, false, true,
                    {"m.Update", "t.Update", "after.Update"}},
        MidPassCase{"DisabledEarlierInListRanAlready", Meddler::Act::Disable, true, true,
                    {"t.Update", "m.Update", "after.Update"}}),
    [](const ::testing::TestParamInfo<MidPassCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, OrderHoldsAfterADestructionAndForLaterObjects) {
    Make<Ticker>("a");
    auto* b = Make<Ticker>("b");
    Make<Ticker>("c");
    Step();
    Destroy(&b->gameObject());
    Step();
    Make<Ticker>("d");
    calls.clear();
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.Update", "c.Update", "d.Update"}));
}

TEST_F(DispatchTest, ReactivatedParentBringsItsChildrenBack) {
    auto* parent = Make<Ticker>("p");
    auto* child = GameObject::Create("k", &parent->transform())->AddComponent<Ticker>();
    child->label = "k";
    Step();
    parent->gameObject().SetActive(false);
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
    parent->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "k.Update"}));
}

}  // namespace
