#pragma once
// One figure for the state of a run: every live object of the loaded scenes (name, tag,
// layer, active flag, world pose), the profile's figures when there is a profile, and the
// frame count. Two runs with the same seed and the same inputs give the same figure.
#include <cstdint>

namespace play {

std::uint64_t StateChecksum();

}  // namespace play
