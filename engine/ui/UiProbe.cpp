#include "engine/ui/UiProbe.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

GameObject* Require(std::string_view pathOrName, const char* action) {
    GameObject* go = UiProbe::Find(pathOrName);
    if (!go) Debug::LogError(std::string("UI probe (") + action + "): no widget \"" + std::string(pathOrName) + "\"");
    return go;
}

template <class T>
T* RequireWidget(std::string_view pathOrName, const char* action, const char* kind) {
    GameObject* go = Require(pathOrName, action);
    if (!go) return nullptr;
    T* w = go->GetComponent<T>();
    if (!w) Debug::LogError(std::string("UI probe (") + action + "): \"" + std::string(pathOrName) + "\" is not a " + kind);
    return w;
}

bool Usable(const Selectable* s) { return s && s->IsUsable(); }

bool InsideMasks(const GameObject& go, const Rect& r) {
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        for (Mask* m : t->gameObject().GetComponents<Mask>())
            if (m->enabled() && !m->screenRect().Overlaps(r)) return false;
    return true;
}

bool UnderShownCanvas(const GameObject& go) {
    auto* rt = RectTransform::From(&go.transform());
    if (!rt) return false;
    bool any = false;
    for (const Transform* t = rt; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            any = true;
            if (!c->enabled()) return false;
        }
    return any;
}

// A widget slid wholly off a screen-space canvas is out of the player's sight.
bool OnTheScreen(const GameObject& go, const Rect& r) {
    Canvas* root = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    if (!root || !root->isScreenSpace()) return true;
    const Vector2 screen = root->screenSize();
    return Rect(0.0f, 0.0f, screen.x, screen.y).Overlaps(r);
}

EventSystem* Router() {
    if (!Engine::Current()) {
        Debug::LogError("UI probe: no engine is running");
        return nullptr;
    }
    return &EventSystem::Get();
}

void CollectPanels(const Transform& t, const std::string& prefix, int depth, int maxDepth,
                   std::vector<std::string>& out) {
    for (const Transform* c : t.children()) {
        const GameObject& go = c->gameObject();
        if (!go.activeSelf() || go.isDestroying()) continue;
        const std::string path = prefix + "/" + go.name();
        out.push_back(path);
        if (depth < maxDepth) CollectPanels(*c, path, depth + 1, maxDepth, out);
    }
}
}  // namespace

// --- finding --------------------------------------------------------------------------

GameObject* UiProbe::FindByPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects()) {
            if (obj->isDestroying() || obj->transform().parent() || obj->name() != head) continue;
            if (slash == std::string_view::npos) return obj.get();
            if (Transform* t = obj->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

GameObject* UiProbe::FindByName(std::string_view name) {
    GameObject* inactive = nullptr;
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects()) {
            if (obj->isDestroying() || obj->name() != name) continue;
            if (obj->activeInHierarchy()) return obj.get();
            if (!inactive) inactive = obj.get();
        }
    return inactive;
}

GameObject* UiProbe::Find(std::string_view pathOrName) {
    if (pathOrName.empty()) return nullptr;
    if (pathOrName.find('/') != std::string_view::npos) return FindByPath(pathOrName);
    return FindByName(pathOrName);
}

std::string UiProbe::PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// --- acting -----------------------------------------------------------------------------

ProbeClick UiProbe::ClickAt(Vector2 point) {
    ProbeClick r;
    EventSystem* es = Router();
    if (!es) return r;
    const RaycastResult hit = es->Raycast(point);
    r.hitPath = hit ? PathOf(*hit.gameObject) : std::string();
    es->ProcessPointerDown(kPointerId, point);
    es->ProcessPointerUp(kPointerId, point);
    return r;
}

ProbeClick UiProbe::Click(std::string_view pathOrName) {
    ProbeClick r;
    GameObject* go = Require(pathOrName, "click");
    if (!go) {
        r.message = "no such widget";
        return r;
    }
    r.found = true;
    auto* rt = RectTransform::From(&go->transform());
    if (!go->activeInHierarchy() || !rt) {
        r.message = rt ? "the widget is not active" : "the object is not a widget";
        return r;
    }
    EventSystem* es = Router();
    if (!es) return r;
    const Vector2 centre = rt->LocalToScreen(rt->rect().center());
    const RaycastResult hit = es->Raycast(centre);
    GameObject* wanted = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    GameObject* got = hit ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject) : nullptr;
    if (wanted)
        r.reached = got == wanted;
    else
        r.reached = hit && hit.gameObject->transform().IsChildOf(go->transform());
    const ProbeClick done = ClickAt(centre);
    r.hitPath = done.hitPath;
    if (!r.reached) r.message = r.hitPath.empty() ? "nothing takes hits there" : "covered by " + r.hitPath;
    return r;
}

bool UiProbe::ClickDirect(std::string_view pathOrName) {
    GameObject* go = Require(pathOrName, "direct click");
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* b = go->GetComponent<Button>()) return b->Press();
    if (auto* t = go->GetComponent<Toggle>()) return t->Press();
    if (auto* s = go->GetComponent<Selectable>(); s && !s->IsUsable()) return false;
    PointerEventData e;
    e.pointerId = kPointerId;
    if (auto* rt = RectTransform::From(&go->transform())) e.position = e.pressPosition = rt->LocalToScreen(rt->rect().center());
    e.eligibleForClick = true;
    return ExecuteEvents::Execute<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

std::string UiProbe::Drag(Vector2 from, Vector2 to, int steps, int pointerId) {
    EventSystem* es = Router();
    if (!es) return {};
    if (steps < 1) steps = 1;
    const RaycastResult hit = es->Raycast(from);
    es->ProcessPointerDown(pointerId, from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        es->ProcessPointerMove(pointerId, from + (to - from) * t);
    }
    es->ProcessPointerUp(pointerId, to);
    return hit ? PathOf(*hit.gameObject) : std::string();
}

bool UiProbe::Type(std::string_view pathOrName, std::string_view text, bool endEdit) {
    auto* field = RequireWidget<InputField>(pathOrName, "type", "text input");
    if (!Usable(field) || field->readOnly()) return false;
    field->ActivateInputField();
    field->TypeText(text);
    if (endEdit) field->DeactivateInputField();
    return true;
}

bool UiProbe::SetSlider(std::string_view pathOrName, float value) {
    auto* s = RequireWidget<Slider>(pathOrName, "slide", "slider");
    if (!Usable(s)) return false;
    s->SetValue(value);
    return true;
}

bool UiProbe::SetToggle(std::string_view pathOrName, bool on) {
    auto* t = RequireWidget<Toggle>(pathOrName, "toggle", "toggle");
    if (!Usable(t)) return false;
    if (t->isOn() != on) t->Press();
    return t->isOn() == on;
}

bool UiProbe::SetDropdown(std::string_view pathOrName, int index) {
    auto* d = RequireWidget<Dropdown>(pathOrName, "choose", "drop-down");
    if (!Usable(d)) return false;
    if (index < 0 || index >= static_cast<int>(d->options().size())) {
        Debug::LogError("UI probe (choose): \"" + std::string(pathOrName) + "\" has no option " + std::to_string(index));
        return false;
    }
    d->SetValue(index);
    return true;
}

bool UiProbe::SelectDropdownOption(std::string_view pathOrName, std::string_view optionText) {
    auto* d = RequireWidget<Dropdown>(pathOrName, "choose", "drop-down");
    if (!d) return false;
    const auto& options = d->options();
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].text == optionText) return SetDropdown(pathOrName, static_cast<int>(i));
    Debug::LogError("UI probe (choose): \"" + std::string(pathOrName) + "\" has no option \"" + std::string(optionText) +
                    "\"");
    return false;
}

// --- reading ----------------------------------------------------------------------------

std::string UiProbe::TextOf(std::string_view pathOrName) {
    GameObject* go = Require(pathOrName, "read text");
    if (!go) return {};
    Text* t = go->GetComponent<Text>();
    if (!t) t = go->GetComponentInChildren<Text>(true);
    if (!t) {
        Debug::LogError("UI probe (read text): \"" + std::string(pathOrName) + "\" shows no text");
        return {};
    }
    return t->visibleText();
}

std::string UiProbe::SpriteOf(std::string_view pathOrName) {
    auto* img = RequireWidget<Image>(pathOrName, "read sprite", "image");
    return img ? img->sprite() : std::string();
}

float UiProbe::FillOf(std::string_view pathOrName) {
    auto* img = RequireWidget<Image>(pathOrName, "read fill", "image");
    return img ? img->fillAmount() : 0.0f;
}

bool UiProbe::IsActive(std::string_view pathOrName) {
    GameObject* go = Require(pathOrName, "is active");
    return go && go->activeInHierarchy();
}

bool UiProbe::IsVisible(std::string_view pathOrName) {
    GameObject* go = Require(pathOrName, "is visible");
    if (!go || !go->activeInHierarchy() || !UnderShownCanvas(*go)) return false;
    auto* rt = RectTransform::From(&go->transform());
    if (!rt || !InsideMasks(*go, rt->screenRect()) || !OnTheScreen(*go, rt->screenRect())) return false;
    const auto graphics = go->GetComponents<Graphic>();
    if (graphics.empty()) return CanvasGroup::AlphaAt(*go) > 0.0f;
    return std::any_of(graphics.begin(), graphics.end(), [](Graphic* g) { return g->IsShown(); });
}

Vector2 UiProbe::CenterOf(std::string_view pathOrName) {
    GameObject* go = Require(pathOrName, "centre");
    auto* rt = go ? RectTransform::From(&go->transform()) : nullptr;
    return rt ? rt->LocalToScreen(rt->rect().center()) : Vector2::zero();
}

std::string UiProbe::HitAt(Vector2 point) {
    EventSystem* es = Router();
    if (!es) return {};
    const RaycastResult hit = es->Raycast(point);
    return hit ? PathOf(*hit.gameObject) : std::string();
}

std::vector<std::string> UiProbe::ActivePanels(int maxDepth) {
    std::vector<std::string> out;
    if (!Engine::Current()) return out;
    UiSystem* ui = Engine::Get().GetSystem<UiSystem>();
    if (!ui) return out;
    for (Canvas* c : ui->canvases()) {
        const GameObject& go = c->gameObject();
        if (!c->enabled() || !c->isRootCanvas() || !go.activeInHierarchy() || go.isDestroying()) continue;
        CollectPanels(go.transform(), PathOf(go), 1, std::max(1, maxDepth), out);
    }
    return out;
}

std::vector<WidgetInfo> UiProbe::VisibleWidgets() {
    std::vector<WidgetInfo> out;
    if (!Engine::Current()) return out;
    UiSystem* ui = Engine::Get().GetSystem<UiSystem>();
    if (!ui) return out;
    for (Canvas* c : ui->canvases()) {
        const GameObject& root = c->gameObject();
        if (!c->isRootCanvas() || !root.activeInHierarchy() || root.isDestroying()) continue;
        for (Graphic* g : root.GetComponentsInChildren<Graphic>()) {
            if (!g->IsShown()) continue;
            RectTransform* rt = g->rectTransform();
            const Rect r = rt->screenRect();
            if (!InsideMasks(g->gameObject(), r)) continue;
            WidgetInfo w;
            w.path = PathOf(g->gameObject());
            w.alpha = g->visibleAlpha();
            w.screenRect = r;
            if (auto* t = dynamic_cast<Text*>(g)) {
                w.kind = "Text";
                w.text = t->visibleText();
            } else if (auto* i = dynamic_cast<Image*>(g)) {
                w.kind = "Image";
                w.sprite = i->sprite();
                w.fillAmount = i->fillAmount();
            } else {
                w.kind = "Graphic";
            }
            out.push_back(std::move(w));
        }
    }
    return out;
}

std::vector<std::string> UiProbe::VisibleTexts() {
    std::vector<std::string> out;
    for (const WidgetInfo& w : VisibleWidgets())
        if (w.kind == "Text" && !w.text.empty()) out.push_back(w.text);
    return out;
}

std::string UiProbe::Describe() {
    std::string out;
    char buf[96];
    for (const WidgetInfo& w : VisibleWidgets()) {
        out += w.path + " [" + w.kind + "]";
        if (!w.text.empty()) out += " \"" + w.text + "\"";
        if (!w.sprite.empty()) out += " sprite=" + w.sprite;
        if (w.kind == "Image" && w.fillAmount < 1.0f) {
            std::snprintf(buf, sizeof buf, " fill=%.3f", static_cast<double>(w.fillAmount));
            out += buf;
        }
        std::snprintf(buf, sizeof buf, " at (%.0f,%.0f %.0fx%.0f)\n", static_cast<double>(w.screenRect.x),
                      static_cast<double>(w.screenRect.y), static_cast<double>(w.screenRect.width),
                      static_cast<double>(w.screenRect.height));
        out += buf;
    }
    return out;
}

}  // namespace engine
