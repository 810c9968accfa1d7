#pragma once
// The canteen's bought food that has not been eaten yet, as the preference "SavedCart"
// keeps it: {"items":[2,2,5]}, one food id per entry, no blanks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CartSaveWrapper {
    // More than this many entries is not a cart any canteen could hold.
    static constexpr std::size_t kMaxItems = 4096;

    std::vector<std::int32_t> items;

    CartSaveWrapper() = default;
    explicit CartSaveWrapper(std::vector<std::int32_t> _items) : items(std::move(_items)) {}

    std::string ToJson() const;
    // Nothing, with `reason` filled, unless the text is exactly one object whose "items"
    // is an array of whole numbers in the 32-bit range; other members are ignored.
    static std::optional<CartSaveWrapper> Parse(std::string_view text, std::string* reason = nullptr);
};

}  // namespace game
