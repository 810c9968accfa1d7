#pragma once
// Raw baselines, built in their own translation unit so the compiler cannot see
// through them: what the engine's frame loop and scheduler are measured against.
#include <cstddef>

namespace rawbase {

// A plain loop over heap objects making the three per-frame callbacks.
void* MakeCallbackObjects(int count, std::size_t objectSize);
void RunCallbackFrame(void* objects);
void FreeCallbackObjects(void* objects);

// `count` bare coroutines, each resumed once per call and suspending again.
void* MakeCoroutines(int count);
void ResumeAll(void* coroutines);
void FreeCoroutines(void* coroutines);

}  // namespace rawbase
