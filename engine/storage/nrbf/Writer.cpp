#include "engine/storage/nrbf/Writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <string_view>

#include "engine/storage/nrbf/Encoder.h"

namespace engine::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

constexpr std::size_t kMaxNesting = 64;

bool Fits(const Value& v, BinaryType t) {
    if (v.IsNull()) return true;
    switch (t) {
        case BinaryType::String:
            return v.IsString();
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
        case BinaryType::ObjectArray:
            return v.Array() != nullptr;
        default:
            return true;
    }
}

}  // namespace

void Encoder::String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        U8(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
}

bool Encoder::Primitive(const Value& v, PrimitiveType t) {
    if (v.primitiveType() != t) return Fail("primitive of the wrong kind");
    const auto& s = v.storage();
    switch (t) {
        case PrimitiveType::Boolean:
            U8(std::get<bool>(s) ? 1 : 0);
            return true;
        case PrimitiveType::Byte:
            Raw(std::get<std::uint8_t>(s));
            return true;
        case PrimitiveType::SByte:
            Raw(std::get<std::int8_t>(s));
            return true;
        case PrimitiveType::Char: {
            char32_t c = std::get<Char>(s).code;
            if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return Fail("char outside one UTF-16 unit");
            if (c < 0x80) {
                U8(static_cast<std::uint8_t>(c));
            } else if (c < 0x800) {
                U8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
                U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
            } else {
                U8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
                U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
            }
            return true;
        }
        case PrimitiveType::Decimal: {
            const auto& text = std::get<Decimal>(s).text;
            if (!IsDecimalText(text)) return Fail("bad decimal text");
            String(text);
            return true;
        }
        case PrimitiveType::Double:
            Raw(std::get<double>(s));
            return true;
        case PrimitiveType::Int16:
            Raw(std::get<std::int16_t>(s));
            return true;
        case PrimitiveType::Int32:
            Raw(std::get<std::int32_t>(s));
            return true;
        case PrimitiveType::Int64:
            Raw(std::get<std::int64_t>(s));
            return true;
        case PrimitiveType::Single:
            Raw(std::get<float>(s));
            return true;
        case PrimitiveType::TimeSpan:
            Raw(std::get<TimeSpan>(s).ticks);
            return true;
        case PrimitiveType::DateTime:
            Raw(std::get<DateTime>(s).raw);
            return true;
        case PrimitiveType::UInt16:
            Raw(std::get<std::uint16_t>(s));
            return true;
        case PrimitiveType::UInt32:
            Raw(std::get<std::uint32_t>(s));
            return true;
        case PrimitiveType::UInt64:
            Raw(std::get<std::uint64_t>(s));
            return true;
        default:
            return Fail("bad primitive type");
    }
}

bool Encoder::Library(const std::string& name, std::int32_t& id) {
    if (name.empty()) return Fail("empty library name");
    auto it = libraries_.find(name);
    if (it != libraries_.end()) {
        id = it->second;
        return true;
    }
    id = nextId_++;
    libraries_.emplace(name, id);
    Code(RecordType::BinaryLibrary);
    I32(id);
    String(name);
    return true;
}

// Emits the library a type names, when it is the first to name it.
bool Encoder::Library(const TypeInfo& t) {
    std::int32_t id;
    return t.type != BinaryType::Class || Library(t.library, id);
}

bool Encoder::TypeCode(const TypeInfo& t) {
    if (static_cast<std::uint8_t>(t.type) > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        return Fail("bad binary type");
    U8(static_cast<std::uint8_t>(t.type));
    return true;
}

bool Encoder::TypeAdditional(const TypeInfo& t) {
    switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!IsValuePrimitive(t.primitive)) return Fail("bad primitive type");
            U8(static_cast<std::uint8_t>(t.primitive));
            return true;
        case BinaryType::SystemClass:
            if (t.className.empty()) return Fail("empty class name");
            String(t.className);
            return true;
        case BinaryType::Class: {
            if (t.className.empty()) return Fail("empty class name");
            String(t.className);
            I32(libraries_.at(t.library));
            return true;
        }
        default:
            return true;
    }
}

// Id of an object written once and referenced by id; queues it when first met.
std::int32_t Encoder::ReferenceId(const Value& v, const void* node) {
    auto [it, fresh] = refIds_.emplace(node, 0);
    if (fresh) {
        it->second = nextId_++;
        pending_.push_back({node, v.Object() ? &GraphClass : &GraphArray, it->second});
    }
    return it->second;
}

void Encoder::Reference(const void* data, WriteFn write) {
    const std::int32_t id = nextId_++;
    pending_.push_back({data, write, id});
    Code(RecordType::MemberReference);
    I32(id);
}

void Encoder::SharedReference(const void* key, const void* data, WriteFn write) {
    auto [it, fresh] = refIds_.emplace(key, 0);
    if (fresh) {
        it->second = nextId_++;
        pending_.push_back({data, write, it->second});
    }
    Code(RecordType::MemberReference);
    I32(it->second);
}

void Encoder::StringRecord(std::string_view s) {
    auto [it, fresh] = strings_.emplace(s, 0);
    if (!fresh) {
        Code(RecordType::MemberReference);
        I32(it->second);
        return;
    }
    it->second = nextId_++;
    Code(RecordType::BinaryObjectString);
    I32(it->second);
    String(s);
}

void Encoder::NullRun(std::size_t run) {
    if (run == 0) return;
    if (run == 1) {
        Code(RecordType::ObjectNull);
    } else if (run < 256) {
        Code(RecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(run));
    } else {
        Code(RecordType::ObjectNullMultiple);
        I32(static_cast<std::int32_t>(run));
    }
}

std::int32_t Encoder::MetadataId(const ClassInfo& info, std::int32_t id) {
    auto& cached = metaCache_[(reinterpret_cast<std::uintptr_t>(&info) >> 4) % metaCache_.size()];
    if (cached.first == &info) return cached.second;
    // Metadata already written under this name with the same content is reused.
    std::int32_t metadataId = 0;
    if (auto it = metaByInfo_.find(&info); it != metaByInfo_.end()) {
        metadataId = it->second;
    } else {
        std::string key = info.library + '\n' + info.name;
        auto& seen = metaByName_[key];
        for (const auto& [other, otherId] : seen)
            if (*other == info) metadataId = otherId;
        if (metadataId != 0) {
            metaByInfo_.emplace(&info, metadataId);
        } else {
            seen.emplace_back(&info, id);
        }
    }
    if (metadataId != 0) cached = {&info, metadataId};
    return metadataId;
}

bool Encoder::BeginClass(const ClassInfo& info, std::int32_t id) {
    const std::size_t n = info.memberNames.size();
    if (info.memberTypes.size() != n) return Fail("member count mismatch");
    if (info.name.empty()) return Fail("empty class name");
    if (const std::int32_t metadataId = MetadataId(info, id); metadataId != 0) {
        Code(RecordType::ClassWithId);
        I32(id);
        I32(metadataId);
        return true;
    }
    std::int32_t libraryId = 0;
    if (!info.isSystem() && !Library(info.library, libraryId)) return false;
    for (const auto& t : info.memberTypes)
        if (!Library(t)) return false;
    metaByInfo_.emplace(&info, id);
    Code(info.isSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    I32(id);
    String(info.name);
    I32(static_cast<std::int32_t>(n));
    for (const auto& name : info.memberNames) String(name);
    for (const auto& t : info.memberTypes)
        if (!TypeCode(t)) return false;
    for (const auto& t : info.memberTypes)
        if (!TypeAdditional(t)) return false;
    if (!info.isSystem()) I32(libraryId);
    return true;
}

bool Encoder::Class(const ClassObject& obj, std::int32_t id, std::size_t depth) {
    if (depth > kMaxNesting) return Fail("value types nested too deeply");
    if (!obj.info) return Fail("object without class");
    const ClassInfo& info = *obj.info;
    const std::size_t n = info.memberNames.size();
    if (obj.members.size() != n) return Fail("member count mismatch");
    if (!BeginClass(info, id)) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!Member(obj.members[i], info.memberTypes[i], depth)) return false;
    return true;
}

bool Encoder::Member(const Value& v, const TypeInfo& t, std::size_t depth) {
    if (t.type == BinaryType::Primitive) return Primitive(v, t.primitive);
    if (!Fits(v, t.type)) return Fail("member of the wrong kind");
    return Record(v, depth);
}

// A value that stands as a record of its own: null, string, nested or referenced object.
bool Encoder::Record(const Value& v, std::size_t depth) {
    if (v.IsNull()) {
        Code(RecordType::ObjectNull);
        return true;
    }
    if (const std::string* s = v.String()) {
        StringRecord(*s);
        return true;
    }
    if (const ClassObject* obj = v.Object()) {
        if (!obj->valueType) {
            Code(RecordType::MemberReference);
            I32(ReferenceId(v, obj));
            return true;
        }
        // A value type is nested where first met; should the graph share it, later
        // places refer to that copy, so a shared chain never multiplies. One held by
        // this slot alone cannot be met again, and needs no bookkeeping.
        if (std::get<ObjectPtr>(v.storage()).use_count() == 1) return Class(*obj, -(nextId_++), depth + 1);
        auto [it, fresh] = refIds_.emplace(obj, 0);
        if (!fresh) {
            if (nesting_.count(obj)) return Fail("value type nested in itself");
            Code(RecordType::MemberReference);
            I32(it->second);
            return true;
        }
        it->second = -(nextId_++);
        nesting_.insert(obj);
        if (!Class(*obj, it->second, depth + 1)) return false;
        nesting_.erase(obj);
        return true;
    }
    if (const ArrayObject* a = v.Array()) {
        Code(RecordType::MemberReference);
        I32(ReferenceId(v, a));
        return true;
    }
    Code(RecordType::MemberPrimitiveTyped);
    U8(static_cast<std::uint8_t>(v.primitiveType()));
    return Primitive(v, v.primitiveType());
}

bool Encoder::Elements(const ArrayObject& a, std::size_t depth) {
    const auto& es = a.elements;
    if (a.elementType.type == BinaryType::Primitive) {
        for (const auto& e : es)
            if (!Primitive(e, a.elementType.primitive)) return false;
        return true;
    }
    for (std::size_t i = 0; i < es.size();) {
        if (!es[i].IsNull()) {
            if (!Fits(es[i], a.elementType.type)) return Fail("element of the wrong kind");
            if (!Record(es[i], depth)) return false;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < es.size() && es[i + run].IsNull()) ++run;
        NullRun(run);
        i += run;
    }
    return true;
}

bool Encoder::BeginArray(std::int32_t id, const TypeInfo& elementType, std::int32_t length) {
    const BinaryType et = elementType.type;
    if (et == BinaryType::Primitive || et == BinaryType::String || et == BinaryType::Object) {
        Code(et == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
             : et == BinaryType::String  ? RecordType::ArraySingleString
                                         : RecordType::ArraySingleObject);
        I32(id);
        I32(length);
        return et != BinaryType::Primitive || TypeAdditional(elementType);
    }
    if (!Library(elementType)) return false;
    Code(RecordType::BinaryArray);
    I32(id);
    U8(static_cast<std::uint8_t>(ArrayShape::Single));
    I32(1);
    I32(length);
    return TypeCode(elementType) && TypeAdditional(elementType);
}

bool Encoder::Array(const ArrayObject& a, std::int32_t id, std::size_t depth) {
    const std::size_t rank = a.lengths.size();
    const bool offset = a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
                        a.shape == ArrayShape::RectangularOffset;
    const bool rectangular = a.shape == ArrayShape::Rectangular || a.shape == ArrayShape::RectangularOffset;
    if (static_cast<std::uint8_t>(a.shape) > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
        return Fail("bad array shape");
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) return Fail("bad array rank");
    if (a.lowerBounds.size() != (offset ? rank : 0)) return Fail("lower bounds do not match the shape");
    std::uint64_t total = 1;
    for (auto len : a.lengths)
        if (len < 0) return Fail("negative array length");
    if (std::find(a.lengths.begin(), a.lengths.end(), 0) != a.lengths.end()) total = 0;
    for (auto len : a.lengths) {
        if (total > a.elements.size()) break;  // stays past it, without overflowing
        total *= static_cast<std::uint64_t>(len);
    }
    if (total != a.elements.size()) return Fail("element count does not match the lengths");

    if (a.shape == ArrayShape::Single) return BeginArray(id, a.elementType, a.lengths[0]) && Elements(a, depth);
    if (!Library(a.elementType)) return false;
    Code(RecordType::BinaryArray);
    I32(id);
    U8(static_cast<std::uint8_t>(a.shape));
    I32(static_cast<std::int32_t>(rank));
    for (auto len : a.lengths) I32(len);
    for (auto low : a.lowerBounds) I32(low);
    if (!TypeCode(a.elementType) || !TypeAdditional(a.elementType)) return false;
    return Elements(a, depth);
}

void Encoder::Header() {
    Code(RecordType::SerializedStreamHeader);
    I32(nextId_);  // the root's id
    I32(-1);
    I32(1);
    I32(0);
}

bool Encoder::GraphClass(Encoder& e, const void* obj, std::int32_t id) {
    return e.Class(*static_cast<const ClassObject*>(obj), id, 0);
}

bool Encoder::GraphArray(Encoder& e, const void* array, std::int32_t id) {
    return e.Array(*static_cast<const ArrayObject*>(array), id, 0);
}

bool Encoder::Member(const Value& v, const TypeInfo& t) {
    // What it refers to is written later: the value stays alive until then.
    if (v.Object() || v.Array()) kept_.push_back(v);
    return Member(v, t, 0);
}

bool Encoder::Drain() {
    while (next_ < pending_.size()) {
        const Pending p = pending_[next_++];
        if (!p.write(*this, p.data, p.id)) return Fail("cannot write record");
    }
    Code(RecordType::MessageEnd);
    out_.resize(length_);
    return true;
}

bool Encoder::Run(const Value& root) {
    if (root.IsNull() || root.IsPrimitive()) return Fail("root must be an object, array or string");
    Header();
    if (root.IsString()) {
        if (!Record(root, 0)) return false;
    } else {
        const void* node = root.Object() ? static_cast<const void*>(root.Object()) : root.Array();
        ReferenceId(root, node);
    }
    return Drain();
}

bool Encoder::Run(const void* root, WriteFn write) {
    Header();
    pending_.push_back({root, write, nextId_++});
    return Drain();
}

std::optional<std::vector<std::uint8_t>> Write(const Value& root, std::string* error) {
    try {
        std::vector<std::uint8_t> out;
        Encoder encoder(out);
        if (!encoder.Run(root)) {
            if (error) *error = encoder.error();
            return std::nullopt;
        }
        return out;
    } catch (const std::exception&) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
}

}  // namespace engine::nrbf
