// The warehouse's rack operations (the persistent rack ids, the list of racks placed in
// the warehouse, freeing the slot of a parcel taken off a rack) and the check for the
// bank machines placed there.
#include <algorithm>
#include <limits>

#include "bank/BankMachines.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {
using warehouse_seams::ProgressLine;

int WarehouseManager::AllocateRackId() {
    int id = engine::PlayerPrefs::GetInt(NextIdKey, 1);
    // The counter lives in the preference file, the ids in the bought-item records: after
    // a lost or older preference file the counter must not hand out an id a saved rack holds.
    if (const ItemsSavingManager* items = ItemsSavingManager::instance)
        for (const ItemSavingPropsPtr& record : items->saveData.savedItems)
            if (record && record->rackId >= id && record->rackId < std::numeric_limits<int>::max()) id = record->rackId + 1;
    if (id < 1) id = 1;
    engine::PlayerPrefs::SetInt(NextIdKey, id + 1);
    engine::PlayerPrefs::Save();
    return id;
}

void WarehouseManager::AddNewRack(engine::GameObject* machine) {
    if (!machine || Listed(Rack, machine)) return;
    StorageRack* rack = machine->GetComponent<StorageRack>();
    if (!rack) return;
    if (rack->rackId <= 0) rack->rackId = AllocateRackId();
    Rack.emplace_back(machine);
    if (rack->itemsSavingProps) rack->itemsSavingProps->rackId = rack->rackId;
    CheckWarehouseProgress(true);
}

void WarehouseManager::AddSavedRack(engine::GameObject* machine) {
    if (machine) Rack.emplace_back(machine);
}

void WarehouseManager::RemoveRack(engine::GameObject* machine) {
    auto it = std::find_if(Rack.begin(), Rack.end(), [machine](const auto& r) { return r.Get() == machine; });
    if (!machine || it == Rack.end()) return;
    Rack.erase(it);
    CheckWarehouseProgress(true);
}

void WarehouseManager::RemoveParcelFromRack(engine::GameObject* rack, int shelfId, engine::Transform* placingPoint) {
    // A rack outside the list frees its slot all the same: kept marked, the next start
    // would create a parcel from nothing.
    if (!rack) {
        engine::Debug::LogWarning("Rack not found in the list.");
        return;
    }
    for (RackShelf* shelf : rack->GetComponentsInChildren<RackShelf>()) {
        if (shelf->shelfIndex != shelfId) continue;
        if (shelf->ClearPlacerAndSave(placingPoint)) return;
        engine::Debug::LogWarning(engine::Format("Placing point not found in shelf {0} of rack {1}.", shelfId,
                                                 rack->name()));
        return;
    }
    engine::Debug::LogWarning(engine::Format("Shelf with ID {0} not found in rack {1}.", shelfId, rack->name()));
}

bool WarehouseManager::CheckForRequiredMachinesPlaced() {
    bool atm = false, ticket = false;
    for (const auto& ref : warehouseBelt) {
        const engine::GameObject* go = ref.Get();
        const BankMachines* machine = go ? go->GetComponent<BankMachines>() : nullptr;
        if (!machine) continue;
        atm = atm || machine->machineType == MachineType::AtmMachine;
        ticket = ticket || machine->machineType == MachineType::TicketMachine;
    }
    if (!atm && !ticket) ProgressLine(true, "Use the Store to order Bank Machines And Placed In Bank");
    else if (!atm) ProgressLine(true, "Use the Store to order Atm Machine And Placed In Bank");
    else if (!ticket) ProgressLine(true, "Use the Store to order Ticket Machine And Placed In Bank");
    return atm && ticket;
}

}  // namespace game
