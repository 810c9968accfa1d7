#pragma once
// What the warehouse's placeable machines (racks, bank machines) share: the area they
// were placed in, holding or throwing them from the hands without a glide, and the
// pose a storage room keeps.
#include <string>

#include "interaction/ItemPickandPlace.h"
#include "warehouse/WarehouseManager.h"

namespace game {

inline constexpr const char* kItemAlreadyPickedText = "Item is already picked";

// The area volume entered last that still exists, or nothing.
const TriggerArea* LastAreaTrigger(const ItemPickandPlace& _item);

// The hover of a placed station that takes parcels (a belt, a rack): with a parcel in the
// hands its caption; with free hands "Tap To Pick" and the interact button. True when the
// station's outline should come on.
bool HoverParcelStation(const std::string& _itemName, const char* _parcelCaption);
// Inside any area volume of that type.
bool IsInsideArea(const ItemPickandPlace& _item, AreaType _type);

// Thrown from the hands: held at once (colliders off on every child, or on the children's
// first box collider), then the delayed throw with child colliders on; last seen in a
// storage room, the record keeps where it lies; the preview ends.
void ThrowFromHands(ItemPickandPlace& _item, bool _everyChildCollider = true);
// The placement button in the preview: false (with the toast on an occupied spot) when it
// cannot place.
bool CanPlaceHere(ItemPickandPlace& _item);
// Solid and kinematic where it stands, on its own layer; the record takes the pose.
void SettleWherePlaced(ItemPickandPlace& _item);
// A warehouse item last seen in the warehouse area; in a storage room or on a trolley it
// keeps its place there instead (and answers false).
bool PlacedInWarehouse(ItemPickandPlace& _item);
void Toast(const char* _text);

// Re-created from its record: back at its saved pose when it has one; true for a placed record.
bool RestoreSavedPose(ItemPickandPlace& _item);
// Placed in a storage room or on a trolley (other areas keep nothing).
void PlaceInOtherArea(ItemPickandPlace& _item, const TriggerArea& _area);
// "<prefix><main>_<sub>_<item>" of the record's numbers.
std::string PlacedEventName(const char* _prefix, const ItemSavingProps& _record);

}  // namespace game
