#include "content/HeadlessPlaythrough.h"

#include "content/MenuScene.h"
#include "hud/MainMenu.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "warehouse/ParcelManager.h"

namespace content {
namespace {
constexpr int kGameWorldIndex = 1;

bool MenuReady() {
    auto* start = engine::FindObjectOfType<game::MainMenu>();
    return start && start->menuShown() && game::GameManager::instance && game::GameManager::instance->isDataLoaded;
}

bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel.Get() && panel.Get()->activeInHierarchy(); }

// Closes one open first-run panel of the menu, as its button would; false when none is open.
bool DismissFirstRunPanel(std::vector<std::string>& out) {
    game::GameManager* gm = game::GameManager::instance;
    if (gm && Shown(gm->noInternetPanel)) {
        out.push_back("no internet: continue in English");
        gm->OnContinueFailedFetching();
        return true;
    }
    auto* start = engine::FindObjectOfType<game::MainMenu>();
    if (start && Shown(start->qualityPanel)) {
        out.push_back("quality panel: keep the recommended quality");
        start->OnCloseQltyPnael();
        return true;
    }
    return false;
}

bool GameStarted() {
    const game::GameController* gc = game::GameController::instance;
    return gc && gc->gameStarted && game::UIController::instance;
}
}  // namespace

std::vector<std::string> HeadlessPlaythrough::Poll() {
    std::vector<std::string> out;
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    switch (phase_) {
        case Phase::Menu:
            // The first-run panels cover the play button; a player closes them first.
            if (scene == kMenuSceneIndex && MenuReady() && DismissFirstRunPanel(out)) break;
            if (scene == kMenuSceneIndex && MenuReady() && !engine::SceneManager::isLoadPending()) {
                // The player's play button: a waiting message, then the game world.
                out.push_back("play: loading the game world");
                engine::FindObjectOfType<game::MainMenu>()->OnPressPlay();
                phase_ = Phase::EnteringGame;
            }
            break;
        case Phase::EnteringGame:
            if (scene == kGameWorldIndex && GameStarted()) {
                out.push_back("game started: HUD live");
                playStart_ = engine::Time::timeAsDouble();
                phase_ = Phase::Playing;
            }
            break;
        case Phase::Playing:
            if (engine::Time::timeAsDouble() - playStart_ >= playSeconds_) {
                out.push_back("home: saving and going back to the menu");
                game::UIController::instance->OnPressHome();
                phase_ = Phase::GoingHome;
            }
            break;
        case Phase::GoingHome:
            if (scene == kMenuSceneIndex && !engine::SceneManager::isLoadPending()) {
                out.push_back("back in the menu");
                hud_.clear();
                phase_ = Phase::BackInMenu;
            }
            break;
        case Phase::BackInMenu:
            break;
    }
    if (phase_ == Phase::Playing || phase_ == Phase::GoingHome) WatchHud(out);
    return out;
}

void HeadlessPlaythrough::WatchHud(std::vector<std::string>& out) {
    const game::UIController* ui = game::UIController::instance;
    if (!ui) return;
    const std::pair<const char*, const engine::Ref<engine::Text>*> watched[] = {
        {"toast", &ui->instructionsText},       {"cash", &ui->CashText},   {"blitz", &ui->BlitzText},
        {"xp", &ui->XPText},                    {"health", &ui->healthText},
        {"saving", &ui->savingNotificationText}, {"popup", &ui->notificationText},
    };
    // The progress line is the first child of its box; clock and weekday are the day's.
    engine::Ref<engine::Text> progress, clock, day;
    if (const engine::GameObject* box = ui->gameProgressContainer.Get(); box && box->transform().childCount() > 0)
        progress = box->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    if (const game::ParcelManager* pm = game::ParcelManager::instance) {
        clock = pm->timeDisplay;
        day = pm->dayDisplay;
    }
    const std::pair<const char*, const engine::Ref<engine::Text>*> dayWatched[] = {
        {"progress", &progress}, {"clock", &clock}, {"day", &day}};
    auto report = [&](const char* label, const engine::Ref<engine::Text>& ref) {
        const engine::Text* t = ref.Get();
        const std::string now = t && t->gameObject().activeInHierarchy() ? t->visibleText() : "";
        std::string& last = hud_[label];
        if (now == last) return;
        last = now;
        if (!now.empty()) out.push_back(std::string("hud ") + label + ": " + now);
    };
    for (const auto& [label, ref] : dayWatched) report(label, *ref);
    for (const auto& [label, ref] : watched) report(label, *ref);
}

}  // namespace content
