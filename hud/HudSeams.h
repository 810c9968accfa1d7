#pragma once
// What the HUD asks of the game controller and of the parts of the game that are not
// built yet (tools, tutorial, warehouse, pick-and-place, store pages). Missing parts are
// logged and skipped: gates read as passed, nothing is held, no tool exists.
#include <string>

#include "core/ServiceSeams.h"

namespace engine {
class GameObject;
}

namespace game {

// The game controller as the HUD sees it. A component may plug itself here (tests do);
// otherwise the calls go to GameController.instance when there is one, else are logged and skipped.
class IHudGameController {
public:
    virtual ~IHudGameController() = default;
    virtual void SaveData(bool _SavingOnLeaving) = 0;
    virtual bool IsSavingData() const = 0;
    virtual void ResetAdsTimer() = 0;
    virtual void UpdateBankName(const std::string& _name) = 0;
    virtual std::string BankName() const = 0;
    virtual bool WarehouseOpen() const = 0;
    virtual engine::GameObject* ToolParent() const = 0;
    virtual engine::GameObject* HeldItem() const = 0;
};

using HudControllerSlot = ServiceSlot<IHudGameController>;

namespace hudctl {
bool Exists();
void SaveData(bool _SavingOnLeaving);
bool IsSavingData();  // false without a controller
void ResetAdsTimer();
void UpdateBankName(const std::string& _name);
std::string BankName();  // "" without a controller
bool WarehouseOpen();
// GameController.OnOpenWarehouse: stores the flag in the game record, then tells the warehouse.
void OnOpenWarehouse(bool _open);
engine::GameObject* ToolParent();
engine::GameObject* HeldItem();
}  // namespace hudctl

}  // namespace game
