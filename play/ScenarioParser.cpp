/*
 * Turns the text of a scenario into a tree of steps, or into a list of errors with their line
 * numbers. Each line is cut into tokens, a Reader walks over them, and the branch for the line's
 * first word fills a Step; open blocks wait on a stack until their 'end'. What earlier lines read
 * or chose is carried along in Known, so a later line can be checked against it. A bad line does
 * not stop the parse, but one error anywhere withholds the scenario. The rest serves a running
 * scenario: display names, time limits, and finding numbers and ranges in shown text.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "play/Scenario.h"
#include "play/StartingProfile.h"

namespace play {
namespace {

// Wording for the unknown-step message only. Which words are accepted is decided by the chain of
// comparisons in ParseScenario.
constexpr const char* kSteps =
    "walk, look, tap, press, hold, release, wait, network, expect, read, restart, if, else, end, repeat, profile or "
    "settings";

// The quoted flag is what separates a keyword from a text spelled the same: nothing is a keyword
// after a display, "nothing" in quotes is a text to compare with.
struct Token {
    std::string text;
    bool quoted = false;
};

// Number counts from 1. Source is the line without its comment and outer blanks, kept for the step
// made from it.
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
            // Remembered so that source stops before the comment. A # inside quotes does not get
            // here, because the quoted branch below steps over the whole text at once.
            end = i;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            // There is no escape character, so a quoted text cannot hold a quote itself. Two
            // quotes side by side give an empty token that is still marked quoted.
            const size_t close = raw.find('"', i + 1);
            if (close == std::string_view::npos) {
                line.error = "a quoted text is not closed";
                // Tokens found so far stay in the line but source is still empty, so callers must
                // look at error before anything else.
                return line;
            }
            t.text = std::string(raw.substr(i + 1, close - i - 1));
            t.quoted = true;
            i = close + 1;
        } else {
            // A bare word also ends at a quote or a #, so no blank is needed there: tap#now gives
            // the single word tap. The first character is none of these, so the word has at least
            // one character and the loop moves on.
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

// The whole text must be a number: "2.5" passes and "2.5x" does not. from_chars also reads "inf"
// and "nan", which the isfinite test turns away.
bool ParseDouble(std::string_view s, double& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// A fraction such as "12.5" fails because reading stops at the point, and a value too large for an
// int fails through ec.
bool ParseInt(std::string_view s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Reads the words of one step in order and remembers the first problem.
class Reader {
public:
    // Only a reference to the tokens is kept, so the Line must outlive the Reader.
    explicit Reader(const Line& line) : tokens_(line.tokens) {}

    bool done() const { return at_ >= tokens_.size(); }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    // Keeps the first message and drops later ones, so callers may carry on after a failure
    // without hiding its cause. A line therefore yields at most one error from its Reader.
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // The next token is this keyword (not quoted); consumes it.
    bool Accept(std::string_view word) {
        // Nothing is consumed on a mismatch, which lets callers try one keyword after another on
        // the same token.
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
        // The token is consumed even when it turns out empty. Any bare word will do as a name,
        // keywords included.
        const Token& t = tokens_[at_++];
        if (t.text.empty()) {
            Fail(std::string(what) + " is empty");
            return std::nullopt;
        }
        return t.text;
    }
    // Unlike Name, this lets an empty quoted text through and hands back the quoted flag, for
    // callers that must tell a keyword from a text.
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
        // "2s" loses its s here, while "2 s" has it taken as a token of its own. The size test
        // keeps a lone "s" whole, so it is reported as not being a number.
        if (!quoted && text.size() > 1 && text.back() == 's') text.pop_back();
        else Accept("s");
        double v = 0;
        // The message shows raw rather than text, so the user sees the word as written, with its
        // s.
        if (quoted || !ParseDouble(text, v) || v < 0) {
            Fail(std::string(what) + " must be a number of seconds of 0 or more, not '" + raw + "'");
            return std::nullopt;
        }
        return v;
    }
    // An optional "within N s" at the end.
    void Within(Step& step) {
        // Without the word, step.within stays unset and LimitOf falls back to the default for the
        // kind of step.
        if (!Accept("within")) return;
        if (auto s = Seconds("'within'")) step.within = *s;
    }
    void End() {
        // Leftover words count only on a line that was fine so far. After a failure the reader has
        // usually stopped midway, and what remains says nothing new.
        if (!done() && !failed())
            Fail("unexpected '" + tokens_[at_].text + "' at the end of the step");
    }

private:
    const std::vector<Token>& tokens_;
    size_t at_ = 0;
    std::string error_;
};

// Wording for messages only; ParseCondition decides what is accepted.
constexpr const char* kConditions =
    "caption, toast, progress, cash, blitz, xp, level, health, clock, day, tutorial, sees, number, any, count, "
    "highlighted, marked, not or a variable read earlier";

// Words a condition starts with; no variable takes their names.
bool IsConditionWord(std::string_view word) {
    // These are the words ParseCondition tests before it looks among the variables. A variable
    // with such a name could never be reached there, so a new condition word belongs in both
    // places.
    return DisplayNamed(word) || word == "sees" || word == "number" || word == "any" || word == "count" ||
           word == "not" || word == "highlighted" || word == "marked";
}

bool IsVariableName(std::string_view word) {
    // The cast matters: the cctype functions are undefined for negative values, which a plain char
    // can have for bytes outside ASCII.
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word.front()))) return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// What the lines above have set up: the variables read and whether an object was chosen.
struct Known {
    // Filled in the order of the text, not of the run. A variable read inside an 'if' counts as
    // known after its 'end' even though that branch may not be played, so the driver can still
    // meet one without a value.
    std::set<std::string, std::less<>> variables;
    // Set by a target of 'nearest' or 'marked', cleared by 'restart', and needed by 'it'.
    bool chosen = false;
};

// "TEXT", contains "TEXT" or nothing.
void ParseMatch(Reader& r, Match& match, std::string& text, std::string_view what) {
    if (r.Accept("nothing")) {
        // The text stays empty in this case, so match must be looked at before text.
        match = Match::Nothing;
        return;
    }
    match = r.Accept("contains") ? Match::Contains : Match::Exactly;
    const std::string wanted = "the text " + std::string(what) + " (in quotes), or 'nothing'";
    auto t = r.Next(wanted);
    if (!t) return;
    // In "expect toast within 5" the text is missing. Without this test 'within' would be taken as
    // the text and the 5 reported as a stray word. A quoted "within" is still a valid text.
    if (!t->quoted && t->text == "within") {
        r.Fail("missing " + wanted);
        return;
    }
    text = t->text;
}

std::optional<std::string> KnownVariable(Reader& r, const Known& known, std::string_view what) {
    auto t = r.Next(what);
    if (!t) return std::nullopt;
    // A quoted word is refused even if a variable has that name, since quotes mark plain text.
    if (t->quoted || !known.variables.count(t->text)) {
        r.Fail("'" + t->text + "' is not a variable read by an earlier line");
        return std::nullopt;
    }
    return t->text;
}

void ParseNumber(Reader& r, Condition& c, const Known& known) {
    auto v = KnownVariable(r, known, "the variable whose number is compared");
    if (!v) return;
    c.variable = *v;
    using C = Condition::Compare;
    // The last two entries are only the first half of their operator; the word 'range' is asked
    // for after the lookup.
    static constexpr std::pair<const char*, C> kCompares[] = {{"<", C::Less},     {"<=", C::AtMost},
                                                             {"=", C::Equal},    {">=", C::AtLeast},
                                                             {">", C::Greater},  {"inside", C::InsideRange},
                                                             {"outside", C::OutsideRange}};
    auto op = r.Next("a comparison (<, <=, =, >=, >, inside range or outside range)");
    if (!op) return;
    // A quoted "<" matches no entry, so it ends in the same message as an unknown operator.
    const auto* found = std::find_if(std::begin(kCompares), std::end(kCompares),
                                     [&](const auto& k) { return !op->quoted && op->text == k.first; });
    if (found == std::end(kCompares)) {
        r.Fail("number " + c.variable + " must be followed by <, <=, =, >=, >, inside range or outside range, not '" +
               op->text + "'");
        return;
    }
    c.compare = found->second;
    // A range comes only from a variable, never from numbers in the line: "number price inside
    // range offer" puts price in variable and offer in other.
    if (c.compare == C::InsideRange || c.compare == C::OutsideRange) {
        if (!r.Expect("range", op->text)) return;
        if (auto other = KnownVariable(r, known, "the variable holding the range")) c.other = *other;
        return;
    }
    auto rhs = r.Next("the number to compare with");
    if (!rhs) return;
    double n = 0;
    // A literal is tried first, then a variable. The two cannot be confused: names do not start
    // with a digit, and a variable called inf or nan gets past ParseDouble because only finite
    // values count. A filled other marks a comparison between two variables.
    if (!rhs->quoted && ParseDouble(rhs->text, n)) c.number = n;
    else if (!rhs->quoted && known.variables.count(rhs->text)) c.other = rhs->text;
    else r.Fail("'" + rhs->text + "' is neither a number nor a variable read by an earlier line");
}

// "PREFIX" of an object's name, optionally in "AREA".
void ParsePrefixIn(Reader& r, std::string& prefix, std::string& area) {
    if (auto p = r.Name("the start of the object's name")) prefix = *p;
    // Area stays empty when there is no 'in', which leaves the prefix without a limit to one
    // place.
    if (r.Accept("in"))
        if (auto a = r.Name("the area (a trigger volume's object)")) area = *a;
}

// count "PREFIX" [in "AREA"] OP N: how many objects `any` would find, compared with a whole number.
void ParseCount(Reader& r, Condition& c) {
    ParsePrefixIn(r, c.text, c.area);
    if (r.failed()) return;
    using C = Condition::Compare;
    // The same signs as for numbers but without the ranges, as a count is compared with one number
    // written in the line.
    static constexpr std::pair<const char*, C> kCompares[] = {
        {"<", C::Less}, {"<=", C::AtMost}, {"=", C::Equal}, {">=", C::AtLeast}, {">", C::Greater}};
    auto op = r.Next("a comparison (<, <=, =, >= or >)");
    if (!op) return;
    const auto* found = std::find_if(std::begin(kCompares), std::end(kCompares),
                                     [&](const auto& k) { return !op->quoted && op->text == k.first; });
    if (found == std::end(kCompares)) {
        r.Fail("count \"" + c.text + "\" must be followed by <, <=, =, >= or >, not '" + op->text + "'");
        return;
    }
    c.compare = found->second;
    auto rhs = r.Next("the number to compare the count with");
    if (!rhs) return;
    int n = 0;
    // For example, count "Crate" in "Yard" >= 3 gives text Crate, area Yard, AtLeast and 3. Values
    // such as 2.5, -1 or a variable's name are refused.
    if (rhs->quoted || !ParseInt(rhs->text, n) || n < 0) {
        r.Fail("a count is compared with a whole number of 0 or more, not '" + rhs->text + "'");
        return;
    }
    c.number = n;
}

// A condition; `verb` says which line it is on, for the message about an unknown word.
void ParseCondition(Reader& r, Condition& c, const Known& known, std::string_view verb) {
    while (r.Accept("not")) c.negated = !c.negated;
    // Each 'not' before this point flipped the flag, so two of them cancel out.
    auto head = r.Next("the condition (" + std::string(kConditions) + ")");
    if (!head) return;
    // A quoted word is never a keyword here, so a condition that starts with a quoted text falls
    // through every branch to the error at the bottom.
    const auto display = head->quoted ? std::nullopt : DisplayNamed(head->text);
    if (display) {
        c.kind = Condition::Kind::Display;
        c.display = *display;
        ParseMatch(r, c.match, c.text, "to expect");
    } else if (!head->quoted && head->text == "sees") {
        c.kind = Condition::Kind::Sees;
        ParseMatch(r, c.match, c.text, "to see");
    } else if (!head->quoted && head->text == "number") {
        c.kind = Condition::Kind::Number;
        ParseNumber(r, c, known);
    } else if (!head->quoted && (head->text == "highlighted" || head->text == "marked")) {
        c.kind = head->text == "marked" ? Condition::Kind::Marked : Condition::Kind::Highlighted;
    } else if (!head->quoted && head->text == "any") {
        c.kind = Condition::Kind::Any;
        ParsePrefixIn(r, c.text, c.area);
    } else if (!head->quoted && head->text == "count") {
        c.kind = Condition::Kind::Count;
        ParseCount(r, c);
    } else if (!head->quoted && known.variables.count(head->text)) {
        // Variables are looked up last, after all fixed words; ParseRead refuses names that would
        // be hidden by them.
        c.kind = Condition::Kind::Variable;
        c.variable = head->text;
        ParseMatch(r, c.match, c.text, "to expect");
    } else if (verb == "expect") {
        r.Fail("cannot expect '" + head->text + "'; a scenario can expect " + kConditions);
    } else {
        r.Fail("unknown condition '" + head->text + "' after " + std::string(verb) + "; a condition is " +
               kConditions);
    }
}

// The object of a walk or look: a name, nearest "PREFIX" [in "AREA"], or it.
void ParseTarget(Reader& r, Step& step, Known& known, std::string_view what) {
    if (r.Accept("nearest")) {
        step.pick = Step::Pick::Nearest;
        // Set before the rest of the target is parsed, so a mistake in the prefix does not also
        // make every later 'it' an error.
        known.chosen = true;
        ParsePrefixIn(r, step.target, step.area);
    } else if (r.Accept("marked")) {
        step.pick = Step::Pick::Marked;
        known.chosen = true;
    } else if (r.Accept("it")) {
        step.pick = Step::Pick::It;
        // Checks only that some line above chooses an object, even one in a branch that may not be
        // played.
        if (!known.chosen) r.Fail("'it' is the object an earlier 'walk to nearest', 'look at nearest' or 'tap on nearest' chose, and "
                                  "no line above chooses one");
    } else if (auto n = r.Name(what)) {
        // Pick keeps its default for a plain name. Quotes get round the keywords: walk to "it"
        // goes for an object called it.
        step.target = *n;
    }
}

// read VAR from "OBJECT" | DISPLAY | sees "PREFIX" | sees contains "TEXT"
void ParseRead(Reader& r, Step& step, Known& known) {
    auto var = r.Next("the variable to read into");
    if (!var) return;
    if (var->quoted || !IsVariableName(var->text)) {
        r.Fail("a variable is a word of letters, digits and _, not starting with a digit, not '" + var->text + "'");
        return;
    }
    // Refused here because ParseCondition would take the word as its own condition and never reach
    // the variable.
    if (IsConditionWord(var->text)) {
        r.Fail("'" + var->text + "' cannot name a variable: conditions start with it");
        return;
    }
    step.variable = var->text;
    if (!r.Expect("from", "read " + var->text)) return;
    auto from = r.Next("what to read from (an object's name, a display or sees)");
    if (!from) return;
    const auto display = from->quoted ? std::nullopt : DisplayNamed(from->text);
    if (display) {
        step.from = Step::ReadFrom::Display;
        step.display = *display;
    } else if (!from->quoted && from->text == "sees") {
        // Whether 'contains' follows decides between searching inside texts and matching their
        // start; the same field then holds the text in both cases.
        step.from = r.Accept("contains") ? Step::ReadFrom::SeesContains : Step::ReadFrom::SeesPrefix;
        if (auto t = r.Name(step.from == Step::ReadFrom::SeesContains ? "the text to look for"
                                                                       : "the start of the picture or text"))
            step.target = *t;
    } else if (from->text.empty()) {
        r.Fail("the object to read from is empty");
    } else {
        step.from = Step::ReadFrom::Object;
        step.target = from->text;
    }
    // The name becomes known only if the line was good up to here. After a bad read, later lines
    // that use the variable are reported too.
    if (!r.failed()) known.variables.insert(step.variable);
}

// A profile line: pairs of "cash N", "xp N", "level N", "health N", "tutorial complete|new".
void ParseProfile(Reader& r, StartingProfile& p) {
    if (r.done()) r.Fail("profile needs at least one of cash, xp, level, health or tutorial");
    // Pairs may come in any order, and a field given twice keeps the later value. The loop ends at
    // the first failure, but fields already set stay set.
    while (!r.done() && !r.failed()) {
        auto key = r.Next("a profile field");
        if (!key) return;
        if (key->text == "tutorial" && !key->quoted) {
            if (r.Accept("complete")) p.tutorialComplete = true;
            else if (r.Accept("new")) p.tutorialComplete = false;
            else r.Fail("tutorial must be followed by 'complete' or 'new'");
            continue;
        }
        // Points at the optional to fill, so one piece of code below parses and checks all four
        // numbers. Fields not named in the line keep what they had.
        std::optional<int>* field = nullptr;
        if (!key->quoted && key->text == "cash") field = &p.cash;
        if (!key->quoted && key->text == "xp") field = &p.xp;
        if (!key->quoted && key->text == "level") field = &p.level;
        if (!key->quoted && key->text == "health") field = &p.health;
        if (!field) {
            r.Fail("unknown profile field '" + key->text + "'; a profile sets cash, xp, level, health or tutorial");
            return;
        }
        auto value = r.Next("the value of " + key->text);
        if (!value) return;
        int v = 0;
        if (value->quoted || !ParseInt(value->text, v)) {
            r.Fail(key->text + " must be a whole number, not '" + value->text + "'");
            return;
        }
        // Only limits of a single field are checked here; the profile as a whole goes through
        // ProfileProblem after the last line.
        if ((key->text == "level" && v < 1) || (key->text == "xp" && v < 0)) {
            r.Fail(key->text + (key->text == "level" ? " must be 1 or more" : " must be 0 or more"));
            return;
        }
        // A profile's health of 0 is repaired to 100 on a device's first load.
        if (key->text == "health" && (v < 1 || v > 100)) {
            r.Fail("health must be from 1 to 100");
            return;
        }
        *field = v;
    }
}

}  // namespace

// The one place where the words for displays are spelled. Parsing uses it backwards through
// DisplayNamed, so changing a word here changes what scenarios may write.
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
        case Display::Tutorial: return "tutorial";
    }
    return "?";
}

std::optional<Display> DisplayNamed(std::string_view word) {
    // A display is recognised only if kAllDisplays lists it; a case in DisplayName alone is not
    // enough.
    for (Display d : kAllDisplays)
        if (word == DisplayName(d)) return d;
    return std::nullopt;
}

// Seconds a step gets when its line has no 'within'. A wait is given exactly its own length. The 0
// for a repeat is not met in a parsed scenario, since the parser insists on 'within' there.
double DefaultLimit(const Step& step) {
    switch (step.kind) {
        case StepKind::Walk: return 60.0;
        case StepKind::Look: return 10.0;
        case StepKind::Press: return 5.0;
        case StepKind::Restart: return 120.0;
        case StepKind::Tap:
        case StepKind::Hold:
        case StepKind::Release: return 1.0;
        case StepKind::Wait: return step.seconds;
        case StepKind::Expect:
        case StepKind::Read:
        case StepKind::If:
        case StepKind::Repeat:
        case StepKind::Network: return 0.0;
    }
    return 0.0;
}

// An explicit "within 0" counts as given and is not replaced by the default, because the test is
// on the optional and not on its value.
double LimitOf(const Step& step) { return step.within ? *step.within : DefaultLimit(step); }

std::string ParseResult::Describe(std::string_view name) const {
    std::string out;
    // One line per error in the form name:line: message, for example "shop.txt:7: missing the
    // object to walk to". Without errors the result is empty.
    for (const ParseError& e : errors)
        out += std::string(name) + ":" + std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

size_t CountSteps(const std::vector<Step>& steps) {
    size_t n = 0;
    // A block counts as one step plus everything in both branches: an 'if' with two steps and an
    // 'else' with one gives 4. 'else' and 'end' are not steps. The recursion is as deep as the
    // blocks nest, which the parser bounds.
    for (const Step& s : steps) n += 1 + CountSteps(s.body) + CountSteps(s.orElse);
    return n;
}

namespace {

// A block whose 'end' has not come yet.
struct OpenBlock {
    Step step;
    // Tells whether new steps go to orElse or to body.
    bool inElse = false;
    int elseLine = 0;
    bool broken = false;  // its opening line was bad: it only takes its lines and its end
};

const char* BlockWord(StepKind kind) { return kind == StepKind::If ? "if" : "repeat"; }

// Deeper nesting is no scenario anyone writes; the bound keeps the step tree's recursion small.
constexpr size_t kMaxDepth = 32;

}  // namespace

ParseResult ParseScenario(std::string_view text, std::string name) {
    ParseResult result;
    Scenario scenario;
    scenario.name = std::move(name);
    std::vector<OpenBlock> open;
    // Gives the list that the next finished step belongs to. Call it afresh each time: the
    // reference points into the top of the stack and is no longer valid once a block is pushed or
    // popped.
    auto steps = [&]() -> std::vector<Step>& {
        if (open.empty()) return scenario.steps;
        return open.back().inElse ? open.back().step.orElse : open.back().step.body;
    };
    Known known;
    int number = 0;
    int profileLine = 0;
    int lastLine = 1;
    bool sawStep = false;
    size_t pos = 0;
    // The bound includes the size, so an empty text still gives one empty line and a text ending
    // in a newline gives one more. After the last line pos is set to size + 1, which ends the
    // loop.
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
        // Only lines with words count, so the error for a scenario without steps points at the
        // last line that says something.
        lastLine = number;

        Reader r(line);
        Step step;
        step.line = number;
        step.source = line.source;
        const Token& head = line.tokens.front();
        // A quoted first word becomes an empty verb, which matches no branch and is reported as an
        // unknown step. Accept then consumes nothing, which does no harm on a failed line.
        const std::string verb = head.quoted ? std::string() : head.text;
        r.Accept(verb);
        // Parsing a line and storing it are kept apart: the chain below fills the step and picks a
        // kind, and the switch after it decides what to do with good and bad lines.
        enum class Kind { Step, Profile, Opens, Else, End } lineKind = Kind::Step;
        if (verb == "settings") {
            // settings KEY VALUE: a text value of the settings file, before the game starts.
            lineKind = Kind::Profile;
            auto key = r.Next("the settings key");
            auto value = key ? r.Next("the value of " + key->text) : std::nullopt;
            if (sawStep) r.Fail("settings must come before the first step");
            else if (key && value) scenario.settings.emplace_back(key->text, value->text);
        } else if (verb == "profile") {
            lineKind = Kind::Profile;
            if (sawStep) r.Fail("the profile must come before the first step");
            else ParseProfile(r, scenario.profile);
            // Several profile lines add up in one profile, so a problem with the whole is reported
            // at the last of them.
            profileLine = number;
        } else if (verb == "online") {
            lineKind = Kind::Profile;
            if (sawStep) r.Fail("'online' must come before the first step");
            else scenario.online = true;
        } else if (verb == "ads") {
            lineKind = Kind::Profile;
            auto answer = r.Next("how the ad services answer");
            if (sawStep) r.Fail("'ads' must come before the first step");
            else if (answer && !answer->quoted &&
                     (answer->text == "fill" || answer->text == "nofill" || answer->text == "offline" ||
                      answer->text == "flaky"))
                scenario.adsProfile = answer->text;
            else if (answer)
                r.Fail("ads must be followed by fill, nofill, offline or flaky, not '" + answer->text + "'");
        } else if (verb == "walk") {
            step.kind = StepKind::Walk;
            if (r.Expect("to", "walk")) ParseTarget(r, step, known, "the object to walk to");
            r.Within(step);
        } else if (verb == "look") {
            step.kind = StepKind::Look;
            if (r.Expect("at", "look")) ParseTarget(r, step, known, "the object to look at");
            r.Within(step);
        } else if (verb == "tap") {
            step.kind = StepKind::Tap;
            // A plain tap takes neither a target nor a limit: in "tap within 2" the extra words
            // are left over for End to report.
            if (r.Accept("on")) {
                step.tapOn = true;
                ParseTarget(r, step, known, "the object to tap on");
                r.Within(step);
            }
        } else if (verb == "press") {
            step.kind = StepKind::Press;
            // Marked is used here without a target to mean the highlighted button. In quotes,
            // "highlighted" is a button's name instead.
            if (r.Accept("highlighted"))
                step.pick = Step::Pick::Marked;
            else if (auto n = r.Name("the HUD button to press"))
                step.target = *n;
            r.Within(step);
        } else if (verb == "hold" || verb == "release") {
            step.kind = verb == "hold" ? StepKind::Hold : StepKind::Release;
            if (!r.Accept("interact")) r.Fail(verb + " must be followed by 'interact'");
        } else if (verb == "wait") {
            step.kind = StepKind::Wait;
            if (auto s = r.Seconds("wait")) step.seconds = *s;
        } else if (verb == "network") {
            step.kind = StepKind::Network;
            auto state = r.Next("online or offline");
            if (state && !state->quoted && (state->text == "online" || state->text == "offline"))
                step.target = state->text;
            else if (state)
                r.Fail("network must be followed by online or offline, not '" + state->text + "'");
        } else if (verb == "expect") {
            step.kind = StepKind::Expect;
            ParseCondition(r, step.condition, known, verb);
            r.Within(step);
        } else if (verb == "read") {
            step.kind = StepKind::Read;
            ParseRead(r, step, known);
        } else if (verb == "restart") {
            // The game process ends (saving as a player leaving would) and starts again
            // on the same data folder; what was chosen before is gone.
            step.kind = StepKind::Restart;
            // Only the chosen object is forgotten; variables read before a restart may still be
            // used after it.
            known.chosen = false;
            r.Within(step);
        } else if ((verb == "if" || verb == "repeat") && open.size() >= kMaxDepth) {
            lineKind = Kind::Opens;
            // This branch must come before the ordinary 'if' and 'repeat'. The block is still
            // pushed, marked broken, so that its own 'end' closes it and not the block around it.
            r.Fail("blocks nest at most " + std::to_string(kMaxDepth) + " deep");
        } else if (verb == "if") {
            lineKind = Kind::Opens;
            step.kind = StepKind::If;
            ParseCondition(r, step.condition, known, verb);
        } else if (verb == "repeat") {
            lineKind = Kind::Opens;
            step.kind = StepKind::Repeat;
            if (r.Expect("until", "repeat")) ParseCondition(r, step.condition, known, "repeat until");
            r.Within(step);
            // Within leaves the limit unset if the words are missing, and a repeat has no useful
            // default to fall back on.
            if (!step.within) r.Fail("repeat until ... must end in 'within S', how long the repeating may take");
        } else if (verb == "else") {
            lineKind = Kind::Else;
            if (open.empty() || open.back().step.kind != StepKind::If) r.Fail("'else' without an open 'if'");
            else if (open.back().inElse)
                r.Fail("a second 'else' for the 'if' on line " + std::to_string(open.back().step.line) +
                       " (the first is on line " + std::to_string(open.back().elseLine) + ")");
        } else if (verb == "end") {
            lineKind = Kind::End;
            if (open.empty()) r.Fail("'end' without an open 'if' or 'repeat'");
        } else {
            r.Fail("unknown step '" + head.text + "'; a line is " + kSteps);
        }
        // Must follow the whole chain, since only now is it clear which words the step did not
        // use.
        r.End();
        if (r.failed()) result.errors.push_back({number, r.error()});
        switch (lineKind) {
            case Kind::Profile: break;
            case Kind::Step:
                // Set for a bad step as well, so a profile or settings line below it is still
                // reported as late.
                sawStep = true;
                if (!r.failed()) steps().push_back(std::move(step));
                break;
            case Kind::Opens:
                sawStep = true;
                // Pushed even when the line is bad. Otherwise the lines inside would land in the
                // outer block and the matching 'end' would close the wrong one.
                open.push_back({std::move(step), false, 0, r.failed()});
                break;
            case Kind::Else:
                // Only the first valid 'else' switches the branch. A stray or second one has been
                // reported and changes nothing.
                if (!open.empty() && open.back().step.kind == StepKind::If && !open.back().inElse) {
                    open.back().inElse = true;
                    open.back().elseLine = number;
                }
                break;
            case Kind::End:
                if (!open.empty()) {
                    // The block has to leave the stack before steps() is called, so that the
                    // finished step goes to its parent and not into itself.
                    OpenBlock done = std::move(open.back());
                    open.pop_back();
                    if (!done.broken) steps().push_back(std::move(done.step));
                }
                break;
        }
    }
    // Reported at the line that opened the block, which may lie far above errors already in the
    // list; the sort below puts them in order.
    for (const OpenBlock& b : open)
        result.errors.push_back({b.step.line, std::string("'") + BlockWord(b.step.kind) + "' is not closed by an 'end'"});
    if (profileLine)
        if (std::string problem = ProfileProblem(scenario.profile); !problem.empty())
            result.errors.push_back({profileLine, problem});
    // Stable, so two errors on one line keep the order in which they were found.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [](const ParseError& a, const ParseError& b) { return a.line < b.line; });
    // Said only when nothing else is wrong, because a scenario whose steps were all bad also ends
    // up with none.
    if (result.errors.empty() && scenario.steps.empty()) result.errors.push_back({lastLine, "the scenario has no steps"});
    if (result.errors.empty()) result.scenario = std::move(scenario);
    return result;
}

namespace {

// Plain ASCII test that does not depend on the locale, unlike std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number starting at `at` (digits, then an optional decimal point and digits); `at`
// moves past it.
double ReadNumber(std::string_view text, size_t& at) {
    // The caller must have found a digit at this position.
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    // A point belongs to the number only if a digit follows. "2.5 m" gives 2.5, while "Take 3."
    // gives 3 and leaves at on the full stop.
    if (at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1])) {
        ++at;
        while (at < text.size() && IsDigit(text[at])) ++at;
    }
    double v = 0;
    std::from_chars(text.data() + start, text.data() + at, v);
    return v;
}

size_t SkipSpaces(std::string_view text, size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

}  // namespace

// "Level 12 of 20" gives 12. Signs are not read, and a text without digits gives nullopt, not 0.
std::optional<double> FirstNumber(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (IsDigit(text[i])) return ReadNumber(text, i);
    return std::nullopt;
}

std::optional<NumberRange> FirstRange(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        const double a = ReadNumber(text, i);
        // Works on a copy, so that if no range follows, the search resumes right after the first
        // number.
        size_t j = SkipSpaces(text, i);
        if (j < text.size() && text[j] == '-') {
            j = SkipSpaces(text, j + 1);
            if (j < text.size() && IsDigit(text[j])) {
                const double b = ReadNumber(text, j);
                // Sorted, so the lower end comes first whichever way it is written. In "3 crates,
                // 10 - 5 m" the 3 is passed over because no dash follows it, and the result is 5
                // to 10.
                return NumberRange{std::min(a, b), std::max(a, b)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace play
