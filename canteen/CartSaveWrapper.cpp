/*
 * Converts the list of bought food ids to and from a small JSON object with one "items" array.
 * Parse accepts the text whole or not at all: the first thing that does not fit ends it with a
 * reason, and LoadCart uses that to set damaged text aside.
 */
#include "canteen/CartSaveWrapper.h"

#include <limits>

#include "engine/json/Json.h"

namespace game {

// Order and duplicates are kept, since each entry is one food: ids 3, 3, 7 give {"items":[3,3,7]},
// and an empty list gives {"items":[]}, which Parse reads back as empty.
std::string CartSaveWrapper::ToJson() const {
    std::string out = "{\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(items[i]);
    }
    out += "]}";
    return out;
}

std::optional<CartSaveWrapper> CartSaveWrapper::Parse(std::string_view text, std::string* reason) {
    auto fail = [reason](const char* why) -> std::optional<CartSaveWrapper> {
        // The caller may pass no reason; the empty result alone signals the failure.
        if (reason) *reason = why;
        return std::nullopt;
    };
    std::string parseReason;
    const std::optional<engine::Json> json = engine::TryParseJson(text, &parseReason);
    if (!json) {
        if (reason) *reason = "not JSON: " + parseReason;
        return std::nullopt;
    }
    if (!json->is_object()) return fail("not a JSON object");
    const auto found = json->find("items");
    if (found == json->end()) return fail("no \"items\"");
    if (!found->is_array()) return fail("\"items\" is not an array");
    // Checked before reserve, so an oversized list is refused before memory is set aside for it.
    if (found->size() > kMaxItems) return fail("too many items");
    CartSaveWrapper out;
    out.items.reserve(found->size());
    for (const engine::Json& entry : *found) {
        if (entry.is_number_unsigned()) {
            const auto v = entry.get<std::uint64_t>();
            // Compared at 64 bits before narrowing: 3000000000 is refused instead of turning into
            // a different id.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return fail("an id out of range");
            out.items.push_back(static_cast<std::int32_t>(v));
        } else if (entry.is_number_integer()) {
            const auto v = entry.get<std::int64_t>();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return fail("an id out of range");
            out.items.push_back(static_cast<std::int32_t>(v));
        } else {
            // A value such as 2.5 or a string rejects the whole cart, not just that entry.
            return fail("an id that is not a whole number");
        }
    }
    return out;
}

}  // namespace game
