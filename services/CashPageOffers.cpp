#include "services/CashPageOffers.h"

#include "services/FreeCurrencyBtn.h"
#include "services/StoreManager.h"

namespace game {

void CashPageOffers::OnEnable() { ShowOffers(); }

void CashPageOffers::ShowOffers() {
    const StoreManager* store = StoreManager::Instance;
    for (size_t i = 0; i < cards.size(); ++i) {
        FreeCurrencyBtn* card = cards[i].Get();
        if (!card) continue;
        const size_t offer = StoreManager::kCashRVOfferIndex + i;
        if (store && offer < store->offerProducts.size()) card->SetOffer(store->offerProducts[offer]);
    }
}

}  // namespace game
