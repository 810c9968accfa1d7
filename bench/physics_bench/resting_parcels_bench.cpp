// Resting parcels should cost (next to) nothing of ours: one fixed step of a floor with
// 500 and 5,000 sleeping parcel-sized boxes through the engine, beside Bullet's own step
// of the same world. Our share of the step is (engine - Bullet) / Bullet; the cost per
// resting parcel is the step over the parcel count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bullet_raw.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr double kRestStep = 1.0 / 50.0;

// A floor with n parcel-sized boxes on it, run until everything rests.
std::vector<engine::Rigidbody*> MakeRestingParcels(engine::Engine& eng, int n) {
    engine::Time::SetFixedDeltaTime(static_cast<float>(kRestStep));
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(200, 1, 200));
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        auto* box = engine::GameObject::Create("Parcel");
        box->transform().SetPosition(engine::Vector3(static_cast<float>(i % 50) - 25.0f, 0.2f,
                                                     static_cast<float>(i / 50) - 50.0f));
        box->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.4f, 0.4f, 0.4f));
        bodies.push_back(box->AddComponent<engine::Rigidbody>());
    }
    eng.RunFrames(250, kRestStep);  // 5 s: everything comes to rest
    return bodies;
}

int AwakeCount(const std::vector<engine::Rigidbody*>& bodies) {
    int awake = 0;
    for (const engine::Rigidbody* b : bodies) awake += b->IsSleeping() ? 0 : 1;
    return awake;
}

void BM_RestingParcelsStep(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    const std::vector<engine::Rigidbody*> bodies = MakeRestingParcels(eng, n);
    for (auto _ : state) eng.Step(kRestStep);
    const int awake = AwakeCount(bodies);
    state.counters["awake"] = awake;
    state.counters["bodies"] = engine::PhysicsWorld::Get().rigidbodyCount();
    state.counters["per_parcel"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RestingParcelsStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_BulletRestingParcelsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    void* world = bulletraw::MakeRestingWorld(n);
    for (auto _ : state) bulletraw::StepWorld(world, static_cast<float>(kRestStep));
    bulletraw::FreeWorld(world);
    state.counters["per_parcel"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletRestingParcelsStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so that a busy machine slows both alike: "share" is our
// part of the step over Bullet's, "extra_per_parcel" our part per resting parcel (ns).
void BM_RestingParcelsShare(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    const std::vector<engine::Rigidbody*> bodies = MakeRestingParcels(eng, n);
    void* raw = bulletraw::MakeRestingWorld(n);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bullet{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        eng.Step(kRestStep);
        const auto t1 = Clock::now();
        bulletraw::StepWorld(raw, static_cast<float>(kRestStep));
        const auto t2 = Clock::now();
        ours += t1 - t0;
        bullet += t2 - t1;
    }
    bulletraw::FreeWorld(raw);
    const double oursNs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(ours).count());
    const double bulletNs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(bullet).count());
    const double steps = static_cast<double>(state.iterations());
    state.counters["awake"] = AwakeCount(bodies);
    state.counters["share"] = bulletNs > 0.0 ? (oursNs - bulletNs) / bulletNs : 0.0;
    state.counters["extra_per_parcel"] = (oursNs - bulletNs) / (steps * static_cast<double>(n));
}
BENCHMARK(BM_RestingParcelsShare)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
