#pragma once
// The frame loop. One Engine exists at a time; tests make one per case.
//
// Step(realDt): main-thread queue -> pending Starts -> fixed steps (FixedUpdate, then
// each system's fixed step: physics and its trigger/collision events) -> pending Starts
// -> Update -> delayed calls and routines -> LateUpdate -> systems' late step ->
// end-of-frame destroys -> scene load.
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// A service that joins the frame loop (physics, navigation, input, web...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}          // after the main-thread queue
    virtual void OnFixedStep(float /*dt*/) {}  // after FixedUpdate
    virtual void OnLateFrame() {}           // after LateUpdate
    virtual void OnEndOfFrame() {}          // after destroys and scene loads
    virtual void OnSceneLoaded(Scene&) {}   // a new scene was built
    virtual int order() const { return 0; } // lower runs first
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();  // the live engine; aborts when there is none
    static Engine* Current();

    void Step(double realDt);
    void RunFrames(int frames, double dt = 1.0 / 64.0);
    // Steps until pred() holds (checked before each frame and after the last);
    // returns whether it held within maxFrames.
    bool RunUntil(int maxFrames, const std::function<bool()>& pred, double dt = 1.0 / 64.0);
    void RunSeconds(double seconds, double dt = 1.0 / 64.0);

    // Application focus and exit, as the platform reports them.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    template <class T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::move(sys));
        return ref;
    }
    // Looked up by type once per engine (and again after AddSystem), then from a small
    // table: canvases and colliders ask every frame.
    template <class T>
    T* GetSystem() const {
        const void* key = &SystemKey<T>::tag;
        for (const auto& [k, found] : systemCache_)
            if (k == key) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                result = t;
                break;
            }
        systemCache_.emplace_back(key, result);
        return result;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    template <class T>
    struct SystemKey {
        static constexpr char tag = 0;
    };
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const void*, void*>> systemCache_;  // type key -> T*, or null
    bool quitRequested_ = false;
    friend class SceneManager;
    friend struct EngineAccess;
};

// Ends the object (or component) at the end of the frame, or after `delay` seconds
// of game time. Asking again is harmless.
void Destroy(GameObject* obj, double delay = 0.0);
void Destroy(Component* component, double delay = 0.0);

// While alive, Awake/OnEnable of new components wait until the outermost scope ends,
// so builders can set authored values first. Scene builders and Instantiate use it.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Loaded scenes, active one first, then the persistent one.
std::vector<Scene*> LoadedScenes();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects()) {
            if (obj->isDestroying() || (!includeInactive && !obj->activeInHierarchy())) continue;
            if (T* c = obj->GetComponent<T>()) return c;
        }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects()) {
            if (obj->isDestroying() || (!includeInactive && !obj->activeInHierarchy())) continue;
            for (T* c : obj->GetComponents<T>()) out.push_back(c);
        }
    return out;
}

}  // namespace engine
