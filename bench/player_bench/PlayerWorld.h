#pragma once
// The game world loaded and started for frame benchmarks, in a scratch data folder.
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace playerbench {

constexpr double kFrame = 1.0 / 60.0;

class PlayerWorld {
public:
    PlayerWorld();
    ~PlayerWorld();
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    bool started() const { return started_; }
    void Step() { engine_->Step(kFrame); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    bool started_ = false;
};

}  // namespace playerbench
