#include "store/Computer.h"

#include "engine/core/GameObject.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"

namespace game {

namespace {
void SetOutline(engine::GameObject& go, bool on) {
    if (engine::Outline* o = go.GetComponent<engine::Outline>()) o->SetEnabled(on);
}
}  // namespace

void Computer::OnHoverItems() {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", kHoverText)) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(gameObject(), true);
}

void Computer::OnInteract() {
    if (UIController* ui = UIController::InstanceFor("OnPressPC")) ui->OnPressPC();
}

void Computer::TurnOffOutline() { SetOutline(gameObject(), false); }

}  // namespace game
