#pragma once
// The game world loaded and started in a scratch data folder, and, when asked, a busy
// warehouse beside it: parcels lying about, 20 belts kept carrying parcels, the van
// loading with a load it never fills.
#include "bench/support/BenchWorld.h"

namespace warehousebench {

using benchworld::kFrame;
constexpr int kBelts = 20;
constexpr int kRidersPerBelt = 3;
constexpr int kInVan = 20;

class BusyWarehouse : public benchworld::BenchWorld {
public:
    // `parcels` in all: riding the belts, in the van, and the rest lying on the floor.
    explicit BusyWarehouse(int parcels);

    // Parcels put back over a belt after they had ridden it to the end and dropped.
    long Fed() const;
};

}  // namespace warehousebench
