// Delayed calls and routines: cost per item as counts grow. A bare coroutine resume
// (raw_baseline.cpp) is the floor for a routine resume.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "raw_baseline.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void PerItem(benchmark::State& state, const char* name, int n) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Caller : engine::Behaviour {
    int calls = 0;
    void Awake() override { RegisterMethod("Tick", [this] { ++calls; }); }
};

// One frame in which `n` delayed calls fall due.
void BM_DueInvokes(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
    eng.Step(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) caller->Invoke("Tick", 0.0);
        state.ResumeTiming();
        eng.Step(kFrame);
    }
    benchmark::DoNotOptimize(caller->calls);
    PerItem(state, "ns_per_call", n);
}
BENCHMARK(BM_DueInvokes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct Sleeper : engine::Behaviour {
    engine::Routine Sleep() { co_await engine::Seconds(1e9); }
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame();
    }
};

// A frame with `n` routines waiting on time and none due: should cost nothing per routine.
void BM_IdleWaitingRoutines(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    auto* holder = engine::GameObject::Create("holder")->AddComponent<Sleeper>();
    for (int i = 0; i < n; ++i) holder->StartCoroutine(holder->Sleep());
    eng.Step(kFrame);
    for (auto _ : state) eng.Step(kFrame);
    PerItem(state, "ns_per_routine", n);
}
BENCHMARK(BM_IdleWaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame resuming `n` routines that wait one frame each.
void BM_ResumeRoutines(benchmark::State& state) {
    engine::Debug::SetSink(nullptr);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    auto* holder = engine::GameObject::Create("holder")->AddComponent<Sleeper>();
    for (int i = 0; i < n; ++i) holder->StartCoroutine(holder->Loop());
    eng.Step(kFrame);
    for (auto _ : state) eng.Step(kFrame);
    PerItem(state, "ns_per_resume", n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawCoroutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    void* list = rawbase::MakeCoroutines(n);
    for (auto _ : state) rawbase::ResumeAll(list);
    rawbase::FreeCoroutines(list);
    PerItem(state, "ns_per_resume", n);
}
BENCHMARK(BM_RawCoroutineResume)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
