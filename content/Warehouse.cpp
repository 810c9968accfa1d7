#include "content/Warehouse.h"

#include "engine/core/GameObject.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseManager.h"

namespace content {

void BuildWarehouse() {
    engine::GameObject* root = engine::GameObject::Create("Warehouse");
    auto* warehouse = root->AddComponent<game::WarehouseManager>();
    warehouse->warehouseProperties.warehousePrice = 500;
    warehouse->warehouseProperties.warehouseReqLevel = 1;
    auto* parcels = engine::GameObject::Create("ParcelManager")->AddComponent<game::ParcelManager>();
    for (int day = 0; day < 7; ++day) parcels->dailyTasks.push_back({day, 3});
}

}  // namespace content
