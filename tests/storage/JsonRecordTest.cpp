#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"

namespace records {

enum class Route { None = 0, North = 1, South = 2 };

struct Parcel {
    int vanArea = 0;
    int prefabIndex = 0;
    bool isStickerValid = false;
    Route validRouteType = Route::None;
};
SORTLINE_JSON_RECORD(Parcel, vanArea, prefabIndex, isStickerValid, validRouteType)

// Declared deliberately out of alphabetical order.
struct Van {
    std::string zone = "dock";
    float load = 1.5f;
    std::vector<Parcel> parcels;
    std::optional<int> driver;
    std::map<std::string, int> counters;
    Parcel spare;
    std::uint8_t slots = 4;
    double odometer = 0.0;
    engine::Json extra;
};
SORTLINE_JSON_RECORD(Van, zone, load, parcels, driver, counters, spare, slots, odometer, extra)

}  // namespace records

namespace {
using engine::FromJson;
using engine::Json;
using engine::LogCapture;
using engine::LogType;
using engine::ToJson;
using records::Parcel;
using records::Route;
using records::Van;

TEST(JsonRecordTest, WritesMembersInDeclarationOrder) {
    Parcel p{3, 7, true, Route::South};
    EXPECT_EQ(ToJson(p), R"({"vanArea":3,"prefabIndex":7,"isStickerValid":true,"validRouteType":2})");

    Van v;
    EXPECT_EQ(ToJson(v),
              R"({"zone":"dock","load":1.5,"parcels":[],"driver":null,"counters":{},)"
              R"("spare":{"vanArea":0,"prefabIndex":0,"isStickerValid":false,"validRouteType":0},)"
              R"("slots":4,"odometer":0.0,"extra":null})");
}

TEST(JsonRecordTest, RoundTripsNestedRecordsExactly) {
    Van v;
    v.zone = "Zone \"Ω\"\n\\";
    v.load = 0.1f;  // not exact in decimal: the float must come back bit for bit
    v.parcels = {{1, 2, true, Route::North}, {4, 5, false, Route::South}};
    v.driver = -12;
    v.counters = {{"b", 2}, {"a", 1}};
    v.spare = {9, 9, true, Route::None};
    v.slots = 255;
    v.odometer = 1e300;
    v.extra = Json::parse(R"({"kept":[1,"as",{"is":true}]})");

    LogCapture log;
    auto back = FromJson<Van>(ToJson(v, 2));
    ASSERT_TRUE(back);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(back->zone, v.zone);
    EXPECT_EQ(back->load, 0.1f);
    ASSERT_EQ(back->parcels.size(), 2u);
    EXPECT_EQ(back->parcels[1].prefabIndex, 5);
    EXPECT_EQ(back->parcels[1].validRouteType, Route::South);
    EXPECT_EQ(back->driver, -12);
    EXPECT_EQ(back->counters, v.counters);
    EXPECT_EQ(back->spare.vanArea, 9);
    EXPECT_EQ(back->slots, 255);
    EXPECT_EQ(back->odometer, 1e300);
    EXPECT_EQ(back->extra, v.extra);
    EXPECT_EQ(ToJson(*back), ToJson(v));
}

TEST(JsonRecordTest, VectorsOfRecordsAtTopLevel) {
    std::vector<Parcel> list{{1, 1, false, Route::North}, {2, 2, true, Route::South}};
    auto back = FromJson<std::vector<Parcel>>(ToJson(list));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].vanArea, 2);
}

// Reading is tolerant member by member: what cannot be read keeps its default.
struct ToleranceCase {
    const char* name;
    const char* text;
    Parcel expected;
    const char* warning;  // nullptr: no warning at all
};
void PrintTo(const ToleranceCase& c, std::ostream* os) { *os << c.name; }

const ToleranceCase kToleranceCases[] = {
    {"complete", R"({"vanArea":1,"prefabIndex":2,"isStickerValid":true,"validRouteType":1})",
     {1, 2, true, Route::North}, nullptr},
    {"unknown members ignored", R"({"vanArea":1,"prefabIndex":2,"isStickerValid":true,"validRouteType":1,"new":0})",
     {1, 2, true, Route::North}, nullptr},
    {"order does not matter", R"({"validRouteType":2,"isStickerValid":true,"prefabIndex":2,"vanArea":1})",
     {1, 2, true, Route::South}, nullptr},
    {"missing member", R"({"vanArea":1,"isStickerValid":true,"validRouteType":1})", {1, 0, true, Route::North},
     "\"prefabIndex\" missing"},
    {"text for integer", R"({"vanArea":"1","prefabIndex":2,"isStickerValid":true,"validRouteType":1})",
     {0, 2, true, Route::North}, "\"vanArea\" is string, expected integer"},
    {"integer for bool", R"({"vanArea":1,"prefabIndex":2,"isStickerValid":1,"validRouteType":1})",
     {1, 2, false, Route::North}, "\"isStickerValid\" is integer, expected boolean"},
    {"out of int range", R"({"vanArea":3000000000,"prefabIndex":-3000000000,"isStickerValid":true,"validRouteType":1})",
     {0, 0, true, Route::North}, "\"vanArea\" is integer, expected integer in range"},
    {"integral float accepted", R"({"vanArea":3.0,"prefabIndex":-2e0,"isStickerValid":true,"validRouteType":1})",
     {3, -2, true, Route::North}, nullptr},
    {"fractional float refused", R"({"vanArea":3.5,"prefabIndex":2,"isStickerValid":true,"validRouteType":1})",
     {0, 2, true, Route::North}, "\"vanArea\" is number"},
    {"float beyond int range refused", R"({"vanArea":1e10,"prefabIndex":2,"isStickerValid":true,"validRouteType":1})",
     {0, 2, true, Route::North}, "\"vanArea\" is number"},
    {"null member", R"({"vanArea":null,"prefabIndex":2,"isStickerValid":true,"validRouteType":1})",
     {0, 2, true, Route::North}, "\"vanArea\" is null"},
    {"empty object", "{}", {}, "\"vanArea\" missing"},
};

class JsonToleranceTest : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(JsonToleranceTest, KeepsDefaultsAndWarnsOnce) {
    const auto& c = GetParam();
    LogCapture log;
    auto p = FromJson<Parcel>(c.text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->vanArea, c.expected.vanArea);
    EXPECT_EQ(p->prefabIndex, c.expected.prefabIndex);
    EXPECT_EQ(p->isStickerValid, c.expected.isStickerValid);
    EXPECT_EQ(p->validRouteType, c.expected.validRouteType);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    if (c.warning) {
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning)) << log.entries().at(0).message;
        EXPECT_TRUE(log.Contains(LogType::Warning, "Parcel")) << "names the record";
    } else {
        EXPECT_TRUE(log.entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonToleranceTest, ::testing::ValuesIn(kToleranceCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(JsonRecordTest, NestedProblemsAreNamedByPathInOneWarning) {
    LogCapture log;
    auto v = FromJson<Van>(R"({
        "zone": 5, "load": "heavy",
        "parcels": [{"vanArea": 1}, 7, {"vanArea": true}],
        "driver": null, "counters": {"a": 1, "b": "x"},
        "spare": [], "slots": 256, "odometer": 2, "extra": {"any": "thing"}})",
                           "van file");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->zone, "dock");
    EXPECT_EQ(v->load, 1.5f);
    // The wrong-typed element is dropped; the others read what they can.
    ASSERT_EQ(v->parcels.size(), 2u);
    EXPECT_EQ(v->parcels[0].vanArea, 1);
    EXPECT_EQ(v->parcels[1].vanArea, 0);
    EXPECT_EQ(v->driver, std::nullopt);
    EXPECT_EQ(v->counters, (std::map<std::string, int>{{"a", 1}}));
    EXPECT_EQ(v->slots, 4) << "256 does not fit a byte";
    EXPECT_EQ(v->odometer, 2.0);
    EXPECT_EQ(v->extra, Json::parse(R"({"any":"thing"})"));

    ASSERT_EQ(log.Count(LogType::Warning), 1u);
    const std::string& w = log.entries().at(0).message;
    EXPECT_NE(w.find("van file"), std::string::npos) << w;
    for (const char* part : {"\"zone\" is integer", "\"load\" is string", "\"parcels[1]\" is integer",
                             "\"parcels[2].vanArea\" is boolean", "\"parcels[0].prefabIndex\" missing"})
        EXPECT_NE(w.find(part), std::string::npos) << part << " in: " << w;
    EXPECT_NE(w.find("more"), std::string::npos) << "long lists are cut: " << w;
}

TEST(JsonRecordTest, OptionalMembersMayBeAbsentWithoutWarning) {
    LogCapture log;
    auto v = FromJson<Van>(R"({"zone":"z","load":1,"parcels":[],"counters":{},"spare":{"vanArea":0,
        "prefabIndex":0,"isStickerValid":false,"validRouteType":0},"slots":1,"odometer":0,"extra":null})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->driver, std::nullopt);
    EXPECT_TRUE(log.entries().empty());
}

TEST(JsonRecordTest, ReadJsonKeepsCallersValuesAsDefaults) {
    Parcel p{5, 6, true, Route::North};
    LogCapture log;
    ASSERT_TRUE(engine::ReadJson(Json::parse(R"({"prefabIndex": 8})"), p));
    EXPECT_EQ(p.vanArea, 5);
    EXPECT_EQ(p.prefabIndex, 8);
    EXPECT_EQ(p.validRouteType, Route::North);

    // The wrong kind at the top leaves everything alone.
    EXPECT_FALSE(engine::ReadJson(Json::parse("[1]"), p));
    EXPECT_EQ(p.prefabIndex, 8);
    EXPECT_TRUE(log.Contains(LogType::Error, "Parcel is array, expected object"));
}

TEST(JsonRecordTest, NothingOnlyForTextThatIsNotJsonOrWrongAtTop) {
    const char* bad[] = {"", "{", "{\"vanArea\":1,}", "nul", "[1,2]", "42", "\"text\"", "{\"a\":\"\xff\"}"};
    for (const char* text : bad) {
        LogCapture log;
        EXPECT_EQ(FromJson<Parcel>(text), std::nullopt) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << text;
    }
}

TEST(JsonRecordTest, DeepNestingIsRefusedNotRecursed) {
    std::string deep(100000, '[');
    LogCapture log;
    EXPECT_EQ(engine::ParseJson(deep), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper"));
    // Brackets inside strings do not count.
    EXPECT_TRUE(engine::ParseJson("[\"" + std::string(1000, '[') + "\"]"));
}

TEST(JsonRecordTest, WritingNeverThrows) {
    Van v;
    v.zone = "bad \xff\xfe bytes";
    v.load = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    std::string text = ToJson(v);
    EXPECT_TRUE(log.Contains(LogType::Warning, "UTF-8"));
    auto back = FromJson<Van>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->zone, "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
    EXPECT_EQ(back->load, 1.5f) << "NaN is written as null and reads as the default";
}

// The parser quotes what it read last; the reason must not carry those bytes as they are.
TEST(JsonRecordTest, ParseFailureReasonEscapesTheTextsBytes) {
    for (const std::string& text : {std::string("{\"a\": \x1b[2J}"), std::string("[\xff\xfe]"),
                                    std::string("{\"a\": \"\x01\"}"), std::string("tru\xc2\x9b")}) {
        std::string reason;
        EXPECT_FALSE(engine::TryParseJson(text, &reason).has_value());
        EXPECT_FALSE(reason.empty());
        for (unsigned char c : reason) EXPECT_TRUE(c >= 0x20 && c != 0x7f && c < 0x80) << reason;
    }
}

}  // namespace
