#include "play/Sight.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "play/PlayerRig.h"

namespace play {
namespace {

bool IsUnder(const engine::GameObject& go, const engine::Transform* root) {
    if (!root) return false;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (t == root) return true;
    return false;
}

bool IsPlayers(const PlayerRig& rig, const engine::GameObject& go) {
    return IsUnder(go, rig.Body()) || IsUnder(go, rig.View());
}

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

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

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

Nearest NearestNamed(const PlayerRig& rig, std::string_view prefix, const std::string& areaName) {
    const engine::GameObject* areaObject = nullptr;
    std::optional<engine::Bounds> area;
    if (!areaName.empty()) {
        areaObject = rig.FindObject(areaName);
        if (!areaObject) return {nullptr, "there is no area named \"" + areaName + "\""};
        area = AreaBounds(*areaObject);
        if (!area) return {nullptr, "\"" + areaName + "\" has no trigger volume"};
    }
    const engine::Transform* body = rig.Body();
    if (!body) return {nullptr, rig.NotReadyReason()};
    const engine::Vector3 from = body->position();
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Scene* scene : engine::LoadedScenes())
        for (const auto& obj : scene->objects()) {
            engine::GameObject& go = *obj;
            if (go.isDestroying() || !go.activeInHierarchy() || !StartsWith(go.name(), prefix)) continue;
            bool insideMatch = false;
            for (const engine::Transform* t = go.transform().parent(); t && !insideMatch; t = t->parent())
                insideMatch = StartsWith(t->gameObject().name(), prefix);
            if (insideMatch || &go == areaObject || IsPlayers(rig, go)) continue;
            const engine::Vector3 at = go.transform().position();
            if (area && !area->Contains(at)) continue;
            const float d = (at - from).sqrMagnitude();
            if (!best || d < bestDistance) {
                best = &go;
                bestDistance = d;
            }
        }
    return {best, {}};
}

}  // namespace play
