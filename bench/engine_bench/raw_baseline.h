#pragma once
// Raw baselines, built in their own translation unit so the compiler cannot see
// through them: what the engine's frame loop and scheduler are measured against.
#include <cstddef>
#include <vector>

namespace engine {
class Behaviour;
}

namespace rawbase {

// A plain loop making the three callbacks on the engine's own behaviours: the same
// objects and memory as the frame loop, none of its bookkeeping.
void RunBehaviourFrame(const std::vector<engine::Behaviour*>& behaviours);

// The same over fresh objects packed one after another in memory.
void* MakeCallbackObjects(int count, std::size_t objectSize);
void RunCallbackFrame(void* objects);
void FreeCallbackObjects(void* objects);

// `count` bare coroutines, each resumed once per call and suspending again.
void* MakeCoroutines(int count);
void ResumeAll(void* coroutines);
void FreeCoroutines(void* coroutines);

}  // namespace rawbase
