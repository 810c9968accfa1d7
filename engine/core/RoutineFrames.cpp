// The pools routine frames come from: one per size class of 64 bytes up to 4 KiB, each
// carved from 64 KiB blocks and reused through a free list. Larger frames use the heap,
// and so does every frame under AddressSanitizer, which then still sees a frame used
// after its routine ended.
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/Routine.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORTLINE_ROUTINE_FRAMES_ON_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SORTLINE_ROUTINE_FRAMES_ON_HEAP 1
#endif

namespace engine {
namespace {

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;  // up to 4 KiB
constexpr std::size_t kFrameBlockBytes = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePools {
    std::mutex lock;  // frames may end on another thread than they began
    FreeFrame* free[kFrameClasses] = {};
    char* cursor[kFrameClasses] = {};
    std::size_t left[kFrameClasses] = {};
    std::vector<char*> blocks;  // kept for the life of the program
};

FramePools& Pools() {
    // Never destroyed: frames may be freed by static destructors after it would be.
    static FramePools* pools = new FramePools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) {
#if defined(SORTLINE_ROUTINE_FRAMES_ON_HEAP)
    (void)size;
    return kFrameClasses;
#else
    return (size + kFrameGrain - 1) / kFrameGrain - 1;
#endif
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size == 0 ? 1 : size);
    if (c >= kFrameClasses) return ::operator new(size);
    FramePools& p = Pools();
    std::lock_guard<std::mutex> guard(p.lock);
    if (FreeFrame* f = p.free[c]) {
        p.free[c] = f->next;
        return f;
    }
    const std::size_t bytes = (c + 1) * kFrameGrain;
    if (p.left[c] < bytes) {
        char* block = static_cast<char*>(::operator new(kFrameBlockBytes));
        p.blocks.push_back(block);
        p.cursor[c] = block;
        p.left[c] = kFrameBlockBytes;
    }
    void* out = p.cursor[c];
    p.cursor[c] += bytes;
    p.left[c] -= bytes;
    return out;
}

void Routine::promise_type::operator delete(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    const std::size_t c = ClassOf(size == 0 ? 1 : size);
    if (c >= kFrameClasses) {
        ::operator delete(ptr);
        return;
    }
    FramePools& p = Pools();
    std::lock_guard<std::mutex> guard(p.lock);
    auto* f = static_cast<FreeFrame*>(ptr);
    f->next = p.free[c];
    p.free[c] = f;
}

}  // namespace engine
