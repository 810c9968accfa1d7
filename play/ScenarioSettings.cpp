// A scenario's settings lines, written into the data folder's settings file before the
// game starts, as a player would edit the file.
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "play/StartingProfile.h"

namespace play {

std::string WriteScenarioSettings(const Scenario& scenario) {
    if (scenario.settings.empty()) return {};
    engine::Settings file(std::filesystem::path(engine::Application::persistentDataPath()) /
                          std::string(engine::Settings::kFileName));
    file.Load();  // the defaults first, so the file holds every key
    for (const auto& [key, value] : scenario.settings) file.SetString(key, value);
    if (!file.Save()) return "cannot write the settings file " + file.path().string();
    engine::Settings::ResetCurrent();
    return {};
}

}  // namespace play
