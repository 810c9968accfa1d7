#pragma once
// A scenario: a plain text script of what a player does and expects to see, one step a
// line, with blocks that repeat or choose steps by what the player sees. The format is
// described in README.md ("Scenarios").
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace play {

// What the player sees that a scenario can expect.
enum class Display { Caption, Toast, Progress, Cash, Blitz, XP, Level, Health, Clock, Day, Tutorial };

// Every display in the order the driver reports them.
inline constexpr Display kAllDisplays[] = {Display::Caption, Display::Toast, Display::Progress,
                                           Display::Cash,    Display::Blitz, Display::XP,
                                           Display::Level,   Display::Health, Display::Clock,
                                           Display::Day,     Display::Tutorial};

// The scenario word for a display ("caption", "cash", ...).
const char* DisplayName(Display d);
std::optional<Display> DisplayNamed(std::string_view word);

// How a shown text is matched: whole, in part, or empty.
enum class Match { Exactly, Contains, Nothing };

// Something the player can see that holds or not, now.
struct Condition {
    enum class Kind {
        Display,   // what a HUD display shows
        Sees,      // a picture or world text on the aimed object
        Variable,  // a text read earlier
        Number,    // the first number of a text read earlier
        Any,       // an object by name prefix, optionally inside an area
        Count,     // how many such objects there are, compared with a number
        Highlighted,  // the tutorial's overlay uncovers a button
        Marked,       // the tutorial's pointer marks a solid object
    };
    // Number: how the first number of `variable` compares; Count: how the count does.
    enum class Compare { Less, AtMost, Equal, AtLeast, Greater, InsideRange, OutsideRange };

    Kind kind = Kind::Display;
    bool negated = false;  // "not"
    Display display = Display::Caption;
    Match match = Match::Exactly;
    std::string text;      // the text matched; Any, Count: the name prefix
    std::string variable;  // Variable, Number
    Compare compare = Compare::Equal;
    std::optional<double> number;  // Number: the figure compared with...
    std::string other;             // ...else this variable's first number, or its first "a-b" range
    std::string area;              // Any, Count: the area's object (trigger volumes, rack, shelf), "" for anywhere
};

enum class StepKind { Walk, Look, Tap, Press, Hold, Release, Wait, Expect, Read, If, Repeat, Restart, Network };

struct Step {
    StepKind kind = StepKind::Wait;
    int line = 0;            // 1-based line in the file
    std::string source;      // the line as written, without its comment
    std::string target;      // object (walk, look) or widget (press) name; read: the object or prefix;
                             // network: "online" or "offline"
    double seconds = 0.0;    // wait: how long
    std::optional<double> within;  // time limit given with "within N s"
    // walk, look: how the object is chosen; Marked is the one the tutorial's pointer marks
    // (press: the button its cut-out uncovers)
    enum class Pick { Named, Nearest, It, Marked } pick = Pick::Named;
    std::string area;  // nearest: the trigger volume it must lie in, "" for anywhere
    bool tapOn = false;  // tap: on an object as the topmost camera shows it, not the view's middle
    // expect, if, repeat
    Condition condition;
    // read
    enum class ReadFrom { Object, Display, SeesPrefix, SeesContains } from = ReadFrom::Object;
    std::string variable;
    Display display = Display::Caption;
    // if: body then else; repeat: body
    std::vector<Step> body;
    std::vector<Step> orElse;
};

// Written into the data folder before the game starts; unset fields keep a new
// profile's values.
struct StartingProfile {
    std::optional<int> cash;
    std::optional<int> xp;
    std::optional<int> level;
    std::optional<int> health;
    std::optional<bool> tutorialComplete;
    bool any() const { return cash || xp || level || health || tutorialComplete; }
};

struct Scenario {
    std::string name;  // file name, for messages
    StartingProfile profile;
    // The device is online: the run answers the connectivity probe on this machine.
    bool online = false;
    // "ads fill|nofill|offline|flaky": the local ad services get ad units and answer so.
    std::string adsProfile;
    // Text values written into the settings file before the game starts, in order.
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<Step> steps;
};

// Steps written in the file, those inside blocks and the block lines themselves included.
size_t CountSteps(const std::vector<Step>& steps);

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

// The first number in a text ("12 KG" is 12), and its first range "a-b" ("Books 2-6 KG"
// is 2 to 6, smaller first); digits with an optional decimal point.
std::optional<double> FirstNumber(std::string_view text);
struct NumberRange {
    double low = 0.0;
    double high = 0.0;
};
std::optional<NumberRange> FirstRange(std::string_view text);

}  // namespace play
