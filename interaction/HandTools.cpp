#include "interaction/HandTools.h"

#include <utility>
#include <vector>

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderer.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/ToolsManager.h"

namespace game {
namespace {

void Trigger(engine::Behaviour& tool, const char* name) {
    if (engine::Animator* a = tool.gameObject().GetComponent<engine::Animator>()) a->SetTrigger(name);
}

}  // namespace

void DustBinTool::PerformAction() {
    Trigger(*this, "DustBinHit");
    calls::ClickSound(toolSound);
}

void BrushTool::PerformAction() {
    calls::ClickSound(brushToolSound);
    Trigger(*this, "PlayBrush");
}

void HammerTool::PerformAction() {
    Trigger(*this, "PlayHammer");
    calls::ClickSound(toolSound);
}

// ---- paint brush ----------------------------------------------------------------

void PaintBrushTool::ShowPaint(const engine::MaterialPtr& material) {
    engine::GameObject* mesh = brushMesh.Get();
    engine::Renderer* renderer = mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    std::vector<engine::MaterialPtr> slots = renderer->sharedMaterials();
    if (slots.size() <= kPaintSlot) slots.resize(kPaintSlot + 1);
    slots[kPaintSlot] = material;
    renderer->SetMaterials(std::move(slots));
}

void PaintBrushTool::RefuseEmpty() {
    ResetPaintBrushMaterial();
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", kEmptyText))
        ui->DisplayInstructions(kEmptyText);
}

void PaintBrushTool::PerformAction() {
    if (paintCount <= 0) {
        RefuseEmpty();
        return;
    }
    if (ToolsManager* tools = ToolsManager::instance)
        tools->SetAutoUseButton(!tools->isAutoUse);
    else
        LogSkipped("ToolsManager", "SetAutoUseButton");
}

void PaintBrushTool::AutoPerformAction() {
    isAutoPaintedOnce = true;
    if (paintCount <= 0) RefuseEmpty();
}

void PaintBrushTool::SetPaintProperties(engine::MaterialPtr _mat, std::int32_t _count, CategoryName _mainId,
                                        std::int32_t _subId, std::int32_t _itemId) {
    currentMaterial = std::move(_mat);
    paintCount = _count;
    mainId = _mainId;
    subCatIdOfPaint = _subId;
    ItemId = _itemId;
    ShowPaint(currentMaterial);
}

void PaintBrushTool::ResetPaintBrushMaterial() { ShowPaint(defaultMaterial); }

void PaintBrushTool::SetPaintBrushAnim() {
    const bool on = ToolsManager::instance && ToolsManager::instance->isAutoUse;
    if (engine::Animator* a = gameObject().GetComponent<engine::Animator>()) a->SetBool("PaintHit", on);
}

}  // namespace game
