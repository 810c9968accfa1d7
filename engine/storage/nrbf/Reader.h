#pragma once
// Strict, bounded reader of MS-NRBF streams. Any malformed input gives nothing: every
// length, count, id and rank is checked against what the input can still hold and
// against the limits below, references must resolve, and the resolved graph must be
// acyclic and shallow. Bytes after MessageEnd are ignored (files rewritten in place by
// the runtime often keep a stale tail).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/storage/nrbf/Value.h"

namespace engine::nrbf {

struct ReadLimits {
    // Nesting of records inside records, and the longest chain of objects in the
    // resolved graph (so walking or freeing the graph never recurses deeper).
    std::size_t maxDepth = 64;
    // Member and element slots in the whole graph, null runs included.
    std::size_t maxValues = std::size_t{1} << 20;
    // Members of one class.
    std::size_t maxMembers = 4096;
    // Bytes after the message end: a stream inside something larger has them; a file
    // holding one stream and more has been damaged.
    bool allowTrailingBytes = true;
};

// The root object, array or string of the stream. `error`, when given, receives a short
// reason on failure.
std::optional<Value> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {},
                          std::string* error = nullptr);

}  // namespace engine::nrbf
