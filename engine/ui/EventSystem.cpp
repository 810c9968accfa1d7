#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
bool FinitePointer(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool ImplementsAnyPointerInterface(Component& c) {
    return dynamic_cast<IPointerDownHandler*>(&c) || dynamic_cast<IPointerUpHandler*>(&c) ||
           dynamic_cast<IPointerClickHandler*>(&c) || dynamic_cast<IBeginDragHandler*>(&c) ||
           dynamic_cast<IDragHandler*>(&c) || dynamic_cast<IEndDragHandler*>(&c);
}

bool Usable(Component& c) {
    if (c.isDestroying() || c.gameObject().isDestroying() || !c.gameObject().activeInHierarchy()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->enabled()) return false;
    return true;
}


// Walks one canvas tree in drawing order and collects the graphics a point hits. The
// point is carried down in each object's local space, so every object costs one step.
struct HitCollector {
    Vector2 screen;
    const std::unordered_set<const GameObject*>& holes;
    std::vector<RaycastResult>& out;
    int drawIndex = 0;

    void Node(Transform& t, RectTransform* rt, const Vector3& p, Vector2 size, Canvas* canvas, int sortingOrder,
              bool blocks) {
        GameObject& go = t.gameObject();
        Graphic* target = nullptr;
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (comp == &t || comp->isDestroying()) continue;
            const unsigned kind = ui_detail::KindOf(*comp);
            if (kind & ui_detail::kBehaviour && !static_cast<Behaviour*>(comp)->enabled()) continue;
            if (kind & ui_detail::kFilter) {
                // A filter that refuses the point refuses the whole branch below it.
                if (!dynamic_cast<IRaycastFilter*>(comp)->IsRaycastLocationValid(screen)) return;
            }
            if (kind & ui_detail::kGraphic) {
                auto* g = static_cast<Graphic*>(comp);
                if (!target && g->raycastTarget()) target = g;
            } else if (kind & ui_detail::kCanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(comp);
                blocks = group->ignoreParentGroups() ? group->blocksRaycasts() : (blocks && group->blocksRaycasts());
            } else if (kind & ui_detail::kCanvas) {
                auto* nested = static_cast<Canvas*>(comp);
                if (nested == canvas || !rt) continue;
                if (!nested->enabled()) return;
                canvas = nested;
                if (nested->overrideSorting()) sortingOrder = nested->sortingOrder();
            }
        }
        const int index = drawIndex++;
        if (target && blocks && rt && !holes.count(&go)) {
            const Vector2 pivot = rt->pivot();
            const Rect r(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
            if (r.Contains(Vector2(p.x, p.y))) out.push_back(RaycastResult{&go, target, canvas, sortingOrder, index});
        }
        for (Transform* child : t.children()) {
            GameObject& cg = child->gameObject();
            if (!cg.activeSelf() || cg.isDestroying()) continue;
            Vector3 q;
            if (!PointFromParent(*child, p, q)) continue;  // flattened to nothing
            auto* crt = RectTransform::From(child);
            Vector2 csize = Vector2::zero();
            if (crt) {
                const Vector2 a0 = crt->anchorMin(), a1 = crt->anchorMax(), sd = crt->sizeDelta();
                const Vector2 ps = rt ? size : Vector2::zero();
                csize = Vector2(ps.x * (a1.x - a0.x) + sd.x, ps.y * (a1.y - a0.y) + sd.y);
            }
            Node(*child, crt, q, csize, canvas, sortingOrder, blocks);
        }
    }
};
}  // namespace

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Get() { return Engine::Get().GetOrAddSystem<EventSystem>(); }

void EventSystem::OnFrameStart() {
    InputSystem* in = Engine::Get().GetSystem<InputSystem>();
    if (!in) return;
    const auto events = in->framePointerEvents();
    for (const PointerInputEvent& e : events) {
        switch (e.kind) {
            case PointerInputEvent::Kind::Down: ProcessPointerDown(e.pointerId, e.position, e.button); break;
            case PointerInputEvent::Kind::Move: ProcessPointerMove(e.pointerId, e.position); break;
            case PointerInputEvent::Kind::Up: ProcessPointerUp(e.pointerId, e.position); break;
            case PointerInputEvent::Kind::Cancel: CancelPointer(e.pointerId); break;
        }
    }
}

// --- hit testing ------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<RaycastResult> hits;
    if (!FinitePointer(point)) return hits;
    UiSystem* ui = Engine::Get().GetSystem<UiSystem>();
    if (!ui) return hits;
    std::unordered_set<const GameObject*> holes;
    for (CutoutMask* m : ui->activeCutouts())
        if (RectTransform* h = m->hole()) holes.insert(&h->gameObject());

    struct Ranked {
        RaycastResult hit;
        int rank;
    };
    std::vector<Ranked> ranked;
    for (Canvas* c : ui->canvases()) {
        if (!c->enabled() || !c->isScreenSpace() || !c->isRootCanvas()) continue;
        GameObject& go = c->gameObject();
        if (go.isDestroying() || !go.activeInHierarchy()) continue;
        std::vector<RaycastResult> found;
        HitCollector collect{point, holes, found, 0};
        const Vector2 local = c->ScreenToCanvas(point);
        collect.Node(c->transform(), c->rectTransform(), Vector3(local.x, local.y, 0.0f), c->size(), c, c->sortingOrder(),
                     true);
        const int rank = ui->CanvasRank(c);
        for (const RaycastResult& r : found) ranked.push_back({r, rank});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
        if (a.rank != b.rank) return a.rank > b.rank;
        return a.hit.drawIndex > b.hit.drawIndex;
    });
    hits.reserve(ranked.size());
    for (const Ranked& r : ranked) hits.push_back(r.hit);
    return hits;
}

RaycastResult EventSystem::Raycast(Vector2 point) const {
    const auto all = RaycastAll(point);
    return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    if (pointerId >= 0 && !it->second.pressed) return false;
    return static_cast<bool>(Raycast(it->second.data.position));
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    if (!(pixels >= 0.0f) || !std::isfinite(pixels)) {
        Debug::LogError("EventSystem: the drag threshold must be 0 or more pixels");
        return;
    }
    dragThreshold_ = pixels;
}

// --- selection ----------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Debug::LogWarning("EventSystem: selection changed while a selection change was running; ignored");
        return;
    }
    if (selected_.Get() == go) return;
    selecting_ = true;
    GameObject* old = selected_.Get();
    selected_.Reset(go);
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

// --- world handlers -----------------------------------------------------------------

void EventSystem::RegisterWorldHandler(Component& handler) {
    if (!ImplementsAnyPointerInterface(handler)) {
        Debug::LogError("EventSystem: " + handler.name() + " implements no pointer handler; not registered");
        return;
    }
    for (const auto& r : worldHandlers_)
        if (r.Get() == &handler) return;
    worldHandlers_.emplace_back(&handler);
}

void EventSystem::UnregisterWorldHandler(Component& handler) {
    worldHandlers_.erase(std::remove_if(worldHandlers_.begin(), worldHandlers_.end(),
                                        [&](const Ref<Component>& r) { return !r || r.Get() == &handler; }),
                         worldHandlers_.end());
}

size_t EventSystem::worldHandlerCount() const {
    size_t n = 0;
    for (const auto& r : worldHandlers_)
        if (r) ++n;
    return n;
}

std::vector<Component*> EventSystem::UsableWorldTargets(const PointerState& p) const {
    std::vector<Component*> out;
    for (const auto& r : p.worldTargets) {
        Component* c = r.Get();
        if (!c || !Usable(*c)) continue;
        const bool registered = std::any_of(worldHandlers_.begin(), worldHandlers_.end(),
                                            [&](const Ref<Component>& w) { return w.Get() == c; });
        if (registered) out.push_back(c);
    }
    return out;
}

// --- routing ------------------------------------------------------------------------

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    PointerState& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.synthetic = false;
    return p;
}

bool EventSystem::ShouldStartDrag(const PointerEventData& e) const {
    if (!e.useDragThreshold) return true;
    const Vector2 d = e.position - e.pressPosition;
    return d.sqrMagnitude() >= dragThreshold_ * dragThreshold_;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* now) {
    GameObject* before = p.data.pointerEnter.Get();
    if (before == now) return;
    auto chain = [](GameObject* go) {
        std::vector<GameObject*> out;
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
        return out;
    };
    const auto oldChain = chain(before);
    const auto newChain = chain(now);
    p.data.pointerEnter.Reset(now);
    for (GameObject* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) == newChain.end())
            ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            ExecuteEvents::Execute<IPointerEnterHandler>(*it,
                                                         [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::ProcessPointerDown(int pointerId, Vector2 position, PointerButton button) {
    if (!FinitePointer(position)) {
        Debug::LogError("EventSystem: pointer " + std::to_string(pointerId) + " went down at a non-finite position");
        return;
    }
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressed) {
        Debug::LogWarning("EventSystem: pointer " + std::to_string(pointerId) + " went down twice; the first press ends");
        EndPress(it->second, it->second.data.position, false);
    }
    PointerState& p = StateFor(pointerId);
    PointerEventData& e = p.data;
    e.delta = Vector2::zero();
    e.position = position;
    e.pressPosition = position;
    e.button = button;
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.used = false;
    e.canceled = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    p.worldTargets.clear();

    const RaycastResult hit = Raycast(position);
    e.pointerCurrentRaycast.Reset(hit.gameObject);
    UpdateHover(p, hit.gameObject);
    p.pressed = true;

    if (hit) {
        p.toWorld = false;
        DeselectIfSelectionChanged(hit.gameObject);
        GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            hit.gameObject, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
        e.pointerPress.Reset(press);
        e.rawPointerPress.Reset(hit.gameObject);
        e.pointerDrag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(hit.gameObject));
        return;
    }

    p.toWorld = true;
    SetSelectedGameObject(nullptr);
    for (const auto& r : worldHandlers_)
        if (r) p.worldTargets.push_back(r);
    for (Component* c : UsableWorldTargets(p))
        if (auto* h = dynamic_cast<IPointerDownHandler*>(c)) h->OnPointerDown(e);
}

void EventSystem::ProcessPointerMove(int pointerId, Vector2 position) {
    if (!FinitePointer(position)) {
        Debug::LogError("EventSystem: pointer " + std::to_string(pointerId) + " moved to a non-finite position");
        return;
    }
    if (pointerId >= 0 && !IsPointerPressed(pointerId)) return;  // a lifted finger has no position
    PointerState& p = StateFor(pointerId);
    PointerEventData& e = p.data;
    e.delta = position - e.position;
    e.position = position;

    if (!p.pressed || !p.toWorld) {
        const RaycastResult hit = Raycast(position);
        e.pointerCurrentRaycast.Reset(hit.gameObject);
        UpdateHover(p, hit.gameObject);
    }
    if (!p.pressed) return;

    if (p.toWorld) {
        const auto targets = UsableWorldTargets(p);
        if (!e.dragging && ShouldStartDrag(e)) {
            e.dragging = true;
            e.eligibleForClick = false;  // a swipe is not a tap
            for (Component* c : targets)
                if (auto* h = dynamic_cast<IBeginDragHandler*>(c)) h->OnBeginDrag(e);
        }
        if (e.dragging && e.IsPointerMoving())
            for (Component* c : UsableWorldTargets(p))
                if (auto* h = dynamic_cast<IDragHandler*>(c)) h->OnDrag(e);
        return;
    }

    GameObject* drag = e.pointerDrag.Get();
    if (drag && !e.dragging && ShouldStartDrag(e)) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        if (GameObject* press = e.pointerPress.Get(); press != drag) {
            // The drag takes over: the pressed widget is released without a click.
            if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.Reset();
            e.rawPointerPress.Reset();
        }
    }
    drag = e.pointerDrag.Get();
    if (e.dragging && drag && e.IsPointerMoving())
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessPointerUp(int pointerId, Vector2 position) {
    if (!FinitePointer(position)) {
        Debug::LogError("EventSystem: pointer " + std::to_string(pointerId) + " lifted at a non-finite position");
        return;
    }
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.pressed) return;
    EndPress(it->second, position, true);
}

void EventSystem::CancelPointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.pressed) return;
    EndPress(it->second, it->second.data.position, false);
}

void EventSystem::EndPress(PointerState& p, Vector2 position, bool allowClick) {
    PointerEventData& e = p.data;
    e.delta = position - e.position;
    e.position = position;
    e.canceled = !allowClick;
    if (p.toWorld) {
        const auto targets = UsableWorldTargets(p);
        for (Component* c : targets)
            if (auto* h = dynamic_cast<IPointerUpHandler*>(c)) h->OnPointerUp(e);
        if (allowClick && e.eligibleForClick)
            for (Component* c : UsableWorldTargets(p))
                if (auto* h = dynamic_cast<IPointerClickHandler*>(c)) h->OnPointerClick(e);
        if (e.dragging)
            for (Component* c : UsableWorldTargets(p))
                if (auto* h = dynamic_cast<IEndDragHandler*>(c)) h->OnEndDrag(e);
    } else {
        const RaycastResult hit = Raycast(position);
        e.pointerCurrentRaycast.Reset(hit.gameObject);
        GameObject* press = e.pointerPress.Get();
        if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
        if (allowClick && press && press == clickHandler && e.eligibleForClick) {
            ++e.clickCount;
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        if (e.dragging)
            if (GameObject* drag = e.pointerDrag.Get())
                ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    p.pressed = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    p.worldTargets.clear();
    if (e.pointerId >= 0) UpdateHover(p, nullptr);  // a lifted finger hovers nothing
}

}  // namespace engine
