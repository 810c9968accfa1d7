#pragma once
// The parcel warehouse of the game world: its business, the day and the deliveries.
namespace content {

void BuildWarehouse();

}  // namespace content
