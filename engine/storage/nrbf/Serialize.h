#pragma once
// Typed save records to and from NRBF bytes. A record declares its fields once (see
// Record.h); Serialize writes it with its fields in declaration order under their names,
// Deserialize gives it back, or nothing when the bytes are malformed, the root is not
// the expected class, or a member has the wrong type. The overloads taking a
// DecodeReport salvage instead: see there.
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/nrbf/Codec.h"
#include "engine/storage/nrbf/Collections.h"
#include "engine/storage/nrbf/Reader.h"
#include "engine/storage/nrbf/Writer.h"

namespace engine::nrbf {

template <class T>
concept Serializable = requires(const T& v) {
    Codec<T>::ToValue(v);
};

// The object graph of a value, as the writer takes it.
template <Serializable T>
Value ToValue(const T& value) {
    return Codec<T>::ToValue(value);
}

// The bytes Write(ToValue(value)) gives; a record, list, dictionary or array is
// streamed without building its graph. Empty only when the value cannot be written (a
// char16_t holding a lone surrogate, an empty class or enum name).
template <Serializable T>
std::vector<std::uint8_t> Serialize(const T& value) {
    if constexpr (requires(Encoder& e) { Codec<T>::StreamObject(e, value, 1); }) {
        // Saves of one record kind come in much the same size each time.
        static thread_local std::size_t lastBytes = 0, lastRecords = 0;
        try {
            std::vector<std::uint8_t> out;
            out.reserve(lastBytes);
            Encoder encoder(out, lastRecords);
            if (encoder.Run(&value, &detail::StreamThunk<Codec<T>, T>)) {
                lastBytes = out.size() + out.size() / 8;
                lastRecords = encoder.records() + encoder.records() / 8;
                return out;
            }
        } catch (const std::exception&) {
        }
        // What cannot be streamed is left to the graph writer, which says why.
    }
    auto bytes = Write(Codec<T>::ToValue(value));
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

template <Serializable T>
std::optional<T> FromValue(const Value& root) {
    if (root.IsNull()) return std::nullopt;
    T out{};
    if (!Codec<T>::FromValue(root, out)) return std::nullopt;
    return out;
}

template <Serializable T>
std::optional<T> Deserialize(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {}) {
    auto root = Read(bytes, limits);
    if (!root) return std::nullopt;
    return FromValue<T>(*root);
}

namespace detail {
// "a string", "class PlayerData", ... for a reason in the log.
std::string DescribeRoot(const Value& root);

class SalvageScope {
public:
    explicit SalvageScope(DecodeReport& report) : previous_(salvage) { salvage = &report; }
    ~SalvageScope() { salvage = previous_; }
    SalvageScope(const SalvageScope&) = delete;
    SalvageScope& operator=(const SalvageScope&) = delete;

private:
    DecodeReport* previous_;
};
}  // namespace detail

// Salvaging read: a record member of the wrong type keeps its default instead of
// failing the record; `report` lists what was missing, mistyped or unknown, or why
// nothing came back (malformed stream, root of another class).
template <Serializable T>
std::optional<T> FromValue(const Value& root, DecodeReport& report) {
    report = {};
    if (root.IsNull()) {
        report.error = "the root is null";
        return std::nullopt;
    }
    T out{};
    bool ok = false;
    {
        detail::SalvageScope scope(report);
        ok = Codec<T>::FromValue(root, out);
    }
    if (ok) return out;
    report.error = "the root is " + detail::DescribeRoot(root) + ", expected class " + Codec<T>::FullName();
    return std::nullopt;
}

template <Serializable T>
std::optional<T> Deserialize(std::span<const std::uint8_t> bytes, DecodeReport& report,
                             const ReadLimits& limits = {}) {
    report = {};
    std::string why;
    auto root = Read(bytes, limits, &why);
    if (!root) {
        report.error = why.empty() ? "malformed stream" : why;
        return std::nullopt;
    }
    return FromValue<T>(*root, report);
}

}  // namespace engine::nrbf
