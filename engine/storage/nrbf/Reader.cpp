#include "engine/storage/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/storage/nrbf/Format.h"

namespace engine::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

constexpr std::int32_t kMaxRank = 32;

// What a slot may hold, from its declared type.
enum class Expect { Any, String, Array };

// Where a record appears: the kinds of record allowed differ.
enum class Where { TopLevel, Member, Element };

Expect ExpectFor(BinaryType t) {
    switch (t) {
        case BinaryType::String:
            return Expect::String;
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
        case BinaryType::ObjectArray:
            return Expect::Array;
        default:
            return Expect::Any;
    }
}

bool Fits(const Value& v, Expect e) {
    if (v.IsNull()) return true;
    switch (e) {
        case Expect::String:
            return v.IsString();
        case Expect::Array:
            return v.Array() != nullptr;
        default:
            return true;
    }
}

// The objects of one stream, laid out one after another in the order they are read:
// the graph is walked and dropped as a whole, so nothing is freed one by one. Every
// object's control block holds the arena, which goes when the last object does.
class ObjectArena {
public:
    // Chunks come from new[], aligned for every object the parser makes.
    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t at = (used_ + align - 1) / align * align;
        if (chunks_.empty() || at + bytes > chunkSize_) {
            // Small streams stay small: chunks grow from 1 KiB to 64 KiB.
            chunkSize_ = std::max(std::min(kChunk, std::size_t{1024} << std::min<std::size_t>(chunks_.size(), 6)), bytes);
            chunks_.emplace_back(new std::byte[chunkSize_]);
            at = 0;
        }
        used_ = at + bytes;
        return chunks_.back().get() + at;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t used_ = 0, chunkSize_ = 0;
};

template <class T>
struct ArenaAllocator {
    using value_type = T;
    std::shared_ptr<ObjectArena> arena;

    explicit ArenaAllocator(std::shared_ptr<ObjectArena> a) : arena(std::move(a)) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}
    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) {}
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const {
        return arena == other.arena;
    }
};

// Objects made by the parser carry their place in its tables, so the graph check can
// keep its state in arrays instead of maps.
struct ParsedClass : ClassObject {
    std::uint32_t index = 0;
};
struct ParsedArray : ArrayObject {
    std::uint32_t index = 0;
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(limits) {
        // Writers number objects 1, 2, 3... (nested ones -1, -2...), one record of a few
        // bytes each: ids up to this bound are kept in arrays, the rest in a map.
        denseLimit_ = bytes.size() / 8 + 64;
        const std::size_t guess = std::min(bytes.size() / 64, limits.maxValues);
        classes_.reserve(guess);
        fixups_.reserve(guess / 2);
    }

    ~Parser() { BreakCycles(); }

    std::optional<Value> Run();
    const char* error() const { return error_ ? error_ : "malformed stream"; }

private:
    struct Fixup {
        Value* slot;
        std::int32_t id;
        Expect expect;
    };

    bool Fail(const char* why) {
        if (!error_) error_ = why;
        return false;
    }
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }

    bool U8(std::uint8_t& v) {
        if (p_ == end_) return Fail("truncated");
        v = *p_++;
        return true;
    }
    template <class T>
    bool Raw(T& v) {
        if (Remaining() < sizeof(T)) return Fail("truncated");
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return true;
    }
    bool I32(std::int32_t& v) { return Raw(v); }
    bool Count(std::int32_t& v, const char* what) {
        if (!I32(v)) return false;
        return v >= 0 || Fail(what);
    }
    bool String(std::string& s);
    bool Primitive(PrimitiveType t, Value& out);
    bool PrimitiveCode(PrimitiveType& out);
    bool TypeAdditional(TypeInfo& t);
    bool Library(std::int32_t id, std::string& name);
    bool ReadLibrary();
    bool Charge(std::size_t slots) {
        if (slots > limits_.maxValues - used_) return Fail("too many values");
        used_ += slots;
        return true;
    }
    bool Register(std::int32_t id, const Value& v);
    const Value* Find(std::int32_t id) const;
    // The dense slot of `id`, or nullptr when it is kept in the map; grows the arrays.
    Value* DenseSlot(std::int32_t id);
    bool Place(Value& slot, const Value& v, Expect e) {
        if (!Fits(v, e)) return Fail("value of the wrong kind");
        slot = v;
        return true;
    }

    bool ReadValue(Value& slot, Expect expect, Where where, std::size_t depth, std::uint32_t* nullRun);
    bool ReadClass(RecordType rt, Where where, std::size_t depth, Value& out);
    bool ReadClassInfo(std::int32_t& id, ClassInfo& info);
    bool ReadMemberTypes(ClassInfo& info);
    bool ReadArraySingle(RecordType rt, std::size_t depth, Value& out);
    bool ReadBinaryArray(std::size_t depth, Value& out);
    bool ReadElements(ArrayObject& a, std::size_t depth);
    std::shared_ptr<ParsedArray> NewArray() {
        auto a = std::allocate_shared<ParsedArray>(ArenaAllocator<ParsedArray>(arena_));
        a->index = static_cast<std::uint32_t>(arrays_.size());
        arrays_.push_back(a);
        return a;
    }
    bool CheckGraph();
    void BreakCycles();

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    ReadLimits limits_;
    const char* error_ = nullptr;
    std::size_t used_ = 0;

    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::shared_ptr<ObjectArena> arena_ = std::make_shared<ObjectArena>();
    std::size_t denseLimit_ = 0;
    std::vector<Value> positive_, negative_;  // by |id|; a registered value is never null
    std::unordered_map<std::int32_t, Value> objects_;
    std::vector<Fixup> fixups_;
    std::vector<std::shared_ptr<ParsedClass>> classes_;
    std::vector<std::shared_ptr<ParsedArray>> arrays_;
};

bool Parser::String(std::string& s) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b;
        if (!U8(b)) return false;
        if (i == 4) {
            if (b > 0x07) return Fail("string length out of range");
            length |= static_cast<std::uint32_t>(b) << 28;
            break;
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    if (length > Remaining()) return Fail("string longer than the input");
    s.assign(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return true;
}

bool Parser::PrimitiveCode(PrimitiveType& out) {
    std::uint8_t code;
    if (!U8(code)) return false;
    out = static_cast<PrimitiveType>(code);
    return IsValuePrimitive(out) || Fail("bad primitive type");
}

bool Parser::Primitive(PrimitiveType t, Value& out) {
    switch (t) {
        case PrimitiveType::Boolean: {
            std::uint8_t b;
            if (!U8(b)) return false;
            if (b > 1) return Fail("bad boolean");
            out = Value(b == 1);
            return true;
        }
        case PrimitiveType::Byte: {
            std::uint8_t v;
            if (!U8(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::SByte: {
            std::int8_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::Char: {
            // One UTF-8 encoded UTF-16 code unit: 1 to 3 bytes, no surrogates, no overlong forms.
            std::uint8_t b0;
            if (!U8(b0)) return false;
            char32_t c;
            if (b0 < 0x80) {
                c = b0;
            } else if (b0 >= 0xC2 && b0 < 0xE0) {
                std::uint8_t b1;
                if (!U8(b1)) return false;
                if ((b1 & 0xC0) != 0x80) return Fail("bad char");
                c = (char32_t(b0 & 0x1F) << 6) | (b1 & 0x3F);
            } else if (b0 >= 0xE0 && b0 < 0xF0) {
                std::uint8_t b1, b2;
                if (!U8(b1) || !U8(b2)) return false;
                if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return Fail("bad char");
                c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
                if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return Fail("bad char");
            } else {
                return Fail("bad char");
            }
            out = Value(Char{c});
            return true;
        }
        case PrimitiveType::Decimal: {
            std::string text;
            if (!String(text)) return false;
            if (!IsDecimalText(text)) return Fail("bad decimal");
            out = Value(Decimal{std::move(text)});
            return true;
        }
        case PrimitiveType::Double: {
            double v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::Int16: {
            std::int16_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::Int32: {
            std::int32_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::Int64: {
            std::int64_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::Single: {
            float v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::TimeSpan: {
            std::int64_t v;
            if (!Raw(v)) return false;
            out = Value(TimeSpan{v});
            return true;
        }
        case PrimitiveType::DateTime: {
            std::uint64_t v;
            if (!Raw(v)) return false;
            DateTime d{v};
            if (d.ticks() > kMaxDateTimeTicks) return Fail("bad date");
            out = Value(d);
            return true;
        }
        case PrimitiveType::UInt16: {
            std::uint16_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::UInt32: {
            std::uint32_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        case PrimitiveType::UInt64: {
            std::uint64_t v;
            if (!Raw(v)) return false;
            out = Value(v);
            return true;
        }
        default:
            return Fail("bad primitive type");
    }
}

bool Parser::Library(std::int32_t id, std::string& name) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) return Fail("unknown library");
    name = it->second;
    return true;
}

bool Parser::ReadLibrary() {
    std::int32_t id;
    std::string name;
    if (!I32(id) || !String(name)) return false;
    if (id == 0) return Fail("bad library id");
    if (!libraries_.emplace(id, std::move(name)).second) return Fail("duplicate library id");
    return true;
}

Value* Parser::DenseSlot(std::int32_t id) {
    const std::uint64_t magnitude = id < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(id))
                                           : static_cast<std::uint64_t>(id);
    if (magnitude >= denseLimit_) return nullptr;
    std::vector<Value>& table = id < 0 ? negative_ : positive_;
    const auto at = static_cast<std::size_t>(magnitude);
    if (at >= table.size()) table.resize(std::min<std::size_t>(denseLimit_, std::max<std::size_t>(at + 1, table.size() * 2)));
    return &table[at];
}

bool Parser::Register(std::int32_t id, const Value& v) {
    if (id == 0) return Fail("bad object id");
    if (Value* slot = DenseSlot(id)) {
        if (slot->storage().index() != 0) return Fail("duplicate object id");
        *slot = v;
        return true;
    }
    if (!objects_.emplace(id, v).second) return Fail("duplicate object id");
    return true;
}

const Value* Parser::Find(std::int32_t id) const {
    const std::uint64_t magnitude = id < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(id))
                                           : static_cast<std::uint64_t>(id);
    if (magnitude < denseLimit_) {
        const std::vector<Value>& table = id < 0 ? negative_ : positive_;
        const auto at = static_cast<std::size_t>(magnitude);
        return at < table.size() && table[at].storage().index() != 0 ? &table[at] : nullptr;
    }
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

bool Parser::TypeAdditional(TypeInfo& t) {
    switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return PrimitiveCode(t.primitive);
        case BinaryType::SystemClass:
            if (!String(t.className)) return false;
            return !t.className.empty() || Fail("empty class name");
        case BinaryType::Class: {
            std::int32_t lib;
            if (!String(t.className) || !I32(lib)) return false;
            if (t.className.empty()) return Fail("empty class name");
            return Library(lib, t.library);
        }
        default:
            return true;
    }
}

bool Parser::ReadClassInfo(std::int32_t& id, ClassInfo& info) {
    std::int32_t count;
    if (!I32(id) || !String(info.name) || !Count(count, "bad member count")) return false;
    if (info.name.empty()) return Fail("empty class name");
    auto n = static_cast<std::size_t>(count);
    if (n > limits_.maxMembers) return Fail("too many members");
    if (n > Remaining()) return Fail("member count larger than the input");
    info.memberNames.resize(n);
    for (auto& name : info.memberNames)
        if (!String(name)) return false;
    if (n > 1) {
        std::unordered_set<std::string_view> seen;
        seen.reserve(n);
        for (const auto& name : info.memberNames)
            if (!seen.insert(name).second) return Fail("duplicate member name");
    }
    info.memberTypes.assign(n, TypeInfo::Object());
    return true;
}

bool Parser::ReadMemberTypes(ClassInfo& info) {
    const std::size_t n = info.memberNames.size();
    if (n > Remaining()) return Fail("truncated");
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t code = *p_++;
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return Fail("bad binary type");
        info.memberTypes[i].type = static_cast<BinaryType>(code);
    }
    for (auto& t : info.memberTypes)
        if (!TypeAdditional(t)) return false;
    return true;
}

bool Parser::ReadClass(RecordType rt, Where where, std::size_t depth, Value& out) {
    std::int32_t id = 0;
    std::shared_ptr<const ClassInfo> info;
    if (rt == RecordType::ClassWithId) {
        std::int32_t metadataId;
        if (!I32(id) || !I32(metadataId)) return false;
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) return Fail("unknown class metadata");
        info = it->second;
    } else {
        auto fresh = std::make_shared<ClassInfo>();
        if (!ReadClassInfo(id, *fresh)) return false;
        if (rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes)
            if (!ReadMemberTypes(*fresh)) return false;
        if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) {
            std::int32_t lib;
            if (!I32(lib) || !Library(lib, fresh->library)) return false;
        }
        info = fresh;
    }
    const std::size_t n = info->memberNames.size();
    if (!Charge(n + 1)) return false;
    auto obj = std::allocate_shared<ParsedClass>(ArenaAllocator<ParsedClass>(arena_));
    obj->index = static_cast<std::uint32_t>(classes_.size());
    obj->info = info;
    obj->valueType = where != Where::TopLevel;
    obj->members.resize(n);
    classes_.push_back(obj);
    Value v{ObjectPtr(obj)};
    if (!Register(id, v)) return false;
    if (rt != RecordType::ClassWithId) metadata_.emplace(id, info);
    for (std::size_t i = 0; i < n; ++i) {
        const TypeInfo& t = info->memberTypes[i];
        if (t.type == BinaryType::Primitive) {
            if (!Primitive(t.primitive, obj->members[i])) return false;
        } else if (!ReadValue(obj->members[i], ExpectFor(t.type), Where::Member, depth + 1, nullptr)) {
            return false;
        }
    }
    out = std::move(v);
    return true;
}

bool Parser::ReadElements(ArrayObject& a, std::size_t depth) {
    const std::size_t n = a.elements.size();
    if (a.elementType.type == BinaryType::Primitive) {
        if (n > Remaining() / MinPrimitiveSize(a.elementType.primitive)) return Fail("array longer than the input");
        for (auto& e : a.elements)
            if (!Primitive(a.elementType.primitive, e)) return false;
        return true;
    }
    const Expect expect = ExpectFor(a.elementType.type);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t run = 0;
        if (!ReadValue(a.elements[i], expect, Where::Element, depth + 1, &run)) return false;
        if (run == 0) {
            ++i;
        } else {
            if (run > n - i) return Fail("null run past the end of the array");
            i += run;
        }
    }
    return true;
}

bool Parser::ReadArraySingle(RecordType rt, std::size_t depth, Value& out) {
    std::int32_t id, length;
    if (!I32(id) || !Count(length, "bad array length")) return false;
    auto a = NewArray();
    a->lengths = {length};
    if (rt == RecordType::ArraySinglePrimitive) {
        if (!PrimitiveCode(a->elementType.primitive)) return false;
        a->elementType.type = BinaryType::Primitive;
        if (static_cast<std::size_t>(length) > Remaining() / MinPrimitiveSize(a->elementType.primitive))
            return Fail("array longer than the input");
    } else {
        a->elementType = rt == RecordType::ArraySingleString ? TypeInfo::String() : TypeInfo::Object();
    }
    if (!Charge(static_cast<std::size_t>(length) + 1)) return false;
    a->elements.resize(static_cast<std::size_t>(length));
    Value v{ArrayPtr(a)};
    if (!Register(id, v) || !ReadElements(*a, depth)) return false;
    out = std::move(v);
    return true;
}

bool Parser::ReadBinaryArray(std::size_t depth, Value& out) {
    std::int32_t id, rank;
    std::uint8_t shapeCode, typeCode;
    if (!I32(id) || !U8(shapeCode) || !I32(rank)) return false;
    if (shapeCode > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) return Fail("bad array shape");
    auto shape = static_cast<ArrayShape>(shapeCode);
    const bool offset = shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                        shape == ArrayShape::RectangularOffset;
    const bool rectangular = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
    if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) return Fail("bad array rank");
    auto a = NewArray();
    a->shape = shape;
    a->lengths.resize(static_cast<std::size_t>(rank));
    std::uint64_t total = 1;
    for (auto& len : a->lengths) {
        if (!Count(len, "bad array length")) return false;
        total *= static_cast<std::uint64_t>(len);
        if (total > limits_.maxValues) return Fail("too many values");
    }
    if (offset) {
        a->lowerBounds.resize(static_cast<std::size_t>(rank));
        for (std::size_t d = 0; d < a->lowerBounds.size(); ++d) {
            if (!I32(a->lowerBounds[d])) return false;
            if (static_cast<std::int64_t>(a->lowerBounds[d]) + a->lengths[d] > std::numeric_limits<std::int32_t>::max())
                return Fail("bad array bounds");
        }
    }
    if (!U8(typeCode)) return false;
    if (typeCode > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return Fail("bad binary type");
    a->elementType.type = static_cast<BinaryType>(typeCode);
    if (!TypeAdditional(a->elementType)) return false;
    if (a->elementType.type == BinaryType::Primitive &&
        total > Remaining() / MinPrimitiveSize(a->elementType.primitive))
        return Fail("array longer than the input");
    if (!Charge(static_cast<std::size_t>(total) + 1)) return false;
    a->elements.resize(static_cast<std::size_t>(total));
    Value v{ArrayPtr(a)};
    if (!Register(id, v) || !ReadElements(*a, depth)) return false;
    out = std::move(v);
    return true;
}

bool Parser::ReadValue(Value& slot, Expect expect, Where where, std::size_t depth, std::uint32_t* nullRun) {
    if (depth > limits_.maxDepth) return Fail("records nested too deeply");
    for (;;) {
        std::uint8_t code;
        if (!U8(code)) return false;
        const auto rt = static_cast<RecordType>(code);
        switch (rt) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary()) return false;
                continue;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                Value v;
                return ReadClass(rt, where, depth, v) && Place(slot, v, expect);
            }
            case RecordType::BinaryObjectString: {
                std::int32_t id;
                std::string s;
                if (!I32(id) || !String(s) || !Charge(1)) return false;
                Value v(std::move(s));
                return Register(id, v) && Place(slot, v, expect);
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                Value v;
                return ReadArraySingle(rt, depth, v) && Place(slot, v, expect);
            }
            case RecordType::BinaryArray: {
                Value v;
                return ReadBinaryArray(depth, v) && Place(slot, v, expect);
            }
            case RecordType::MemberPrimitiveTyped: {
                if (where == Where::TopLevel) return Fail("primitive outside an object");
                PrimitiveType t;
                Value v;
                return PrimitiveCode(t) && Primitive(t, v) && Place(slot, v, expect);
            }
            case RecordType::MemberReference: {
                if (where == Where::TopLevel) return Fail("reference outside an object");
                std::int32_t id;
                if (!I32(id)) return false;
                if (id == 0) return Fail("bad reference id");
                if (const Value* known = Find(id)) return Place(slot, *known, expect);
                fixups_.push_back({&slot, id, expect});
                return true;
            }
            case RecordType::ObjectNull:
                if (where == Where::TopLevel) return Fail("null outside an object");
                slot = Value();
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (where != Where::Element || !nullRun) return Fail("null run outside an array");
                std::uint32_t count;
                if (rt == RecordType::ObjectNullMultiple256) {
                    std::uint8_t c;
                    if (!U8(c)) return false;
                    count = c;
                } else {
                    std::int32_t c;
                    if (!Count(c, "bad null count")) return false;
                    count = static_cast<std::uint32_t>(c);
                }
                if (count == 0) return Fail("empty null run");
                slot = Value();
                *nullRun = count;
                return true;
            }
            default:
                return Fail("unexpected record type");
        }
    }
}

// Every object must be reachable only along acyclic paths no longer than maxDepth.
bool Parser::CheckGraph() {
    // Per object: 0 unvisited, kOnStack while its subtree is walked, else 1 + height below.
    constexpr std::uint32_t kOnStack = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> classState(classes_.size(), 0), arrayState(arrays_.size(), 0);
    struct Frame {
        std::uint32_t* state;
        const std::vector<Value>* children;
        std::size_t next;
        std::uint32_t height;
    };
    std::vector<Frame> stack;
    // The state slot and children of an object or array value; nullptr for the rest.
    auto node = [&](const Value& v, const std::vector<Value>*& children) -> std::uint32_t* {
        if (auto o = v.Object()) {
            children = &o->members;
            return &classState[static_cast<const ParsedClass*>(o)->index];
        }
        if (auto a = v.Array()) {
            children = &a->elements;
            return &arrayState[static_cast<const ParsedArray*>(a)->index];
        }
        return nullptr;
    };
    auto visit = [&](std::uint32_t* state, const std::vector<Value>* kids) -> bool {
        if (*state != 0) return true;
        *state = kOnStack;
        stack.push_back({state, kids, 0, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.children->size()) {
                const std::uint32_t h = f.height + 1;
                if (h > limits_.maxDepth) return Fail("object graph too deep");
                *f.state = h;
                stack.pop_back();
                if (!stack.empty() && h > stack.back().height) stack.back().height = h;
                continue;
            }
            const std::vector<Value>* ckids = nullptr;
            std::uint32_t* cstate = node((*f.children)[f.next++], ckids);
            if (!cstate) continue;
            if (*cstate == kOnStack) return Fail("reference cycle");
            if (*cstate != 0) {
                if (*cstate > f.height) f.height = *cstate;
                continue;
            }
            *cstate = kOnStack;
            stack.push_back({cstate, ckids, 0, 0});
        }
        return true;
    };
    for (const auto& c : classes_)
        if (!visit(&classState[c->index], &c->members)) return false;
    for (const auto& a : arrays_)
        if (!visit(&arrayState[a->index], &a->elements)) return false;
    return true;
}

// Drops every edge, so a rejected graph (possibly cyclic, possibly deep) frees flatly.
void Parser::BreakCycles() {
    for (auto& c : classes_) c->members.clear();
    for (auto& a : arrays_) a->elements.clear();
}

std::optional<Value> Parser::Run() {
    std::uint8_t code;
    if (!U8(code)) return std::nullopt;
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        Fail("missing stream header");
        return std::nullopt;
    }
    std::int32_t rootId, headerId, major, minor;
    if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return std::nullopt;
    if (major != 1 || minor != 0) {
        Fail("unsupported format version");
        return std::nullopt;
    }
    if (rootId == 0) {
        Fail("bad root id");
        return std::nullopt;
    }
    for (;;) {
        if (p_ == end_) {
            Fail("missing MessageEnd");
            return std::nullopt;
        }
        if (*p_ == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
            ++p_;
            if (!limits_.allowTrailingBytes && p_ != end_) {
                Fail("bytes after the message end");
                return std::nullopt;
            }
            break;
        }
        if (*p_ == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            ++p_;
            if (!ReadLibrary()) return std::nullopt;
            continue;
        }
        Value top;
        if (!ReadValue(top, Expect::Any, Where::TopLevel, 0, nullptr)) return std::nullopt;
    }
    for (const Fixup& f : fixups_) {
        const Value* target = Find(f.id);
        if (!target) {
            Fail("unresolved reference");
            return std::nullopt;
        }
        if (!Place(*f.slot, *target, f.expect)) return std::nullopt;
    }
    const Value* root = Find(rootId);
    if (!root) {
        Fail("root object missing");
        return std::nullopt;
    }
    if (!CheckGraph()) return std::nullopt;
    Value result = *root;
    classes_.clear();
    arrays_.clear();
    return result;
}

}  // namespace

std::optional<Value> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits, std::string* error) {
    try {
        Parser parser(bytes, limits);
        auto result = parser.Run();
        if (!result && error) *error = parser.error();
        return result;
    } catch (const std::exception&) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
}

}  // namespace engine::nrbf
