#pragma once
// Routines: C++20 coroutines resumed by the engine on later frames.
//
//   engine::Routine Door::Open() {
//       co_await engine::Seconds(0.5f);      // game time, frozen at time scale 0
//       co_await engine::NextFrame();
//       co_await engine::Until([this] { return ready; });
//       co_await Slide();                    // another routine: waits for it
//   }
//   StartCoroutine(Open());
//
// A routine runs at once up to its first wait. Waits resume after Update. Routines
// die with their object and stop when it is deactivated. Write them as member or free
// functions; a capturing lambda coroutine would outlive its captures.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

enum class WaitKind { None, Frames, Seconds, RealSeconds, Until, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    int frames = 0;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::uint64_t routineId = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from pools by size, so routines started together lie together.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await another routine: starts it with the same owner and waits for its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Names a started routine. Stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    // co_await a running routine: resumes when it ends (at once if it already has).
    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept;
    // Field by field: only a predicate wait has a function to move (the hot path, a
    // routine waiting a frame, moves none).
    void await_suspend(Routine::Handle h) noexcept {
        WaitRequest& w = h.promise().wait;
        w.kind = request.kind;
        w.frames = request.frames;
        w.seconds = request.seconds;
        w.routineId = request.routineId;
        if (request.kind == WaitKind::Until) w.predicate = std::move(request.predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {{WaitKind::Frames, 1, 0.0, {}, 0}}; }
inline detail::WaitAwaiter Frames(int n) { return {{WaitKind::Frames, n < 1 ? 1 : n, 0.0, {}, 0}}; }
// Game time: stands still while the time scale is 0.
inline detail::WaitAwaiter Seconds(double t) { return {{WaitKind::Seconds, 0, t, {}, 0}}; }
// Real time: runs on while paused.
inline detail::WaitAwaiter RealSeconds(double t) { return {{WaitKind::RealSeconds, 0, t, {}, 0}}; }
// Checked after every Update; a predicate already true does not wait at all.
inline detail::WaitAwaiter Until(std::function<bool()> pred) { return {{WaitKind::Until, 0, 0.0, std::move(pred), 0}}; }
inline detail::WaitAwaiter While(std::function<bool()> pred) {
    return Until([p = std::move(pred)] { return !p(); });
}

}  // namespace engine
