#pragma once
// The game world loaded and started in a scratch data folder, and, when asked, a busy
// warehouse beside it: parcels lying about, 20 belts kept carrying parcels, the van
// loading with a load it never fills.
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace warehousebench {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBelts = 20;
constexpr int kRidersPerBelt = 3;
constexpr int kInVan = 20;

class BusyWarehouse {
public:
    // `parcels` in all: riding the belts, in the van, and the rest lying on the floor.
    explicit BusyWarehouse(int parcels);
    ~BusyWarehouse();
    BusyWarehouse(const BusyWarehouse&) = delete;
    BusyWarehouse& operator=(const BusyWarehouse&) = delete;

    bool ready() const { return ready_; }
    void Step() { engine_->Step(kFrame); }
    // Parcels put back over a belt after they had ridden it to the end and dropped.
    long Fed() const;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    bool ready_ = false;
};

}  // namespace warehousebench
