#include "content/HeadlessReport.h"

#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"

namespace content {

std::optional<std::string> LoadingScreenWatch::Poll() {
    std::string now;
    const game::GameManager* gm = game::GameManager::instance;
    const engine::Image* panel = gm ? gm->loadingPanel.Get() : nullptr;
    if (!panel) {
        now = "no loading screen";
    } else if (panel->gameObject().activeInHierarchy()) {
        const engine::Text* text = gm->loadingIns.Get();
        now = "loading: " + (text ? text->text() : std::string());
    } else {
        now = "loading screen off";
    }
    if (now == last_) return std::nullopt;
    last_ = now;
    return now;
}

namespace {
// The visible text of a widget, "" while it is hidden.
std::string Shown(const engine::Ref<engine::Text>& ref) {
    const engine::Text* t = ref.Get();
    return t && t->gameObject().activeInHierarchy() ? t->visibleText() : std::string();
}
}  // namespace

std::vector<std::string> TutorialTextWatch::Poll() {
    std::vector<std::string> out;
    std::string quest, instruction;
    if (const game::UIController* ui = game::UIController::instance) {
        const std::string heading = Shown(ui->questHeadingTxt), text = Shown(ui->questInstructionTxt);
        if (!text.empty()) quest = heading.empty() ? text : heading + ": " + text;
    }
    if (const game::GameTutorialManager* t = game::GameTutorialManager::instance) instruction = Shown(t->overlayInstructionTxt);
    if (quest != quest_) {
        quest_ = quest;
        if (!quest.empty()) out.push_back("tutorial quest: " + quest);
    }
    if (instruction != instruction_) {
        instruction_ = instruction;
        if (!instruction.empty()) out.push_back("tutorial instruction: " + instruction);
    }
    return out;
}

std::string ProfileSummary() {
    const game::PlayerDataManager* profile = game::PlayerDataManager::instance;
    if (!profile) return "no player profile";
    if (!profile->isDataInitialized) return "player profile not loaded yet";
    const game::PlayerData& p = profile->playerData;
    return "cash " + std::to_string(p.playerCash) + ", blitz " + std::to_string(p.playerBlitz) + ", level " +
           std::to_string(p.playerLevel) + ", XP " + std::to_string(p.playerXP);
}

}  // namespace content
