#include "play/GameScenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/media/Window.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "content/GameWorld.h"
#include "engine/ui/UiProbe.h"
#include "hud/MainMenu.h"
#include "play/DataFolderCheck.h"
#include "play/HeadlessRunner.h"
#include "play/LocalProbe.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"

namespace play {
namespace {

constexpr const char* kPlayButton = "PlayBtn";
// Menu pop-ups a player closes before pressing play: the panel and its button.
constexpr const char* kMenuPopups[][2] = {{"NoInternetPanel", "ContinueBtn"}, {"QualityPanel", "QualityCloseBtn"}};

bool MenuReady() {
    const auto* menu = engine::FindObjectOfType<game::MainMenu>();
    return menu && menu->menuShown() && game::GameManager::instance && game::GameManager::instance->isDataLoaded &&
           !engine::SceneManager::isLoadPending();
}

// A fresh folder for one run's saves, removed afterwards; empty when none could be made.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (base / "sortline-scenario-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string GameRig::NotReadyReason() const {
    const game::GameController* gc = game::GameController::instance;
    if (engine::SceneManager::GetActiveScene().buildIndex() != content::kGameWorldSceneIndex || !gc)
        return "the game world is not loaded";
    if (!gc->gameStarted) return "the game world has not started yet";
    return NamedPlayerRig::NotReadyReason();
}

bool WaitForMenu(ScenarioDriver& driver, double seconds) {
    return driver.RunUntil(seconds, [] {
        const auto* menu = engine::FindObjectOfType<game::MainMenu>();
        return menu && menu->menuShown();
    });
}

std::string EnterGameWorld(ScenarioDriver& driver) {
    if (!driver.RunUntil(60.0, MenuReady)) return "the menu did not finish loading within 60.00 s";
    for (const auto& [panelName, buttonName] : kMenuPopups) {
        engine::GameObject* panel = engine::UiProbe::FindByName(panelName);
        engine::Transform* button = panel && panel->activeInHierarchy() ? panel->transform().Find(buttonName) : nullptr;
        if (!button) continue;
        const std::string path = engine::UiProbe::PathOf(button->gameObject());
        driver.Print("  " + std::string(panelName) + " is shown; pressing " + buttonName);
        if (std::string why = driver.PressWidget(path, 5.0); !why.empty()) return "could not close " + std::string(panelName) + ": " + why;
    }
    driver.Print("  menu shown; pressing play");
    if (std::string why = driver.PressWidget(kPlayButton, 5.0); !why.empty()) return "could not press play: " + why;
    if (!driver.RunUntil(120.0, [] {
            const game::GameController* gc = game::GameController::instance;
            return gc && gc->gameStarted;
        }))
        return "the game world did not start within 120.00 s of pressing play";
    return {};
}

void EnableRestart(ScenarioDriver& driver, std::optional<HeadlessSession>& session, std::optional<int> seed,
                   engine::Platform* platform) {
    // The process ending and starting again: the session leaves (saving as on going to the
    // background), every object and engine system goes with it, the preference store is
    // read back from its file and a fresh session plays from the menu.
    driver.SetRestart([&session, seed, platform](ScenarioDriver& d) {
        d.LetGo();
        d.Print("  the game stops (saving as a player leaving it) and starts again on the same data folder");
        session.reset();
        engine::PlayerPrefs::Reload();
        session.emplace(seed, platform);
        d.Rebind(session->engine());
        return EnterGameWorld(d);
    });
}

int RunScenarioFile(const Options& options, engine::Platform* platform) {
    const auto text = engine::Files::ReadAll(options.scenario, 1u << 20);
    if (!text) {
        std::fprintf(stderr, "sortline: cannot read the scenario file %s\n", options.scenario.c_str());
        return 2;
    }
    const ParseResult parsed = ParseScenario(*text, options.scenario);
    if (!parsed.scenario) {
        std::fprintf(stderr, "%s", parsed.Describe(options.scenario).c_str());
        return 2;
    }
    const Scenario& scenario = *parsed.scenario;

    // A scenario never touches the player's own saves unless a folder is given.
    ScratchFolder scratch;
    if (options.dataDir.empty() && scratch.path().empty()) {
        std::fprintf(stderr, "sortline: no scratch folder for the scenario's saves; give one with --data-dir\n");
        return 2;
    }
    engine::Application::SetPersistentDataPath(options.dataDir.empty() ? scratch.path() : options.dataDir);
    std::string folder;
    if (const std::string why = CurrentDataFolderProblem(folder); !why.empty()) {
        std::fprintf(stderr, "sortline: cannot use the data folder %s: %s\n", folder.c_str(), why.c_str());
        return 2;
    }
    PrintLogLines(true);
    std::printf("sortline %s (%s), %s\n", engine::Application::version().c_str(), platform ? "window" : "headless",
                options.seed ? ("seed " + std::to_string(*options.seed)).c_str() : "default seed");
    std::printf("data folder: %s\n", options.dataDir.empty() ? "a fresh scratch folder" : options.dataDir.c_str());
    if (scenario.profile.any()) {
        if (std::string why = WriteStartingProfile(scenario.profile); !why.empty()) {
            std::fprintf(stderr, "sortline: %s\n", why.c_str());
            return 2;
        }
        std::printf("starting profile: %s\n", DescribeProfile(scenario.profile).c_str());
    }
    if (std::string why = WriteScenarioSettings(scenario); !why.empty()) {
        std::fprintf(stderr, "sortline: %s\n", why.c_str());
        return 2;
    }

    std::optional<LocalProbe> probe;
    if (scenario.online) {
        probe.emplace();
        if (probe->url().empty()) {
            std::fprintf(stderr, "sortline: no local page for the connectivity probe of an 'online' scenario\n");
            return 2;
        }
        engine::Settings::Current().SetString("web.connectivityProbeUrl", probe->url());
        std::printf("online: the connectivity probe is answered on this machine\n");
    }

    if (!scenario.adsProfile.empty()) {
        // Unit ids (and the revenue reports' key) of this machine's own ad services: nothing
        // is asked of a real network.
        engine::Settings& settings = engine::Settings::Current();
        settings.SetString("ads.profile", scenario.adsProfile);
        for (const char* key : {"ads.firstNetwork.appKey", "ads.firstNetwork.bannerUnitId",
                                "ads.firstNetwork.interstitialUnitId", "ads.firstNetwork.rewardedUnitId",
                                "ads.secondNetwork.sdkKey", "ads.secondNetwork.interstitialUnitId",
                                "ads.secondNetwork.rewardedUnitId", "attribution.androidKey"})
            settings.SetString(key, std::string("local-") + (std::strrchr(key, '.') + 1));
        std::printf("ads: the local ad services answer '%s'\n", scenario.adsProfile.c_str());
    }

    RunResult result;
    {
        std::optional<HeadlessSession> session;
        session.emplace(options.seed, platform);
        GameRig rig;
        ScenarioDriver driver(session->engine(), rig, [](const std::string& line) { std::puts(line.c_str()); },
                              1.0 / options.frameRate);
        if (platform) {
            // The scenario plays; the window only shows it, until it is closed.
            platform->input->SetPlayerControl(false);
            engine::IWindow* window = platform->window.get();
            driver.SetStop([window] { return window->closeRequested(); }, "the window was closed");
        }
        EnableRestart(driver, session, options.seed, platform);
        if (std::string why = EnterGameWorld(driver); !why.empty()) {
            std::printf("scenario FAILED before its first step: %s\n", why.c_str());
            result.passed = false;
        } else {
            result = driver.Run(scenario);
        }
    }
    engine::Debug::SetSink(engine::Debug::DefaultSink());
    return result.passed ? 0 : 1;
}

}  // namespace play
