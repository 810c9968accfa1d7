/*
 * Turns vectors, fixed arrays and maps into NRBF records and reads them back. Each codec has two
 * ways out that have to agree slot for slot: ToValue builds an object graph, while Stream queues
 * the container's address and StreamObject writes its record later. A list or a non-empty
 * dictionary takes two steps, since its class record queues a second record for the backing array.
 * The encoder is given raw addresses, so a container must stay alive and unchanged until the
 * stream ends. A change to member order, capacity or null handling on one path needs the same
 * change on the other.
 */
#pragma once
// Codecs for collections, laid out as the runtime lays out its own:
//   std::vector<T>        System.Collections.Generic.List`1[[T]]: members _items (a T[]
//                         whose length is the capacity: 0, then 4, 8, 16... like a list
//                         grown by Add), _size, _version.
//   std::vector<uint8_t>, std::array<T, N>, and a vector field declared AsArray:
//                         a single-dimensional T[].
//   std::map / std::unordered_map<K, V>
//                         System.Collections.Generic.Dictionary`2[[K],[V]]: members
//                         Version, Comparer (the default equality comparer of K),
//                         HashSize (a prime at least the count; 0 when empty) and, when
//                         not empty, KeyValuePairs: a KeyValuePair`2[[K],[V]][] of nested
//                         pairs with members "key" and "value". Unordered maps are
//                         written in key order so the same map gives the same bytes.
// Reading a vector accepts the list form and a plain single-dimensional array alike.
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/storage/nrbf/Codec.h"

namespace engine::nrbf {
namespace detail {

// Member type of a T[] member.
template <class T>
TypeInfo ArrayTypeOf() {
    const TypeInfo& e = Codec<T>::Type();
    if (e.type == BinaryType::Primitive) return TypeInfo::PrimitiveArray(e.primitive);
    if (e.type == BinaryType::String) return TypeInfo::StringArray();
    // Neither primitive nor string: the array is named after its element and is looked up in the
    // element's library.
    return ClassTypeOf(Codec<T>::FullName() + "[]", Codec<T>::Library());
}

// What fills an array slot past the end of a list: the default value for value types,
// null for reference types.
template <class T>
Value SpareSlot() {
    // The test is done at compile time because T{} would not compile for a type without a default
    // constructor; such a type gets null. A list of 5 ints with capacity 8 ends in three zeros, a
    // list of 5 strings in three nulls.
    if constexpr (Codec<T>::kValueType && std::is_default_constructible_v<T>)
        return Codec<T>::ToValue(T{});
    else
        return Value();
}

// `capacity` must be at least the number of items, since it becomes the declared length and the
// loop that adds spare slots can lengthen the array but not cut it.
template <class T, class Range>
Value MakeArray(const Range& items, std::size_t capacity) {
    auto a = std::make_shared<ArrayObject>();
    a->lengths = {static_cast<std::int32_t>(capacity)};
    a->elementType = Codec<T>::Type();
    a->elements.reserve(capacity);
    // The cast gives ToValue a real `const T&` even where the range yields a temporary or a proxy,
    // as std::vector<bool> does.
    for (auto&& e : items) a->elements.push_back(Codec<T>::ToValue(static_cast<const T&>(e)));
    while (a->elements.size() < capacity) a->elements.push_back(SpareSlot<T>());
    return Value(std::move(a));
}

// One element of a T[]: nulls are counted, to be folded into runs before the next one.
template <class T>
bool StreamElement(Encoder& e, const T& item, bool primitive, std::size_t& nulls) {
    using C = Codec<T>;
    // Primitive elements bypass the null counting, so `nulls` stays 0 throughout a primitive
    // array.
    if (primitive) return StreamMember<C>(e, item);
    if constexpr (requires { C::Stream(e, item); }) {
        // The null test has to come before Stream, because a null that wrote its own record could
        // no longer be folded into a run.
        if constexpr (requires { C::IsNull(item); })
            if (C::IsNull(item)) return ++nulls, true;
        // The pending run goes out ahead of the element to keep slot order, and the exchange
        // resets the count. For null, null, A the count reaches 2, NullRun(2) is written, then A.
        e.NullRun(std::exchange(nulls, 0));
        return C::Stream(e, item);
    } else {
        // A codec with no Stream goes through its graph value, under the same null folding.
        Value v = C::ToValue(item);
        if (v.IsNull()) return ++nulls, true;
        e.NullRun(std::exchange(nulls, 0));
        return e.Member(v, C::Type());
    }
}

// What MakeArray builds, streamed as record `id`.
template <class T, class Range>
bool StreamArray(Encoder& e, const Range& items, std::size_t capacity, std::int32_t id) {
    const TypeInfo& et = Codec<T>::Type();
    // The head declares `capacity` slots, so exactly that many have to follow, counting both
    // spares and folded nulls.
    if (!e.BeginArray(id, et, static_cast<std::int32_t>(capacity))) return false;
    const bool primitive = et.type == BinaryType::Primitive;
    std::size_t size = 0;
    std::size_t nulls = 0;
    for (auto&& item : items) {
        if (!StreamElement<T>(e, static_cast<const T&>(item), primitive, nulls)) return false;
        ++size;
    }
    // The same condition as in SpareSlot. The two must change together, or the streamed spares
    // would differ from the graph's.
    if constexpr (Codec<T>::kValueType && std::is_default_constructible_v<T>) {
        const T spare{};
        for (; size < capacity; ++size)
            if (!StreamElement<T>(e, spare, primitive, nulls)) return false;
    } else if (primitive && size < capacity) {
        return e.Primitive(Value(), et.primitive);  // fails, as a null primitive does in the graph
    } else {
        // Spare slots join any nulls the list itself ends with: 5 strings, the last one null, in a
        // capacity of 8 give 1 + 3 = 4 nulls in one run. The subtraction is unsigned and relies on
        // `capacity` being no less than `size`.
        nulls += capacity - size;
    }
    // Nulls at the end have no later element to push them out, so they are written here.
    e.NullRun(nulls);
    return true;
}

// The elements of a list or of a single-dimensional array; nullptr when neither.
inline const ArrayObject* Sequence(const Value& v, std::size_t& count, bool& ok) {
    // There are three outcomes: an array with `ok` true, nullptr with `ok` true for a null value
    // or a list without storage (both read as empty), and nullptr with `ok` false for the wrong
    // shape.
    ok = true;
    count = 0;
    if (v.IsNull()) return nullptr;
    if (const ClassObject* obj = v.Object()) {
        ok = false;
        // Just the generic name is compared, not the element type; a mismatch there shows up when
        // the elements are converted.
        if (!obj->className().starts_with("System.Collections.Generic.List`1")) return nullptr;
        const Value* items = obj->Member("_items");
        const Value* size = obj->Member("_size");
        const std::int32_t* n = size ? size->Get<std::int32_t>() : nullptr;
        if (!items || !n || *n < 0) return nullptr;
        if (items->IsNull()) {
            // A null _items is accepted for a list of size 0, but not for one that claims
            // elements.
            ok = *n == 0;
            return nullptr;
        }
        const ArrayObject* a = items->Array();
        // _size may be below the array's length but not above it: 5 of 8 slots passes, 9 of 8 is
        // refused.
        if (!a || a->shape != ArrayShape::Single || a->rank() != 1 || static_cast<std::size_t>(*n) > a->elements.size())
            return nullptr;
        ok = true;
        // Counting by _size rather than by array length keeps the spare slots out of the result.
        count = static_cast<std::size_t>(*n);
        return a;
    }
    const ArrayObject* a = v.Array();
    if (!a || a->shape != ArrayShape::Single || a->rank() != 1) {
        ok = false;
        return nullptr;
    }
    count = a->elements.size();
    return a;
}

template <class T>
bool ReadSequence(const Value& v, std::vector<T>& out) {
    std::size_t count;
    bool ok;
    const ArrayObject* a = Sequence(v, count, ok);
    // The old contents go before the check, so a failed read leaves `out` empty or holding the
    // elements converted before the failure.
    out.clear();
    if (!ok) return false;
    if (!a) return true;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A fresh element for each slot matters because some codecs leave their output untouched
        // on null, as the std::array one does; a reused variable would carry over the previous
        // element.
        T e{};
        if (!Codec<T>::FromValue(a->elements[i], e)) return false;
        out.push_back(std::move(e));
    }
    return true;
}

// The runtime's default equality comparer of K: one object however many maps use it,
// so a stream holds it once.
template <class K>
const ObjectPtr& DefaultComparer() {
    // One static object per K. Its address is the key by which the encoder recognises the
    // comparer, so it must not be created anew per map.
    static const ObjectPtr c = [] {
        std::string kind = std::is_enum_v<K> ? "EnumEqualityComparer`1" : "GenericEqualityComparer`1";
        // The class has no members, which lets StreamComparer write it as a class head alone.
        auto info = MakeInfo("System.Collections.Generic." + kind + "[[" + QualifiedName<K>() + "]]", kSystemLibrary,
                             {}, {});
        return NewObject(info, false);
    }();
    return c;
}

// Gives the smallest prime that is at least both `count` and 3: 1 gives 3, 4 gives 5, 7 stays 7
// and 8 gives 11. Zero stays 0, for an empty dictionary.
inline std::int32_t HashSizeFor(std::size_t count) {
    if (count == 0) return 0;
    auto isPrime = [](std::size_t n) {
        if (n < 2) return false;
        for (std::size_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return false;
        return true;
    };
    std::size_t n = std::max<std::size_t>(count, 3);
    while (!isPrime(n)) ++n;
    return static_cast<std::int32_t>(n);
}

}  // namespace detail

// The plain array form, with length equal to size and so no spare slots. The byte vector codec
// inherits it, and the std::array codec borrows its name and type.
template <class T>
struct ArrayCodec<std::vector<T>> {
    static constexpr bool kValueType = false;
    static const std::string& FullName() {
        static const std::string n = Codec<T>::FullName() + "[]";
        return n;
    }
    static std::string_view Library() { return Codec<T>::Library(); }
    static const TypeInfo& Type() {
        static const TypeInfo t = detail::ArrayTypeOf<T>();
        return t;
    }
    static Value ToValue(const std::vector<T>& v) { return detail::MakeArray<T>(v, v.size()); }
    static bool Stream(Encoder& e, const std::vector<T>& v) {
        // Nothing but a reference is placed here. The elements are written when the encoder
        // reaches the queued record, so a failure among them surfaces there and this returns true.
        e.Reference(&v, &detail::StreamThunk<ArrayCodec, std::vector<T>>);
        return true;
    }
    static bool StreamObject(Encoder& e, const std::vector<T>& v, std::int32_t id) {
        return detail::StreamArray<T>(e, v, v.size(), id);
    }
    static bool FromValue(const Value& v, std::vector<T>& out) { return detail::ReadSequence(v, out); }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr bool kValueType = false;
    static const std::string& FullName() {
        static const std::string n = "System.Collections.Generic.List`1[[" + detail::QualifiedName<T>() + "]]";
        return n;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::SystemClass(FullName());
        return t;
    }
    static const std::shared_ptr<const ClassInfo>& Info() {
        // Members are matched by position: ToValue fills them and StreamObject writes them in this
        // order, so all three have to change together.
        static const auto info = detail::MakeInfo(FullName(), Library(), {"_items", "_size", "_version"},
                                                  {detail::ArrayTypeOf<T>(), TypeInfo::Primitive(PrimitiveType::Int32),
                                                   TypeInfo::Primitive(PrimitiveType::Int32)});
        return info;
    }
    // A list grown by Add: 0, then 4, 8, 16...
    static std::size_t Capacity(const std::vector<T>& v) {
        // Rounds up to a power of two, with 4 as the floor: 1 gives 4, 5 gives 8, 8 stays 8 and 9
        // gives 16.
        return v.empty() ? 0 : std::max<std::size_t>(4, std::bit_ceil(v.size()));
    }
    static Value ToValue(const std::vector<T>& v) {
        const std::size_t capacity = Capacity(v);
        auto obj = detail::NewObject(Info(), false);
        const auto size = static_cast<std::int32_t>(v.size());
        // _version repeats the size, as in a list where each element came from one Add.
        obj->members = {detail::MakeArray<T>(v, capacity), Value(size), Value(size)};
        return Value(std::move(obj));
    }
    static bool Stream(Encoder& e, const std::vector<T>& v) {
        e.Reference(&v, &detail::StreamThunk<Codec, std::vector<T>>);
        return true;
    }
    static bool StreamObject(Encoder& e, const std::vector<T>& v, std::int32_t id) {
        if (!e.BeginClass(*Info(), id)) return false;
        // The vector's address stands for two records, the list and its _items array; the write
        // function tells them apart. The reference takes the first member's place, ahead of the
        // two integers, while the array itself follows later.
        e.Reference(&v, &StreamItems);
        const auto size = static_cast<std::int32_t>(v.size());
        e.Raw(size);
        e.Raw(size);
        return true;
    }
    static bool StreamItems(Encoder& e, const void* data, std::int32_t id) {
        const auto& v = *static_cast<const std::vector<T>*>(data);
        // Capacity is worked out again from the vector, and gives what ToValue uses as long as the
        // vector has not changed since it was queued.
        return detail::StreamArray<T>(e, v, Capacity(v), id);
    }
    static bool FromValue(const Value& v, std::vector<T>& out) { return detail::ReadSequence(v, out); }
};

// This full specialization wins over the list codec above, so bytes are written as a plain array.
// Reading still takes the list form too, through ReadSequence.
template <>
struct Codec<std::vector<std::uint8_t>> : ArrayCodec<std::vector<std::uint8_t>> {};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr bool kValueType = false;
    static const std::string& FullName() { return ArrayCodec<std::vector<T>>::FullName(); }
    static std::string_view Library() { return Codec<T>::Library(); }
    static const TypeInfo& Type() { return ArrayCodec<std::vector<T>>::Type(); }
    // N is both size and capacity, so no spare slots arise.
    static Value ToValue(const std::array<T, N>& v) { return detail::MakeArray<T>(v, N); }
    static bool Stream(Encoder& e, const std::array<T, N>& v) {
        e.Reference(&v, &detail::StreamThunk<Codec, std::array<T, N>>);
        return true;
    }
    static bool StreamObject(Encoder& e, const std::array<T, N>& v, std::int32_t id) {
        return detail::StreamArray<T>(e, v, N, id);
    }
    // A null array keeps the defaults; any other length than N is the wrong type.
    static bool FromValue(const Value& v, std::array<T, N>& out) {
        if (v.IsNull()) return true;
        // Reading into a temporary leaves `out` as it was when an element fails or the length is
        // wrong. The length compared is the element count, so for N = 3 a list of size 3 with
        // capacity 4 is accepted.
        std::vector<T> items;
        if (!detail::ReadSequence(v, items) || items.size() != N) return false;
        std::move(items.begin(), items.end(), out.begin());
        return true;
    }
};

// kSorted: the map already iterates in key order.
template <class Map, bool kSorted>
struct DictionaryCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static constexpr bool kValueType = false;

    static const std::string& Arguments() {
        static const std::string a = "[[" + detail::QualifiedName<K>() + "],[" + detail::QualifiedName<V>() + "]]";
        return a;
    }
    static const std::string& FullName() {
        static const std::string n = "System.Collections.Generic.Dictionary`2" + Arguments();
        return n;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::SystemClass(FullName());
        return t;
    }
    static const std::string& PairName() {
        static const std::string n = "System.Collections.Generic.KeyValuePair`2" + Arguments();
        return n;
    }
    static const ObjectPtr& Comparer() { return detail::DefaultComparer<K>(); }
    // Two layouts share one class name, and an empty map uses the one without KeyValuePairs.
    // Callers must pass the same condition they use to decide whether to supply the fourth member.
    static const std::shared_ptr<const ClassInfo>& Info(bool withPairs) {
        static const auto full =
            detail::MakeInfo(FullName(), Library(), {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                             {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(Comparer()->className()),
                              TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(PairName() + "[]")});
        static const auto empty =
            detail::MakeInfo(FullName(), Library(), {"Version", "Comparer", "HashSize"},
                             {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(Comparer()->className()),
                              TypeInfo::Primitive(PrimitiveType::Int32)});
        return withPairs ? full : empty;
    }
    static const std::shared_ptr<const ClassInfo>& PairInfo() {
        static const auto info =
            detail::MakeInfo(PairName(), kSystemLibrary, {"key", "value"}, {Codec<K>::Type(), Codec<V>::Type()});
        return info;
    }

    static Value ToValue(const Map& m) {
        const auto entries = Entries(m);
        const auto count = static_cast<std::int32_t>(m.size());
        auto obj = detail::NewObject(Info(count > 0), false);
        // The three members common to both layouts, in Info's order; the element count also serves
        // as Version. KeyValuePairs is appended below when there are entries.
        obj->members = {Value(count), Value(Comparer()), Value(detail::HashSizeFor(m.size()))};
        if (count > 0) {
            auto pairs = std::make_shared<ArrayObject>();
            pairs->lengths = {count};
            pairs->elementType = PairType();
            pairs->elements.reserve(m.size());
            for (const auto* e : entries) {
                // Pairs are value types held inside the array, hence `true` here where the list
                // and dictionary objects pass false.
                auto pair = detail::NewObject(PairInfo(), true);
                pair->members = {Codec<K>::ToValue(e->first), Codec<V>::ToValue(e->second)};
                pairs->elements.emplace_back(std::move(pair));
            }
            obj->members.emplace_back(std::move(pairs));
        }
        return Value(std::move(obj));
    }

    static bool Stream(Encoder& e, const Map& m) {
        e.Reference(&m, &detail::StreamThunk<DictionaryCodec, Map>);
        return true;
    }
    static bool StreamObject(Encoder& e, const Map& m, std::int32_t id) {
        const auto count = static_cast<std::int32_t>(m.size());
        // The writes below must follow Info's member order: Version, Comparer, HashSize, then
        // KeyValuePairs.
        if (!e.BeginClass(*Info(count > 0), id)) return false;
        e.Raw(count);
        // Keyed by the comparer's own address, so two maps with the same K in one stream refer to
        // one record. The object is static and therefore outlives the stream.
        e.SharedReference(Comparer().get(), Comparer().get(), &StreamComparer);
        e.Raw(detail::HashSizeFor(m.size()));
        // Skipped for an empty map, whose layout has no such member; a reference here would be
        // read as the start of whatever comes next.
        if (count > 0) e.Reference(&m, &StreamPairs);
        return true;
    }

    static bool FromValue(const Value& v, Map& out) {
        // Clearing comes first, so a null gives an empty map, and a failure further down leaves
        // the entries read up to that point.
        out.clear();
        if (v.IsNull()) return true;
        const ClassObject* obj = v.Object();
        if (!obj || !obj->className().starts_with("System.Collections.Generic.Dictionary`2")) return false;
        const Value* pairsValue = obj->Member("KeyValuePairs");
        // No KeyValuePairs member, or a null one, means an empty dictionary. Version, Comparer and
        // HashSize are not consulted, as the C++ map does its own ordering or hashing.
        if (!pairsValue || pairsValue->IsNull()) return true;
        const ArrayObject* pairs = pairsValue->Array();
        if (!pairs || pairs->shape != ArrayShape::Single || pairs->rank() != 1) return false;
        for (const Value& e : pairs->elements) {
            const ClassObject* pair = e.Object();
            // A null or non-object slot is an error here, since this array has no spare slots.
            if (!pair) return false;
            const Value* key = pair->Member("key");
            const Value* value = pair->Member("value");
            if (!key || !value) return false;
            K k{};
            V val{};
            if (!Codec<K>::FromValue(*key, k) || !Codec<V>::FromValue(*value, val)) return false;
            // emplace keeps the first entry and reports the clash: keys 1, 2, 1 fail at the third
            // pair, with two entries left in `out`.
            if (!out.emplace(std::move(k), std::move(val)).second) return false;  // duplicate key
        }
        return true;
    }

private:
    // Collects pointers rather than copies, valid while the map is not modified. Both output paths
    // take their order from here, which keeps them alike.
    static std::vector<const typename Map::value_type*> Entries(const Map& m) {
        std::vector<const typename Map::value_type*> entries;
        entries.reserve(m.size());
        for (const auto& e : m) entries.push_back(&e);
        // The sort needs operator< on K, but being under `if constexpr` it asks that of unordered
        // maps alone.
        if constexpr (!kSorted)
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        return entries;
    }
    static const TypeInfo& PairType() {
        static const TypeInfo t = TypeInfo::SystemClass(PairName());
        return t;
    }
    static bool StreamComparer(Encoder& e, const void* comparer, std::int32_t id) {
        // A head with no members after it is the complete record, because the comparer class
        // declares none.
        return e.BeginClass(*static_cast<const ClassObject*>(comparer)->info, id);
    }
    static bool StreamPairs(Encoder& e, const void* data, std::int32_t id) {
        const auto entries = Entries(*static_cast<const Map*>(data));
        if (!e.BeginArray(id, PairType(), static_cast<std::int32_t>(entries.size()))) return false;
        for (const auto* entry : entries) {
            // The pair stands directly in its array slot, not behind a reference, yet takes a
            // number from the shared id counter, negated: with the counter at 7 it gets -7 and the
            // next id is 8. The id has to be drawn before the key and value are written, as they
            // may draw ids of their own.
            if (!e.BeginClass(*PairInfo(), e.NestedId())) return false;
            if (!detail::StreamMember<Codec<K>>(e, entry->first) || !detail::StreamMember<Codec<V>>(e, entry->second))
                return false;
        }
        return true;
    }
};

// Entries keep the map's own order, so a custom comparator C decides the order in the stream.
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : DictionaryCodec<std::map<K, V, C, A>, true> {};

// Hash order can differ between equal maps, so `false` here turns on the sort by key.
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : DictionaryCodec<std::unordered_map<K, V, H, E, A>, false> {};

}  // namespace engine::nrbf
