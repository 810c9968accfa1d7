#pragma once
// The ATM: a bank machine with a cash balance, a low-balance panel and a one-time
// progress-line message per empty spell, and a serving point for a customer.
#include <cstdint>
#include <utility>

#include "bank/BankMachines.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AtmMachine : public BankMachines, public InteractableObjects {
public:
    static constexpr const char* kRefillMessage = "Need To Refill Atm Amount";
    static constexpr const char* kLowBalanceEvent = "AtmLowBlncd";
    static constexpr const char* kCashAddedEvent = "CashAddedInAtm";
    static constexpr float kRefillMessageSeconds = 20.0f;
    static constexpr const char* kTutorialArea = "Serve_AtmCustomer";
    static constexpr const char* kTutorialTask = "Atm_Customer";

    std::int32_t amountToDeduct = 0;
    std::int32_t minDeduction = 20;
    std::int32_t maxDeduction = 200;
    engine::Ref<engine::Transform> atmServingPoint;
    bool isOccupie = false;
    bool inUse = false;
    bool OnHover = false;
    engine::Ref<engine::GameObject> lowBalancePanel;
    bool hasTriggeredRefillMessage = false;
    engine::RoutineHandle refillMessageCoroutine;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    void balancePanel(bool _state);
    void HandleRefillMessage();
    void ResetRefillFlag();
    engine::Routine HideRefillMessageAfterDelay(float _delay);
    // The serving point and the ATM object, or nothing while taken or empty.
    std::pair<engine::Transform*, engine::GameObject*> GetServingPoint();
    void FreeServingPoint();
    bool onHover() const { return OnHover; }
    void addCash(std::int32_t _cash);
    void DeductRandomAmount();

protected:
    void ApplyBalanceRule() override;
};

}  // namespace game
