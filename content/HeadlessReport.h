#pragma once
// What the headless runner prints about the menu start-up.
#include <optional>
#include <string>
#include <vector>

namespace content {

// The loading screen's state as one line ("loading: Loading Files", "loading screen
// off"); Poll gives it when it differs from the last one given.
class LoadingScreenWatch {
public:
    std::optional<std::string> Poll();

private:
    std::string last_;
};

// The tutorial as the player reads it: the quest card's heading and text and the
// instruction box's line, each given when it changes ("tutorial quest: ...",
// "tutorial instruction: ..."); a text that goes away gives nothing.
class TutorialTextWatch {
public:
    std::vector<std::string> Poll();

private:
    std::string quest_, instruction_;
};

// "cash 7200, blitz 100, level 1, XP 0", or why there is no profile.
std::string ProfileSummary();

}  // namespace content
