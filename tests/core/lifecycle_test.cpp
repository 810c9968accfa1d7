#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> journal;

class Probe : public Behaviour {
public:
    std::string label = "probe";
    int authored = 0;
    int seenInAwake = -1;
    int seenInStart = -1;
    int updates = 0;

    void Awake() override {
        seenInAwake = authored;
        journal.push_back(label + ".Awake");
    }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override {
        seenInStart = authored;
        journal.push_back(label + ".Start");
    }
    void Update() override {
        ++updates;
        journal.push_back(label + ".Update");
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, OrderOfCallsForAnObjectMadeBetweenFrames) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->authored = 7;  // the creator's synchronous work, after AddComponent
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update",
                                                 "probe.LateUpdate"}));
    EXPECT_EQ(p->seenInAwake, 0);
    EXPECT_EQ(p->seenInStart, 7);
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        Probe* made = nullptr;
        void Update() override {
            if (!made) made = GameObject::Create("child")->AddComponent<Probe>();
        }
    };
    auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();  // starts the spawner, whose first Update spawns
    ASSERT_NE(s->made, nullptr);
    EXPECT_EQ(s->made->updates, 0);
    Step();
    EXPECT_EQ(s->made->updates, 1);
}

TEST_F(LifecycleTest, BuildersAndTemplatesSetAuthoredValuesBeforeAwake) {
    SceneManager::RegisterScene(5, "fixture", [](Scene& scene) {
        auto* p = scene.CreateGameObject("built")->AddComponent<Probe>();
        p->authored = 3;
    });
    SceneManager::LoadScene(5);
    Step();
    auto* built = FindObjectOfType<Probe>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->seenInAwake, 3);
    SceneManager::ClearRegisteredScenes();

    Prefab prefab{"Crate", [](Scene& scene, const PrefabArgs&) {
                      auto* go = scene.CreateGameObject("Crate");
                      go->AddComponent<Probe>()->authored = 9;
                      return go;
                  }};
    GameObject* clone = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::identity());
    EXPECT_EQ(clone->name(), "Crate(Clone)");
    EXPECT_EQ(clone->GetComponent<Probe>()->seenInAwake, 9);
    EXPECT_EQ(clone->transform().position(), Vector3(1, 2, 3));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
    auto* go = GameObject::Create("sleeper");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.OnDisable", "probe.OnEnable",
                                                 "probe.Start", "probe.Update", "probe.LateUpdate"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButNotTheirOwnFlag) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    auto* p = child->AddComponent<Probe>();
    Step();
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(p->isActiveAndEnabled());
    const int before = p->updates;
    Step();
    EXPECT_EQ(p->updates, before);
    parent->SetActive(true);
    Step();
    EXPECT_EQ(p->updates, before + 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartUntilEnabled) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    Step(3);
    EXPECT_EQ(p->seenInStart, -1);
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(p->updates, 1);
    EXPECT_NE(p->seenInStart, -1);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNullAfterwards) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    Ref<Probe> parentProbe = parent->AddComponent<Probe>();
    Ref<GameObject> childRef = child;
    Step();
    journal.clear();

    Destroy(parent);
    Destroy(parent);  // asking again is harmless
    EXPECT_TRUE(parentProbe);  // still alive until the frame ends
    EXPECT_TRUE(childRef);
    Step();
    EXPECT_FALSE(parentProbe);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentProbe.Get(), nullptr);
    // The frame still updated it before the end-of-frame destroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Update", "probe.LateUpdate", "probe.OnDisable",
                                                 "probe.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
    Ref<GameObject> go = GameObject::Create("short-lived");
    Destroy(go.Get(), 0.5);
    Step(31);
    EXPECT_TRUE(go);
    Time::SetTimeScale(0.0f);
    Step(200);
    EXPECT_TRUE(go);
    Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref = p;
    Destroy(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(go->GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, OnDestroyNeverRunsForObjectsThatNeverWoke) {
    auto* go = GameObject::Create("never");
    go->SetActive(false);
    go->AddComponent<Probe>();
    Destroy(go);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, EngineTeardownRunsOnDestroyWhileEverythingIsStillAllocated) {
    static bool sawOther;
    struct Watcher : Behaviour {
        Ref<GameObject> other;
        // Teardown destroys in one batch: the other object is still readable here.
        void OnDestroy() override { sawOther = static_cast<bool>(other); }
    };
    sawOther = false;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    b->AddComponent<Watcher>()->other = a;
    engine.reset();
    EXPECT_TRUE(sawOther);
}

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
struct Greeter : Behaviour, IGreeter {
    std::string Greet() override { return "hi"; }
};

TEST_F(LifecycleTest, ComponentLookupsByClassAndInterface) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    mid->AddComponent<Greeter>();
    leaf->AddComponent<Probe>();

    EXPECT_NE(leaf->GetComponentInParent<IGreeter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), leaf->GetComponent<Probe>());
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>().size(), 2u);
    Ref<IGreeter> weak = mid->GetComponent<IGreeter>();
    EXPECT_EQ(weak->Greet(), "hi");

    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<IGreeter>(), nullptr);
    EXPECT_NE(leaf->GetComponentInParent<IGreeter>(true), nullptr);
}

TEST_F(LifecycleTest, ASecondTransformIsRefusedAndNothingIsHandedBack) {
    auto* go = GameObject::Create("one");
    LogCapture log;
    EXPECT_EQ(go->AddComponent<Transform>(), nullptr);
    EXPECT_TRUE(log.Contains("A GameObject has exactly one Transform: one"));
}

TEST_F(LifecycleTest, FindAndTags) {
    auto* root = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", &root->transform());
    panel->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::FindWithTag("Player"), panel);
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    EXPECT_EQ(root->transform().Find("Panel"), &panel->transform());  // inactive children still found
}

}  // namespace
