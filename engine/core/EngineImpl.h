#pragma once
// Engine-internal state shared by the frame loop, the lifecycle and the scheduler.
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;  // identity only, never dereferenced
    bool hasOwner = false;
    WaitKind kind = WaitKind::None;
    std::int64_t registeredFrame = 0;
    std::int64_t targetFrame = 0;
    double target = 0.0;
    std::function<bool()> predicate;
    std::vector<std::uint64_t> waiters;  // routines waiting for this one to end
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

struct InvokeEntry {
    Ref<Behaviour> owner;
    std::string name;
    double due = 0.0;
    double rate = 0.0;
    std::int64_t registeredFrame = 0;
    std::uint64_t seq = 0;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0.0;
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
    RoutineState* Create(Routine::Handle h, Behaviour* owner);
    void Resume(RoutineState* st);
    void Finish(RoutineState* st);
    void Compact();
    RoutineState* Find(std::uint64_t id) const;

    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::vector<RoutineState*> order_;  // start order; entries stay valid until Compact
    size_t finishedSinceCompact_ = 0;
    std::uint64_t nextId_ = 0;
    std::vector<InvokeEntry> invokes_;
    std::unordered_map<const Behaviour*, int> liveByOwner_;  // lets StopAll skip the scan
    std::uint64_t nextInvokeSeq_ = 0;
};

// The behaviours that have one per-frame callback, in creation order, each with whether
// the loop calls it now: the loop reads the flag here instead of chasing the object.
struct DispatchList {
    struct Entry {
        Behaviour* behaviour;  // null once destroyed, until the end of the frame
        bool run;              // started, enabled and active in the hierarchy
    };
    std::vector<Entry> entries;

    template <class F>
    void Run(F&& call) {
        const size_t n = entries.size();  // objects made during the pass start next frame
        for (size_t i = 0; i < n; ++i)
            if (const Entry& e = entries[i]; e.run) call(*e.behaviour);
    }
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
