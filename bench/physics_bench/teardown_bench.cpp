// Leaving a world full of bodies: a floor covered with resting dynamic bodies packed
// side by side (as the bought items lie), some of them of two boxes, with their contacts
// made, destroyed in one batch; beside it, making the same bodies and letting them join
// the world. Per body, 2,000 and 20,000 should cost alike in both: the work is; past the
// caches, the time grows in both alike.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "per_body.h"

namespace {

constexpr double kFieldStep = 1.0 / 50.0;
constexpr float kItemSize = 0.45f;
constexpr int kFieldColumns = 100;

void MakeFloor() {
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(400, 1, 400));
}

// Touching their neighbours and the floor: every body has pairs.
std::vector<engine::GameObject*> MakeField(int n) {
    std::vector<engine::GameObject*> made;
    made.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto* item = engine::GameObject::Create("Item");
        item->transform().SetPosition(engine::Vector3(kItemSize * static_cast<float>(i % kFieldColumns), kItemSize * 0.5f,
                                                      kItemSize * static_cast<float>(i / kFieldColumns)));
        item->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(kItemSize, kItemSize, kItemSize));
        if (i % 3 == 0) {
            auto* lid = item->AddComponent<engine::BoxCollider>();
            lid->SetSize(engine::Vector3(kItemSize, 0.05f, kItemSize));
            lid->SetCenter(engine::Vector3(0, kItemSize * 0.5f, 0));
        }
        item->AddComponent<engine::Rigidbody>();
        made.push_back(item);
    }
    return made;
}

void JoinWorld() {
    benchmark::DoNotOptimize(engine::Physics::Raycast(engine::Vector3(-5, 5, -5), engine::Vector3(0, -1, 0), 1.0f));
}


void BM_DestroyRestingField(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    engine::Time::SetFixedDeltaTime(static_cast<float>(kFieldStep));
    const int n = static_cast<int>(state.range(0));
    MakeFloor();
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::GameObject*> field = MakeField(n);
        eng.RunFrames(2, kFieldStep);  // they touch: contacts are made
        for (auto* item : field) item->GetComponent<engine::Rigidbody>()->Sleep();
        bodies = engine::PhysicsWorld::Get().rigidbodyCount();
        state.ResumeTiming();
        for (auto* item : field) engine::Destroy(item);
        eng.Step(0.0);  // the destroys happen at the frame's end; no fixed step
    }
    state.counters["bodies"] = bodies;
    PerBody(state, n);
}
BENCHMARK(BM_DestroyRestingField)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The floor of the above: making the same bodies and letting them join the world.
void BM_MakeRestingField(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    engine::Time::SetFixedDeltaTime(static_cast<float>(kFieldStep));
    const int n = static_cast<int>(state.range(0));
    MakeFloor();
    for (auto _ : state) {
        std::vector<engine::GameObject*> field = MakeField(n);
        JoinWorld();
        state.PauseTiming();
        for (auto* item : field) engine::Destroy(item);
        eng.Step(0.0);
        state.ResumeTiming();
    }
    PerBody(state, n);
}
BENCHMARK(BM_MakeRestingField)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
