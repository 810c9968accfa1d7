#include "interaction/Cleanables.h"

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Haptics.h"
#include "engine/media/Outline.h"
#include "hud/UIController.h"
#include "interaction/HandTools.h"
#include "interaction/PlayerInteraction.h"

namespace game::cleaning {

const CleanableRule& TrashRule() {
    static const CleanableRule rule{kDustBinToolName,
                                    "Select Dustbin To Remove Trash!",
                                    "Tap To Remove Trash!",
                                    "Select Dust Bin to Remove Trash!",
                                    "Use Dustbin To Remove Trash Items!",
                                    "Use Dustbin To Remove Trash Items!"};
    return rule;
}

const CleanableRule& RemovableTrashRule() {
    static const CleanableRule rule{kDustBinToolName,
                                    TrashRule().hoverNoTool,
                                    TrashRule().hoverRightTool,
                                    TrashRule().hoverOtherTool,
                                    "Use Dustbin To Remove Items!",
                                    "Pick Dust Bin to remove trash"};
    return rule;
}

const CleanableRule& StainRule() {
    static const CleanableRule rule{kMopToolName,
                                    "Select Mop To Remove Dust!",
                                    "Tap To Remove Dust!",
                                    "Select Mop To Remove Dust!",
                                    "Pick Mop to remove Stains",
                                    "Pick Mop to Remove Stains"};
    return rule;
}

const CleanableRule& RemovableDustRule() {
    static const CleanableRule rule{kMopToolName,
                                    StainRule().hoverNoTool,
                                    StainRule().hoverRightTool,
                                    "Pick Mop To Remove Dust!",
                                    "Pick Mop to remove Dust",
                                    "Pick Mop to Remove Dust"};
    return rule;
}

const CleanableRule& WoodRule() {
    static const CleanableRule rule{kHammerToolName, "", "", "", "Pick hammer to remove wood",
                                    "Pick hammer to remove wood"};
    return rule;
}

namespace {

Hands ToolHands(const CleanableRule& rule) {
    const GameController* gc = GameController::instance;
    const engine::GameObject* tool = gc ? gc->currentPickedTool.Get() : nullptr;
    if (!tool) return Hands::NoTool;
    return tool->name() == rule.toolName ? Hands::RightTool : Hands::OtherTool;
}

}  // namespace

Hands HandsFor(const CleanableRule& rule) {
    const GameController* gc = GameController::instance;
    if (gc && gc->currentPicketItem.Get()) return Hands::Item;
    return ToolHands(rule);
}

void SetOutline(engine::GameObject& self, bool on) {
    if (engine::Outline* o = self.GetComponent<engine::Outline>()) o->SetEnabled(on);
}

Hands Hover(engine::GameObject& self, const CleanableRule& rule) {
    const Hands hands = HandsFor(rule);
    if (hands == Hands::Item) return hands;
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", self.name())) {
        if (hands == Hands::RightTool) {
            ui->DisplayHoverObjectName(rule.hoverRightTool, true, HoverInstructionType::General);
            ui->OnChangeInteraction(0, true);
        } else {
            ui->DisplayHoverObjectName(hands == Hands::NoTool ? rule.hoverNoTool : rule.hoverOtherTool, true,
                                       HoverInstructionType::Tools);
        }
    }
    SetOutline(self, true);
    return hands;
}

void HoverCaption(engine::GameObject& self, const std::string& caption) {
    if (UIController* ui = UIController::InstanceFor("DisplayHoverObjectName", self.name())) {
        ui->DisplayHoverObjectName(caption, true, HoverInstructionType::Unknown);
        ui->OnChangeInteraction(0, true);
    }
    SetOutline(self, true);
}

bool TapWithRightTool(const CleanableRule& rule) {
    const Hands hands = ToolHands(rule);
    if (hands == Hands::RightTool) return true;
    const std::string& toast = hands == Hands::NoTool ? rule.tapNoTool : rule.tapOtherTool;
    if (UIController* ui = UIController::InstanceFor("DisplayInstructions", toast)) ui->DisplayInstructions(toast);
    return false;
}

void Puff(engine::GameObject& self) {
    if (PlayerInteraction* hand = PlayerInteraction::instance)
        hand->MoveDustParticle(&self);
    else
        LogSkipped("PlayerInteraction", "MoveDustParticle", self.name());
}

void HideWithPulse(engine::GameObject& self) {
    self.SetActive(false);
    engine::Haptics::Light();
}

}  // namespace game::cleaning

namespace game {
namespace {

// The dust bin's and the mop's cleanables: the puff, hidden, a pulse.
void Clear(engine::GameObject& self) {
    cleaning::Puff(self);
    cleaning::HideWithPulse(self);
}

void Touched(const engine::GameObject& self) { engine::Debug::Log(self.name() + " Interacted"); }

}  // namespace

void DustBinTrash::OnHoverItems() { cleaning::Hover(gameObject(), cleaning::TrashRule()); }
void DustBinTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void DustBinTrash::OnInteract() {
    if (cleaning::TapWithRightTool(cleaning::TrashRule())) Clear(gameObject());
}

void RemovableTrash::OnHoverItems() { cleaning::Hover(gameObject(), cleaning::RemovableTrashRule()); }
void RemovableTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void RemovableTrash::OnInteract() {
    if (cleaning::TapWithRightTool(cleaning::RemovableTrashRule())) Clear(gameObject());
}

void MopTrash::OnHoverItems() { cleaning::Hover(gameObject(), cleaning::StainRule()); }
void MopTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void MopTrash::OnInteract() {
    Touched(gameObject());
    if (cleaning::TapWithRightTool(cleaning::StainRule())) Clear(gameObject());
}

void RemovableDust::OnHoverItems() { cleaning::Hover(gameObject(), cleaning::RemovableDustRule()); }
void RemovableDust::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void RemovableDust::OnInteract() {
    Touched(gameObject());
    if (cleaning::TapWithRightTool(cleaning::RemovableDustRule())) Clear(gameObject());
}

void HammerTrash::OnHoverItems() { cleaning::HoverCaption(gameObject(), itemName); }
void HammerTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void HammerTrash::OnInteract() {
    if (cleaning::TapWithRightTool(cleaning::WoodRule())) Clear(gameObject());
}

void RemovableWoods::OnHoverItems() { cleaning::HoverCaption(gameObject(), itemName); }
void RemovableWoods::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void RemovableWoods::OnInteract() {
    if (cleaning::TapWithRightTool(cleaning::WoodRule())) Clear(gameObject());
}

}  // namespace game
