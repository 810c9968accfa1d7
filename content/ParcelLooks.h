#pragma once
// The pictures a delivery parcel can show, in one place: the parcel template draws from
// them and the laptop's rules page lists them, so what the player reads there is what
// the boxes carry.
#include <array>

namespace content::parcel_looks {

// A valid and an invalid declaration tell apart by their names' start.
inline constexpr std::array<const char*, 3> kValidFlags = {"flag_valid_a", "flag_valid_b", "flag_valid_c"};
inline constexpr std::array<const char*, 2> kInvalidFlags = {"flag_invalid_a", "flag_invalid_b"};

inline constexpr const char* kRoadTag = "tag_road";
inline constexpr const char* kRailTag = "tag_rail";
inline constexpr const char* kAirTag = "tag_air";
inline constexpr const char* kSeaTag = "tag_sea";

struct RouteLook {
    const char* tag;
    const char* gate;  // the gate's label on the warehouse wall
};
inline constexpr std::array<RouteLook, 4> kRoutes = {
    {{kRoadTag, "Road Gate"}, {kRailTag, "Rail Gate"}, {kAirTag, "Air Gate"}, {kSeaTag, "Sea Gate"}}};

// Light, medium and heavy goods. Each picture's name carries its correct range, the way
// the label reads on the box, so a player judges the scale's figure from what it shows.
struct TypeLook {
    const char* sprite;
    const char* label;
    int minWeight;
    int maxWeight;
};
inline constexpr std::array<TypeLook, 3> kTypes = {{{"type_documents_1-3_kg", "Documents", 1, 3},
                                                    {"type_clothes_2-6_kg", "Clothes", 2, 6},
                                                    {"type_tools_5-9_kg", "Tools", 5, 9}}};

}  // namespace content::parcel_looks
