/*
 * Finds the player's controls, body, view and HUD texts by the configured names and tags, and puts
 * into words what keeps the player from playing. Lookups are made afresh on each call and nothing
 * is cached, so the answers follow the current scene and may be null. Readiness is defined as
 * having no reason against it, so the flag and the message cannot disagree.
 */
#include "play/PlayerRig.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"

namespace play {
namespace {

template <class T>
T* Named(std::string_view name) {
    return engine::UiProbe::FindWidget<T>(name);
}

bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

}  // namespace

bool NamedPlayerRig::Ready() const { return NotReadyReason().empty(); }

// Gives the first obstacle found. Each existence test comes before the test that dereferences the
// same control. The interact button and the displays are not part of readiness.
std::string NamedPlayerRig::NotReadyReason() const {
    if (!Stick()) return "no movement stick (a widget named \"" + names_.stick + "\" with a joystick)";
    if (!Shown(&Stick()->gameObject())) return "the movement stick \"" + names_.stick + "\" is hidden";
    if (!LookPad()) return "no look pad (a widget named \"" + names_.lookPad + "\" with a touch pad)";
    // The pad needs both an active object and an enabled component; for the stick an active object
    // is enough.
    if (!Shown(&LookPad()->gameObject()) || !LookPad()->enabled())
        return "the look pad \"" + names_.lookPad + "\" is switched off";
    if (!Body()) return "no player body (an object tagged \"" + names_.bodyTag + "\")";
    if (!View()) return "no player view (an object tagged \"" + names_.viewTag + "\")";
    return {};
}

engine::Joystick* NamedPlayerRig::Stick() const { return Named<engine::Joystick>(names_.stick); }
engine::TouchPad* NamedPlayerRig::LookPad() const { return Named<engine::TouchPad>(names_.lookPad); }
engine::GameObject* NamedPlayerRig::InteractButton() const { return engine::UiProbe::Find(names_.interactButton); }

engine::Transform* NamedPlayerRig::Body() const {
    engine::GameObject* go = engine::GameObject::FindWithTag(names_.bodyTag);
    return go ? &go->transform() : nullptr;
}

engine::Transform* NamedPlayerRig::View() const {
    engine::GameObject* go = engine::GameObject::FindWithTag(names_.viewTag);
    return go ? &go->transform() : nullptr;
}

engine::GameObject* NamedPlayerRig::FindObject(std::string_view name) const {
    return engine::UiProbe::FindByName(name);
}

engine::GameObject* NamedPlayerRig::FindWidget(std::string_view pathOrName) const {
    return engine::UiProbe::Find(pathOrName);
}

// Keeps three cases apart: no value when the widget or its text component is missing, an empty
// string while it is hidden, and otherwise the text as shown.
std::optional<std::string> NamedPlayerRig::Read(Display d) const {
    engine::GameObject* go = engine::UiProbe::Find(names_.display(d));
    if (!go) return std::nullopt;
    auto* text = go->GetComponent<engine::Text>();
    if (!text) return std::nullopt;
    // Visibility is asked by the full path of the object just found, so that another object with
    // the same name is less likely to answer for it.
    if (!engine::UiProbe::IsVisible(engine::UiProbe::PathOf(*go))) return std::string();
    return text->visibleText();
}

engine::GameObject* NamedPlayerRig::TutorialPointer() const { return engine::UiProbe::FindByName(names_.tutorialPointer); }
engine::GameObject* NamedPlayerRig::TutorialCutOut() const { return engine::UiProbe::FindByName(names_.tutorialCutOut); }

}  // namespace play
