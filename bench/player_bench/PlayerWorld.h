#pragma once
// The game world loaded and started for the player's frame benchmarks, its controls on
// and the player's body settled.
#include "bench/support/BenchWorld.h"

namespace playerbench {

using benchworld::kFrame;

class PlayerWorld : public benchworld::BenchWorld {
public:
    PlayerWorld() : BenchWorld("bench") { Run(30); }
};

}  // namespace playerbench
