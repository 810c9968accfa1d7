// Adding and destroying many bodies, per body, beside Bullet's own add and remove
// (bullet_raw.cpp). Compare how ns_per_body grows from 500 to 8,000 in each.
#include <benchmark/benchmark.h>

#include <vector>

#include "bullet_raw.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "per_body.h"

namespace {


void BM_AddDestroyBodies(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made;
    made.reserve(n);
    eng.Step(1.0 / 50.0);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            auto* box = engine::GameObject::Create("Parcel");
            box->transform().SetPosition(engine::Vector3(static_cast<float>(i % 100), 0.5f, static_cast<float>(i / 100)));
            box->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.4f, 0.4f, 0.4f));
            box->AddComponent<engine::Rigidbody>();
            made.push_back(box);
        }
        for (auto* box : made) engine::Destroy(box);
        made.clear();
        eng.Step(0.0);  // the destroys happen at the frame's end; no fixed step
    }
    PerBody(state, n);
}
BENCHMARK(BM_AddDestroyBodies)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_BulletAddRemove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    void* world = bulletraw::MakeWorld();
    for (auto _ : state) {
        bulletraw::AddBoxes(world, n);
        bulletraw::RemoveBoxes(world);
    }
    bulletraw::FreeWorld(world);
    PerBody(state, n);
}
BENCHMARK(BM_BulletAddRemove)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
