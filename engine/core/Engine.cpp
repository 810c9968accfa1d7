#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/EngineImpl.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {
namespace {
Engine* current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;

Engine::Impl& impl() { return Engine::Get().impl(); }

// Pre-order list of a branch.
void CollectBranch(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectBranch(c->gameObject(), out);
}

// Lists for the activation walks, one per nesting depth (OnEnable and OnDisable may
// switch other objects), kept so that switching objects on and off allocates nothing
// once warm. A deque: taking a deeper list leaves the shallower ones where they are.
template <class T>
class ActivationScratch {
public:
    class Lease {
    public:
        explicit Lease(ActivationScratch& s) : s_(s) {
            if (s_.depth_ == s_.lists_.size()) s_.lists_.emplace_back();
            list_ = &s_.lists_[s_.depth_++];
            list_->clear();
        }
        ~Lease() {
            list_->clear();
            --s_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return *list_; }

    private:
        ActivationScratch& s_;
        std::vector<T>* list_;
    };

private:
    std::deque<std::vector<T>> lists_;
    size_t depth_ = 0;
};

ActivationScratch<GameObject*>& BranchScratch() {
    static ActivationScratch<GameObject*> scratch;
    return scratch;
}

ActivationScratch<Ref<Behaviour>>& ListenerScratch() {
    static ActivationScratch<Ref<Behaviour>> scratch;
    return scratch;
}

template <class F>
void ForEachBehaviour(F&& f) {
    auto& list = impl().behaviours;
    for (size_t i = 0; i < list.size(); ++i)
        if (Behaviour* b = list[i]) f(*b);
}
}  // namespace

// --- Engine ------------------------------------------------------------------

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    if (current) {
        std::fprintf(stderr, "engine: a second Engine was created while one is alive\n");
        std::abort();
    }
    current = this;
    Time::state() = Time::State{};
    MainThread::Clear();
    impl_->active = std::make_unique<Scene>(-1, "Untitled");
    impl_->persistent = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
}

Engine::~Engine() {
    impl_->tearingDown = true;
    impl_->scheduler.Clear();
    std::vector<GameObject*> all;
    for (Scene* s : {impl_->active.get(), impl_->persistent.get()})
        for (const auto& obj : s->objects()) all.push_back(obj.get());
    impl_->DestroyBatch(all, {});
    impl_->scheduler.Clear();
    impl_->active.reset();
    impl_->persistent.reset();
    // Systems go last: colliders and agents leave their worlds while being destroyed.
    systemCache_.clear();
    systems_.clear();
    MainThread::Clear();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) {
        std::fprintf(stderr, "engine: no Engine is alive\n");
        std::abort();
    }
    return *current;
}

Engine* Engine::Current() { return current; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systemCache_.clear();
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::Step(double realDt) {
    if (realDt < 0.0) realDt = 0.0;
    Time::State& ts = Time::state();
    ts.frameCount++;
    ts.unscaledDeltaTime = static_cast<float>(realDt);
    ts.unscaledTime += realDt;
    const double scaled = std::min(realDt, static_cast<double>(ts.maximumDeltaTime)) * ts.timeScale;
    ts.deltaTime = static_cast<float>(scaled);
    ts.time += scaled;

    MainThread::Drain();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
    impl_->ProcessStarts();

    impl_->fixedAccumulator += scaled;
    int steps = 0;
    const double fixedDt = ts.fixedDeltaTime;
    while (fixedDt > 0.0 && impl_->fixedAccumulator + 1e-9 >= fixedDt) {
        if (steps == kMaxFixedStepsPerFrame) {
            impl_->fixedAccumulator = 0.0;  // a long hitch drops the backlog
            break;
        }
        ts.inFixedStep = true;
        ts.fixedTime += fixedDt;
        impl_->dispatch[0].Run([](Behaviour& b) { b.FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(ts.fixedDeltaTime);
        ts.inFixedStep = false;
        impl_->fixedAccumulator -= fixedDt;
        ++steps;
    }

    impl_->ProcessStarts();
    impl_->dispatch[1].Run([](Behaviour& b) { b.Update(); });
    impl_->scheduler.RunDueInvokes();
    impl_->scheduler.ResumeDue();
    impl_->dispatch[2].Run([](Behaviour& b) { b.LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateFrame();

    impl_->ProcessDelayedDestroys();
    impl_->ProcessDestroys();
    const bool loaded = impl_->pendingLoad.has_value();
    impl_->ProcessSceneLoad();
    if (loaded)
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*impl_->active);
    impl_->CompactBehaviours();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
}

void Engine::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Engine::RunUntil(int maxFrames, const std::function<bool()>& pred, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    return pred();
}

void Engine::RunSeconds(double seconds, double dt) {
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble() < end) Step(dt);
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachBehaviour([paused](Behaviour& b) {
        if (b.hasAwoken() && b.gameObject().activeInHierarchy()) b.OnApplicationPause(paused);
    });
    // The platform may end a backgrounded app without warning.
    if (paused) PlayerPrefs::Save();
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    ForEachBehaviour([](Behaviour& b) {
        if (b.hasAwoken() && b.gameObject().activeInHierarchy()) b.OnApplicationQuit();
    });
    PlayerPrefs::Save();
}

// --- lifecycle -----------------------------------------------------------------

bool Lifecycle::constructing() { return impl().constructionDepth > 0; }

void Lifecycle::Attached(Component& c, unsigned frameCallbacks) {
    Engine::Impl& im = impl();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->listIndex_ = im.behaviours.size();
        im.behaviours.push_back(b);
        for (unsigned k = 0; k < 3; ++k)
            if (frameCallbacks & (1u << k)) {
                b->dispatchSlots_[k] = static_cast<std::uint32_t>(im.dispatch[k].members.size());
                im.dispatch[k].members.push_back(b);
                im.dispatch[k].live.push_back(nullptr);
            }
        if (im.constructionDepth > 0)
            im.pendingAwake.emplace_back(b);
        else if (c.gameObject().activeInHierarchy())
            Activate(*b);
    } else {
        c.OnAttached();
    }
}

void Lifecycle::Forget(Behaviour& b) {
    Engine* e = Engine::Current();
    if (!e) return;
    Engine::Impl& im = e->impl();
    auto& list = im.behaviours;
    if (b.listIndex_ < list.size() && list[b.listIndex_] == &b) {
        list[b.listIndex_] = nullptr;
        im.behavioursForgotten = true;
    }
    for (unsigned k = 0; k < 3; ++k) {
        DispatchList& d = im.dispatch[k];
        if (const std::uint32_t s = b.dispatchSlots_[k]; s < d.members.size() && d.members[s] == &b)
            d.members[s] = d.live[s] = nullptr;
    }
}

void Lifecycle::RefreshDispatch(Behaviour& b) {
    Engine* e = Engine::Current();
    if (!e) return;
    const bool run = b.started_ && b.enabled_ && b.gameObject().activeInHierarchy();
    for (unsigned k = 0; k < 3; ++k) {
        DispatchList& d = e->impl().dispatch[k];
        if (const std::uint32_t s = b.dispatchSlots_[k]; s < d.members.size() && d.members[s] == &b)
            d.live[s] = run ? &b : nullptr;
    }
}

void Lifecycle::Activate(Behaviour& b) {
    if (b.isDestroying() || b.gameObject().isDestroying()) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        ++b.gameObject().componentsVersion_;
        b.Awake();
    }
    if (b.enabled_ && !b.enableCalled_ && b.gameObject().activeInHierarchy() && !b.isDestroying()) {
        b.enableCalled_ = true;
        b.OnEnable();
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            impl().pendingStart.emplace_back(&b);
        }
    }
}

void Lifecycle::RefreshActiveCache(GameObject& go) {
    const Transform* p = go.transform().parent();
    const bool was = go.activeInHierarchy_;
    go.activeInHierarchy_ = go.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (go.activeInHierarchy_ != was)
        for (const auto& c : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) RefreshDispatch(*b);
    for (Transform* c : go.transform().children()) RefreshActiveCache(c->gameObject());
}

void Lifecycle::HierarchyActivated(GameObject& go) {
    Engine::Impl& im = impl();
    ActivationScratch<GameObject*>::Lease branchLease(BranchScratch());
    std::vector<GameObject*>& branch = *branchLease;
    CollectBranch(go, branch);
    for (GameObject* g : branch) {
        if (!g->activeInHierarchy()) continue;
        ActivationScratch<Ref<Behaviour>>::Lease listLease(ListenerScratch());
        std::vector<Ref<Behaviour>>& list = *listLease;
        for (const auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
        for (auto& r : list) {
            Behaviour* b = r.Get();
            if (!b) continue;
            if (im.constructionDepth > 0 && !b->awoken_)
                im.pendingAwake.emplace_back(b);
            else if (g->activeInHierarchy())
                Activate(*b);
        }
    }
}

void Lifecycle::HierarchyDeactivated(GameObject& go) {
    ActivationScratch<GameObject*>::Lease branchLease(BranchScratch());
    std::vector<GameObject*>& branch = *branchLease;
    CollectBranch(go, branch);
    for (GameObject* g : branch) {
        if (g->activeInHierarchy()) continue;
        for (size_t i = 0; i < g->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components()[i].get());
            if (!b) continue;
            StopRoutinesOf(*b);
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                b->OnDisable();
            }
        }
    }
}

void Lifecycle::EnabledChanged(Behaviour& b) {
    if (!b.gameObject().activeInHierarchy()) return;
    if (b.enabled_) {
        if (!b.awoken_ && impl().constructionDepth > 0) return;  // the scope's end will do it
        Activate(b);
    } else if (b.enableCalled_) {
        b.enableCalled_ = false;
        b.OnDisable();
    }
}

void Lifecycle::StopRoutinesOf(Behaviour& b) { impl().scheduler.StopAll(&b); }

ConstructionScope::ConstructionScope() { ++impl().constructionDepth; }

ConstructionScope::~ConstructionScope() {
    Engine::Impl& im = impl();
    if (--im.constructionDepth > 0) return;
    // Awake/OnEnable may build more objects; those join the list and run too.
    for (size_t i = 0; i < im.pendingAwake.size(); ++i) {
        Component* c = im.pendingAwake[i].Get();
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && b->gameObject().activeInHierarchy()) Lifecycle::Activate(*b);
    }
    im.pendingAwake.clear();
}

// --- Impl ----------------------------------------------------------------------

void Engine::Impl::ProcessStarts() { Lifecycle::ProcessStarts(); }

void Lifecycle::ProcessStarts() {
    auto& pendingStart = impl().pendingStart;
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Behaviour* b = pendingStart[i].Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled() || b->isDestroying()) continue;
        b->started_ = true;
        RefreshDispatch(*b);
        b->Start();
    }
    pendingStart.clear();
}

void Engine::Impl::ProcessDelayedDestroys() {
    if (delayedDestroys.empty()) return;
    const double now = Time::timeAsDouble();
    if (std::none_of(delayedDestroys.begin(), delayedDestroys.end(),
                     [now](const DelayedDestroy& d) { return d.due <= now; }))
        return;  // the usual frame: nothing due yet, nothing to sort out
    std::vector<DelayedDestroy> keep;
    std::vector<DelayedDestroy> due;
    for (auto& d : delayedDestroys) (d.due <= now ? due : keep).push_back(d);
    delayedDestroys.swap(keep);
    for (auto& d : due) {
        if (GameObject* g = d.object.Get()) Destroy(g);
        if (Component* c = d.component.Get()) Destroy(c);
    }
}

void Engine::Impl::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until the frame is clean.
    for (int round = 0; round < 64 && (!destroyObjects.empty() || !destroyComponents.empty()); ++round) {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        std::unordered_set<GameObject*> seen;
        seen.reserve(destroyObjects.size());
        std::vector<GameObject*> branch;
        for (auto& r : destroyObjects)
            if (GameObject* g = r.Get()) {
                branch.clear();
                CollectBranch(*g, branch);
                for (GameObject* b : branch)
                    if (seen.insert(b).second) objects.push_back(b);
            }
        for (auto& r : destroyComponents)
            if (Component* c = r.Get())
                if (!seen.count(&c->gameObject())) components.push_back(c);
        destroyObjects.clear();
        destroyComponents.clear();
        DestroyBatch(std::move(objects), std::move(components));
    }
}

void Engine::Impl::DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components) {
    Lifecycle::DestroyBatch(std::move(objects), std::move(components));
}

void Lifecycle::DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components) {
    Scheduler& scheduler = impl().scheduler;
    if (objects.empty() && components.empty()) return;
    std::vector<Behaviour*> dying;
    for (GameObject* g : objects) {
        g->destroying_ = true;
        for (const auto& c : g->components()) {
            c->destroying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) dying.push_back(b);
        }
    }
    for (Component* c : components) {
        c->destroying_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) dying.push_back(b);
    }
    std::vector<Ref<Behaviour>> refs(dying.begin(), dying.end());

    // Everything in the batch is still allocated while its callbacks run.
    for (auto& r : refs)
        if (Behaviour* b = r.Get()) {
            scheduler.StopAll(b);
            scheduler.CancelInvokes(b, nullptr);
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                b->OnDisable();
            }
        }
    for (auto& r : refs)
        if (Behaviour* b = r.Get())
            if (b->awoken_ && !b->destroyCalled_) {
                b->destroyCalled_ = true;
                b->OnDestroy();
            }

    for (Component* c : components) {
        auto& list = c->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                ++c->gameObject_->componentsVersion_;
                break;
            }
    }
    // Deepest first, so each parent outlives its children.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* g = *it;
        if (g->scene_) owned.push_back(g->scene_->Release(g));
    }
    for (auto& o : owned) o.reset();
}

void Engine::Impl::CompactBehaviours() { Lifecycle::CompactBehaviours(); }

void Lifecycle::CompactBehaviours() {
    Engine::Impl& im = impl();
    if (!im.behavioursForgotten) return;
    im.behavioursForgotten = false;
    auto& list = im.behaviours;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Behaviour* b = list[r]) {
            b->listIndex_ = w;
            list[w++] = b;
        }
    list.resize(w);
    for (unsigned k = 0; k < 3; ++k) {
        DispatchList& d = im.dispatch[k];
        size_t out = 0;
        for (size_t r = 0; r < d.members.size(); ++r)
            if (Behaviour* b = d.members[r]) {
                b->dispatchSlots_[k] = static_cast<std::uint32_t>(out);
                d.live[out] = d.live[r];
                d.members[out++] = b;
            }
        d.members.resize(out);
        d.live.resize(out);
    }
}

void Engine::Impl::ProcessSceneLoad() {
    if (!pendingLoad) return;
    const int index = *pendingLoad;
    pendingLoad.reset();
    auto& registry = RegisteredScenes();
    auto it = registry.find(index);
    if (it == registry.end()) {
        Debug::LogError("Scene with build index " + std::to_string(index) + " is not registered");
        return;
    }
    SceneManager::sceneUnloaded().Invoke(*active);
    std::vector<GameObject*> all;
    for (const auto& obj : active->objects()) all.push_back(obj.get());
    DestroyBatch(all, {});
    ProcessDestroys();
    active = std::make_unique<Scene>(index, it->second.name);
    {
        ConstructionScope scope;
        it->second.builder(*active);
    }
    SceneManager::sceneLoaded().Invoke(*active);
}

bool Lifecycle::MarkDestroying(GameObject& g) {
    if (g.destroying_) return false;
    g.destroying_ = true;
    if (Transform* parent = g.transform().parent()) parent->OnChildrenChanged();
    return true;
}

bool Lifecycle::MarkDestroying(Component& c) {
    if (c.destroying_) return false;
    c.destroying_ = true;
    if (Transform* parent = c.transform().parent()) parent->OnChildrenChanged();
    return true;
}

// --- destroy -------------------------------------------------------------------

void Destroy(GameObject* obj, double delay) {
    if (!obj) return;
    Engine::Impl& im = impl();
    if (delay > 0.0) {
        im.delayedDestroys.push_back({Ref<GameObject>(obj), {}, Time::timeAsDouble() + delay});
        return;
    }
    if (Lifecycle::MarkDestroying(*obj)) im.destroyObjects.emplace_back(obj);
}

void Destroy(Component* component, double delay) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject: " + component->name());
        return;
    }
    Engine::Impl& im = impl();
    if (delay > 0.0) {
        im.delayedDestroys.push_back({{}, Ref<Component>(component), Time::timeAsDouble() + delay});
        return;
    }
    if (Lifecycle::MarkDestroying(*component)) im.destroyComponents.emplace_back(component);
}

std::vector<Scene*> LoadedScenes() {
    Engine::Impl& im = impl();
    return {im.active.get(), im.persistent.get()};
}

}  // namespace engine
