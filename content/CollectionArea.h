#pragma once
// The parcel-collection area, an annex south of the warehouse hall: its lock barrier with
// two unlock signs, the hall where walk-in customers queue, with two doors from the
// street, the counter with its printer, item and box points and its camera, the customer
// and box templates, and the counter's panel on the HUD.
namespace engine {
class Transform;
}

namespace game {
class ParcelCollectionManager;
class UIController;
class WarehouseComputer;
}  // namespace game

namespace content {

inline constexpr const char* kCollectionCounterName = "CollectionCounter";
inline constexpr const char* kCollectionPrinterName = "CollectionPrinter";
inline constexpr const char* kCollectionCameraName = "CollectionCounterCamera";
inline constexpr const char* kCustomerBoxName = "CustomerBox";
// The doorway in the warehouse hall's south wall (x), between its tool rack and its boards.
inline constexpr float kCollectionDoorwayWestX = 23.3f, kCollectionDoorwayEastX = 25.0f;

struct BuiltCollectionArea {
    game::ParcelCollectionManager& business;
    game::WarehouseComputer& counter;
};

// Business, counter and customers; the counter view starts from the player's eye.
BuiltCollectionArea BuildCollectionArea(engine::Transform* playerEye);
// After the HUD: the counter's panel, and what opens the tutorial's rack panel.
void BuildCollectionHud(game::UIController& hud, game::WarehouseComputer& counter);

}  // namespace content
