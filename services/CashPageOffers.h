#pragma once
// The laptop's cash page: its offer cards take the run's rewarded cash offer from the
// offer list each time the page opens (the list lives in the menu scene).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class FreeCurrencyBtn;

class CashPageOffers : public engine::Behaviour {
public:
    // One card per offer meant for the page; today the rewarded cash offer.
    std::vector<engine::Ref<FreeCurrencyBtn>> cards;

    void OnEnable() override;
    // Puts the offer list's offers on the cards; a card without one answers its press
    // with the page's failure panel.
    void ShowOffers();
};

}  // namespace game
