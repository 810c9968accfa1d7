// Typed records: what each field kind becomes on the wire, that it comes back, and what
// reading does with missing, extra and mistyped members.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/storage/nrbf/Serialize.h"

namespace sortline_test {

enum class Kind : int { Box = 0, Rack = 3, Shelf = 7 };
constexpr std::string_view NrbfEnumName(Kind) { return "Warehouse+Kind"; }
enum class Tiny : std::uint8_t { A = 1, B = 200 };
constexpr std::string_view NrbfEnumName(Tiny) { return "Tiny"; }

struct Slot {
    int id = 42;
    std::string label = "none";
    Kind kind = Kind::Box;
    bool operator==(const Slot&) const = default;
    static constexpr std::string_view kNrbfClassName = "Slot";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("id", &Slot::id), Field("label", &Slot::label), Field("kind", &Slot::kind)};
    }
};

struct Pose {
    engine::Vector3 p;
    engine::Quaternion q;
    static constexpr bool kNrbfValueType = true;
    static constexpr std::string_view kNrbfClassName = "Pose";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("p", &Pose::p), Field("q", &Pose::q)};
    }
};

struct Everything {
    bool b = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    long long ll = 0;
    float f = 0;
    double d = 0;
    char16_t ch = 0;
    std::string name, nick, empty;
    Kind kind = Kind::Box;
    Tiny tiny = Tiny::A;
    engine::Vector3 position;
    engine::Quaternion rotation;
    Slot main, spare;
    Pose pose;
    std::vector<int> counts;
    std::vector<std::string> tags;
    std::vector<Slot> slots;
    std::vector<engine::Vector3> path;
    std::vector<Kind> kinds;
    std::vector<std::vector<int>> grid;
    std::vector<bool> flags;
    std::vector<std::uint8_t> blob;
    std::array<int, 3> triple{};
    std::vector<float> weights;
    std::map<std::string, int> prices;
    std::unordered_map<int, Slot> byId;
    std::map<Kind, std::string> kindNames;
    std::map<std::string, int> none;

    static constexpr std::string_view kNrbfClassName = "Everything";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using E = Everything;
        return std::tuple{Field("b", &E::b),
                          Field("i8", &E::i8),
                          Field("u8", &E::u8),
                          Field("i16", &E::i16),
                          Field("u16", &E::u16),
                          Field("i32", &E::i32),
                          Field("u32", &E::u32),
                          Field("i64", &E::i64),
                          Field("u64", &E::u64),
                          Field("ll", &E::ll),
                          Field("f", &E::f),
                          Field("d", &E::d),
                          Field("ch", &E::ch),
                          Field("name", &E::name),
                          Field("nick", &E::nick),
                          Field("empty", &E::empty),
                          Field("kind", &E::kind),
                          Field("tiny", &E::tiny),
                          Field("position", &E::position),
                          Field("rotation", &E::rotation),
                          Field("main", &E::main),
                          Field("spare", &E::spare),
                          Field("pose", &E::pose),
                          Field("counts", &E::counts),
                          Field("tags", &E::tags),
                          Field("slots", &E::slots),
                          Field("path", &E::path),
                          Field("kinds", &E::kinds),
                          Field("grid", &E::grid),
                          Field("flags", &E::flags),
                          Field("blob", &E::blob),
                          Field("triple", &E::triple),
                          Field("weights", &E::weights, engine::nrbf::AsArray),
                          Field("prices", &E::prices),
                          Field("byId", &E::byId),
                          Field("kindNames", &E::kindNames),
                          Field("none", &E::none)};
    }
};

}  // namespace sortline_test

namespace {

using namespace engine::nrbf;
using sortline_test::Everything;
using sortline_test::Kind;
using sortline_test::Pose;
using sortline_test::Slot;
using sortline_test::Tiny;

Everything Sample() {
    Everything e;
    e.b = true;
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -1234;
    e.u16 = 54321;
    e.i32 = -123456789;
    e.u32 = 3000000000u;
    e.i64 = -5000000000ll;
    e.u64 = 18000000000000000000ull;
    e.ll = 77;
    e.f = 1.25f;
    e.d = -2.5e-10;
    e.ch = u'Ж';
    e.name = "Kargo";
    e.nick = "Kargo";
    e.kind = Kind::Rack;
    e.tiny = Tiny::B;
    e.position = {1.5f, -2.0f, 3.25f};
    e.rotation = {0.0f, 0.7071f, 0.0f, 0.7071f};
    e.main = {1, "front", Kind::Shelf};
    e.spare = {2, "back", Kind::Rack};
    e.pose.p = {9, 8, 7};
    e.pose.q = {0, 0, 0, 1};
    e.counts = {5, 4, 3, 2, 1};
    e.tags = {"a", "", "a", "b"};
    e.slots = {{10, "x", Kind::Box}, {11, "y", Kind::Shelf}, {12, "x", Kind::Rack}};
    e.path = {{1, 2, 3}, {4, 5, 6}};
    e.kinds = {Kind::Shelf, Kind::Box};
    e.grid = {{1, 2}, {}, {3}};
    e.flags = {true, false, true};
    e.blob = {0, 1, 254, 255};
    e.triple = {7, 8, 9};
    e.weights = {0.5f, 0.25f};
    e.prices = {{"tape", 3}, {"box", 12}};
    e.byId = {{5, {5, "five", Kind::Box}}, {-1, {-1, "minus", Kind::Rack}}};
    e.kindNames = {{Kind::Rack, "rack"}, {Kind::Shelf, "shelf"}};
    return e;
}

const Value& M(const Value& v, std::string_view name) {
    static const Value missing;
    const ClassObject* o = v.Object();
    const Value* m = o ? o->Member(name) : nullptr;
    EXPECT_NE(m, nullptr) << name;
    return m ? *m : missing;
}

void ExpectVector(const engine::Vector3& v, float x, float y, float z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

TEST(NrbfTyped, EveryFieldKindRoundTrips) {
    const Everything e = Sample();
    auto bytes = Serialize(e);
    auto back = Deserialize<Everything>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->b, true);
    EXPECT_EQ(back->i8, -128);
    EXPECT_EQ(back->u8, 255);
    EXPECT_EQ(back->i16, -1234);
    EXPECT_EQ(back->u16, 54321);
    EXPECT_EQ(back->i32, -123456789);
    EXPECT_EQ(back->u32, 3000000000u);
    EXPECT_EQ(back->i64, -5000000000ll);
    EXPECT_EQ(back->u64, 18000000000000000000ull);
    EXPECT_EQ(back->ll, 77);
    EXPECT_EQ(back->f, 1.25f);
    EXPECT_EQ(back->d, -2.5e-10);
    EXPECT_EQ(back->ch, u'Ж');
    EXPECT_EQ(back->name, "Kargo");
    EXPECT_EQ(back->nick, "Kargo");
    EXPECT_EQ(back->empty, "");
    EXPECT_EQ(back->kind, Kind::Rack);
    EXPECT_EQ(back->tiny, Tiny::B);
    ExpectVector(back->position, 1.5f, -2.0f, 3.25f);
    EXPECT_EQ(back->rotation.y, 0.7071f);
    EXPECT_EQ(back->rotation.w, 0.7071f);
    EXPECT_EQ(back->main, e.main);
    EXPECT_EQ(back->spare, e.spare);
    ExpectVector(back->pose.p, 9, 8, 7);
    EXPECT_EQ(back->pose.q.w, 1.0f);
    EXPECT_EQ(back->counts, e.counts);
    EXPECT_EQ(back->tags, e.tags);
    EXPECT_EQ(back->slots, e.slots);
    ASSERT_EQ(back->path.size(), 2u);
    ExpectVector(back->path[1], 4, 5, 6);
    EXPECT_EQ(back->kinds, e.kinds);
    EXPECT_EQ(back->grid, e.grid);
    EXPECT_EQ(back->flags, e.flags);
    EXPECT_EQ(back->blob, e.blob);
    EXPECT_EQ(back->triple, e.triple);
    EXPECT_EQ(back->weights, e.weights);
    EXPECT_EQ(back->prices, e.prices);
    EXPECT_EQ(back->byId, e.byId);
    EXPECT_EQ(back->kindNames, e.kindNames);
    EXPECT_TRUE(back->none.empty());
    // Nothing was left behind: writing the copy gives the same bytes.
    EXPECT_EQ(Serialize(*back), bytes);
}

TEST(NrbfTyped, WireLayout) {
    auto graph = Read(Serialize(Sample()));
    ASSERT_TRUE(graph);
    const Value& root = *graph;
    EXPECT_EQ(root.Object()->className(), "Everything");
    EXPECT_EQ(root.Object()->library(), kGameLibrary);
    EXPECT_EQ(root.Object()->info->memberNames.front(), "b");
    EXPECT_EQ(root.Object()->info->memberNames.back(), "none");
    EXPECT_EQ(M(root, "ll").primitiveType(), PrimitiveType::Int64);
    EXPECT_EQ(M(root, "ch").primitiveType(), PrimitiveType::Char);
    EXPECT_EQ(M(root, "name").String(), M(root, "nick").String());  // one string, two references

    // Enums: a nested object of the enum's class holding value__.
    const ClassObject* kind = M(root, "kind").Object();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className(), "Warehouse+Kind");
    EXPECT_TRUE(kind->valueType);
    EXPECT_EQ(kind->info->memberNames, std::vector<std::string>{"value__"});
    EXPECT_EQ(*kind->members[0].Get<std::int32_t>(), 3);
    EXPECT_EQ(*M(root, "tiny").Object()->members[0].Get<std::uint8_t>(), 200);

    // Substitutes.
    const ClassObject* pos = M(root, "position").Object();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->className(), kVector3Class);
    EXPECT_EQ(pos->library(), kEngineLibrary);
    EXPECT_EQ(pos->info->memberNames, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(*pos->Member("z")->Get<float>(), 3.25f);
    EXPECT_EQ(M(root, "rotation").Object()->info->memberNames, (std::vector<std::string>{"x", "y", "z", "w"}));

    // Nested records: classes by reference (metadata reused), value-type records in place.
    EXPECT_FALSE(M(root, "main").Object()->valueType);
    EXPECT_EQ(M(root, "main").Object()->info, M(root, "spare").Object()->info);
    EXPECT_TRUE(M(root, "pose").Object()->valueType);

    // Lists: _items with a capacity past _size, _size, _version.
    const ClassObject* counts = M(root, "counts").Object();
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->className(),
              "System.Collections.Generic.List`1[[System.Int32, " + std::string(kSystemLibrary) + "]]");
    EXPECT_TRUE(counts->library().empty());
    EXPECT_EQ(counts->info->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(*counts->Member("_size")->Get<std::int32_t>(), 5);
    const ArrayObject* items = counts->Member("_items")->Array();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->elements.size(), 8u);
    EXPECT_EQ(items->elementType, TypeInfo::Primitive(PrimitiveType::Int32));
    EXPECT_EQ(*items->elements[7].Get<std::int32_t>(), 0);
    const ArrayObject* slotItems = M(M(root, "slots"), "_items").Array();
    EXPECT_EQ(slotItems->elementType, TypeInfo::Class("Slot", std::string(kGameLibrary)));
    EXPECT_EQ(slotItems->elements.size(), 4u);
    EXPECT_TRUE(slotItems->elements[3].IsNull());
    const ArrayObject* pathItems = M(M(root, "path"), "_items").Array();
    EXPECT_EQ(pathItems->elements.size(), 4u);
    EXPECT_EQ(*pathItems->elements[3].Object()->Member("x")->Get<float>(), 0.0f);  // spare value slot

    // Plain arrays.
    const ArrayObject* blob = M(root, "blob").Array();
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->elementType, TypeInfo::Primitive(PrimitiveType::Byte));
    EXPECT_EQ(blob->elements.size(), 4u);
    EXPECT_EQ(M(root, "triple").Array()->elements.size(), 3u);
    EXPECT_EQ(M(root, "weights").Array()->elementType, TypeInfo::Primitive(PrimitiveType::Single));

    // Dictionaries.
    const ClassObject* prices = M(root, "prices").Object();
    ASSERT_NE(prices, nullptr);
    const std::string args =
        "[[System.String, " + std::string(kSystemLibrary) + "],[System.Int32, " + std::string(kSystemLibrary) + "]]";
    EXPECT_EQ(prices->className(), "System.Collections.Generic.Dictionary`2" + args);
    EXPECT_EQ(prices->info->memberNames,
              (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    EXPECT_EQ(*prices->Member("Version")->Get<std::int32_t>(), 2);
    EXPECT_EQ(*prices->Member("HashSize")->Get<std::int32_t>(), 3);
    EXPECT_EQ(
        prices->Member("Comparer")->Object()->className(),
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + std::string(kSystemLibrary) + "]]");
    const ArrayObject* pairs = prices->Member("KeyValuePairs")->Array();
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->elements.size(), 2u);
    const ClassObject* first = pairs->elements[0].Object();
    EXPECT_EQ(first->className(), "System.Collections.Generic.KeyValuePair`2" + args);
    EXPECT_EQ(*first->Member("key")->String(), "box");
    EXPECT_EQ(*first->Member("value")->Get<std::int32_t>(), 12);
    const ClassObject* none = M(root, "none").Object();
    EXPECT_EQ(none->info->memberNames, (std::vector<std::string>{"Version", "Comparer", "HashSize"}));
    EXPECT_EQ(*none->Member("HashSize")->Get<std::int32_t>(), 0);
    // Both string-keyed maps share the one default comparer.
    EXPECT_EQ(prices->Member("Comparer")->Object(), none->Member("Comparer")->Object());
    EXPECT_EQ(M(root, "kindNames").Object()->Member("Comparer")->Object()->className().find("EnumEqualityComparer"),
              std::string("System.Collections.Generic.").size());
}

TEST(NrbfTyped, UnorderedMapsWriteTheSameBytesWhateverTheInsertionOrder) {
    Everything a, b;
    for (int i = 0; i < 50; ++i) a.byId[i] = {i, "n", Kind::Box};
    for (int i = 49; i >= 0; --i) b.byId[i] = {i, "n", Kind::Box};
    EXPECT_EQ(Serialize(a), Serialize(b));
}

TEST(NrbfTyped, RootString) {
    const std::string text = "key\tEnglish\tTürkçe\n";
    auto bytes = Serialize(text);
    EXPECT_EQ(Deserialize<std::string>(bytes), text);
    EXPECT_FALSE(Deserialize<Slot>(bytes));
    EXPECT_FALSE(Deserialize<std::string>(Serialize(Slot{})));
}

// The root object with one member replaced (its declared type following the value).
std::vector<std::uint8_t> WithMember(const Value& root, std::string_view name, Value replacement) {
    ObjectPtr obj = root.SharedObject();
    auto info = std::make_shared<ClassInfo>(*obj->info);
    int at = info->IndexOf(name);
    EXPECT_GE(at, 0) << name;
    if (at < 0) return {};
    auto i = static_cast<std::size_t>(at);
    if (replacement.IsPrimitive()) {
        info->memberTypes[i] = TypeInfo::Primitive(replacement.primitiveType());
    } else if (info->memberTypes[i].type == BinaryType::Primitive) {
        info->memberTypes[i] = TypeInfo::Object();
    } else if (replacement.String()) {
        info->memberTypes[i] = TypeInfo::String();
    } else {
        info->memberTypes[i] = TypeInfo::Object();
    }
    auto copy = std::make_shared<ClassObject>(*obj);
    copy->info = info;
    copy->members[i] = std::move(replacement);
    std::string why;
    auto bytes = Write(Value(copy), &why);
    EXPECT_TRUE(bytes) << why;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

std::vector<std::uint8_t> WithoutMember(const Value& root, std::string_view name) {
    ObjectPtr obj = root.SharedObject();
    auto info = std::make_shared<ClassInfo>(*obj->info);
    auto copy = std::make_shared<ClassObject>(*obj);
    auto at = static_cast<std::size_t>(info->IndexOf(name));
    info->memberNames.erase(info->memberNames.begin() + static_cast<std::ptrdiff_t>(at));
    info->memberTypes.erase(info->memberTypes.begin() + static_cast<std::ptrdiff_t>(at));
    copy->members.erase(copy->members.begin() + static_cast<std::ptrdiff_t>(at));
    copy->info = info;
    return *Write(Value(copy));
}

ObjectPtr Object(std::string name, std::vector<std::string> members, std::vector<Value> values) {
    std::vector<TypeInfo> types(members.size(), TypeInfo::Object());
    auto o = std::make_shared<ClassObject>();
    o->info = std::make_shared<ClassInfo>(ClassInfo{std::move(name), "L", std::move(members), std::move(types)});
    o->members = std::move(values);
    return o;
}

ArrayPtr Array(TypeInfo type, std::vector<Value> elements) {
    auto a = std::make_shared<ArrayObject>();
    a->lengths = {static_cast<std::int32_t>(elements.size())};
    a->elementType = std::move(type);
    a->elements = std::move(elements);
    return a;
}

TEST(NrbfTyped, MissingMembersKeepDefaultsAndExtraMembersAreIgnored) {
    Value slot = ToValue(Slot{7, "seven", Kind::Rack});
    auto missing = Deserialize<Slot>(WithoutMember(slot, "id"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->id, 42);
    EXPECT_EQ(missing->label, "seven");

    ObjectPtr extra = Object("Slot", {"junk", "label", "id", "more"},
                             {Value(1.5), Value("moved"), Value(9), Value(Object("Unknown.Class", {}, {}))});
    auto read = Deserialize<Slot>(*Write(Value(extra)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 9);
    EXPECT_EQ(read->label, "moved");
    EXPECT_EQ(read->kind, Kind::Box);

    // Nulls: a null string is "", a null record its defaults, a null list empty.
    Value e = ToValue(Sample());
    auto nulls = Deserialize<Everything>(WithMember(e, "name", Value()));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->name, "");
    auto nullRecord = Deserialize<Everything>(WithMember(e, "main", Value()));
    ASSERT_TRUE(nullRecord);
    EXPECT_EQ(nullRecord->main, Slot{});
    auto nullList = Deserialize<Everything>(WithMember(e, "slots", Value()));
    ASSERT_TRUE(nullList);
    EXPECT_TRUE(nullList->slots.empty());

    // The substitutes match on the last name segment and their entries.
    auto otherVector =
        Object("Other.Namespace.Vector3", {"w", "z", "y", "x"}, {Value(0.0f), Value(3.0f), Value(2.0f), Value(1.0f)});
    otherVector->valueType = true;
    auto vector = Deserialize<Everything>(WithMember(e, "position", Value(otherVector)));
    ASSERT_TRUE(vector);
    ExpectVector(vector->position, 1, 2, 3);

    // A plain array where a list was written reads too.
    auto plain = Deserialize<Everything>(
        WithMember(e, "counts", Value(Array(TypeInfo::Primitive(PrimitiveType::Int32), {Value(4), Value(5)}))));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->counts, (std::vector<int>{4, 5}));
}

struct MistypedCase {
    const char* member;
    Value bad;
    const char* salvagedAs = nullptr;  // the report's entry when not "Everything.<member>"
};

std::vector<MistypedCase> MistypedCases() {
    auto list = [](Value items, int size) {
        return Value(Object("System.Collections.Generic.List`1[[System.Int32]]", {"_items", "_size", "_version"},
                            {std::move(items), Value(size), Value(0)}));
    };
    auto ints = [](std::vector<Value> v) {
        return Value(Array(TypeInfo::Primitive(PrimitiveType::Int32), std::move(v)));
    };
    auto pair = [](Value k, Value v) {
        auto p = Object("System.Collections.Generic.KeyValuePair`2", {"key", "value"}, {std::move(k), std::move(v)});
        p->valueType = true;
        return Value(p);
    };
    auto dictionary = [&](std::vector<Value> pairs) {
        return Value(Object("System.Collections.Generic.Dictionary`2[[x]]", {"Version", "HashSize", "KeyValuePairs"},
                            {Value(1), Value(3), Value(Array(TypeInfo::Object(), std::move(pairs)))}));
    };
    auto vec = [](std::vector<std::string> names, std::vector<Value> values) {
        auto v = Object("UnityLike.Vector3", std::move(names), std::move(values));
        v->valueType = true;
        return Value(v);
    };
    return {
        {"i32", Value(std::int64_t{1})},
        {"i32", Value("1")},
        {"u8", Value(std::int8_t{1})},
        {"b", Value(std::uint8_t{1})},
        {"f", Value(1.0)},
        {"d", Value(1.0f)},
        {"name", Value(3)},
        {"name", Value(Object("Slot", {}, {}))},
        {"kind", Value("Rack")},
        {"kind", Value(Object("Warehouse+Kind", {"value__"}, {Value(std::int64_t{3})}))},
        {"kind", Value(Object("Warehouse+Kind", {"other"}, {Value(3)}))},
        {"position", Value()},
        {"position", vec({"x", "y"}, {Value(1.0f), Value(2.0f)})},
        {"position", vec({"x", "y", "z"}, {Value(1.0f), Value(2.0f), Value(3.0)})},
        {"position", Value(Object("Vector2", {"x", "y", "z"}, {Value(1.0f), Value(2.0f), Value(3.0f)}))},
        {"main", Value(Object("Other", {"id"}, {Value(1)}))},
        {"main", Value(Object("Slot", {"id"}, {Value("one")})), "Slot.id"},
        {"counts", Value("1,2,3")},
        {"counts", list(ints({Value(1)}), 2)},
        {"counts", list(ints({Value(1)}), -1)},
        {"counts", list(Value(Array(TypeInfo::String(), {Value("1")})), 1)},
        {"counts", Value(Object("System.Collections.Generic.Queue`1", {"_items", "_size"}, {ints({}), Value(0)}))},
        {"triple", ints({Value(1), Value(2)})},
        {"blob", ints({Value(1)})},
        {"prices", dictionary({pair(Value("a"), Value(1)), pair(Value("a"), Value(2))})},
        {"prices", dictionary({pair(Value("a"), Value(1.5))})},
        {"prices", dictionary({Value()})},
        {"prices", Value(Object("System.Collections.Hashtable", {}, {}))},
    };
}

// The sample with one member back at its default.
Everything SampleWithDefault(std::string_view member) {
    Everything e = Sample();
    const Everything d;
    std::apply([&](const auto&... f) { ((f.name == member ? void(e.*(f.member) = d.*(f.member)) : void()), ...); },
               Everything::NrbfFields());
    return e;
}

TEST(NrbfTyped, MistypedMembersRejectTheRecord) {
    Value e = ToValue(Sample());
    ASSERT_TRUE(Deserialize<Everything>(*Write(e)));
    for (const auto& c : MistypedCases()) {
        SCOPED_TRACE(c.member);
        auto bytes = WithMember(e, c.member, c.bad);
        ASSERT_FALSE(bytes.empty());
        EXPECT_FALSE(Deserialize<Everything>(bytes));
    }
}

// A salvaging read takes everything else of the record and names what it could not.
TEST(NrbfTyped, SalvagingReadKeepsMistypedMembersAtDefaultsAndNamesThem) {
    Value e = ToValue(Sample());
    for (const auto& c : MistypedCases()) {
        SCOPED_TRACE(c.member);
        DecodeReport report;
        auto read = Deserialize<Everything>(WithMember(e, c.member, c.bad), report);
        ASSERT_TRUE(read) << report.error;
        const std::string entry = c.salvagedAs ? c.salvagedAs : "Everything." + std::string(c.member);
        EXPECT_EQ(report.mistyped, std::vector<std::string>{entry});
        EXPECT_TRUE(report.error.empty());
        EXPECT_TRUE(report.LostSomething());
        EXPECT_EQ(Serialize(*read), Serialize(SampleWithDefault(c.member)));
    }
}

TEST(NrbfTyped, SalvagingReadNamesMissingAndUnknownMembersOnceAndWhyNothingCameBack) {
    // Every slot of the list shares the class with the renamed member: one entry each.
    Value e = ToValue(Sample());
    ObjectPtr renamed = Object("Slot", {"ID", "label", "kind"}, {Value(1), Value("x"), ToValue(Kind::Rack)});
    auto slots = std::make_shared<ClassObject>(*M(e, "slots").SharedObject());
    auto items = std::make_shared<ArrayObject>(*slots->members[0].SharedArray());
    for (Value& item : items->elements) item = Value(renamed);
    slots->members[0] = Value(items);
    DecodeReport report;
    auto read = Deserialize<Everything>(WithMember(e, "slots", Value(slots)), report);
    ASSERT_TRUE(read) << report.error;
    EXPECT_EQ(report.missing, std::vector<std::string>{"Slot.id"});
    EXPECT_EQ(report.unknown, std::vector<std::string>{"Slot.ID"});
    EXPECT_TRUE(report.mistyped.empty());
    ASSERT_EQ(read->slots.size(), 3u);
    EXPECT_EQ(read->slots[2], (Slot{42, "x", Kind::Rack}));

    // Names from a damaged file reach the report escaped.
    ObjectPtr odd = Object("Slot", {"id", std::string("l\xc3\n\x01", 4)}, {Value(1), Value(2)});
    auto oddRead = Deserialize<Slot>(*Write(Value(odd)), report);
    ASSERT_TRUE(oddRead);
    EXPECT_EQ(report.unknown, std::vector<std::string>{"Slot.l\\xc3\\x0a\\x01"});

    // Only a file that is no record of the class gives nothing, with the reason.
    EXPECT_FALSE(Deserialize<Slot>(Serialize(std::string("text")), report));
    EXPECT_EQ(report.error, "the root is a string, expected class Slot");
    EXPECT_FALSE(Deserialize<Slot>(Serialize(Everything{}), report));
    EXPECT_EQ(report.error, "the root is class Everything, expected class Slot");
    const auto cut = Serialize(Slot{});
    EXPECT_FALSE(Deserialize<Slot>(std::span(cut.data(), cut.size() / 2), report));
    EXPECT_FALSE(report.error.empty());
    EXPECT_TRUE(report.missing.empty());
}

}  // namespace
