#include <charconv>
#include <cmath>

#include "play/Scenario.h"
#include "play/StartingProfile.h"

namespace play {
namespace {

constexpr const char* kSteps = "walk, look, tap, press, hold, release, wait, expect or profile";

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Token> tokens;
    std::string source;
    std::string error;  // set when the line cannot be split into words
};

// Splits a line into words and "quoted texts"; a # outside quotes starts a comment.
Line Tokenize(std::string_view raw, int number) {
    Line line;
    line.number = number;
    size_t i = 0;
    size_t end = raw.size();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '#') {
            end = i;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            const size_t close = raw.find('"', i + 1);
            if (close == std::string_view::npos) {
                line.error = "a quoted text is not closed";
                return line;
            }
            t.text = std::string(raw.substr(i + 1, close - i - 1));
            t.quoted = true;
            i = close + 1;
        } else {
            const size_t stop = raw.find_first_of(" \t\r\"#", i);
            t.text = std::string(raw.substr(i, stop == std::string_view::npos ? std::string_view::npos : stop - i));
            i = stop == std::string_view::npos ? raw.size() : stop;
        }
        line.tokens.push_back(std::move(t));
    }
    std::string_view src = raw.substr(0, end);
    while (!src.empty() && (src.back() == ' ' || src.back() == '\t' || src.back() == '\r')) src.remove_suffix(1);
    while (!src.empty() && (src.front() == ' ' || src.front() == '\t')) src.remove_prefix(1);
    line.source = std::string(src);
    return line;
}

bool ParseDouble(std::string_view s, double& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Reads the words of one step in order and remembers the first problem.
class Reader {
public:
    explicit Reader(const Line& line) : tokens_(line.tokens) {}

    bool done() const { return at_ >= tokens_.size(); }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // The next token is this keyword (not quoted); consumes it.
    bool Accept(std::string_view word) {
        if (done() || tokens_[at_].quoted || tokens_[at_].text != word) return false;
        ++at_;
        return true;
    }
    bool Expect(std::string_view word, std::string_view after) {
        if (Accept(word)) return true;
        Fail(std::string(after) + " must be followed by '" + std::string(word) + "'");
        return false;
    }
    // A name: one quoted text or one bare word.
    std::optional<std::string> Name(std::string_view what) {
        if (done()) {
            Fail("missing " + std::string(what));
            return std::nullopt;
        }
        const Token& t = tokens_[at_++];
        if (t.text.empty()) {
            Fail(std::string(what) + " is empty");
            return std::nullopt;
        }
        return t.text;
    }
    std::optional<Token> Next(std::string_view what) {
        if (done()) {
            Fail("missing " + std::string(what));
            return std::nullopt;
        }
        return tokens_[at_++];
    }
    // "2", "2.5", "2s" or "2 s"; 0 or more.
    std::optional<double> Seconds(std::string_view what) {
        if (done()) {
            Fail("missing " + std::string(what) + " (a number of seconds)");
            return std::nullopt;
        }
        const std::string raw = tokens_[at_].text;
        const bool quoted = tokens_[at_].quoted;
        std::string text = raw;
        ++at_;
        if (!quoted && text.size() > 1 && text.back() == 's') text.pop_back();
        else Accept("s");
        double v = 0;
        if (quoted || !ParseDouble(text, v) || v < 0) {
            Fail(std::string(what) + " must be a number of seconds of 0 or more, not '" + raw + "'");
            return std::nullopt;
        }
        return v;
    }
    // An optional "within N s" at the end.
    void Within(Step& step) {
        if (!Accept("within")) return;
        if (auto s = Seconds("'within'")) step.within = *s;
    }
    void End() {
        if (!done() && !failed())
            Fail("unexpected '" + tokens_[at_].text + "' at the end of the step");
    }

private:
    const std::vector<Token>& tokens_;
    size_t at_ = 0;
    std::string error_;
};

void ParseExpect(Reader& r, Step& step) {
    auto word = r.Next("what to expect (" "caption, toast, progress, cash, blitz, xp, level, health, clock or day)");
    if (!word) return;
    auto display = word->quoted ? std::nullopt : DisplayNamed(word->text);
    if (!display) {
        r.Fail("cannot expect '" + word->text +
               "'; a scenario can expect caption, toast, progress, cash, blitz, xp, level, health, clock or day");
        return;
    }
    step.display = *display;
    if (r.Accept("nothing")) {
        step.match = Step::Match::Nothing;
    } else {
        if (r.Accept("contains")) step.match = Step::Match::Contains;
        auto text = r.Next("the text to expect (in quotes), or 'nothing'");
        if (!text) return;
        if (!text->quoted && text->text == "within") {
            r.Fail("missing the text to expect (in quotes), or 'nothing'");
            return;
        }
        step.text = text->text;
    }
    r.Within(step);
}

// A profile line: pairs of "cash N", "xp N", "level N", "tutorial complete|new".
void ParseProfile(Reader& r, StartingProfile& p) {
    if (r.done()) r.Fail("profile needs at least one of cash, xp, level or tutorial");
    while (!r.done() && !r.failed()) {
        auto key = r.Next("a profile field");
        if (!key) return;
        if (key->text == "tutorial" && !key->quoted) {
            if (r.Accept("complete")) p.tutorialComplete = true;
            else if (r.Accept("new")) p.tutorialComplete = false;
            else r.Fail("tutorial must be followed by 'complete' or 'new'");
            continue;
        }
        std::optional<int>* field = nullptr;
        if (!key->quoted && key->text == "cash") field = &p.cash;
        if (!key->quoted && key->text == "xp") field = &p.xp;
        if (!key->quoted && key->text == "level") field = &p.level;
        if (!field) {
            r.Fail("unknown profile field '" + key->text + "'; a profile sets cash, xp, level or tutorial");
            return;
        }
        auto value = r.Next("the value of " + key->text);
        if (!value) return;
        int v = 0;
        if (value->quoted || !ParseInt(value->text, v)) {
            r.Fail(key->text + " must be a whole number, not '" + value->text + "'");
            return;
        }
        if ((key->text == "level" && v < 1) || (key->text == "xp" && v < 0)) {
            r.Fail(key->text + (key->text == "level" ? " must be 1 or more" : " must be 0 or more"));
            return;
        }
        *field = v;
    }
}

}  // namespace

const char* DisplayName(Display d) {
    switch (d) {
        case Display::Caption: return "caption";
        case Display::Toast: return "toast";
        case Display::Progress: return "progress";
        case Display::Cash: return "cash";
        case Display::Blitz: return "blitz";
        case Display::XP: return "xp";
        case Display::Level: return "level";
        case Display::Health: return "health";
        case Display::Clock: return "clock";
        case Display::Day: return "day";
    }
    return "?";
}

std::optional<Display> DisplayNamed(std::string_view word) {
    for (Display d : kAllDisplays)
        if (word == DisplayName(d)) return d;
    return std::nullopt;
}

double DefaultLimit(const Step& step) {
    switch (step.kind) {
        case StepKind::Walk: return 60.0;
        case StepKind::Look: return 10.0;
        case StepKind::Press: return 5.0;
        case StepKind::Tap:
        case StepKind::Hold:
        case StepKind::Release: return 1.0;
        case StepKind::Wait: return step.seconds;
        case StepKind::Expect: return 0.0;
    }
    return 0.0;
}

double LimitOf(const Step& step) { return step.within ? *step.within : DefaultLimit(step); }

std::string ParseResult::Describe(std::string_view name) const {
    std::string out;
    for (const ParseError& e : errors)
        out += std::string(name) + ":" + std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

ParseResult ParseScenario(std::string_view text, std::string name) {
    ParseResult result;
    Scenario scenario;
    scenario.name = std::move(name);
    int number = 0;
    int profileLine = 0;
    int lastLine = 1;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++number;
        const Line line = Tokenize(raw, number);
        if (!line.error.empty()) {
            result.errors.push_back({number, line.error});
            continue;
        }
        if (line.tokens.empty()) continue;
        lastLine = number;

        Reader r(line);
        Step step;
        step.line = number;
        step.source = line.source;
        const Token& head = line.tokens.front();
        const std::string verb = head.quoted ? std::string() : head.text;
        r.Accept(verb);
        bool isStep = true;
        if (verb == "profile") {
            isStep = false;
            if (!scenario.steps.empty()) r.Fail("the profile must come before the first step");
            else ParseProfile(r, scenario.profile);
            profileLine = number;
        } else if (verb == "walk") {
            step.kind = StepKind::Walk;
            if (r.Expect("to", "walk"))
                if (auto n = r.Name("the object to walk to")) step.target = *n;
            r.Within(step);
        } else if (verb == "look") {
            step.kind = StepKind::Look;
            if (r.Expect("at", "look"))
                if (auto n = r.Name("the object to look at")) step.target = *n;
            r.Within(step);
        } else if (verb == "tap") {
            step.kind = StepKind::Tap;
        } else if (verb == "press") {
            step.kind = StepKind::Press;
            if (auto n = r.Name("the HUD button to press")) step.target = *n;
            r.Within(step);
        } else if (verb == "hold" || verb == "release") {
            step.kind = verb == "hold" ? StepKind::Hold : StepKind::Release;
            if (!r.Accept("interact")) r.Fail(verb + " must be followed by 'interact'");
        } else if (verb == "wait") {
            step.kind = StepKind::Wait;
            if (auto s = r.Seconds("wait")) step.seconds = *s;
        } else if (verb == "expect") {
            step.kind = StepKind::Expect;
            ParseExpect(r, step);
        } else {
            r.Fail("unknown step '" + head.text + "'; a line is " + kSteps);
        }
        r.End();
        if (r.failed()) {
            result.errors.push_back({number, r.error()});
            continue;
        }
        if (isStep) scenario.steps.push_back(std::move(step));
    }
    if (profileLine)
        if (std::string problem = ProfileProblem(scenario.profile); !problem.empty())
            result.errors.push_back({profileLine, problem});
    if (result.errors.empty() && scenario.steps.empty()) result.errors.push_back({lastLine, "the scenario has no steps"});
    if (result.errors.empty()) result.scenario = std::move(scenario);
    return result;
}

}  // namespace play
