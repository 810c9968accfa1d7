#pragma once
// The van bay: a flat-bed delivery van parked at the first point of its path, with a
// loading volume over its bed, a sign counting the load, and the path it drives out.
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "warehouse/Parcel.h"

namespace game {
class VanParcelTrigger;
}

namespace content {

struct VanBaySpec {
    // Point 0 is where the van waits; the van faces `heading` throughout.
    std::vector<engine::Vector3> path;
    engine::Quaternion heading = engine::Quaternion::identity();
    game::ValidAreaType route = game::ValidAreaType::ByRoad;
    int capacity = 5;
    std::vector<engine::Prefab> parcelPrefabs;
};

game::VanParcelTrigger* BuildVanBay(const VanBaySpec& spec);

}  // namespace content
