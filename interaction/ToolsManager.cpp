#include "interaction/ToolsManager.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/math/Color.h"
#include "hud/UIController.h"
#include "interaction/HandTools.h"
#include "interaction/PlayerInteraction.h"

namespace game {
namespace {

engine::GameObject* ToolParent() {
    GameController* gc = GameController::instance;
    return gc ? gc->toolParent.Get() : nullptr;
}

void SetReach(float reach) {
    if (PlayerInteraction* hand = PlayerInteraction::instance)
        hand->toolDistance = reach;
    else
        LogSkipped("PlayerInteraction", "toolDistance");
}

void HoldTool(engine::GameObject* tool) {
    if (GameController* gc = GameController::instance)
        gc->UpdateCurrentPickedTool(tool);
    else
        LogSkipped("GameController", "currentPickedTool");
}

}  // namespace

void ToolsManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void ToolsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::GameObject* ToolsManager::HeldTool() {
    const GameController* gc = GameController::instance;
    engine::GameObject* tool = gc ? gc->currentPickedTool.Get() : nullptr;
    return tool && tool->tag() == kToolTag ? tool : nullptr;
}

void ToolsManager::ShowPaintCounter(bool show) {
    if (UIController* ui = UIController::instance) {
        if (engine::GameObject* counter = ui->paintCountContainer.Get()) counter->SetActive(show);
    }
}

float ToolsManager::ReachOf(const std::string& toolName) const {
    for (const ToolsInteractionDistance& entry : toolsDistance)
        if (entry.toolName == toolName) return entry.distanceVal;
    return 0.0f;
}

void ToolsManager::SelectTool(engine::GameObject* tool) {
    if (!tool || tool->tag() != kToolTag) {
        engine::Debug::LogWarning(kInvalidToolText);
        return;
    }
    HoldTool(tool);
    tool->SetActive(true);
    SetReach(ReachOf(tool->name()));
    DisableOtherTools(tool);
    if (tool->name() == kPaintBrushToolName) {
        ShowPaintCounter(true);
        if (UIController* ui = UIController::InstanceFor("OnChangeInteraction")) ui->OnChangeInteraction(0, true);
    }
}

void ToolsManager::DeactivateAllTools() {
    if (engine::GameObject* parent = ToolParent()) {
        for (engine::Transform* child : parent->transform().children())
            if (child) child->gameObject().SetActive(false);
    }
    SetReach(0.0f);
    ShowPaintCounter(false);
    HoldTool(nullptr);
}

void ToolsManager::DisableOtherTools(engine::GameObject* activeTool) {
    if (engine::GameObject* parent = ToolParent()) {
        for (engine::Transform* child : parent->transform().children())
            if (child && &child->gameObject() != activeTool) child->gameObject().SetActive(false);
    }
    ShowPaintCounter(false);
}

void ToolsManager::WarnOnce(const std::string& name, const std::string& message) {
    if (std::find(warnedTools_.begin(), warnedTools_.end(), name) != warnedTools_.end()) return;
    warnedTools_.push_back(name);
    engine::Debug::LogWarning(message);
}

void ToolsManager::OnPressActionButton() {
    // Every tap presses it: empty hands are the usual case, not worth a line.
    const GameController* gc = GameController::instance;
    const engine::GameObject* held = gc ? gc->currentPickedTool.Get() : nullptr;
    if (!held) return;
    engine::GameObject* tool = HeldTool();
    if (!tool) {
        WarnOnce(held->name(), std::string(kNoToolText) + " (\"" + held->name() + "\" is held as a tool but not tagged as one)");
        return;
    }
    if (IToolAction* action = tool->GetComponent<IToolAction>())
        action->PerformAction();
    else
        WarnOnce(tool->name(), kNoActionText + tool->name());
}

void ToolsManager::OnAutoActionPressed() {
    engine::GameObject* tool = HeldTool();
    if (IToolAction* action = tool ? tool->GetComponent<IToolAction>() : nullptr) action->AutoPerformAction();
}

bool ToolsManager::IsPaintBrushActive() const {
    const engine::GameObject* tool = HeldTool();
    return tool && tool->name() == kPaintBrushToolName;
}

void ToolsManager::SetAutoUseButton(bool _enable) {
    if (!IsPaintBrushActive()) return;
    isAutoUse = _enable;
    if (engine::Animator* a = HeldTool()->GetComponent<engine::Animator>()) a->SetBool("PaintHit", isAutoUse);
    if (UIController* ui = UIController::InstanceFor("SetPickBtnColor"))
        ui->SetPickBtnColor(isAutoUse ? engine::Color(0, 1, 0, 1) : engine::Color(1, 1, 1, 1));
}

}  // namespace game
