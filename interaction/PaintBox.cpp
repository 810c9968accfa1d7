/*
 * A can that is either carried or emptied into a held brush, depending on what the hands hold. A
 * tool is checked first: a brush without paint takes over the can's material, count and ids, while
 * other tools and brushes with paint left only cause a message. Without a tool or held item, the
 * can glides to the camera and becomes the held item.
 */
#include "interaction/PaintBox.h"

#include <string>

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/HandTools.h"

namespace game {
namespace {

void PaintBoxToast(const std::string& text) {
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", text)) ui->DisplayInstructions(text);
}

}  // namespace

// The count is set to kFullCount on each start, so a value assigned earlier does not last.
void PaintBox::Start() {
    ItemPickandPlace::Start();
    paintCount = kFullCount;
}

void PaintBox::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void PaintBox::OnHoverItems() {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", itemName)) {
        ui->DisplayHoverObjectName(itemName, true, HoverInstructionType::Unknown);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(true);
}

void PaintBox::TurnOffOutline() { SetOutline(false); }

void PaintBox::OnInteract() {
    GameController* gc = GameController::instance;
    engine::GameObject* tool = gc ? gc->currentPickedTool.Get() : nullptr;
    if (tool) {
        PaintBrushTool* brush = tool->name() == kPaintBrushToolName ? tool->GetComponent<PaintBrushTool>() : nullptr;
        if (!brush) {
            PaintBoxToast(tool->name() + kToolPickedSuffix);
            return;
        }
        // Loading stops here while the brush has even one use left, so remaining paint is never
        // overwritten and the can stays as it was.
        if (brush->paintCount > 0) {
            PaintBoxToast(kUseExistingText);
            return;
        }
        brush->SetPaintProperties(paintMaterial, paintCount, mainCat, SubCatId, itemId);
        if (UIController* ui = UIController::instance) ui->SetPaintCountContainer(brush->paintCount);
        // The paint now lives in the brush: the can leaves the bought items, so it does
        // not come back full at the next start, and the brush's paint is saved instead.
        RemoveItemFromSavingList();
        SetOutline(false);
        gameObject().SetActive(false);
        return;
    }
    if (gc && gc->currentPicketItem.Get()) return;
    SetObjectToCam();
    BecomeHeldItem(*this);
}

void PaintBox::OnNewSpawnItem() { TakeNewlySpawned(kAlreadyPickedText); }

}  // namespace game
