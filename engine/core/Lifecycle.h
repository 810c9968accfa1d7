#pragma once
// Engine-internal: the rules that call Awake/OnEnable/Start/OnDisable/OnDestroy.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <vector>

namespace engine {

class Lifecycle {
public:
    static void Attached(Component& c, unsigned frameCallbacks);
    // Recomputes whether the frame loop calls `b` (started, enabled, active).
    static void RefreshDispatch(Behaviour& b);
    static void Forget(Behaviour& b);
    static void HierarchyActivated(GameObject& go);
    static void HierarchyDeactivated(GameObject& go);
    static void EnabledChanged(Behaviour& b);
    static void RefreshActiveCache(GameObject& go);
    static void Activate(Behaviour& b);
    static bool constructing();
    static void StopRoutinesOf(Behaviour& b);
    static void ProcessStarts();
    static void DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components);
    static void CompactBehaviours();
    static bool MarkDestroying(GameObject& g);
    static bool MarkDestroying(Component& c);

};

}  // namespace engine
