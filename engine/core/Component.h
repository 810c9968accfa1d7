#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;

// The per-frame callbacks a behaviour type overrides, found where its type is known
// (AddComponent), so the frame loop visits only behaviours that have the callback.
enum FrameCallback : unsigned { kFixedUpdateCallback = 1u, kUpdateCallback = 2u, kLateUpdateCallback = 4u };

namespace detail {
// True when T's callback is Behaviour's own (not overridden on the way down to T). An
// overload set or a hidden name counts as overridden: calling an empty one is harmless.
template <class T> concept KeepsFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; };
template <class T> concept KeepsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
template <class T> concept KeepsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; };

template <class T>
constexpr unsigned FrameCallbacksOf() {
    return (KeepsFixedUpdate<T> ? 0u : kFixedUpdateCallback) | (KeepsUpdate<T> ? 0u : kUpdateCallback) |
           (KeepsLateUpdate<T> ? 0u : kLateUpdateCallback);
}
}  // namespace detail

// Anything attached to a GameObject. Engine services (colliders, renderers, UI widgets)
// and game behaviours alike.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Set when Destroy was asked for; the component lives until the end of the frame.
    bool isDestroying() const { return destroying_; }

protected:
    Component() = default;

    // Engine-internal notifications for components without a full lifecycle.
    virtual void OnAttached() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
};

}  // namespace engine
