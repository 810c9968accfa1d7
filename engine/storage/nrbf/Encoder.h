#pragma once
// The stream encoder behind both writers. Write (Writer.h) feeds it an object graph;
// Serialize (Serialize.h) streams a typed record through the codecs straight to bytes,
// meeting ids, strings, metadata and libraries in the same order the graph writer does,
// so both give the same bytes. A codec without a streaming form hands the encoder its
// graph value instead.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/storage/nrbf/Format.h"
#include "engine/storage/nrbf/Value.h"

namespace engine::nrbf {

class Encoder {
public:
    // Writes the object `data` (given back unchanged) as the record with id `id`.
    using WriteFn = bool (*)(Encoder&, const void* data, std::int32_t id);

    // A stream about as long as the last of its kind grows in place: `out` may come
    // reserved, and `records` is how many records to make room for.
    explicit Encoder(std::vector<std::uint8_t>& out, std::size_t records = 0) : out_(out) {
        out_.resize(out_.capacity());
        pending_.reserve(records);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // A whole stream: header, the root and everything it refers to, message end.
    bool Run(const Value& root);
    bool Run(const void* root, WriteFn write);
    const char* error() const { return error_ ? error_ : "cannot write graph"; }
    std::size_t records() const { return pending_.size(); }

    // Bytes of a primitive member or element.
    template <class T>
    void Raw(T v) {
        std::memcpy(Room(sizeof(T)), &v, sizeof(T));
    }
    void Bool(bool v) { U8(v ? 1 : 0); }
    bool Primitive(const Value& v, PrimitiveType t);
    // A string standing as a record: written once, referenced by id after.
    void StringRecord(std::string_view s);
    void Null() { Code(RecordType::ObjectNull); }
    // `n` nulls in a row of array elements, folded as the runtime folds them.
    void NullRun(std::size_t n);
    // A reference to an object written later, in the order first met.
    void Reference(const void* data, WriteFn write);
    // The same, for an object every place shares (`key` names it): one id for all.
    void SharedReference(const void* key, const void* data, WriteFn write);
    // Id of a value type nested in place.
    std::int32_t NestedId() { return -(nextId_++); }
    // A class record's head (full metadata the first time, ClassWithId after); its
    // members follow, in declaration order.
    bool BeginClass(const ClassInfo& info, std::int32_t id);
    // A single-dimensional array's head; its `length` elements follow.
    bool BeginArray(std::int32_t id, const TypeInfo& elementType, std::int32_t length);
    // A graph value in a member or element slot of type `t`.
    bool Member(const Value& v, const TypeInfo& t);

private:
    struct Pending {
        const void* data;
        WriteFn write;
        std::int32_t id;
    };

    bool Fail(const char* why) {
        if (!error_) error_ = why;
        return false;
    }
    // `n` bytes to fill at the end of the stream. The buffer grows ahead of the stream
    // and is cut to its length when the stream ends.
    std::uint8_t* Room(std::size_t n) {
        if (out_.size() - length_ < n) out_.resize(std::max({out_.size() * 2, length_ + n, std::size_t{4096}}));
        std::uint8_t* at = out_.data() + length_;
        length_ += n;
        return at;
    }
    void U8(std::uint8_t v) { *Room(1) = v; }
    void Code(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void I32(std::int32_t v) { Raw(v); }
    void String(std::string_view s);

    static bool GraphClass(Encoder& e, const void* obj, std::int32_t id);
    static bool GraphArray(Encoder& e, const void* array, std::int32_t id);
    void Header();
    bool Drain();
    bool Library(const TypeInfo& t);
    bool Library(const std::string& name, std::int32_t& id);
    bool TypeCode(const TypeInfo& t);
    bool TypeAdditional(const TypeInfo& t);
    std::int32_t ReferenceId(const Value& v, const void* node);
    std::int32_t MetadataId(const ClassInfo& info, std::int32_t id);
    bool Class(const ClassObject& obj, std::int32_t id, std::size_t depth);
    bool Array(const ArrayObject& a, std::int32_t id, std::size_t depth);
    bool Member(const Value& v, const TypeInfo& t, std::size_t depth);
    bool Record(const Value& v, std::size_t depth);
    bool Elements(const ArrayObject& a, std::size_t depth);

    std::vector<std::uint8_t>& out_;
    std::size_t length_ = 0;  // of the stream in out_
    const char* error_ = nullptr;
    std::int32_t nextId_ = 1;
    std::unordered_map<const void*, std::int32_t> refIds_;
    std::unordered_set<const void*> nesting_;  // value types being written
    std::unordered_map<std::string_view, std::int32_t> strings_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<const ClassInfo*, std::int32_t> metaByInfo_;
    std::unordered_map<std::string, std::vector<std::pair<const ClassInfo*, std::int32_t>>> metaByName_;
    // The last metadata met per slot: a stream of many small records asks for the same few.
    std::array<std::pair<const ClassInfo*, std::int32_t>, 16> metaCache_{};
    std::vector<Pending> pending_;
    std::vector<Value> kept_;  // graph values handed in by codecs, alive until the stream ends
    std::size_t next_ = 0;  // first of pending_ not yet written
};

}  // namespace engine::nrbf
