#pragma once
// The warehouse's bought machines as templates: the storage racks ("Item_Racks_<sub>_<id>")
// and the two bank machines ("Item_Products_2_0" the ATM, "Item_Products_2_1" the ticket
// machine).

namespace content {

// The parcel template the rack shelves re-create stored parcels from.
inline constexpr const char* kShelfParcelTemplate = "ShelfParcel";

void RegisterWarehouseItemTemplates();

}  // namespace content
