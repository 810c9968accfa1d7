#pragma once
// The office in the north-east corner of the game world: walls with a doorway, a desk
// with the computer that opens the laptop, and outside its door the loading dock where
// bought boxes are delivered (the box manager).
namespace game {
class BoxManager;
}

namespace content {

inline constexpr const char* kComputerName = "Computer";
inline constexpr const char* kBoxDeliveryPointName = "BoxDeliveryPoint";

game::BoxManager* BuildOffice();

}  // namespace content
