#pragma once
// Small null-safe steps through the HUD's widget tree: the HUD finds many of its parts
// by position (a text's parent box, a button's first child), and any of them may be
// missing from a scene.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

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

}  // namespace game::hud_tree
