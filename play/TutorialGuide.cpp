/*
 * Turns what the tutorial shows into objects a player can act on. One search measures the solid
 * colliders of the loaded scenes against the world pointer; the second casts a UI ray through the
 * centre of the cut-out and climbs from the hit to a control. Both ask PlayerRig for the
 * tutorial's own object first, and on failure they return no object and put the reason in why.
 */
#include "play/TutorialGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiProbe.h"
#include "play/PlayerRig.h"
#include "play/Sight.h"

namespace play {
namespace {

constexpr float kMarkReach = 2.0f;

}  // namespace

engine::GameObject* MarkedObject(const PlayerRig& rig, std::string& why) {
    engine::GameObject* pointer = rig.TutorialPointer();
    if (!pointer || !pointer->activeInHierarchy()) {
        why = "the tutorial's pointer is not shown";
        return nullptr;
    }
    const engine::Vector3 at = pointer->transform().position();
    engine::GameObject* best = nullptr;
    // Squared, as d is: 4 for a reach of 2 m. The limit binds only objects whose box does not hold
    // the pointer. The first holder wins at whatever distance its origin lies, and a later holder
    // must have its origin nearer.
    float bestDistance = kMarkReach * kMarkReach;
    bool bestHolds = false;
    for (engine::Scene* scene : engine::LoadedScenes())
        for (const auto& obj : scene->objects()) {
            engine::GameObject& go = *obj;
            // The pointer's own parts and the player's lie close to the mark and could otherwise
            // win the search.
            if (go.isDestroying() || !go.activeInHierarchy() || go.transform().IsChildOf(pointer->transform()) ||
                IsPlayers(rig, go))
                continue;
            const engine::Collider* collider = go.GetComponent<engine::Collider>();
            if (!collider || !collider->enabled() || collider->isTrigger()) continue;
            const bool holds = collider->bounds().Contains(at);
            const float d = (go.transform().position() - at).sqrMagnitude();
            // A box that holds the pointer beats a nearer one that does not.
            if ((holds && !bestHolds) || (holds == bestHolds && d < bestDistance)) {
                best = &go;
                bestDistance = d;
                bestHolds = holds;
            }
        }
    if (!best) why = "the tutorial's pointer marks nothing solid within 2 m";
    return best;
}

Highlighted HighlightedWidget(const PlayerRig& rig, std::string& why) {
    engine::GameObject* hole = rig.TutorialCutOut();
    if (!hole || !hole->activeInHierarchy()) {
        why = "the tutorial uncovers no button";
        return {};
    }
    auto* rect = engine::RectTransform::From(&hole->transform());
    if (!rect) {
        why = "the tutorial's cut-out is not on a canvas";
        return {};
    }
    const engine::Vector2 centre = rect->screenRect().center();
    const engine::RaycastResult hit = engine::EventSystem::Get().Raycast(centre);
    // The button the press goes to, not the label on it.
    for (engine::Transform* t = hit ? &hit.gameObject->transform() : nullptr; t; t = t->parent()) {
        const auto* button = t->gameObject().GetComponent<engine::Selectable>();
        if (!button) continue;
        // The nearest Selectable up the tree settles the search: an unusable one is reported and
        // its parents are not tried.
        if (!button->IsUsable()) {
            why = "\"" + engine::UiProbe::PathOf(t->gameObject()) + "\" cannot be pressed now";
            return {};
        }
        return {&t->gameObject(), centre};
    }
    why = hit ? "\"" + engine::UiProbe::PathOf(*hit.gameObject) + "\" is in front of the tutorial's cut-out"
              : "nothing under the tutorial's cut-out takes a press";
    return {};
}

}  // namespace play
