/*
 * Lets the player paint a floor piece with a brush, either by tapping it or, in auto-use mode,
 * just by aiming at it. Both ways end in ApplyColor, which uses up one stroke, changes the
 * material and stores the paint's id in itemId. That id is what later keeps the same paint from
 * being applied twice. The held item and tool are read from GameController on each call and not
 * kept here.
 */
#include "interaction/Floor.h"

#include <string>

#include "core/GameController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Haptics.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "hud/UIController.h"
#include "interaction/FloorPaintManager.h"
#include "interaction/HandTools.h"
#include "interaction/ToolsManager.h"

namespace game {
namespace {

engine::GameObject* FloorHeldTool() {
    const GameController* gc = GameController::instance;
    return gc ? gc->currentPickedTool.Get() : nullptr;
}

// Null both for empty hands and for a tool that is not a brush. OnInteract therefore asks
// FloorHeldTool first, to give each case its own toast.
PaintBrushTool* FloorHeldBrush() {
    engine::GameObject* tool = FloorHeldTool();
    return tool ? tool->GetComponent<PaintBrushTool>() : nullptr;
}

void FloorToast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

void FloorCaption(const std::string& text, HoverInstructionType type) {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", text))
        ui->DisplayHoverObjectName(text, true, type);
}

}  // namespace

void Floor::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void Floor::TurnOffOutline() { SetOutline(false); }

void Floor::OnHoverItems() {
    ToolsManager* tools = ToolsManager::instance;
    if (tools && tools->isAutoUse) {
        PaintBrushTool* brush = FloorHeldBrush();
        // The last test keeps repeated hovering from draining the brush: ApplyColor copies the
        // brush's id to the floor, so the next call finds them equal and paints nothing.
        if (brush && brush->paintCount > 0 && brush->subCatIdOfPaint == kFloorPaintSubCat && brush->ItemId != itemId) {
            ApplyColor(*brush);
            tools->OnAutoActionPressed();
        }
        // In auto-use mode the caption is cleared and the outline is not switched on, whether or
        // not a stroke was made.
        if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, -1);
        return;
    }
    const GameController* gc = GameController::instance;
    if (gc && gc->currentPicketItem.Get()) return;
    PaintBrushTool* brush = FloorHeldBrush();
    if (!brush) {
        FloorCaption(kSelectBrushText, HoverInstructionType::Tools);
    } else if (brush->subCatIdOfPaint == kFloorPaintSubCat) {
        // Shown even if the brush is empty or the floor already has this paint; OnInteract answers
        // those cases with a toast.
        FloorCaption(kTapToPaintText, HoverInstructionType::General);
        if (UIController* ui = UIController::instance) ui->OnChangeInteraction(0, true);
    } else {
        FloorCaption(kBuyFloorPaintText, HoverInstructionType::GameStore);
    }
    SetOutline(true);
}

void Floor::OnInteract() {
    // The floor is what the aim finds when the player throws what the hands hold.
    const GameController* gc = GameController::instance;
    // Throwing needs an item in hand and no tool. If both are held, the tap goes on to the paint
    // checks.
    if (engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr; held && !FloorHeldTool()) {
        if (auto* item = held->GetComponent<ItemPickandPlace>()) item->ThrowPickedObjects();
        return;
    }
    if (!FloorHeldTool()) {
        FloorToast(kNoToolText);
        return;
    }
    PaintBrushTool* brush = FloorHeldBrush();
    if (!brush) {
        FloorToast(kNoBrushText);
        return;
    }
    // Tested before the paint type, so an empty brush with the wrong paint is reported as empty.
    if (brush->paintCount <= 0) {
        FloorToast(PaintBrushTool::kEmptyText);
        return;
    }
    if (brush->subCatIdOfPaint != kFloorPaintSubCat) {
        FloorToast("This is not " + itemName + " Paint");
        return;
    }
    if (brush->ItemId == itemId) {
        FloorToast(kAlreadyPaintedText);
        return;
    }
    ApplyColor(*brush);
}

// Checks nothing itself: callers must make sure that strokes are left, that the paint is for
// floors and that it differs from the present one.
void Floor::ApplyColor(PaintBrushTool& paintBrushTool) {
    paintBrushTool.paintCount -= 1;
    // The last stroke takes the count from 1 to 0 and turns the auto-use button off; going from 3
    // to 2 leaves it alone.
    if (paintBrushTool.paintCount < 1)
        if (ToolsManager* tools = ToolsManager::instance) tools->SetAutoUseButton(false);
    if (UIController* ui = UIController::instance) ui->SetPaintCountContainer(paintBrushTool.paintCount);
    if (auto* r = gameObject().GetComponent<engine::Renderer>()) r->SetSharedMaterial(paintBrushTool.currentMaterial);
    itemId = paintBrushTool.ItemId;
    engine::Haptics::Light();
}

// Puts back the look that belongs to the stored itemId, without using any paint. If no material is
// found for the id, the present one stays.
void Floor::ChangePaintMaterial() {
    const FloorPaintManager* paint = FloorPaintManager::instance;
    engine::MaterialPtr look = paint ? paint->PaintMaterialOf(itemId) : nullptr;
    if (!look) return;
    if (auto* r = gameObject().GetComponent<engine::Renderer>()) r->SetSharedMaterial(look);
}

void Floor::OnSpawnItem(const ItemData& _data) {
    const FloorPaintManager* paint = FloorPaintManager::instance;
    // The material is looked up by the name in the item data, not by itemId as in
    // ChangePaintMaterial. When none is found, the prefab is logged to show which item failed, and
    // the renderer is left unchanged.
    engine::MaterialPtr look = paint ? paint->MaterialOf(_data.PaintMaterial) : nullptr;
    if (!look) {
        engine::Debug::Log(_data.itemPrefab);
        engine::Debug::LogError("No material");
        return;
    }
    if (auto* r = gameObject().GetComponent<engine::Renderer>()) r->SetSharedMaterial(look);
}

}  // namespace game
