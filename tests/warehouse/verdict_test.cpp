// The judges' rule at a route gate and at the invalid-parcel gate, the clock text, and
// the accuracy boards.
#include <gtest/gtest.h>

#include <string>

#include "warehouse/GateVerdict.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/WarehouseManager.h"

namespace {

using game::ParcelFacts;
using game::ValidAreaType;

struct VerdictCase {
    std::string name;
    ParcelFacts facts;
    bool atRoadGate;
    bool atRailGate;
    bool atInvalidGate;
};

// declaration, weight, has sticker, sticker approved, route
const VerdictCase kVerdicts[] = {
    {"valid_approved_road", {true, true, true, true, ValidAreaType::ByRoad}, true, false, false},
    {"valid_approved_rail", {true, true, true, true, ValidAreaType::ByTrain}, false, true, false},
    {"valid_denied_road", {true, true, true, false, ValidAreaType::ByRoad}, false, false, false},
    {"valid_no_sticker", {true, true, false, false, ValidAreaType::ByRoad}, false, false, false},
    {"overweight_denied", {true, false, true, false, ValidAreaType::ByRoad}, false, false, true},
    {"overweight_approved", {true, false, true, true, ValidAreaType::ByRoad}, false, false, false},
    {"bad_declaration_denied", {false, true, true, false, ValidAreaType::ByAir}, false, false, true},
    {"bad_declaration_no_sticker", {false, true, false, false, ValidAreaType::ByRoad}, false, false, false},
    {"bad_declaration_approved", {false, true, true, true, ValidAreaType::ByRoad}, false, false, false},
    {"both_invalid_denied", {false, false, true, false, ValidAreaType::BySea}, false, false, true},
};

class GateVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(GateVerdict, RouteGatesAndInvalidGate) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(game::IsCorrectAtRouteGate(c.facts, ValidAreaType::ByRoad), c.atRoadGate);
    EXPECT_EQ(game::IsCorrectAtRouteGate(c.facts, ValidAreaType::ByTrain), c.atRailGate);
    EXPECT_EQ(game::IsCorrectAtInvalidGate(c.facts), c.atInvalidGate);
}

INSTANTIATE_TEST_SUITE_P(Facts, GateVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return info.param.name; });

struct ClockCase {
    std::string name;
    float seconds;
    const char* text;
};

const ClockCase kClock[] = {
    {"start", 0.0f, "12:00 AM"},
    {"first_minute", 1.9f, "12:01 AM"},
    {"end_of_short_day", 240.0f, "04:00 AM"},
    {"m719", 719.5f, "11:59 AM"},
    {"m720", 720.0f, "12:00 PM"},
    {"m1439", 1439.0f, "11:59 PM"},
    {"m1440_next_midnight", 1440.0f, "12:00 AM"},
    {"m2160_next_noon", 2160.0f, "12:00 PM"},
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, FollowsTheMinuteWithinItsDay) {
    EXPECT_EQ(game::ParcelManager::FormatClock(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Minutes, ClockText, ::testing::ValuesIn(kClock),
                         [](const auto& info) { return info.param.name; });

TEST(AccuracyBoard, OneDecimalAndPercent) {
    using W = game::WarehouseManager;
    EXPECT_EQ(W::FormatAccuracy(W::Accuracy(2, 1)), "66.7%");
    EXPECT_EQ(W::FormatAccuracy(W::Accuracy(0, 1)), "0.0%");
    EXPECT_EQ(W::FormatAccuracy(W::Accuracy(0, 0)), "100.0%");
    EXPECT_EQ(W::FormatAccuracy(W::Accuracy(1, 2)), "33.3%");
}

}  // namespace
