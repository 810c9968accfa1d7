#pragma once
// A text shown in the player's language. It keeps its English source and shows the
// source's translation (the English text when the table has none), again whenever the
// language changes. Other code sets it through UpdateText with the English text.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class LocalizationManager;

class LocalizeText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;  // the text component it drives
    std::string textToDisplay;       // the English source
    std::int64_t callbackCounter = 0;
    bool isInitialized = false;  // the source was set through UpdateText

    // Takes the text component and registers for language changes. Unless UpdateText
    // came first, the authored text becomes the source and its translation is shown;
    // after an earlier UpdateText the shown text is left as it is.
    void Start() override;
    void OnDestroy() override;

    void UpdateText(const std::string& _text);
    // The refresh callback.
    virtual void OnUpdateLanguage();

protected:
    engine::Text* TextComponent();

private:
    void Show(const std::string& _text);

    engine::Ref<LocalizationManager> registeredWith_;  // where callbackCounter is valid
    std::string shown_;  // what the component showed after the last translation
};

// The twin on a rich-text component; the same, and it logs what it refreshes.
class LocalizeTextMeshPro : public LocalizeText {
public:
    void OnUpdateLanguage() override;
};

}  // namespace game
