// Behaviour dispatch against a raw loop making the same three callbacks (the raw
// loop lives in raw_baseline.cpp). Compare ns_per_behaviour side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "raw_baseline.h"

namespace {

constexpr double kFrame = 1.0 / 50.0;

struct AllThree : engine::Behaviour {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};

void PerBehaviour(benchmark::State& state, int n) {
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Dispatch(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    engine::Time::SetFixedDeltaTime(static_cast<float>(kFrame));  // one fixed step a frame
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("b")->AddComponent<AllThree>();
    eng.Step(kFrame);
    for (auto _ : state) eng.Step(kFrame);
    PerBehaviour(state, n);
}
BENCHMARK(BM_Dispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawDispatch(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Behaviour*> list;
    for (int i = 0; i < n; ++i) list.push_back(engine::GameObject::Create("b")->AddComponent<AllThree>());
    eng.Step(kFrame);
    for (auto _ : state) rawbase::RunBehaviourFrame(list);
    PerBehaviour(state, n);
}
BENCHMARK(BM_RawDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawDispatchPacked(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    void* objects = rawbase::MakeCallbackObjects(n, sizeof(AllThree));
    for (auto _ : state) rawbase::RunCallbackFrame(objects);
    rawbase::FreeCallbackObjects(objects);
    PerBehaviour(state, n);
}
BENCHMARK(BM_RawDispatchPacked)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An engine frame with nothing in it: the fixed cost every figure above includes.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    engine::Time::SetFixedDeltaTime(static_cast<float>(kFrame));
    eng.Step(kFrame);
    for (auto _ : state) eng.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
