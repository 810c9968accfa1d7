#pragma once
// The pictures a delivery parcel can show, in one place: the parcel template draws from
// them, the laptop's rules page lists them and the window paints them from the drawings
// below, so what the player reads there is what the boxes carry.
#include <array>
#include <cstdint>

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

inline constexpr const char* kApprovedSticker = "sticker_approved";
inline constexpr const char* kDeniedSticker = "sticker_denied";

// The address label: a compass letter on it.
struct AddressLook {
    const char* sprite;
    char letter;
};
inline constexpr std::array<AddressLook, 4> kAddresses = {
    {{"address_north", 'N'}, {"address_south", 'S'}, {"address_east", 'E'}, {"address_west", 'W'}}};

// How a flag is drawn: simple fields in up to three colours (0xRRGGBB). Every flag differs
// from every other by its pattern or its colours, so a glance tells them apart.
enum class FlagPattern { VerticalBands, HorizontalBands, Cross, Diagonal, Disc };
struct FlagDrawing {
    const char* sprite;
    FlagPattern pattern;
    std::uint32_t colours[3];
};
inline constexpr std::array<FlagDrawing, 5> kFlagDrawings = {{
    {"flag_valid_a", FlagPattern::VerticalBands, {0x1E9E4A, 0xFFFFFF, 0xF08A1C}},
    {"flag_valid_b", FlagPattern::HorizontalBands, {0x1F5FBF, 0xF7D22E, 0x1F5FBF}},
    {"flag_valid_c", FlagPattern::Cross, {0xD42A2A, 0xFFFFFF, 0xD42A2A}},
    {"flag_invalid_a", FlagPattern::Diagonal, {0x202020, 0xC81E1E, 0x202020}},
    {"flag_invalid_b", FlagPattern::Disc, {0x6A2C91, 0xFFFFFF, 0x6A2C91}},
}};

// How a product type's picture is drawn: its shape in its colour, over its range as text.
enum class TypeShape { Sheet, Shirt, Wrench };
struct TypeDrawing {
    const char* sprite;
    TypeShape shape;
    std::uint32_t colour;
};
inline constexpr std::array<TypeDrawing, 3> kTypeDrawings = {{
    {"type_documents_1-3_kg", TypeShape::Sheet, 0x2F6DB5},
    {"type_clothes_2-6_kg", TypeShape::Shirt, 0xC0392B},
    {"type_tools_5-9_kg", TypeShape::Wrench, 0x5D6D7E},
}};

}  // namespace content::parcel_looks
