#pragma once
// The judges' rules and their booking: a route gate and the van accept a parcel valid in
// every respect with an approved sticker on their route; the invalid-parcel gate accepts
// an invalid one with a denied sticker. Pay and charge are booked on the profile first
// and shown on the HUD second.
#include <cstdint>

#include "warehouse/Parcel.h"

namespace game {

// The four facts a judge reads.
struct ParcelFacts {
    bool isParcelDetailsValid = false;
    bool isWeightValid = false;
    bool isHaveSticker = false;
    bool isStickerValid = false;
    ValidAreaType validRouteType = ValidAreaType::ByAir;
};

ParcelFacts FactsOf(const Parcel& parcel);

// Route gate (and van): declaration, weight and sticker valid, and the gate's route.
bool IsCorrectAtRouteGate(const ParcelFacts& facts, ValidAreaType gateRoute);
// Invalid-parcel gate: invalid by declaration or weight, with a denied sticker.
bool IsCorrectAtInvalidGate(const ParcelFacts& facts);

namespace gate {
inline constexpr std::int32_t kPayXp = 2;
inline constexpr std::int32_t kPayCash = 5;
inline constexpr std::int32_t kChargeCash = -2;
inline constexpr const char* kValidText = "Great job! Your submission is valid.";
inline constexpr const char* kInvalidText = "Your submission is Invalid.";
}  // namespace gate

// Profile first (PlayerDataManager), then the HUD's animated counter (UIController).
void BookXp(std::int32_t amount);
void BookCash(std::int32_t amount);
// Today's and all-time counts of one submission (skipped without a warehouse).
void CountSubmission(bool correct);

}  // namespace game
