// The canteen's "SavedCart" text and the paint's "SavedPaint" text (first byte picks):
// never a crash, and what reads writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "canteen/CartSaveWrapper.h"
#include "engine/core/Debug.h"
#include "interaction/FloorPaintManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string reason;
    if (data[0] & 1) {
        const auto paint = game::SavedPaint::Parse(text, &reason);
        if (!paint) return 0;
        const std::string again = paint->ToJson();
        const auto back = game::SavedPaint::Parse(again);
        if (!back || back->ToJson() != again || back->tiles != paint->tiles) std::abort();
        return 0;
    }
    const auto cart = game::CartSaveWrapper::Parse(text, &reason);
    if (!cart) return 0;
    const std::string again = cart->ToJson();
    const auto back = game::CartSaveWrapper::Parse(again);
    if (!back || back->items != cart->items || back->ToJson() != again) std::abort();
    return 0;
}
