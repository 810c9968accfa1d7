#pragma once
// The physics benchmarks' cost per body: n bodies made or destroyed in each iteration.
#include <benchmark/benchmark.h>

inline void PerBody(benchmark::State& state, int n) {
    state.counters["ns_per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
