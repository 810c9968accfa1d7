#pragma once
// Base of everything that lives in a scene, and the weak handle that points at it.
//
// Objects are destroyed while others still hold on to them (a parcel judged at a
// gate, a customer leaving). Every reference kept across frames is a Ref<T>:
// a slot index plus a generation, which reads as null once its target is gone.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    std::int64_t GetInstanceID() const { return instanceId_; }
    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

    // Null when the slot was freed or reused since.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    // Asks for the slot's entry ahead of a Resolve of it, in a loop over many scattered handles.
    static void PrefetchSlot(std::uint32_t slot);

private:
    std::int64_t instanceId_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    void Reset(T* target = nullptr) {
        const Object* obj = AsObject(target);
        if (obj) {
            slot_ = obj->handleSlot();
            generation_ = obj->handleGeneration();
        } else {
            slot_ = kNoSlot;
            generation_ = 0;
        }
    }

    T* Get() const {
        if (slot_ == kNoSlot) return nullptr;
        Object* obj = Object::Resolve(slot_, generation_);
        if (!obj) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(obj);
        else
            return dynamic_cast<T*>(obj);
    }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    // Two handles are equal when they name the same slot generation, alive or not.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return slot_ == other.rawSlot() && generation_ == other.rawGeneration();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    std::uint32_t rawSlot() const { return slot_; }
    std::uint32_t rawGeneration() const { return generation_; }

private:
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    static const Object* AsObject(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(p);
        else
            return dynamic_cast<const Object*>(p);
    }

    std::uint32_t slot_ = kNoSlot;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.rawSlot()) << 20) ^ r.rawGeneration();
    }
};
