#include "play/StartingProfile.h"

#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/storage/Files.h"

namespace play {
namespace {

// The tutorial's own record; the game marks the tutorial complete from the profile when
// it is missing.
constexpr const char* kTutorialRecord = "TutorialData";

game::PlayerData ProfileData(const StartingProfile& p) {
    game::PlayerData data;
    if (p.cash) data.playerCash = *p.cash;
    if (p.xp) data.playerXP = *p.xp;
    if (p.level) data.playerLevel = *p.level;
    if (p.health) data.playerHealth = *p.health;
    return data;
}

bool PlayedBefore(const game::PlayerData& d) { return d.playerXP > 0 || d.playerCash <= 6999; }

}  // namespace

std::string ProfileProblem(const StartingProfile& profile) {
    if (!profile.tutorialComplete) return {};
    const bool played = PlayedBefore(ProfileData(profile));
    if (*profile.tutorialComplete && !played)
        return "a profile with the tutorial complete needs xp above 0 or cash of 6999 or less "
               "(the game takes only such a profile as played before)";
    if (!*profile.tutorialComplete && played)
        return "a profile with a new tutorial needs xp 0 and cash of 7000 or more "
               "(the game takes any other profile as played before and completes the tutorial)";
    return {};
}

std::string WriteStartingProfile(const StartingProfile& profile) {
    if (std::string problem = ProfileProblem(profile); !problem.empty()) return problem;
    if (!game::SerializationManager::Save(ProfileData(profile), game::PlayerDataManager::kRecordName))
        return "the profile could not be written to " +
               game::SerializationManager::CurrentPath(game::PlayerDataManager::kRecordName);
    if (profile.tutorialComplete &&
        !engine::Files::Delete(game::SerializationManager::CurrentPath(kTutorialRecord)))
        return "the old tutorial record could not be removed";
    return {};
}

std::string DescribeProfile(const StartingProfile& p) {
    std::string out;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
    if (p.cash) add("cash " + std::to_string(*p.cash));
    if (p.xp) add("xp " + std::to_string(*p.xp));
    if (p.level) add("level " + std::to_string(*p.level));
    if (p.health) add("health " + std::to_string(*p.health));
    if (p.tutorialComplete) add(std::string("tutorial ") + (*p.tutorialComplete ? "complete" : "new"));
    return out;
}

}  // namespace play
