#pragma once
// The raw baseline of the layout pass, in its own translation unit so the compiler
// cannot see through it.
#include <vector>

namespace engine {
class Transform;
}

namespace uibench {

// Every active child of each transform visited once, reading its rectangle's size and
// nothing else: the least a pass that looks at every child can cost.
float RawChildWalk(const std::vector<engine::Transform*>& parents);

}  // namespace uibench
