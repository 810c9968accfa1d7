#include "raw_baseline.h"

#include <coroutine>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Behaviour.h"

namespace rawbase {
namespace {

struct Callbacks {
    virtual ~Callbacks() = default;
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
};

struct Counting : Callbacks {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};

struct CallbackSet {
    std::vector<Callbacks*> items;
    std::size_t size = 0;
};

struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare Loop() {
    for (;;) co_await std::suspend_always{};
}

}  // namespace

// Each object gets a block of the engine behaviour's size, so both walk the same memory.
void* MakeCallbackObjects(int count, std::size_t objectSize) {
    auto* set = new CallbackSet;
    set->size = objectSize < sizeof(Counting) ? sizeof(Counting) : objectSize;
    for (int i = 0; i < count; ++i) set->items.push_back(new (::operator new(set->size)) Counting);
    return set;
}

void RunBehaviourFrame(const std::vector<engine::Behaviour*>& behaviours) {
    for (engine::Behaviour* b : behaviours) b->FixedUpdate();
    for (engine::Behaviour* b : behaviours) b->Update();
    for (engine::Behaviour* b : behaviours) b->LateUpdate();
}

void RunCallbackFrame(void* objects) {
    auto& items = static_cast<CallbackSet*>(objects)->items;
    for (Callbacks* c : items) c->FixedUpdate();
    for (Callbacks* c : items) c->Update();
    for (Callbacks* c : items) c->LateUpdate();
}

void FreeCallbackObjects(void* objects) {
    auto* set = static_cast<CallbackSet*>(objects);
    for (Callbacks* c : set->items) {
        c->~Callbacks();
        ::operator delete(c);
    }
    delete set;
}

void* MakeCoroutines(int count) {
    auto* list = new std::vector<std::coroutine_handle<>>;
    for (int i = 0; i < count; ++i) {
        auto h = Loop().handle;
        h.resume();  // to its first wait
        list->push_back(h);
    }
    return list;
}

void ResumeAll(void* coroutines) {
    for (auto h : *static_cast<std::vector<std::coroutine_handle<>>*>(coroutines)) h.resume();
}

void FreeCoroutines(void* coroutines) {
    auto* list = static_cast<std::vector<std::coroutine_handle<>>*>(coroutines);
    for (auto h : *list) h.destroy();
    delete list;
}

}  // namespace rawbase
