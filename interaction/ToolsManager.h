#pragma once
// The hand holding one tool at a time: taking a tool from the game controller's tool
// parent lengthens the aim by the tool's reach, the interact button then uses it, and the
// paint brush's automatic use is switched here. The first manager of a scene stays.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class IToolAction;

class ToolsManager : public engine::Behaviour {
public:
    struct ToolsInteractionDistance {
        std::string toolName;
        float distanceVal = 0.0f;
    };

    static constexpr const char* kInvalidToolText = "Invalid tool selected.";
    static constexpr const char* kNoToolText = "No valid tool selected for action.";
    static constexpr const char* kNoActionText = "No action defined for tool: ";

    static inline ToolsManager* instance = nullptr;

    std::vector<ToolsInteractionDistance> toolsDistance;
    bool isAutoUse = false;

    void SelectTool(engine::GameObject* tool);
    void DeactivateAllTools();
    void DisableOtherTools(engine::GameObject* activeTool);
    void OnPressActionButton();
    void OnAutoActionPressed();
    void SetAutoUseButton(bool _enable);
    bool IsPaintBrushActive() const;
    // The reach a tool adds to the aim ray: 0 for a name the table lacks.
    float ReachOf(const std::string& toolName) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Names already warned about: a press comes with every tap, the warning once.
    std::vector<std::string> warnedTools_;
    void WarnOnce(const std::string& name, const std::string& message);
    // The held tool when it is tagged as a tool, else nothing.
    static engine::GameObject* HeldTool();
    static void ShowPaintCounter(bool show);
};

}  // namespace game
