#pragma once
// Engine-internal state shared by the frame loop, the lifecycle and the scheduler.
#include <deque>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace engine {

// What resuming reads comes first and fits one cache line; the rest (the waiters, the
// owner's bookkeeping) only some routines use. A predicate waits in the routine's promise.
struct alignas(64) RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Behaviour> owner;
    std::int64_t registeredFrame = 0;
    std::int64_t targetFrame = 0;
    // Where the scheduler keeps it while it waits (see Scheduler::Queue).
    size_t queuePos = 0;
    WaitKind kind = WaitKind::None;
    std::uint8_t queue = 0;
    bool hasOwner = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    double target = 0.0;
    const Behaviour* ownerKey = nullptr;  // identity only, never dereferenced
    size_t ownerPos = 0;                  // place in its owner's list
    std::vector<std::uint64_t> waiters;  // routines waiting for this one to end
};

struct InvokeEntry {
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;  // identity only, never dereferenced
    std::string name;
    double due = 0.0;
    double rate = 0.0;
    std::int64_t registeredFrame = 0;
    std::uint64_t seq = 0;
    bool cancelled = false;
    size_t ownerPos = 0;
    bool inHeap = false;  // out of it while its pass runs
};

// A min-heap of (key, seq) that tells each item where it sits, so an item can leave
// from the middle. Item must have a `size_t queuePos`.
template <class Item>
class TimerHeap {
public:
    struct Slot {
        double key;
        std::uint64_t seq;
        Item* item;
    };
    bool empty() const { return slots_.empty(); }
    size_t size() const { return slots_.size(); }
    const Slot& top() const { return slots_.front(); }
    void Push(double key, std::uint64_t seq, Item* item) {
        slots_.push_back({key, seq, item});
        Up(slots_.size() - 1);
    }
    Item* Pop() { return RemoveAt(0); }
    Item* RemoveAt(size_t i) {
        Item* out = slots_[i].item;
        const size_t last = slots_.size() - 1;
        if (i != last) {
            slots_[i] = slots_[last];
            slots_[i].item->queuePos = i;
        }
        slots_.pop_back();
        if (i < slots_.size()) {
            Up(i);
            Down(slots_[i].item->queuePos);
        }
        return out;
    }
    void Clear() { slots_.clear(); }

private:
    static bool Less(const Slot& a, const Slot& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; }
    void Place(size_t i) { slots_[i].item->queuePos = i; }
    void Up(size_t i) {
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (!Less(slots_[i], slots_[parent])) break;
            std::swap(slots_[i], slots_[parent]);
            Place(i);
            i = parent;
        }
        Place(i);
    }
    void Down(size_t i) {
        for (;;) {
            size_t best = i;
            const size_t l = 2 * i + 1, r = l + 1;
            if (l < slots_.size() && Less(slots_[l], slots_[best])) best = l;
            if (r < slots_.size() && Less(slots_[r], slots_[best])) best = r;
            if (best == i) break;
            std::swap(slots_[i], slots_[best]);
            Place(i);
            i = best;
        }
        Place(i);
    }
    std::vector<Slot> slots_;
};

struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0.0;
};

// Routine states in blocks: routines started together sit side by side, so a pass over
// many of them reads memory in order. A state given back is cleared first.
class RoutineStatePool {
public:
    RoutineState* Take() { return pool_.Take(); }
    void Give(RoutineState* st) {
        *st = RoutineState{};
        pool_.Give(st);
    }

private:
    BlockPool<RoutineState, 1024> pool_;
};

class Scheduler {
public:
    ~Scheduler();
    RoutineHandle Start(Routine routine, Behaviour* owner);
    // Starts a child routine for `parent`; returns its state, or null when it already ended.
    RoutineState* StartChild(Routine::Handle child, RoutineState* parent);
    void Stop(std::uint64_t id);
    void StopAll(const Behaviour* owner);
    bool IsRunning(std::uint64_t id) const;
    void ResumeDue();
    void Clear();

    void AddInvoke(Behaviour* owner, const std::string& name, double delay, double rate);
    void CancelInvokes(const Behaviour* owner, const std::string* name);
    bool HasInvokes(const Behaviour* owner, const std::string* name) const;
    void RunDueInvokes();

    size_t routineCount() const { return routines_.size(); }

private:
    // A waiting routine sits in exactly one of these; one waiting for another routine
    // sits in none (the other resumes it when it ends).
    enum Queue : std::uint8_t { kNoQueue, kNextFrame, kFrames, kSeconds, kRealSeconds, kUntil };

    RoutineState* Create(Routine::Handle h, Behaviour* owner);
    void Resume(RoutineState* st);
    void Finish(RoutineState* st);
    void Enqueue(RoutineState* st);
    void Unqueue(RoutineState* st);
    void Compact();
    RoutineState* Find(std::uint64_t id) const;
    void FreeInvoke(InvokeEntry* e);
    void PushInvoke(InvokeEntry* e);
    const struct InvokeSlot* NextInvoke() const;
    InvokeEntry* PopInvoke();
    void PurgeCancelledInvokes();

    RoutineStatePool statePool_;
    std::unordered_map<std::uint64_t, RoutineState*> routines_;  // live states, from statePool_
    std::vector<RoutineState*> finished_;  // freed by Compact, never during a pass
    std::unordered_map<const Behaviour*, std::vector<RoutineState*>> byOwner_;  // live ones
    // The id beside the state lets a pass order its work without touching each state.
    struct Waiting {
        std::uint64_t id;
        RoutineState* st;  // null where one left
    };
    // Waiting one frame, in the order they began to; those from frame `nextFrameSince_`
    // on start at `nextFrameSplit_` (their frame is not over yet).
    std::vector<Waiting> nextFrame_;
    std::int64_t nextFrameSince_ = -1;
    size_t nextFrameSplit_ = 0;
    bool nextFrameUnsorted_ = false;  // one joined after a later-started one
    std::vector<Waiting> until_;  // polled after every Update
    size_t untilHoles_ = 0;
    TimerHeap<RoutineState> frames_, seconds_, realSeconds_;
    std::vector<Waiting> due_;          // scratch of ResumeDue, kept for its capacity
    std::vector<RoutineState*> later_;
    std::deque<std::vector<std::uint64_t>> stopIds_;  // StopAll's lists by nesting depth
    size_t stopDepth_ = 0;
    std::uint64_t nextId_ = 0;

    // Delayed calls, owned by their owner's list, ordered by due time: a call due no
    // earlier than the last queued one joins a plain queue (the usual case, no sorting),
    // others a min-heap; the earlier head of the two is next. A cancelled one stays
    // queued until it comes up (or too many have).
    std::vector<InvokeSlot> invokes_;
    std::vector<InvokeSlot> invokeRun_;
    size_t invokeRunHead_ = 0;
    size_t cancelledInHeap_ = 0;
    std::unordered_map<const Behaviour*, std::vector<std::unique_ptr<InvokeEntry>>> invokesByOwner_;
    std::vector<InvokeEntry*> dueInvokes_, laterInvokes_;
    std::uint64_t nextInvokeSeq_ = 0;
};

// The behaviours that have one per-frame callback, in creation order. `live` holds the
// ones the loop calls now (started, enabled, active) and null for the rest, so the loop
// reads one pointer per behaviour and chases only those it calls.
struct DispatchList {
    std::vector<Behaviour*> members;  // null once destroyed, until the end of the frame
    std::vector<Behaviour*> live;

    template <class F>
    void Run(F&& call) {
        const size_t n = live.size();  // objects made during the pass start next frame
        // Thousands of behaviours (bought items) lie all over the heap: each is asked for a
        // few calls before its own, so that their misses overlap.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                if (const Behaviour* ahead = live[i + kAhead]) {
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
                }
            if (Behaviour* b = live[i]) call(*b);
        }
    }
};

struct InvokeSlot {
    double due;
    std::uint64_t seq;
    InvokeEntry* entry;
    bool operator>(const InvokeSlot& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

struct RegisteredScene {
    std::string name;
    SceneBuilder builder;
};

struct Engine::Impl {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::optional<int> pendingLoad;

    std::vector<Behaviour*> behaviours;  // creation order; null where destroyed
    DispatchList dispatch[3];            // FixedUpdate, Update, LateUpdate
    bool behavioursForgotten = false;    // a null in the lists above: compact at the frame's end
    std::vector<Ref<Behaviour>> pendingStart;
    int constructionDepth = 0;
    std::vector<Ref<Component>> pendingAwake;

    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<DelayedDestroy> delayedDestroys;

    Scheduler scheduler;
    double fixedAccumulator = 0.0;
    bool tearingDown = false;

    void ProcessStarts();
    void ProcessDestroys();
    void ProcessDelayedDestroys();
    void ProcessSceneLoad();
    void DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components);
    void CompactBehaviours();
};

std::map<int, RegisteredScene>& RegisteredScenes();

}  // namespace engine
