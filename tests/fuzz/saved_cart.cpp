// The canteen's "SavedCart" text: never a crash, and what reads writes back to a text
// that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "canteen/CartSaveWrapper.h"
#include "engine/core/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto cart = game::CartSaveWrapper::Parse(text, &reason);
    if (!cart) return 0;
    const std::string again = cart->ToJson();
    const auto back = game::CartSaveWrapper::Parse(again);
    if (!back || back->items != cart->items || back->ToJson() != again) std::abort();
    return 0;
}
