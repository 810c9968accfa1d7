// The streaming encoder behind Serialize gives the same bytes as the graph writer for
// every record kind and every record the game writes, and the runtime's own bytes where
// a golden file holds the same record.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "NrbfTestUtil.h"
#include "core/GameData.h"
#include "core/ItemSavingProps.h"
#include "core/PlayerData.h"
#include "staff/EmployeeRecords.h"
#include "engine/storage/nrbf/Serialize.h"
#include "engine/storage/nrbf/Writer.h"
#include "tutorial/TutorialRecords.h"
#include "interaction/Playervehiclemanager.h"
#include "warehouse/WarehouseManager.h"

namespace stream_test {

enum class Side : int { Left = 0, Right = 5 };
constexpr std::string_view NrbfEnumName(Side) { return "Dock+Side"; }
enum class Grade : std::uint8_t { Low = 1, High = 250 };
constexpr std::string_view NrbfEnumName(Grade) { return "Grade"; }

struct Tag {
    int id = 0;
    std::string label;
    Side side = Side::Left;
    static constexpr std::string_view kNrbfClassName = "Tag";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("id", &Tag::id), Field("label", &Tag::label), Field("side", &Tag::side)};
    }
};

struct Spot {
    engine::Vector3 at;
    Grade grade = Grade::Low;
    static constexpr bool kNrbfValueType = true;
    static constexpr std::string_view kNrbfClassName = "Spot";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("at", &Spot::at), Field("grade", &Spot::grade)};
    }
};

struct Mix {
    bool b = false;
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    double d = 0;
    char16_t ch = u'a';
    engine::nrbf::Decimal money{"0"};
    engine::nrbf::DateTime when;
    engine::nrbf::TimeSpan span;
    std::string name, alias;
    Side side = Side::Left;
    Grade grade = Grade::Low;
    engine::Quaternion turn;
    Tag tag;
    Spot spot;
    std::vector<int> counts;
    std::vector<std::string> words;
    std::vector<Tag> tags;
    std::vector<Spot> spots;
    std::vector<Side> sides;
    std::vector<std::vector<int>> rows;
    std::vector<bool> flags;
    std::vector<std::uint8_t> blob;
    std::array<Tag, 2> pair;
    std::vector<float> weights;
    std::map<std::string, int> empty;
    std::map<std::string, int> prices;
    std::unordered_map<int, Tag> byId;
    std::map<Side, std::string> sideNames;
    std::map<std::string, std::vector<int>> lists;

    static constexpr std::string_view kNrbfClassName = "Mix";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using M = Mix;
        return std::tuple{Field("b", &M::b),
                          Field("i8", &M::i8),
                          Field("u16", &M::u16),
                          Field("i64", &M::i64),
                          Field("u64", &M::u64),
                          Field("d", &M::d),
                          Field("ch", &M::ch),
                          Field("money", &M::money),
                          Field("when", &M::when),
                          Field("span", &M::span),
                          Field("name", &M::name),
                          Field("alias", &M::alias),
                          Field("side", &M::side),
                          Field("grade", &M::grade),
                          Field("turn", &M::turn),
                          Field("tag", &M::tag),
                          Field("spot", &M::spot),
                          Field("counts", &M::counts),
                          Field("words", &M::words),
                          Field("tags", &M::tags),
                          Field("spots", &M::spots),
                          Field("sides", &M::sides),
                          Field("rows", &M::rows),
                          Field("flags", &M::flags),
                          Field("blob", &M::blob),
                          Field("pair", &M::pair),
                          Field("weights", &M::weights, engine::nrbf::AsArray),
                          Field("empty", &M::empty),
                          Field("prices", &M::prices),
                          Field("byId", &M::byId),
                          Field("sideNames", &M::sideNames),
                          Field("lists", &M::lists)};
    }
};

struct Entity {
    std::string entityName;
    int level = 0;
    std::uint64_t xp = 0;
    static constexpr std::string_view kNrbfLibrary = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kNrbfClassName = "TestData.Entity";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("entityName", &Entity::entityName), Field("level", &Entity::level),
                          Field("xp", &Entity::xp)};
    }
};

}  // namespace stream_test

namespace {

using namespace engine::nrbf;
using stream_test::Grade;
using stream_test::Mix;
using stream_test::Side;
using stream_test::Spot;
using stream_test::Tag;

struct Case {
    std::string name;
    std::function<std::vector<std::uint8_t>()> streamed;
    std::function<std::vector<std::uint8_t>()> graph;
    bool writable = true;
};

template <class T>
Case Make(std::string name, T value, bool writable = true) {
    auto v = std::make_shared<T>(std::move(value));
    return {std::move(name), [v] { return Serialize(*v); },
            [v] { return Write(ToValue(*v)).value_or(std::vector<std::uint8_t>{}); }, writable};
}

std::vector<std::string> Words(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(i % 3 == 0 ? "same" : "w" + std::to_string(i));
    return out;
}

Mix Full() {
    Mix m;
    m.b = true;
    m.i8 = -7;
    m.u16 = 65000;
    m.i64 = -1;
    m.u64 = 1ull << 63;
    m.d = 0.1;
    m.ch = u'Ж';
    m.money = {"-12.50"};
    m.when = {5000000000ull | (1ull << 62)};
    m.span = {-36000000000};
    m.name = "Kargo";
    m.alias = "Kargo";
    m.side = Side::Right;
    m.grade = Grade::High;
    m.turn = {0, 0.7071f, 0, 0.7071f};
    m.tag = {3, "same", Side::Right};
    m.spot = {{1, 2, 3}, Grade::High};
    m.counts = {5, 4, 3, 2, 1};
    m.words = {"a", "", "a", "Kargo", "b"};
    m.tags = {{1, "x", Side::Left}, {2, "", Side::Right}, {3, "x", Side::Left}};
    m.spots = {{{1, 1, 1}, Grade::Low}};
    m.sides = {Side::Right, Side::Left, Side::Right};
    m.rows = {{1, 2}, {}, {3}};
    m.flags = {true, false, true};
    m.blob = {0, 1, 254, 255};
    m.pair = {Tag{7, "seven", Side::Left}, Tag{8, "Kargo", Side::Right}};
    m.weights = {0.5f, 0.25f, 0.125f};
    m.prices = {{"tape", 3}, {"box", 12}};
    m.byId = {{9, {9, "nine", Side::Left}}, {-4, {-4, "minus", Side::Right}}, {2, {2, "two", Side::Left}}};
    m.sideNames = {{Side::Right, "right"}, {Side::Left, "left"}};
    m.lists = {{"a", {1}}, {"b", {}}, {"c", {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    return m;
}

game::ItemSavingPropsPtr Item(int i) {
    auto r = std::make_shared<game::ItemSavingProps>();
    r->positionSaved = i % 2 == 0;
    r->mainCatId = i % 3;
    r->itemId = i;
    r->itemUniqueId = 1000 + i;
    r->itemPosition = {static_cast<float>(i), 0.5f, -3.0f};
    r->itemRotation = {0, 1, 0, 0};
    r->rackId = i % 5;
    return r;
}

game::PurchasedItemsData Items(std::size_t n) {
    game::PurchasedItemsData d;
    for (std::size_t i = 0; i < n; ++i) d.savedItems.push_back(Item(static_cast<int>(i)));
    return d;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back(Make("MixDefaults", Mix{}));
    cases.push_back(Make("MixFull", Full()));
    // List capacities 0, 4, 4, 8, 16 and null runs of every length kind: one, under 256, 256 and more.
    for (std::size_t n : {0u, 1u, 4u, 5u, 9u, 257u, 300u, 600u}) {
        Mix m = Full();
        m.words = Words(n);
        m.counts.assign(n, 2);
        m.tags.assign(n, Tag{1, "t", Side::Right});
        m.spots.assign(n, Spot{});
        cases.push_back(Make("MixLists" + std::to_string(n), std::move(m)));
    }
    {
        Mix m = Full();
        m.prices.clear();
        m.empty = {{"only", 1}};  // full dictionary metadata first, the empty one after
        cases.push_back(Make("MixEmptyDictionaryAfterFull", std::move(m)));
    }
    {
        Mix m = Full();
        m.ch = static_cast<char16_t>(0xD800);  // a lone surrogate cannot be written
        cases.push_back(Make("MixLoneSurrogate", std::move(m), false));
        Mix bad = Full();
        bad.money = {"12,5"};
        cases.push_back(Make("MixBadDecimal", std::move(bad), false));
    }
    cases.push_back(Make("ListRoot", std::vector<Tag>{{1, "a", Side::Left}, {2, "a", Side::Right}}));
    cases.push_back(Make("DictionaryRoot", std::map<int, std::string>{{1, "one"}, {2, "two"}}));
    cases.push_back(Make("ValueTypeRoot", Spot{{4, 5, 6}, Grade::High}));

    cases.push_back(Make("GameDataDefaults", game::GameData{}));
    {
        game::GameData g;
        g.currentDay = 17;
        g.currentTime = 412.5f;
        g.warehouseOpenStatus = true;
        g.tutorialBuild = 3;
        g.bankName = "";
        cases.push_back(Make("GameDataVaried", g));
    }
    cases.push_back(Make("WarehouseDataDefaults", game::WarehouseSavableData{}));
    {
        game::WarehouseSavableData w;
        w.isWarehousePurchased = w.isDoorOpen = w.openStatus = true;
        w.dustBinTrashCounter = 12;
        w.DailyValidSubmission = 2;
        w.DailyinValidSubmission = 1;
        w.DailyAccuracy = 66.666664f;
        w.allTimeValidSubmission = 40;
        w.allTimeInvalidSubmission = 7;
        w.allTimeAccuracy = 85.10638f;
        w.streak = 5;
        w.currentTaskProgress = 3;
        cases.push_back(Make("WarehouseDataVaried", w));
    }
    cases.push_back(Make("VehiclesDataEmpty", game::VehiclesSaveableData{}));
    {
        game::VehiclesSaveableData v;
        v.savedVehicles = {{4, 0}, {1, 0}, {1, 2}};
        cases.push_back(Make("VehiclesDataVaried", v));
    }
    cases.push_back(Make("PlayerDataDefaults", game::PlayerData{}));
    {
        game::PlayerData p;
        p.playerName = "Kargo";
        p.playerCash = -250;
        p.playerPosition = {1, 2, 3};
        p.playerRotation = {0, 0.5f, 0, 0.5f};
        p.utcforwelcomebackreward = "638400000000000000";
        cases.push_back(Make("PlayerDataVaried", p));
    }
    for (std::size_t n : {0u, 1u, 4u, 5u, 2000u}) cases.push_back(Make("Items" + std::to_string(n), Items(n)));
    {
        auto d = Items(3);
        d.savedItems.insert(d.savedItems.begin() + 1, nullptr);
        d.savedItems.push_back(d.savedItems[0]);  // one record listed twice
        cases.push_back(Make("ItemsWithNullAndShared", d));
    }
    {
        game::EmplayeesSaveData s;
        for (int i = 0; i < 6; ++i)
            s.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(
                game::EmployeeSavableData{i % 3, i, 1, i * 2, 30.5f * i, 1 + i % 2, i == 2}));
        s.savedEmployees.insert(s.savedEmployees.begin() + 2, nullptr);
        s.savedEmployees.push_back(s.savedEmployees[0]);  // one member listed twice
        cases.push_back(Make("EmployeesWithNullAndShared", s));
        s.savedEmployees.clear();
        cases.push_back(Make("EmployeesEmpty", s));
        s.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(
            game::EmployeeSavableData{6, 0, 2, 1, 230.0f, 5, false}));
        cases.push_back(Make("Employees", s));
    }
    {
        game::TutorialSavable t;
        t.areas.emplace_back("Area1");
        t.areas.back().isTutorialCompleted = true;
        t.areas.back().taskIds = {"t1", "t2", "t1"};
        t.areas.emplace_back("Area2");
        t.areas.emplace_back("");
        cases.push_back(Make("Tutorial", t));
    }
    {
        game::PurchasedCategory c;
        c.purchasedCategories[2].purcahsedSubCategories[1].itemIds = {4, 5};
        c.purchasedCategories[2].purcahsedSubCategories[0];
        c.purchasedCategories[0];
        cases.push_back(Make("PurchasedCategories", c));
    }
    return cases;
}

class NrbfStream : public testing::TestWithParam<Case> {};

TEST_P(NrbfStream, GivesTheGraphWritersBytes) {
    const Case& c = GetParam();
    const auto graph = c.graph();
    EXPECT_EQ(graph.empty(), !c.writable);
    EXPECT_EQ(c.streamed(), graph);
}

INSTANTIATE_TEST_SUITE_P(Records, NrbfStream, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The runtime's own file of the same record, up to its MessageEnd (a stale tail follows).
TEST(NrbfStreamGolden, EntityGivesTheRuntimesBytes) {
    const auto golden = nrbftest::Golden("empty_string.dat");
    ASSERT_FALSE(golden.empty());
    const auto written = Serialize(stream_test::Entity{"", 1, 2});
    ASSERT_LE(written.size(), golden.size());
    EXPECT_EQ(written, std::vector<std::uint8_t>(golden.begin(), golden.begin() + written.size()));
    EXPECT_EQ(written.back(), static_cast<std::uint8_t>(RecordType::MessageEnd));
}

}  // namespace
