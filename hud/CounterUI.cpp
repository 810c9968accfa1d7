#include "hud/CounterUI.h"

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "hud/HudTree.h"

namespace game {

using hud_tree::Show;

CounterUI* CounterUI::InstanceFor(std::string_view call) {
    if (instance) return instance;
    LogSkipped("CounterUI", call);
    return nullptr;
}

void CounterUI::Awake() { instance = this; }

void CounterUI::Start() { EnableReceptionUIPanel(false); }

void CounterUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CounterUI::EnableReceptionUIPanel(bool show) { Show(bankReceptionPanel, show); }

void CounterUI::approvedBTN(bool show) { Show(approvedButton, show); }

void CounterUI::deniedBTN(bool show) { Show(deniedButton, show); }

}  // namespace game
