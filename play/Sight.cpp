#include "play/Sight.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "play/PlayerRig.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"

namespace play {
namespace {

// Shown texts when `texts`, else shown sprites, of an object and its children.
void Collect(const engine::GameObject& go, bool texts, bool sprites, std::vector<std::string>& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (c->isDestroying()) continue;
        if (sprites)
            if (auto* r = dynamic_cast<const engine::SpriteRenderer*>(c.get()); r && r->isVisible() && !r->sprite().empty())
                out.push_back(r->sprite());
        if (sprites)
            if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && i->IsShown() && !i->sprite().empty())
                out.push_back(i->sprite());
        if (texts)
            if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && t->IsShown())
                if (std::string v = t->visibleText(); !v.empty()) out.push_back(std::move(v));
    }
    for (const engine::Transform* child : go.transform().children())
        Collect(child->gameObject(), texts, sprites, out);
}

}  // namespace

bool IsPlayers(const PlayerRig& rig, const engine::GameObject& go) {
    const auto under = [&](const engine::Transform* own) { return own && go.transform().IsChildOf(*own); };
    return under(rig.Body()) || under(rig.View());
}

engine::Vector3 AimPoint(const engine::GameObject& go) {
    std::optional<engine::Bounds> b;
    for (const engine::Collider* c : go.GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger()) continue;
        if (b) b->Encapsulate(c->bounds());
        else b = c->bounds();
    }
    return b ? b->center : go.transform().position();
}

ScreenSpot ScreenSpotOf(const engine::GameObject& go) {
    ScreenSpot spot;
    const engine::Camera* top = nullptr;
    for (const engine::Camera* c : engine::Camera::allCameras())
        if (!top || c->depth() >= top->depth()) top = c;
    if (!top) {
        spot.problem = "no camera is on";
        return spot;
    }
    spot.camera = top->gameObject().name();
    const std::string shows = " as \"" + spot.camera + "\" shows it";
    const engine::Vector3 aim = AimPoint(go);
    const engine::Vector3 s = top->WorldToScreenPoint(aim);
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", s.x, s.y);
    if (s.z <= top->nearClipPlane()) {
        spot.problem = "it is behind \"" + spot.camera + "\"";
        return spot;
    }
    if (!top->pixelRect().Contains(engine::Vector2(s.x, s.y))) {
        spot.problem = std::string("it is off screen at ") + at + shows;
        return spot;
    }
    const engine::Vector3 from = top->transform().position();
    const engine::Vector3 to = aim - from;
    // Cast as the game casts a tap: triggers on raycast layers take it too.
    const auto hit = engine::Physics::Raycast(from, to.normalized(), to.magnitude() + 1.0f,
                                              engine::Physics::DefaultRaycastLayers);
    if (hit && !hit->collider->gameObject().transform().IsChildOf(go.transform())) {
        spot.problem = "\"" + hit->collider->gameObject().name() + "\" is in front of it" + shows;
        return spot;
    }
    spot.point = engine::Vector2(s.x, s.y);
    return spot;
}

engine::GameObject* AimedObject(const PlayerRig& rig) {
    const engine::Transform* view = rig.View();
    if (!view) return nullptr;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(view->position(), view->forward(), kSightDistance,
                                     engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
        engine::GameObject& go = hit.transform ? hit.transform->gameObject() : hit.collider->gameObject();
        if (!IsPlayers(rig, go)) return &go;
    }
    return nullptr;
}

std::vector<std::string> ShownOn(const engine::GameObject& go) {
    std::vector<std::string> out;
    Collect(go, true, true, out);
    return out;
}

std::string ReadShown(const engine::GameObject& go) {
    std::vector<std::string> shown;
    Collect(go, true, false, shown);
    if (shown.empty()) Collect(go, false, true, shown);
    return shown.empty() ? std::string() : shown.front();
}

std::optional<engine::Bounds> AreaBounds(const engine::GameObject& area) {
    std::optional<engine::Bounds> box;
    for (const engine::Collider* c : area.GetComponentsInChildren<engine::Collider>(true)) {
        if (!c->isTrigger()) continue;
        if (box) box->Encapsulate(c->bounds());
        else box = c->bounds();
    }
    return box;
}

namespace {

// Where matches may lie: anywhere, inside an area's trigger volumes, or held by a rack or
// a shelf (its parcels sit in the slots under it).
struct AreaFilter {
    const engine::GameObject* object = nullptr;
    std::optional<engine::Bounds> bounds;
    bool holder = false;
    bool Admits(const engine::GameObject& go) const {
        if (!object) return true;
        if (holder) return go.transform().IsChildOf(object->transform());
        return bounds->Contains(go.transform().position());
    }
};

bool IsHolder(const engine::GameObject& area) {
    return area.GetComponent<game::StorageRack>() || area.GetComponent<game::RackShelf>();
}

// The area's filter, or why it cannot be used.
std::string MakeAreaFilter(const PlayerRig& rig, const std::string& areaName, AreaFilter& filter) {
    if (areaName.empty()) return {};
    filter.object = rig.FindObject(areaName);
    if (!filter.object) return "there is no area named \"" + areaName + "\"";
    filter.holder = IsHolder(*filter.object);
    if (filter.holder) return {};
    filter.bounds = AreaBounds(*filter.object);
    if (!filter.bounds) return "\"" + areaName + "\" has no trigger volume and is no rack or shelf";
    return {};
}

// Calls `each` for every active object a `nearest "PREFIX" in "AREA"` could choose.
template <class Each>
void ForEachMatch(const PlayerRig& rig, std::string_view prefix, const AreaFilter& area, Each&& each) {
    for (engine::Scene* scene : engine::LoadedScenes())
        for (const auto& obj : scene->objects()) {
            engine::GameObject& go = *obj;
            if (go.isDestroying() || !go.activeInHierarchy() || !go.name().starts_with(prefix)) continue;
            bool insideMatch = false;
            for (const engine::Transform* t = go.transform().parent(); t && !insideMatch; t = t->parent())
                insideMatch = t->gameObject().name().starts_with(prefix);
            if (insideMatch || &go == area.object || IsPlayers(rig, go)) continue;
            if (!area.Admits(go)) continue;
            each(go);
        }
}

}  // namespace

Nearest NearestNamed(const PlayerRig& rig, std::string_view prefix, const std::string& areaName) {
    AreaFilter area;
    if (std::string problem = MakeAreaFilter(rig, areaName, area); !problem.empty()) return {nullptr, problem};
    const engine::Transform* body = rig.Body();
    if (!body) return {nullptr, rig.NotReadyReason()};
    const engine::Vector3 from = body->position();
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    ForEachMatch(rig, prefix, area, [&](engine::GameObject& go) {
        const float d = (go.transform().position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = &go;
            bestDistance = d;
        }
    });
    return {best, {}};
}

Counted CountNamed(const PlayerRig& rig, std::string_view prefix, const std::string& areaName) {
    Counted counted;
    AreaFilter area;
    if (counted.problem = MakeAreaFilter(rig, areaName, area); !counted.problem.empty()) return counted;
    ForEachMatch(rig, prefix, area, [&](engine::GameObject&) { ++counted.count; });
    return counted;
}

}  // namespace play
