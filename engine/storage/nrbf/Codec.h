#pragma once
// Codecs for single values: primitives, strings, enums, the vector and rotation
// substitutes and declared records. Collections are in Collections.h.
//
// Every Codec<T> has:
//   static const TypeInfo& Type();          member type entry of a T member
//   static const std::string& FullName();   the runtime's full type name (no library)
//   static std::string_view Library();      library of the type
//   static constexpr bool kValueType;       nested in place (struct) rather than referenced
//   static Value ToValue(const T&);
//   static bool FromValue(const Value&, T&); false when the value has the wrong type
// and may have, to be written without building the graph (see Encoder.h):
//   static bool Stream(Encoder&, const T&);  the value in a member or element slot
//   static bool StreamObject(Encoder&, const T&, std::int32_t id);  an object record
//   static bool IsNull(const T&);           written as null (default: never)
//
// Reading is strict about types (an int field takes only an Int32, a float only a
// Single) and lenient about shape: a member the record declares but the file lacks keeps
// the field's default, a member the file has but the record does not declare is ignored.
// A null string reads as "", a null record as the record's defaults. A salvaging read
// (DecodeReport below) keeps a mistyped record member at its default instead of failing,
// and notes every member that was missing, mistyped or unknown.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/storage/nrbf/Encoder.h"
#include "engine/storage/nrbf/Format.h"
#include "engine/storage/nrbf/Record.h"
#include "engine/storage/nrbf/Value.h"

namespace engine::nrbf {

// What a salvaging typed read (Deserialize with a report) could not use. Entries read
// "Class.member" and are listed once however many objects of the class share them.
struct DecodeReport {
    std::string error;                  // why nothing came back; empty when a record did
    std::vector<std::string> missing;   // declared, not in the file: left at the default
    std::vector<std::string> mistyped;  // in the file with another type: left at the default
    std::vector<std::string> unknown;   // in the file, not declared: ignored

    bool Clean() const { return error.empty() && missing.empty() && mistyped.empty() && unknown.empty(); }
    // The file holds something the record could not take in (rewriting it loses that).
    bool LostSomething() const { return !mistyped.empty() || !unknown.empty(); }
};

namespace detail {

// Set while a salvaging read runs: a record member that cannot be read keeps its
// default and is noted here instead of failing the whole record.
inline thread_local DecodeReport* salvage = nullptr;

// Names from a damaged file may hold any bytes; they reach the log escaped ("\xNN").
std::string PrintableName(std::string_view name);

inline void NoteOnce(std::vector<std::string>& list, const std::string& className, std::string_view member) {
    std::string entry = PrintableName(className) + "." + PrintableName(member);
    for (const std::string& e : list)
        if (e == entry) return;
    list.push_back(std::move(entry));
}

inline std::shared_ptr<const ClassInfo> MakeInfo(std::string name, std::string_view library,
                                                 std::vector<std::string> names, std::vector<TypeInfo> types) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    if (library != kSystemLibrary) info->library = std::string(library);
    info->memberNames = std::move(names);
    info->memberTypes = std::move(types);
    return info;
}

inline ObjectPtr NewObject(const std::shared_ptr<const ClassInfo>& info, bool valueType) {
    auto obj = std::make_shared<ClassObject>();
    obj->info = info;
    obj->valueType = valueType;
    obj->members.reserve(info->memberNames.size());
    return obj;
}

// Member type of a class-typed member: the runtime's own classes are SystemClass.
inline TypeInfo ClassTypeOf(const std::string& fullName, std::string_view library) {
    if (library == kSystemLibrary) return TypeInfo::SystemClass(fullName);
    return TypeInfo::Class(fullName, std::string(library));
}

// "Outer.Inner+Vector3" -> "Vector3".
inline std::string_view ShortName(std::string_view fullName) {
    auto at = fullName.find_last_of(".+");
    return at == std::string_view::npos ? fullName : fullName.substr(at + 1);
}

template <class T>
std::string QualifiedName() {
    return Codec<T>::FullName() + ", " + std::string(Codec<T>::Library());
}

template <class T>
struct IntegerWire {
    using type = std::conditional_t<
        std::is_signed_v<T>,
        std::conditional_t<sizeof(T) == 1, std::int8_t,
                           std::conditional_t<sizeof(T) == 2, std::int16_t,
                                              std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>>>,
        std::conditional_t<sizeof(T) == 1, std::uint8_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>>;
};

template <class Wire>
struct WireTraits;
template <>
struct WireTraits<bool> {
    static constexpr PrimitiveType kType = PrimitiveType::Boolean;
    static constexpr std::string_view kName = "System.Boolean";
};
template <>
struct WireTraits<std::uint8_t> {
    static constexpr PrimitiveType kType = PrimitiveType::Byte;
    static constexpr std::string_view kName = "System.Byte";
};
template <>
struct WireTraits<std::int8_t> {
    static constexpr PrimitiveType kType = PrimitiveType::SByte;
    static constexpr std::string_view kName = "System.SByte";
};
template <>
struct WireTraits<std::int16_t> {
    static constexpr PrimitiveType kType = PrimitiveType::Int16;
    static constexpr std::string_view kName = "System.Int16";
};
template <>
struct WireTraits<std::uint16_t> {
    static constexpr PrimitiveType kType = PrimitiveType::UInt16;
    static constexpr std::string_view kName = "System.UInt16";
};
template <>
struct WireTraits<std::int32_t> {
    static constexpr PrimitiveType kType = PrimitiveType::Int32;
    static constexpr std::string_view kName = "System.Int32";
};
template <>
struct WireTraits<std::uint32_t> {
    static constexpr PrimitiveType kType = PrimitiveType::UInt32;
    static constexpr std::string_view kName = "System.UInt32";
};
template <>
struct WireTraits<std::int64_t> {
    static constexpr PrimitiveType kType = PrimitiveType::Int64;
    static constexpr std::string_view kName = "System.Int64";
};
template <>
struct WireTraits<std::uint64_t> {
    static constexpr PrimitiveType kType = PrimitiveType::UInt64;
    static constexpr std::string_view kName = "System.UInt64";
};
template <>
struct WireTraits<float> {
    static constexpr PrimitiveType kType = PrimitiveType::Single;
    static constexpr std::string_view kName = "System.Single";
};
template <>
struct WireTraits<double> {
    static constexpr PrimitiveType kType = PrimitiveType::Double;
    static constexpr std::string_view kName = "System.Double";
};

template <class T>
concept Integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

template <class T>
concept Scalar = std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> || Integer<T>;

template <class T>
using ScalarWire = typename std::conditional_t<Integer<T>, IntegerWire<T>, std::type_identity<T>>::type;

// A member or element written by its codec: streamed when the codec can, else as its graph value.
template <class C, class T>
bool StreamMember(Encoder& e, const T& v) {
    if constexpr (requires { C::Stream(e, v); })
        return C::Stream(e, v);
    else
        return e.Member(C::ToValue(v), C::Type());
}

// Writes the object at `data` as record `id`, for Encoder::Reference.
template <class C, class T>
bool StreamThunk(Encoder& e, const void* data, std::int32_t id) {
    return C::StreamObject(e, *static_cast<const T*>(data), id);
}

}  // namespace detail

// bool, every integer kind (by size and signedness), float, double.
template <detail::Scalar T>
struct Codec<T> {
    using Wire = detail::ScalarWire<T>;
    static constexpr bool kValueType = true;
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::Primitive(detail::WireTraits<Wire>::kType);
        return t;
    }
    static const std::string& FullName() {
        static const std::string n(detail::WireTraits<Wire>::kName);
        return n;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static Value ToValue(T v) { return Value(static_cast<Wire>(v)); }
    static bool Stream(Encoder& e, T v) {
        if constexpr (std::is_same_v<Wire, bool>)
            e.Bool(v);
        else
            e.Raw(static_cast<Wire>(v));
        return true;
    }
    static bool FromValue(const Value& v, T& out) {
        const Wire* w = v.Get<Wire>();
        if (!w) return false;
        out = static_cast<T>(*w);
        return true;
    }
};

// The runtime's char: one UTF-16 code unit.
template <>
struct Codec<char16_t> {
    static constexpr bool kValueType = true;
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::Primitive(PrimitiveType::Char);
        return t;
    }
    static const std::string& FullName() {
        static const std::string n("System.Char");
        return n;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static Value ToValue(char16_t v) { return Value(Char{v}); }
    static bool Stream(Encoder& e, char16_t v) { return e.Primitive(ToValue(v), PrimitiveType::Char); }
    static bool FromValue(const Value& v, char16_t& out) {
        const Char* c = v.Get<Char>();
        if (!c || c->code > 0xFFFF) return false;
        out = static_cast<char16_t>(c->code);
        return true;
    }
};

// The runtime's Decimal, DateTime and TimeSpan keep their wire form (see Value.h).
template <class T, PrimitiveType P>
struct WireValueCodec {
    static constexpr bool kValueType = true;
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::Primitive(P);
        return t;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static Value ToValue(const T& v) { return Value(v); }
    static bool Stream(Encoder& e, const T& v) { return e.Primitive(ToValue(v), P); }
    static bool FromValue(const Value& v, T& out) {
        const T* w = v.Get<T>();
        if (!w) return false;
        out = *w;
        return true;
    }
};
template <>
struct Codec<Decimal> : WireValueCodec<Decimal, PrimitiveType::Decimal> {
    static const std::string& FullName() {
        static const std::string n("System.Decimal");
        return n;
    }
};
template <>
struct Codec<DateTime> : WireValueCodec<DateTime, PrimitiveType::DateTime> {
    static const std::string& FullName() {
        static const std::string n("System.DateTime");
        return n;
    }
};
template <>
struct Codec<TimeSpan> : WireValueCodec<TimeSpan, PrimitiveType::TimeSpan> {
    static const std::string& FullName() {
        static const std::string n("System.TimeSpan");
        return n;
    }
};

template <>
struct Codec<std::string> {
    static constexpr bool kValueType = false;
    static const TypeInfo& Type() {
        static const TypeInfo t = TypeInfo::String();
        return t;
    }
    static const std::string& FullName() {
        static const std::string n("System.String");
        return n;
    }
    static std::string_view Library() { return kSystemLibrary; }
    static Value ToValue(const std::string& v) { return Value(v); }
    static bool Stream(Encoder& e, const std::string& v) {
        e.StringRecord(v);
        return true;
    }
    static bool FromValue(const Value& v, std::string& out) {
        if (v.IsNull()) {
            out.clear();
            return true;
        }
        const std::string* s = v.String();
        if (!s) return false;
        out = *s;
        return true;
    }
};

// An enum field is written the way the runtime writes one: a nested value-type object
// of the enum's class with the single member "value__" holding the underlying integer.
// A bare integer of the underlying kind is accepted on reading too.
template <NamedEnum E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;
    using Inner = Codec<Underlying>;
    static constexpr bool kValueType = true;
    static const std::string& FullName() {
        static const std::string n(NrbfEnumName(E{}));
        return n;
    }
    static std::string_view Library() { return kGameLibrary; }
    static const TypeInfo& Type() {
        static const TypeInfo t = detail::ClassTypeOf(FullName(), Library());
        return t;
    }
    static const std::shared_ptr<const ClassInfo>& Info() {
        static const auto info = detail::MakeInfo(FullName(), Library(), {"value__"}, {Inner::Type()});
        return info;
    }
    static Value ToValue(E v) {
        auto obj = detail::NewObject(Info(), true);
        obj->members.push_back(Inner::ToValue(static_cast<Underlying>(v)));
        return Value(std::move(obj));
    }
    static bool Stream(Encoder& e, E v) {
        return e.BeginClass(*Info(), e.NestedId()) && Inner::Stream(e, static_cast<Underlying>(v));
    }
    static bool FromValue(const Value& v, E& out) {
        Underlying u{};
        if (const ClassObject* obj = v.Object()) {
            if (obj->members.size() != 1 || obj->info->memberNames[0] != "value__") return false;
            if (!Inner::FromValue(obj->members[0], u)) return false;
        } else if (!Inner::FromValue(v, u)) {
            return false;
        }
        out = static_cast<E>(u);
        return true;
    }
};

namespace detail {

// A substitute record of float entries (the vector and rotation types).
template <class T, std::size_t N>
struct FloatSubstitute {
    static constexpr bool kValueType = true;
    static std::string_view Library() { return kEngineLibrary; }

    template <class Names>
    static std::shared_ptr<const ClassInfo> MakeInfoFor(std::string_view className, const Names& names) {
        std::vector<std::string> memberNames;
        std::vector<TypeInfo> types;
        for (const char* n : names) {
            memberNames.emplace_back(n);
            types.push_back(TypeInfo::Primitive(PrimitiveType::Single));
        }
        return MakeInfo(std::string(className), Library(), std::move(memberNames), std::move(types));
    }

    template <class Names>
    static bool Entries(const Value& v, std::string_view shortName, const Names& names, float (&out)[N]) {
        const ClassObject* obj = v.Object();
        if (!obj || ShortName(obj->className()) != shortName) return false;
        const auto& memberNames = obj->info->memberNames;
        for (std::size_t i = 0; i < N; ++i) {
            // Written in this order by every writer seen; any other order is looked up.
            const Value* m = i < memberNames.size() && i < obj->members.size() && memberNames[i] == names[i]
                                 ? &obj->members[i]
                                 : obj->Member(names[i]);
            const float* f = m ? m->Get<float>() : nullptr;
            if (!f) return false;
            out[i] = *f;
        }
        return true;
    }
};

}  // namespace detail

template <>
struct Codec<engine::Vector3> : detail::FloatSubstitute<engine::Vector3, 3> {
    static constexpr const char* kNames[3] = {"x", "y", "z"};
    static const std::string& FullName() {
        static const std::string n(kVector3Class);
        return n;
    }
    static const TypeInfo& Type() {
        static const TypeInfo t = detail::ClassTypeOf(FullName(), Library());
        return t;
    }
    static const std::shared_ptr<const ClassInfo>& Info() {
        static const auto info = MakeInfoFor(kVector3Class, kNames);
        return info;
    }
    static Value ToValue(const engine::Vector3& v) {
        auto obj = detail::NewObject(Info(), true);
        obj->members = {Value(v.x), Value(v.y), Value(v.z)};
        return Value(std::move(obj));
    }
    static bool Stream(Encoder& e, const engine::Vector3& v) {
        if (!e.BeginClass(*Info(), e.NestedId())) return false;
        e.Raw(v.x);
        e.Raw(v.y);
        e.Raw(v.z);
        return true;
    }
    static bool FromValue(const Value& v, engine::Vector3& out) {
        float f[3];
        if (!Entries(v, "Vector3", kNames, f)) return false;
        out.x = f[0];
        out.y = f[1];
        out.z = f[2];
        return true;
    }
};

template <>
struct Codec<engine::Quaternion> : detail::FloatSubstitute<engine::Quaternion, 4> {
    static constexpr const char* kNames[4] = {"x", "y", "z", "w"};
    static const std::string& FullName() {
        static const std::string n(kQuaternionClass);
        return n;
    }
    static const TypeInfo& Type() {
        static const TypeInfo t = detail::ClassTypeOf(FullName(), Library());
        return t;
    }
    static const std::shared_ptr<const ClassInfo>& Info() {
        static const auto info = MakeInfoFor(kQuaternionClass, kNames);
        return info;
    }
    static Value ToValue(const engine::Quaternion& v) {
        auto obj = detail::NewObject(Info(), true);
        obj->members = {Value(v.x), Value(v.y), Value(v.z), Value(v.w)};
        return Value(std::move(obj));
    }
    static bool Stream(Encoder& e, const engine::Quaternion& v) {
        if (!e.BeginClass(*Info(), e.NestedId())) return false;
        e.Raw(v.x);
        e.Raw(v.y);
        e.Raw(v.z);
        e.Raw(v.w);
        return true;
    }
    static bool FromValue(const Value& v, engine::Quaternion& out) {
        float f[4];
        if (!Entries(v, "Quaternion", kNames, f)) return false;
        out.x = f[0];
        out.y = f[1];
        out.z = f[2];
        out.w = f[3];
        return true;
    }
};

// A declared record (see Record.h).
template <Record T>
struct Codec<T> {
    static constexpr bool kValueType = [] {
        if constexpr (requires { T::kNrbfValueType; })
            return static_cast<bool>(T::kNrbfValueType);
        else
            return false;
    }();
    static std::string_view Library() {
        if constexpr (requires { T::kNrbfLibrary; })
            return T::kNrbfLibrary;
        else
            return kGameLibrary;
    }
    static const std::string& FullName() {
        static const std::string n(T::kNrbfClassName);
        return n;
    }
    static const TypeInfo& Type() {
        static const TypeInfo t = detail::ClassTypeOf(FullName(), Library());
        return t;
    }
    static const std::shared_ptr<const ClassInfo>& Info() {
        static const auto info = [] {
            std::vector<std::string> names;
            std::vector<TypeInfo> types;
            std::apply(
                [&](const auto&... f) {
                    (names.emplace_back(f.name), ...);
                    (types.push_back(std::remove_cvref_t<decltype(f)>::Coder::Type()), ...);
                },
                T::NrbfFields());
            return detail::MakeInfo(FullName(), Library(), std::move(names), std::move(types));
        }();
        return info;
    }
    static Value ToValue(const T& v) {
        auto obj = detail::NewObject(Info(), kValueType);
        std::apply(
            [&](const auto&... f) {
                (obj->members.push_back(std::remove_cvref_t<decltype(f)>::Coder::ToValue(v.*(f.member))), ...);
            },
            T::NrbfFields());
        return Value(std::move(obj));
    }
    static bool StreamObject(Encoder& e, const T& v, std::int32_t id) {
        if (!e.BeginClass(*Info(), id)) return false;
        return std::apply(
            [&](const auto&... f) {
                return (detail::StreamMember<typename std::remove_cvref_t<decltype(f)>::Coder>(e, v.*(f.member)) &&
                        ...);
            },
            T::NrbfFields());
    }
    static bool Stream(Encoder& e, const T& v) {
        if constexpr (kValueType) {
            return StreamObject(e, v, e.NestedId());
        } else {
            e.Reference(&v, &detail::StreamThunk<Codec, T>);
            return true;
        }
    }
    static bool FromValue(const Value& v, T& out) {
        if (v.IsNull()) return true;
        const ClassObject* obj = v.Object();
        if (!obj) return false;
        // Thousands of objects of a stream share one class record: once it is known to
        // hold exactly the declared members in their order, its objects are read by place.
        static thread_local std::shared_ptr<const ClassInfo> declaredLayout;
        constexpr std::size_t kFields = std::tuple_size_v<decltype(T::NrbfFields())>;
        if (obj->info == declaredLayout && obj->members.size() == kFields) {
            std::size_t at = 0;
            bool ok = true;
            std::apply([&](const auto&... f) { ((ok = ok && ReadPlaced(*obj, at++, f, out)), ...); }, T::NrbfFields());
            return ok;
        }
        if (obj->className() != T::kNrbfClassName) return false;
        std::size_t hint = 0;
        bool ok = true;
        std::apply([&](const auto&... f) { ((ok = ok && ReadField(*obj, hint++, f, out)), ...); }, T::NrbfFields());
        if (detail::salvage) NoteUnknownMembers(*obj);
        if (ok && obj->members.size() == kFields && obj->info->memberNames.size() == kFields) {
            std::size_t i = 0;
            bool inOrder = true;
            std::apply([&](const auto&... f) { ((inOrder = inOrder && obj->info->memberNames[i++] == f.name), ...); },
                       T::NrbfFields());
            if (inOrder) declaredLayout = obj->info;
        }
        return ok;
    }

private:
    // A member at its declared place; a mistyped one fails, or is salvaged as ReadField does.
    template <class F>
    static bool ReadPlaced(const ClassObject& obj, std::size_t at, const F& f, T& out) {
        if (F::Coder::FromValue(obj.members[at], out.*(f.member))) return true;
        if (!detail::salvage) return false;
        out.*(f.member) = T{}.*(f.member);
        detail::NoteOnce(detail::salvage->mistyped, FullName(), f.name);
        return true;
    }

    template <class F>
    static bool ReadField(const ClassObject& obj, std::size_t hint, const F& f, T& out) {
        const auto& names = obj.info->memberNames;
        const Value* m = nullptr;
        if (hint < names.size() && names[hint] == f.name) {
            m = &obj.members[hint];
        } else if (int at = obj.info->IndexOf(f.name); at >= 0) {
            m = &obj.members[static_cast<std::size_t>(at)];
        }
        if (!m) {
            if (detail::salvage) detail::NoteOnce(detail::salvage->missing, FullName(), f.name);
            return true;
        }
        if (F::Coder::FromValue(*m, out.*(f.member))) return true;
        if (!detail::salvage) return false;
        // A failed read may have half-filled the member; it goes back to its default.
        out.*(f.member) = T{}.*(f.member);
        detail::NoteOnce(detail::salvage->mistyped, FullName(), f.name);
        return true;
    }

    static void NoteUnknownMembers(const ClassObject& obj) {
        for (const std::string& name : obj.info->memberNames) {
            const bool declared =
                std::apply([&](const auto&... f) { return ((f.name == name) || ...); }, T::NrbfFields());
            if (!declared) detail::NoteOnce(detail::salvage->unknown, FullName(), name);
        }
    }
};

}  // namespace engine::nrbf
