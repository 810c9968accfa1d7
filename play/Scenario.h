#pragma once
// A scenario: a plain text script of what a player does and expects to see, one step a
// line. The format is described in README.md ("Scenarios").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// What the player sees that a scenario can expect.
enum class Display { Caption, Toast, Progress, Cash, Blitz, XP, Level, Health, Clock, Day };

// Every display in the order the driver reports them.
inline constexpr Display kAllDisplays[] = {Display::Caption, Display::Toast, Display::Progress,
                                           Display::Cash,    Display::Blitz, Display::XP,
                                           Display::Level,   Display::Health, Display::Clock,
                                           Display::Day};

// The scenario word for a display ("caption", "cash", ...).
const char* DisplayName(Display d);
std::optional<Display> DisplayNamed(std::string_view word);

enum class StepKind { Walk, Look, Tap, Press, Hold, Release, Wait, Expect };

struct Step {
    StepKind kind = StepKind::Wait;
    int line = 0;            // 1-based line in the file
    std::string source;      // the line as written, without its comment
    std::string target;      // object (walk, look) or widget (press) name
    double seconds = 0.0;    // wait: how long
    std::optional<double> within;  // time limit given with "within N s"
    // expect
    Display display = Display::Caption;
    enum class Match { Exactly, Contains, Nothing } match = Match::Exactly;
    std::string text;
};

// Written into the data folder before the game starts; unset fields keep a new
// profile's values.
struct StartingProfile {
    std::optional<int> cash;
    std::optional<int> xp;
    std::optional<int> level;
    std::optional<bool> tutorialComplete;
    bool any() const { return cash || xp || level || tutorialComplete; }
};

struct Scenario {
    std::string name;  // file name, for messages
    StartingProfile profile;
    std::vector<Step> steps;
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct ParseResult {
    std::optional<Scenario> scenario;  // set when there were no errors
    std::vector<ParseError> errors;
    // "name:line: message" per error, one a line.
    std::string Describe(std::string_view name) const;
};

ParseResult ParseScenario(std::string_view text, std::string name);

// A step's default time limit when it gives none (seconds; 0 means "now").
double DefaultLimit(const Step& step);
double LimitOf(const Step& step);

}  // namespace play
