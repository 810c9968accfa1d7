// The HUD's warehouse toggle: opens a bought, prepared warehouse and closes an open one.
#include "core/ServiceSeams.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/HudSeams.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {

void UIController::OnPressOpenBank() {
    GameTutorialManager* tutorial = GameTutorialManager::instance;
    if (tutorial && !tutorial->IsAreaTutorialComplete("Bank_Item")) {
        DisplayInstructions("Follow Tutorial Instructions!");
        return;
    }
    if (tutorial && calls::ReportSubTaskOnce("Open_Bank", "B1_OpenBank", "BankToggle"))
        tutorial->SetSubTaskToComplete("Open_Bank", "B1_OpenBank", true);
    auto showToggle = [this](size_t i) {
        if (engine::Image* toggle = warehouseToggleImage.Get())
            if (i < toggleSprite.size()) toggle->SetSprite(toggleSprite[i]);
    };
    if (hudctl::WarehouseOpen()) {
        showToggle(0);
        hudctl::OnOpenWarehouse(false);
        DisplayInstructions("Warehouse Closed!");
        calls::Event("WarehouseClosed");
        return;
    }
    WarehouseManager* warehouse = WarehouseManager::instance;
    if (!warehouse) {
        LogSkipped("WarehouseManager", "CanOpenWarehouse");
        return;
    }
    if (warehouse->CanOpenWarehouse()) {
        showToggle(1);
        hudctl::OnOpenWarehouse(true);
        DisplayInstructions("Warehouse Opened!");
        calls::Event("Warehouse Opened");
    } else {
        calls::Event("WarehouseNotReady");
    }
}

}  // namespace game
