/*
 * Adds up the widths of active children that have a RectTransform; returning the sum gives each
 * read a use, so none is optimised away.
 */
#include "raw_children.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace uibench {

float RawChildWalk(const std::vector<engine::Transform*>& parents) {
    float sink = 0.0f;
    for (engine::Transform* p : parents)
        for (engine::Transform* child : p->children())
            if (child->gameObject().activeSelf())
                if (auto* rt = engine::RectTransform::From(child)) sink += rt->sizeDelta().x;
    return sink;
}

}  // namespace uibench
