/*
 * Gates the canteen's ordering panel behind the tutorial and the state of the player's hands.
 * Hovering lights the outline and shows the order hint; a tap then checks the tutorial, reports
 * its canteen step, and opens the panel through CanteenCounterUI's instance. The outline helper is
 * shared by the hover, tap and turn-off paths, and an object without an Outline is left as it is.
 */
#include "canteen/CanteenComputer.h"

#include "canteen/CanteenCounterUI.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/ItemPickandPlace.h"
#include "tutorial/GameTutorialManager.h"

namespace game {
namespace {

void SetCanteenComputerOutline(engine::GameObject& go, bool on) {
    if (engine::Outline* o = go.GetComponent<engine::Outline>()) o->SetEnabled(on);
}

}  // namespace

void CanteenComputer::OnHoverItems() {
    SetCanteenComputerOutline(gameObject(), true);
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", kHoverText)) {
        ui->OnChangeInteraction(0, true);
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
    }
}

void CanteenComputer::OnInteract() {
    GameTutorialManager* tutorial = GameTutorialManager::instance;
    // A missing tutorial counts as not finished, so without one the panel stays closed and the
    // instruction is shown instead.
    if (!tutorial || !tutorial->IsAreaTutorialComplete("PS_InValid")) {
        if (UIController* ui = UIController::InstanceFor("DisplayInstructions", "Follow Tutorial Instruction"))
            ui->DisplayInstructions("Follow Tutorial Instruction");
        return;
    }
    // Reported before the hands are checked, so a tap with full hands still completes the tutorial
    // step although no panel opens.
    tutorial->OnSubTaskComplete("WH_Canteen", "WH_Open", "Canteen_Info");
    if (HandsFull()) return;
    if (UIController* ui = UIController::instance)
        ui->DisplayHoverObjectName(kObjectName, false, HoverInstructionType::Unknown);
    if (CanteenCounterUI* counter = CanteenCounterUI::instance)
        counter->EnableReceptionUIPanel(true);
    else
        LogSkipped("CanteenCounterUI", "EnableReceptionUIPanel");
    SetCanteenComputerOutline(gameObject(), false);
}

void CanteenComputer::TurnOffOutline() { SetCanteenComputerOutline(gameObject(), false); }

}  // namespace game
