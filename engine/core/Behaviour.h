#pragma once
// A component with a lifecycle: the engine calls these in this order for each object:
// Awake, OnEnable (when created active, or on first activation), Start (before the
// first Update, after the creator's synchronous calls), then every frame FixedUpdate
// (per fixed step), Update, LateUpdate; OnDisable and OnDestroy at the end.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Routines: run at once to their first wait; stopped by deactivation and destruction.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed calls of a method registered by name (game time). They survive
    // StopAllCoroutines and deactivation, and are dropped when the object is destroyed.
    void RegisterMethod(const std::string& name, std::function<void()> method);
    void Invoke(const std::string& name, double delay);
    void InvokeRepeating(const std::string& name, double delay, double repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;
    // Used by the scheduler; null when the name was never registered.
    const std::function<void()>* FindMethod(const std::string& name) const;

    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class Lifecycle;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyCalled_ = false;
    size_t listIndex_ = static_cast<size_t>(-1);
    // Places in the per-callback dispatch lists (FixedUpdate, Update, LateUpdate).
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    std::uint32_t dispatchSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};
    std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace engine
