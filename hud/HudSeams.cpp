#include "hud/HudSeams.h"

#include "core/GameController.h"
#include "engine/core/GameObject.h"

namespace game::hudctl {

namespace {
constexpr const char* kOwner = "GameController";
}

bool Exists() { return HudControllerSlot::Get() != nullptr || GameController::instance != nullptr; }

void SaveData(bool _SavingOnLeaving) {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->SaveData(_SavingOnLeaving);
    if (GameController* g = GameController::instance) return g->SaveData(_SavingOnLeaving);
    LogSkipped(kOwner, "SaveData");
}

bool IsSavingData() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->IsSavingData();
    if (GameController* g = GameController::instance) return g->isSavingData;
    return false;
}

void ResetAdsTimer() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->ResetAdsTimer();
    if (GameController* g = GameController::instance) return g->ResetAdsTimer();
    LogSkipped(kOwner, "ResetAdsTimer");
}

void UpdateBankName(const std::string& _name) {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->UpdateBankName(_name);
    if (GameController* g = GameController::instance) return g->UpdateBankName(_name);
    LogSkipped(kOwner, "UpdateBankName", _name);
}

std::string BankName() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->BankName();
    if (GameController* g = GameController::instance) return g->gameData.bankName;
    return {};
}

bool WarehouseOpen() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->WarehouseOpen();
    if (GameController* g = GameController::instance) return g->gameData.warehouseOpenStatus;
    return false;
}

void OnOpenWarehouse(bool _open) {
    if (GameController* g = GameController::instance) return g->OnOpenWarehouse(_open);
    LogSkipped(kOwner, "OnOpenWarehouse", _open ? "open" : "closed");
}

engine::GameObject* ToolParent() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->ToolParent();
    if (GameController* g = GameController::instance) return g->toolParent.Get();
    return nullptr;
}

engine::GameObject* HeldItem() {
    if (IHudGameController* c = HudControllerSlot::Get()) return c->HeldItem();
    if (GameController* g = GameController::instance) return g->currentPicketItem.Get();
    return nullptr;
}

}  // namespace game::hudctl
