#include "core/LocalizeText.h"

#include "core/ArabicFix.h"
#include "core/LocalizationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {
bool missingManagerWarned = false;
}

engine::Text* LocalizeText::TextComponent() {
    // UpdateText may come before Start (the loading screen sets its message early).
    if (!text) text = GetComponent<engine::Text>();
    return text.Get();
}

void LocalizeText::Start() {
    engine::Text* component = TextComponent();
    if (!component) engine::Debug::LogWarning("LocalizeText on " + name() + " has no text component");
    // A text set through UpdateText before its first frame already shows what its owner
    // put there last; only an authored text still has to be translated.
    if (!isInitialized) UpdateText(component ? component->text() : std::string());
    if (LocalizationManager* manager = LocalizationManager::instance) {
        callbackCounter = manager->RegisterCallback([this] { OnUpdateLanguage(); });
        registeredWith_ = manager;
    }
}

void LocalizeText::OnDestroy() {
    if (LocalizationManager* manager = registeredWith_.Get()) manager->UnRegisterCallback(callbackCounter);
    registeredWith_ = nullptr;
    callbackCounter = 0;
}

// Hover captions are set every frame: the same source still shown as it was is not
// translated again.
void LocalizeText::UpdateText(const std::string& _text) {
    const engine::Text* component = TextComponent();
    if (isInitialized && component && _text == textToDisplay && component->text() == shown_) return;
    Show(_text);
}

void LocalizeText::Show(const std::string& _text) {
    textToDisplay = _text;
    isInitialized = true;
    std::string shown;
    if (LocalizationManager* manager = LocalizationManager::instance) {
        shown = manager->LocalizeText(_text);
    } else if (!missingManagerWarned) {
        missingManagerWarned = true;
        engine::Debug::LogWarning("No LocalizationManager: texts are shown in English");
    }
    if (shown.empty()) shown = _text;

    engine::Text* component = TextComponent();
    if (ArabicFix* fix = GetComponent<ArabicFix>())
        fix->FixText(shown);
    else if (component)
        component->SetText(std::move(shown));
    if (component) shown_ = component->text();
}

void LocalizeText::OnUpdateLanguage() { Show(textToDisplay); }

void LocalizeTextMeshPro::OnUpdateLanguage() {
    const engine::Transform* parent = transform().parent();
    const std::string parentName = parent ? parent->gameObject().name() : std::string();
    engine::Debug::Log(gameObject().name() + "------" + parentName + "------" + textToDisplay);
    LocalizeText::OnUpdateLanguage();
}

}  // namespace game
