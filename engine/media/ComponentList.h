#pragma once
// Engine-internal: the live members of one kind of component that a system steps.
// Members join in OnEnable and leave in OnDisable; leaving during a walk only blanks
// the slot, so a member may switch itself or others off while being stepped.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class ComponentList {
public:
    void Add(T* item) {
        for (const Ref<T>& r : items_)
            if (r.Get() == item) return;
        items_.push_back(Ref<T>(item));
    }
    void Remove(T* item) {
        for (Ref<T>& r : items_)
            if (r.Get() == item) r.Reset();
        if (depth_ == 0) Compact();
    }

    // Calls f on every live member; members added during the walk wait for the next one.
    template <class F>
    void ForEach(F&& f) {
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = items_[i].Get()) f(*item);
        if (--depth_ == 0) Compact();
    }

    std::vector<T*> Live() const {
        std::vector<T*> out;
        CollectLive(out);
        return out;
    }
    // The same into a list the caller keeps, so a per-frame walk need not allocate.
    void CollectLive(std::vector<T*>& out) const {
        out.clear();
        for (const Ref<T>& r : items_)
            if (T* item = r.Get()) out.push_back(item);
    }
    // First live member, in joining order, for which pred holds; else null.
    template <class P>
    T* FindFirst(P&& pred) const {
        for (const Ref<T>& r : items_)
            if (T* item = r.Get(); item && pred(*item)) return item;
        return nullptr;
    }

private:
    void Compact() {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return r.IsNull(); }),
                     items_.end());
    }

    std::vector<Ref<T>> items_;
    int depth_ = 0;
};

}  // namespace engine
