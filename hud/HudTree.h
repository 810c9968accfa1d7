#pragma once
// Small null-safe steps through the HUD's widget tree: the HUD finds many of its parts
// by position (a text's parent box, a button's first child), and any of them may be
// missing from a scene.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game::hud_tree {

inline void Show(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
inline void Show(const engine::Ref<engine::GameObject>& go, bool visible) { Show(go.Get(), visible); }

// The object `levels` steps above the component's own.
inline engine::GameObject* ParentOf(engine::Component* c, int levels = 1) {
    if (!c) return nullptr;
    engine::Transform* t = &c->transform();
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t ? &t->gameObject() : nullptr;
}

inline engine::GameObject* ChildOf(engine::GameObject* go, int index) {
    if (!go || index < 0 || index >= go->transform().childCount()) return nullptr;
    engine::Transform* t = go->transform().GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

inline void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

inline engine::RectTransform* Rect(engine::GameObject* go) {
    return go ? engine::RectTransform::From(&go->transform()) : nullptr;
}

// A widget from its template, under `parent`, at scale 1; nothing without either.
inline engine::GameObject* MakeFrom(const engine::Prefab& prefab, engine::GameObject* parent) {
    if (!prefab.build || !parent) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab, &parent->transform());
    if (go) go->transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    return go;
}

// A button's label: the text on its first child.
inline engine::Text* LabelOf(engine::GameObject* button) {
    engine::GameObject* label = ChildOf(button, 0);
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

// A tab-like button in one of its looks: the look's sprite on it, the look's colour on its
// label; a look past either list leaves that part as it is.
inline void PaintButton(engine::GameObject* button, const std::vector<std::string>& sprites,
                        const std::vector<engine::Color>& labelColours, size_t look) {
    if (!button) return;
    if (engine::Image* img = button->GetComponent<engine::Image>(); img && look < sprites.size())
        img->SetSprite(sprites[look]);
    if (engine::Text* t = LabelOf(button); t && look < labelColours.size()) t->SetColor(labelColours[look]);
}

inline void SetInteractable(const engine::Ref<engine::GameObject>& button, bool on) {
    if (engine::GameObject* go = button.Get())
        if (auto* b = go->GetComponent<engine::Selectable>()) b->SetInteractable(on);
}

inline void OnClick(engine::GameObject* button, std::function<void()> action) {
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->onClick.Add(std::move(action));
}

}  // namespace game::hud_tree
