/*
 * Turns a parcel into a verdict and books the result. A judge copies the parcel's facts into a
 * plain struct, passes it to one of two tests that change nothing, then books XP, cash and the
 * count. Each booking looks up its singleton at call time; without a profile or warehouse that
 * step is logged as skipped and the rest still runs.
 */
#include "warehouse/GateVerdict.h"

#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "hud/UIController.h"
#include "warehouse/WarehouseManager.h"

namespace game {

ParcelFacts FactsOf(const Parcel& parcel) {
    return {parcel.isParcelDetailsValid, parcel.isWeightValid, parcel.isHaveSticker, parcel.isStickerValid,
            parcel.validRouteType};
}

bool IsCorrectAtRouteGate(const ParcelFacts& f, ValidAreaType gateRoute) {
    return f.isParcelDetailsValid && f.isStickerValid && f.isWeightValid && f.validRouteType == gateRoute;
}

// Not the opposite of the route test: a valid parcel with a denied sticker, or an invalid one
// without a sticker, fails both.
bool IsCorrectAtInvalidGate(const ParcelFacts& f) {
    return (!f.isParcelDetailsValid || !f.isWeightValid) && f.isHaveSticker && !f.isStickerValid;
}

void BookXp(std::int32_t amount) {
    if (PlayerDataManager* p = PlayerDataManager::instance)
        p->UpdateXP(amount);
    else
        LogSkipped("PlayerDataManager", "UpdateXP", std::to_string(amount));
    if (UIController* ui = UIController::instance) ui->UpdateXP(amount);
}

void BookCash(std::int32_t amount) {
    if (PlayerDataManager* p = PlayerDataManager::instance)
        p->UpdateCash(amount);
    else
        LogSkipped("PlayerDataManager", "UpdateCash", std::to_string(amount));
    if (UIController* ui = UIController::instance) ui->UpdateCurrency(amount);
}

void CountSubmission(bool correct) {
    if (WarehouseManager* wm = WarehouseManager::instance)
        wm->CountSubmission(correct);
    else
        LogSkipped("WarehouseManager", correct ? "ValidSubmissionToday" : "inValidSubmissionsToday");
}

}  // namespace game
