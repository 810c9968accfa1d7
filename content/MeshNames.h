#pragma once
// The named models the game world's fittings are drawn with: headless they are their
// boxes (the colliders stay boxes either way); the window builds each from a few shapes.
#include <array>
#include <string_view>

namespace content::mesh_names {

inline constexpr const char* kConveyorBelt = "ConveyorBelt";
inline constexpr const char* kGateFrame = "GateFrame";      // the lintel over a gate's door
inline constexpr const char* kGatePost = "GatePost";        // a gate's sides
inline constexpr const char* kRackShelf = "RackShelf";      // a shelf board with its beams
inline constexpr const char* kRackUpright = "RackUpright";  // a rack's end frame
inline constexpr const char* kVanCab = "VanCab";
inline constexpr const char* kVanBed = "VanBed";
inline constexpr const char* kVanWheel = "VanWheel";
inline constexpr const char* kScale = "WeighingScale";
inline constexpr const char* kCounter = "ServiceCounter";  // the inspection and collection desks

inline constexpr std::array<const char*, 10> kAll = {kConveyorBelt, kGateFrame, kGatePost, kRackShelf, kRackUpright,
                                                     kVanCab,       kVanBed,    kVanWheel, kScale,     kCounter};

}  // namespace content::mesh_names
