#include <algorithm>
#include <functional>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/EngineImpl.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Scheduler& scheduler() { return Engine::Get().impl().scheduler; }
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& [id, st] : routines_)
        if (st->handle && !st->running) {
            st->handle.destroy();
            st->handle = {};
        }
    // A running one (Clear called from inside a routine) stays where it is: its frame is
    // still on the stack, and its state is not handed out again.
    for (auto& [id, st] : routines_)
        if (!st->running) statePool_.Give(st);
    routines_.clear();
    finished_.clear();
    byOwner_.clear();
    nextFrame_.clear();
    nextFrameUnsorted_ = false;
    nextFrameSince_ = -1;
    nextFrameSplit_ = 0;
    until_.clear();
    untilHoles_ = 0;
    frames_.Clear();
    seconds_.Clear();
    realSeconds_.Clear();
    invokes_.clear();
    invokeRun_.clear();
    invokeRunHead_ = 0;
    cancelledInHeap_ = 0;
    invokesByOwner_.clear();
}

RoutineState* Scheduler::Find(std::uint64_t id) const {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : it->second;
}

RoutineState* Scheduler::Create(Routine::Handle h, Behaviour* owner) {
    RoutineState* st = statePool_.Take();
    st->id = ++nextId_;
    st->handle = h;
    st->owner = owner;
    st->ownerKey = owner;
    st->hasOwner = owner != nullptr;
    h.promise().state = st;
    RoutineState* raw = st;
    if (owner) {
        auto& list = byOwner_[owner];
        raw->ownerPos = list.size();
        list.push_back(raw);
    }
    routines_.emplace(raw->id, raw);
    return raw;
}

RoutineHandle Scheduler::Start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    if (owner && !owner->gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() +
                        "' is inactive!");
        return {};
    }
    RoutineState* st = Create(routine.Release(), owner);
    const std::uint64_t id = st->id;
    Resume(st);
    return RoutineHandle{IsRunning(id) ? id : 0};
}

RoutineState* Scheduler::StartChild(Routine::Handle child, RoutineState* parent) {
    Behaviour* owner = parent && parent->hasOwner ? parent->owner.Get() : nullptr;
    RoutineState* st = Create(child, owner);
    const std::uint64_t id = st->id;
    Resume(st);
    return IsRunning(id) ? Find(id) : nullptr;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    const RoutineState* st = Find(id);
    return st && !st->finished && !st->stopped;
}

void Scheduler::Enqueue(RoutineState* st) {
    switch (st->kind) {
        case WaitKind::Frames:
            if (st->targetFrame == st->registeredFrame + 1) {
                st->queue = kNextFrame;
                if (st->registeredFrame != nextFrameSince_) {
                    nextFrameSince_ = st->registeredFrame;
                    nextFrameSplit_ = nextFrame_.size();
                }
                st->queuePos = nextFrame_.size();
                if (!nextFrame_.empty() && nextFrame_.back().id > st->id) nextFrameUnsorted_ = true;
                nextFrame_.push_back({st->id, st});
            } else {
                st->queue = kFrames;
                frames_.Push(static_cast<double>(st->targetFrame), st->id, st);
            }
            break;
        case WaitKind::Seconds:
            st->queue = kSeconds;
            seconds_.Push(st->target, st->id, st);
            break;
        case WaitKind::RealSeconds:
            st->queue = kRealSeconds;
            realSeconds_.Push(st->target, st->id, st);
            break;
        case WaitKind::Until:
            st->queue = kUntil;
            st->queuePos = until_.size();
            until_.push_back({st->id, st});
            break;
        case WaitKind::Routine:
        case WaitKind::None:
            break;
    }
}

void Scheduler::Unqueue(RoutineState* st) {
    switch (st->queue) {
        case kNextFrame:
            // A state taken out by ResumeDue keeps a stale place: check it is still ours.
            if (st->queuePos < nextFrame_.size() && nextFrame_[st->queuePos].st == st)
                nextFrame_[st->queuePos].st = nullptr;
            break;
        case kFrames: frames_.RemoveAt(st->queuePos); break;
        case kSeconds: seconds_.RemoveAt(st->queuePos); break;
        case kRealSeconds: realSeconds_.RemoveAt(st->queuePos); break;
        case kUntil:
            until_[st->queuePos].st = nullptr;
            ++untilHoles_;
            break;
        default: break;
    }
    st->queue = kNoQueue;
}

void Scheduler::Resume(RoutineState* st) {
    const std::uint64_t id = st->id;
    Unqueue(st);
    st->running = true;
    WaitRequest& w = st->handle.promise().wait;
    w.kind = WaitKind::None;  // what a bare co_await of something else leaves
    st->handle.resume();
    st->running = false;  // states are only freed by Compact, never during a pass
    if (st->handle.done() || st->stopped) {
        Finish(st);
        return;
    }
    const std::int64_t frame = Time::frameCount();
    st->kind = w.kind;
    st->registeredFrame = frame;
    switch (w.kind) {
        case WaitKind::Frames:
            st->targetFrame = frame + w.frames;
            break;
        case WaitKind::Seconds:
            st->target = Time::timeAsDouble() + w.seconds;
            break;
        case WaitKind::RealSeconds:
            st->target = Time::unscaledTimeAsDouble() + w.seconds;
            break;
        case WaitKind::Until:
            // The predicate stays in the routine's promise, where the wait put it.
            break;
        case WaitKind::Routine:
            if (RoutineState* other = Find(w.routineId); other && !other->finished && !other->stopped) {
                other->waiters.push_back(id);
            } else {
                Resume(st);  // it ended meanwhile
                return;
            }
            break;
        case WaitKind::None:
            // A bare co_await of something that is not a wait: treat as one frame.
            st->kind = WaitKind::Frames;
            st->targetFrame = frame + 1;
            break;
    }
    Enqueue(st);
}

void Scheduler::Finish(RoutineState* st) {
    if (st->finished) return;
    st->finished = true;
    Unqueue(st);
    finished_.push_back(st);
    if (st->hasOwner) {
        auto it = byOwner_.find(st->ownerKey);
        if (it != byOwner_.end()) {
            auto& list = it->second;
            if (st->ownerPos < list.size() && list[st->ownerPos] == st) {
                list[st->ownerPos] = list.back();
                list[st->ownerPos]->ownerPos = st->ownerPos;
                list.pop_back();
            }
            if (list.empty()) byOwner_.erase(it);
        }
    }
    if (st->handle) {
        if (auto err = st->handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Routine ended by an exception: ") + e.what());
            } catch (...) {
                Debug::LogError("Routine ended by an unknown exception");
            }
        }
        st->handle.destroy();
        st->handle = {};
    }
    const std::vector<std::uint64_t> waiters = std::move(st->waiters);
    for (std::uint64_t w : waiters)
        if (RoutineState* ws = Find(w); ws && !ws->finished && !ws->stopped && !ws->running) Resume(ws);
}

void Scheduler::Stop(std::uint64_t id) {
    RoutineState* st = Find(id);
    if (!st || st->finished) return;
    st->stopped = true;
    if (!st->running) Finish(st);  // a running one ends when it next waits
}

void Scheduler::StopAll(const Behaviour* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Kept lists, one per nesting depth (stopping one may end a routine another waits on).
    if (stopDepth_ == stopIds_.size()) stopIds_.emplace_back();
    std::vector<std::uint64_t>& ids = stopIds_[stopDepth_++];
    ids.clear();
    for (RoutineState* st : it->second) ids.push_back(st->id);
    std::sort(ids.begin(), ids.end());  // in the order they were started
    for (size_t i = 0; i < ids.size(); ++i) Stop(ids[i]);
    ids.clear();
    --stopDepth_;
}

// Only routines whose wait may be over are visited: those a frame or a clock made due,
// and those waiting on a predicate. They resume in the order they were started, as a
// walk of every routine would resume them.
void Scheduler::ResumeDue() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::unscaledTimeAsDouble();
    due_.clear();
    later_.clear();
    // Waits begun this frame end later; the others are all due.
    const size_t split = nextFrameSince_ >= frame ? nextFrameSplit_ : nextFrame_.size();
    // In start order already when they are the only ones due and began in that order.
    bool sorted = !nextFrameUnsorted_;
    if (split == nextFrame_.size()) {
        due_.swap(nextFrame_);  // all of them: taken whole, holes and all
        nextFrame_.clear();
        nextFrameUnsorted_ = false;
    } else {
        for (size_t i = 0; i < split; ++i)
            if (nextFrame_[i].st) due_.push_back(nextFrame_[i]);
        nextFrame_.erase(nextFrame_.begin(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(split));
        for (size_t i = 0; i < nextFrame_.size(); ++i)
            if (RoutineState* st = nextFrame_[i].st) st->queuePos = i;
        sorted = false;
        nextFrameUnsorted_ = !nextFrame_.empty();
    }
    nextFrameSplit_ = 0;
    // Room for every live routine at once: a frame where more of them are due together
    // than ever before allocates nothing either (only starting routines grows these).
    const size_t room = routines_.size() + routines_.size() / 2;
    for (auto* list : {&due_, &nextFrame_})
        if (list->capacity() < routines_.size()) list->reserve(room);
    if (later_.capacity() < routines_.size()) later_.reserve(room);
    const size_t fromNextFrame = due_.size();
    auto popDue = [&](TimerHeap<RoutineState>& heap, auto isDue) {
        while (!heap.empty() && isDue(heap.top().key)) {
            RoutineState* st = heap.Pop();
            st->queue = kNoQueue;
            if (st->registeredFrame >= frame)
                later_.push_back(st);
            else
                due_.push_back({st->id, st});
        }
        for (RoutineState* st : later_) Enqueue(st);
        later_.clear();
    };
    popDue(frames_, [frame](double target) { return static_cast<double>(frame) >= target; });
    popDue(seconds_, [now](double target) { return now >= target - 1e-9; });
    popDue(realSeconds_, [realNow](double target) { return realNow >= target - 1e-9; });
    for (const Waiting& w : until_)
        if (w.st) due_.push_back(w);
    const auto byStart = [](const Waiting& a, const Waiting& b) { return a.id < b.id; };
    if (!(sorted && due_.size() == fromNextFrame) && !std::is_sorted(due_.begin(), due_.end(), byStart))
        std::sort(due_.begin(), due_.end(), byStart);

    // Many routines at once outgrow the caches: their states and then their frames are
    // fetched a few routines ahead of their turn.
    constexpr size_t kStateAhead = 16, kFrameAhead = 8;
    for (size_t i = 0; i < due_.size(); ++i) {
        if (i + kStateAhead < due_.size()) __builtin_prefetch(due_[i + kStateAhead].st);
        if (i + kFrameAhead < due_.size())
            if (const RoutineState* ahead = due_[i + kFrameAhead].st; ahead && ahead->handle)
                __builtin_prefetch(ahead->handle.address());
        RoutineState* st = due_[i].st;
        if (!st || st->finished || st->stopped || st->running) continue;
        if (st->hasOwner && !st->owner) {
            Stop(st->id);
            continue;
        }
        if (st->kind == WaitKind::Until) {
            if (st->registeredFrame >= frame) continue;  // begun this frame, by one resumed above
            const std::function<bool()>& predicate = st->handle.promise().wait.predicate;
            if (!(predicate && predicate())) continue;
        }
        Resume(st);
    }
    due_.clear();
    Compact();
}

void Scheduler::Compact() {
    if (untilHoles_ > 0) {
        size_t w = 0;
        for (const Waiting& entry : until_)
            if (RoutineState* st = entry.st) {
                st->queuePos = w;
                until_[w++] = entry;
            }
        until_.resize(w);
        untilHoles_ = 0;
    }
    if (finished_.empty()) return;
    size_t keep = 0;
    for (RoutineState* st : finished_) {
        if (st->running)
            finished_[keep++] = st;
        else {
            routines_.erase(st->id);
            statePool_.Give(st);
        }
    }
    finished_.resize(keep);
}

// --- delayed calls ---------------------------------------------------------------

void Scheduler::AddInvoke(Behaviour* owner, const std::string& name, double delay, double rate) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->ownerKey = owner;
    e->name = name;
    e->due = Time::timeAsDouble() + std::max(0.0, delay);
    e->rate = rate;
    e->registeredFrame = Time::frameCount();
    e->seq = ++nextInvokeSeq_;
    PushInvoke(e.get());
    auto& list = invokesByOwner_[owner];
    e->ownerPos = list.size();
    list.push_back(std::move(e));
}

void Scheduler::PushInvoke(InvokeEntry* e) {
    e->inHeap = true;
    const InvokeSlot slot{e->due, e->seq, e};
    if (invokeRunHead_ == invokeRun_.size() || !(invokeRun_.back() > slot)) {
        if (invokeRunHead_ == invokeRun_.size()) {
            invokeRun_.clear();
            invokeRunHead_ = 0;
        }
        invokeRun_.push_back(slot);
        return;
    }
    invokes_.push_back(slot);
    std::push_heap(invokes_.begin(), invokes_.end(), std::greater<>());
}

const InvokeSlot* Scheduler::NextInvoke() const {
    const InvokeSlot* run = invokeRunHead_ < invokeRun_.size() ? &invokeRun_[invokeRunHead_] : nullptr;
    const InvokeSlot* heap = invokes_.empty() ? nullptr : &invokes_.front();
    if (!run) return heap;
    if (!heap) return run;
    return *run > *heap ? heap : run;
}

InvokeEntry* Scheduler::PopInvoke() {
    const InvokeSlot* next = NextInvoke();
    InvokeEntry* e = next->entry;
    if (invokeRunHead_ < invokeRun_.size() && next == &invokeRun_[invokeRunHead_]) {
        if (++invokeRunHead_ > 256 && invokeRunHead_ * 2 > invokeRun_.size()) {
            invokeRun_.erase(invokeRun_.begin(), invokeRun_.begin() + static_cast<std::ptrdiff_t>(invokeRunHead_));
            invokeRunHead_ = 0;
        }
    } else {
        std::pop_heap(invokes_.begin(), invokes_.end(), std::greater<>());
        invokes_.pop_back();
    }
    e->inHeap = false;
    return e;
}

void Scheduler::PurgeCancelledInvokes() {
    std::vector<InvokeEntry*> gone;
    size_t w = 0;
    for (const InvokeSlot& s : invokes_) {
        if (s.entry->cancelled)
            gone.push_back(s.entry);
        else
            invokes_[w++] = s;
    }
    invokes_.resize(w);
    std::make_heap(invokes_.begin(), invokes_.end(), std::greater<>());
    w = 0;
    for (size_t r = invokeRunHead_; r < invokeRun_.size(); ++r) {
        if (invokeRun_[r].entry->cancelled)
            gone.push_back(invokeRun_[r].entry);
        else
            invokeRun_[w++] = invokeRun_[r];
    }
    invokeRun_.resize(w);
    invokeRunHead_ = 0;
    cancelledInHeap_ = 0;
    for (InvokeEntry* e : gone) {
        e->inHeap = false;
        FreeInvoke(e);
    }
}

void Scheduler::FreeInvoke(InvokeEntry* e) {
    auto it = invokesByOwner_.find(e->ownerKey);
    if (it == invokesByOwner_.end()) return;
    auto& list = it->second;
    const size_t pos = e->ownerPos;
    if (pos >= list.size() || list[pos].get() != e) return;
    if (pos + 1 != list.size()) {
        list[pos] = std::move(list.back());
        list[pos]->ownerPos = pos;
    }
    list.pop_back();  // frees `e`
    if (list.empty()) invokesByOwner_.erase(it);
}

void Scheduler::CancelInvokes(const Behaviour* owner, const std::string* name) {
    auto it = invokesByOwner_.find(owner);
    if (it == invokesByOwner_.end()) return;
    for (const auto& e : it->second)
        if (!e->cancelled && (!name || e->name == *name)) {
            e->cancelled = true;  // one in a running pass is dropped by the pass
            if (e->inHeap) ++cancelledInHeap_;
        }
    if (cancelledInHeap_ > 64 && cancelledInHeap_ * 2 > invokes_.size() + invokeRun_.size() - invokeRunHead_)
        PurgeCancelledInvokes();
}

bool Scheduler::HasInvokes(const Behaviour* owner, const std::string* name) const {
    auto it = invokesByOwner_.find(owner);
    if (it == invokesByOwner_.end()) return false;
    for (const auto& e : it->second)
        if (!e->cancelled && e->owner.Get() == owner && (!name || e->name == *name)) return true;
    return false;
}

// Calls that fell due run earliest first, ties in the order they were asked for; one
// asked for during this frame waits for the next.
void Scheduler::RunDueInvokes() {
    if (!NextInvoke()) return;
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    dueInvokes_.clear();
    laterInvokes_.clear();
    for (const InvokeSlot* next = NextInvoke(); next && next->due <= now + 1e-9; next = NextInvoke()) {
        InvokeEntry* e = PopInvoke();
        if (e->cancelled) {
            --cancelledInHeap_;
            FreeInvoke(e);
            continue;
        }
        (e->registeredFrame < frame ? dueInvokes_ : laterInvokes_).push_back(e);
    }
    for (InvokeEntry* e : laterInvokes_) PushInvoke(e);
    laterInvokes_.clear();
    for (InvokeEntry* e : dueInvokes_) {
        if (e->cancelled) continue;
        Behaviour* owner = e->owner.Get();
        if (!owner || owner->isDestroying()) {
            e->cancelled = true;
            continue;
        }
        if (e->rate > 0.0)
            e->due += e->rate;
        else
            e->cancelled = true;
        if (const auto* method = owner->FindMethod(e->name))
            (*method)();  // may add or cancel calls; this one stays allocated until below
    }
    for (InvokeEntry* e : dueInvokes_) {
        if (e->cancelled)
            FreeInvoke(e);
        else
            PushInvoke(e);
    }
    dueInvokes_.clear();
}

// --- awaiters ------------------------------------------------------------------------

bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineState* parentState = parent.promise().state;
    RoutineState* childState = scheduler().StartChild(child, parentState);
    child = {};
    if (!childState) return false;  // finished at once: carry on without waiting
    parent.promise().wait = {WaitKind::Routine, 0, 0.0, {}, childState->id};
    return true;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !scheduler().IsRunning(id); }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {WaitKind::Routine, 0, 0.0, {}, id};
}

bool detail::WaitAwaiter::await_ready() const noexcept {
    if (request.kind == WaitKind::Until) return request.predicate && request.predicate();
    return false;
}

}  // namespace engine
