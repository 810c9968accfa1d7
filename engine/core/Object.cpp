#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Main-thread only, like every object operation.
struct Registry {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::int64_t nextInstanceId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    instanceId_ = r.nextInstanceId++;
    if (!r.freeSlots.empty()) {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[slot_].object = this;
    generation_ = r.slots[slot_].generation;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    r.freeSlots.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    Registry& r = registry();
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

void Object::PrefetchSlot(std::uint32_t slot) {
    const Registry& r = registry();
    if (slot < r.slots.size()) __builtin_prefetch(&r.slots[slot]);
}

}  // namespace engine
