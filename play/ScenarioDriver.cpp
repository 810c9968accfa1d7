/*
 * Plays a parsed scenario against a running engine: it steps the engine in frames of fixed length,
 * moves simulated fingers, and compares what the player can see with what the script expects. Run
 * waits until the player can play, then gives the steps to RunSteps, which sends single steps to
 * RunStep and blocks to RunIf and RunRepeat; these call RunSteps again for their bodies. Most
 * waiting goes through RunUntil, and time moves on in Frame, which also prints changed displays.
 * Steps share the clock, four fingers, the last chosen object and the texts read so far. A failure
 * travels up as a StepEnd with the step it belongs to.
 */
#include "play/ScenarioDriver.h"

#include "engine/storage/Application.h"
#include "play/LocalProbe.h"
#include "services/InternetConnectivity.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TouchPad.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiProbe.h"
#include "play/PlayerRig.h"
#include "play/Sight.h"
#include "play/StateChecksum.h"
#include "play/TutorialGuide.h"

namespace play {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

std::string Shown(const std::string& text) { return text.empty() ? "(nothing)" : Quoted(text); }

// Why a press on this widget would not land on it now; empty when it would.
std::string WhyNotPressable(const PlayerRig& rig, const std::string& name) {
    // The order matters: each test relies on the ones before it, and the first that fails gives
    // the reason. The hit test comes last because it needs the rectangle's centre. If something
    // else is hit there, the answer names that widget; if nothing is hit, the widget itself takes
    // no presses.
    engine::GameObject* go = rig.FindWidget(name);
    if (!go) return "there is no widget " + Quoted(name);
    if (!go->activeInHierarchy()) return Quoted(name) + " is hidden";
    if (auto* s = go->GetComponent<engine::Selectable>(); s && !s->IsUsable())
        return Quoted(name) + " cannot be pressed now";
    auto* rt = engine::RectTransform::From(&go->transform());
    if (!rt) return Quoted(name) + " is not on a canvas";
    const engine::Vector2 centre = rt->screenRect().center();
    if (!PressReaches(centre, *go)) {
        const std::string hit = HitPathAt(centre);
        return hit.empty() ? Quoted(name) + " takes no presses" : Quoted(hit) + " is in front of " + Quoted(name);
    }
    return {};
}

// Gives the zero point for an object without a RectTransform. The callers here first wait for
// WhyNotPressable to come back empty, which rules that case out.
engine::Vector2 CentreOf(const engine::GameObject& go) {
    auto* rt = engine::RectTransform::From(&go.transform());
    return rt ? rt->screenRect().center() : engine::Vector2::zero();
}

// Nothing ignores the wanted text. Contains with an empty wanted text holds for whatever is seen,
// since the empty string is found at position 0.
bool Matches(Match match, const std::string& wanted, const std::string& seen) {
    switch (match) {
        case Match::Exactly: return seen == wanted;
        case Match::Contains: return seen.find(wanted) != std::string::npos;
        case Match::Nothing: return seen.empty();
    }
    return false;
}

// For messages only: %g drops trailing zeros but keeps six significant digits, so 2.5 prints as
// 2.5 and 1234567 as 1.23457e+06. Comparisons use the double itself.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The thing word is used for Contains alone, as in: a text containing "KG".
std::string WhatShown(Match match, const std::string& text, const char* thing) {
    switch (match) {
        case Match::Exactly: return Quoted(text);
        case Match::Contains: return std::string("a ") + thing + " containing " + Quoted(text);
        case Match::Nothing: return "nothing";
    }
    return {};
}

// Words that follow "to" or "not to" in Wanted. The two range cases name the variable that holds
// the range and leave rhs unused.
std::string Comparison(const Condition& c) {
    using C = Condition::Compare;
    const std::string rhs = c.number ? Number(*c.number) : "the number in " + c.other;
    switch (c.compare) {
        case C::Less: return "be less than " + rhs;
        case C::AtMost: return "be at most " + rhs;
        case C::Equal: return "be " + rhs;
        case C::AtLeast: return "be at least " + rhs;
        case C::Greater: return "be more than " + rhs;
        case C::InsideRange: return "lie inside the range in " + c.other;
        case C::OutsideRange: return "lie outside the range in " + c.other;
    }
    return {};
}

// What the condition asks for, after "expected ".
std::string Wanted(const Condition& c) {
    // The negation sits in the verb, so the sentence is otherwise the same. A Count of at least 3
    // with prefix Box reads: the count of objects whose name starts with "Box" to be at least 3;
    // negated, it has "not to be at least 3".
    const std::string to = c.negated ? " not to " : " to ";
    switch (c.kind) {
        case Condition::Kind::Display:
            return std::string("the ") + DisplayName(c.display) + to + "show " + WhatShown(c.match, c.text, "text");
        case Condition::Kind::Sees:
            return "what the player looks at" + to + "show " + WhatShown(c.match, c.text, "picture or text");
        case Condition::Kind::Variable: return c.variable + to + "hold " + WhatShown(c.match, c.text, "text");
        case Condition::Kind::Number: return "the number in " + c.variable + to + Comparison(c);
        case Condition::Kind::Highlighted: return "the tutorial" + to + "uncover a button";
        case Condition::Kind::Marked: return "the tutorial" + to + "mark an object";
        case Condition::Kind::Any:
            return "an object whose name starts with " + Quoted(c.text) + (c.area.empty() ? "" : " in " + Quoted(c.area)) +
                   to + "be there";
        case Condition::Kind::Count:
            return "the count of objects whose name starts with " + Quoted(c.text) +
                   (c.area.empty() ? "" : " in " + Quoted(c.area)) + to + Comparison(c);
    }
    return {};
}

std::string Listed(const std::vector<std::string>& shown) {
    if (shown.empty()) return "nothing";
    std::string out;
    for (const std::string& s : shown) out += (out.empty() ? "" : ", ") + Quoted(s);
    return out;
}

}  // namespace

ScenarioDriver::ScenarioDriver(engine::Engine& engine, const PlayerRig& rig, Printer print, double frameSeconds)
    : engine_(&engine), rig_(rig), print_(std::move(print)), dt_(frameSeconds) {}

// Lifts the fingers without running a frame, then undoes what SetNetwork changed outside the
// driver. A negative reachabilityBefore_ means no network step ran, so there is nothing to put
// back. The probe address is cleared because the connectivity object would otherwise keep pointing
// at the probe this driver created.
ScenarioDriver::~ScenarioDriver() {
    LiftAll();
    if (reachabilityBefore_ >= 0)
        engine::Application::SetInternetReachability(static_cast<engine::NetworkReachability>(reachabilityBefore_));
    if (probe_)
        if (game::InternetConnectivity* net = game::InternetConnectivity::instance) net->probeUrl.clear();
}

void ScenarioDriver::Print(const std::string& line) const {
    if (print_) print_(line);
}

void ScenarioDriver::Frame() {
    engine_->Step(dt_);
    ++frames_;
    // Multiplied out from the frame count instead of summed, so rounding errors do not pile up
    // over a long run. It is set before Observe, which prints this time.
    now_ = frames_ * dt_;
    Observe(false);
}

// Compares each display with what it showed last time and prints the news; with all set, it prints
// unchanged texts too. A display the HUD lacks reads as no value, which differs from an empty text
// and is never printed.
void ScenarioDriver::Observe(bool all) {
    std::string line;
    for (Display d : kAllDisplays) {
        std::optional<std::string> now = rig_.Read(d);
        std::optional<std::string>& seen = seen_[static_cast<int>(d)];
        const bool changed = now != seen;
        const bool appearedEmpty = !seen && now && now->empty();
        seen = now;
        // A display that empties is news: a toast going from "Saved" to empty prints "(nothing)".
        // One that first turns up empty is not, and a full listing leaves empty displays out as
        // well. A display that goes away is remembered as absent, so it prints again on its return
        // even with the same text.
        if (!now || (!changed && !all) || (now->empty() && (all || appearedEmpty))) continue;
        Print("  " + Seconds(now_) + "  " + DisplayName(d) + ": " + Shown(*now));
    }
}

// Holds the finger down over one frame and lifts it before a second, so the press and the release
// fall in different engine steps. A tap therefore costs two frames, in which objects found earlier
// may go away.
void ScenarioDriver::TapAt(engine::Vector2 at) {
    tap_.Down(at, now_);
    Frame();
    tap_.Up();
    Frame();
}

// Tests done before the time, so a limit of 0 still gives one test and runs no frame, and a
// condition that comes true on the last frame counts. With frames of 0.1 s and a limit of 0.25 s
// it tests at 0, 0.1, 0.2 and 0.3 s and then gives up. False means the time ran out or a stop was
// asked for; callers that must know which look at stop_ themselves.
bool ScenarioDriver::RunUntil(double maxSeconds, const std::function<bool()>& done) {
    const double start = now_;
    while (!done()) {
        if (now_ - start >= maxSeconds || (stop_ && stop_())) return false;
        Frame();
    }
    return true;
}

std::string ScenarioDriver::PressWidget(const std::string& name, double maxSeconds) {
    std::string why;
    // The test runs at least once, so after the wait why describes the widget as it is now. When
    // it is empty no frame has passed since the widget was found, which is why the result of
    // FindWidget below can be used without a null check.
    RunUntil(maxSeconds, [&] { return (why = WhyNotPressable(rig_, name)).empty(); });
    if (!why.empty()) return why;
    TapAt(CentreOf(*rig_.FindWidget(name)));
    return {};
}

ScenarioDriver::StepEnd ScenarioDriver::PressHighlighted(double limit) {
    std::string why;
    Highlighted found;
    RunUntil(limit, [&] { return (found = HighlightedWidget(rig_, why)).button != nullptr; });
    if (!found.button) return {false, "could not press the highlighted button within " + Seconds(limit) + ": " + why};
    // Pressed where the hole is: buttons of a list may share one name.
    const std::string path = engine::UiProbe::PathOf(*found.button);
    // The path was read before this tap, because the button may be gone once its two frames have
    // run.
    TapAt(found.at);
    return {true, "pressed " + Quoted(path)};
}

// Returns whether a finger was down before the call, so down must be read ahead of Up. Run and
// LetGo use the answer to run one more frame, in which the game can notice the release; no frame
// is spent when nothing was held.
bool ScenarioDriver::LiftAll() {
    bool any = false;
    for (Finger* f : {&stick_, &look_, &tap_, &interact_}) {
        any = any || f->down();
        f->Up();
    }
    return any;
}

RunResult ScenarioDriver::Run(const Scenario& scenario, double readySeconds) {
    RunResult result;
    // Counts the steps as written: the body of a repeat counts once, however many passes it takes.
    const std::string steps = std::to_string(CountSteps(scenario.steps)) + " steps";
    Print("scenario " + scenario.name + ": " + steps);
    if (!RunUntil(readySeconds, [&] { return rig_.Ready(); })) {
        result.message = "the player could not play after " + Seconds(readySeconds) + ": " + rig_.NotReadyReason();
    } else {
        Print("  " + Seconds(now_) + "  ready; the player sees:");
        // Lists the displays in full once; from here on Frame reports changes to them.
        Observe(true);
        const StepEnd end = RunSteps(scenario.steps);
        result.passed = end.ok;
        // The step pointer leads into scenario.steps, which the caller keeps alive during the run,
        // so its line and source can still be read here.
        if (!end.ok && end.failed) {
            result.failedLine = end.failed->line;
            result.message = "line " + std::to_string(end.failed->line) + " (" + end.failed->source + "): " + end.message;
        } else if (!end.ok) {
            result.message = end.message;
        }
    }
    // A stop overrides the outcome of the steps. It must be asked for again here because a wait
    // cut short by a stop still ends as a success in RunStep, so the steps alone could look as if
    // they had passed.
    if (stop_ && stop_()) {
        result.passed = false;
        result.message = stopWhy_;
    }
    // Comes before the totals and the checksum, so that these cover the state after the fingers
    // have come off, with the extra frame counted.
    if (LiftAll()) Frame();
    result.frames = frames_;
    result.seconds = now_;
    result.checksum = StateChecksum();
    char sum[32];
    // Padded with zeros to 16 hex digits, so sums line up and compare as text: 255 prints as
    // 00000000000000ff.
    std::snprintf(sum, sizeof sum, "%016" PRIx64, result.checksum);
    if (result.passed)
        Print("scenario passed: " + steps + " in " + Seconds(now_) + " (" + std::to_string(frames_) +
              " frames); state checksum " + sum);
    else
        Print(std::string("scenario FAILED") + (result.failedLine ? " at " : ": ") + result.message + "\nstate checksum " +
              sum);
    return result;
}

// Runs the steps in order and ends at the first failure. An empty list runs no frame, which is
// what an if without an else part comes down to when its condition does not hold.
ScenarioDriver::StepEnd ScenarioDriver::RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // Blocks print their own lines with the verdict and name the failing step themselves, so
        // they skip the "done in" report below. A failure inside nested blocks keeps the innermost
        // step, not the line that opened the block.
        if (step.kind == StepKind::If || step.kind == StepKind::Repeat) {
            const StepEnd end = step.kind == StepKind::If ? RunIf(step) : RunRepeat(step);
            if (!end.ok) return end;
            continue;
        }
        Print("line " + std::to_string(step.line) + ": " + step.source);
        const double start = now_;
        StepEnd end = RunStep(step);
        if (!end.ok) {
            if (!end.failed) end.failed = &step;
            return end;
        }
        Print("  " + Seconds(now_) + "  done in " + Seconds(now_ - start) +
              (end.message.empty() ? "" : ": " + end.message));
    }
    return {};
}

// Looks once, without waiting, and then runs one branch. A condition that cannot be judged, such
// as one on a variable not read yet, fails the scenario at this line instead of choosing the else
// branch.
ScenarioDriver::StepEnd ScenarioDriver::RunIf(const Step& step) {
    const Verdict v = Check(step.condition);
    if (!v.problem.empty()) return {false, v.problem, &step};
    Print("line " + std::to_string(step.line) + ": " + step.source + ": " + (v.holds ? "yes" : "no") + " (" + v.now +
          ")");
    return RunSteps(v.holds ? step.body : step.orElse);
}

// Runs the body until the condition holds. The condition is tested before each pass, so a block
// whose condition already holds runs zero passes.
ScenarioDriver::StepEnd ScenarioDriver::RunRepeat(const Step& step) {
    const double limit = LimitOf(step);
    const double start = now_;
    const std::string head = "line " + std::to_string(step.line) + ": " + step.source + ": ";
    for (int pass = 1;; ++pass) {
        const Verdict v = Check(step.condition);
        if (!v.problem.empty()) return {false, v.problem, &step};
        // The number of finished passes is one behind the current pass: at pass 2 one has
        // finished, hence the singular there.
        const std::string passes = std::to_string(pass - 1) + (pass == 2 ? " pass" : " passes");
        if (v.holds) {
            Print(head + "yes after " + passes + " in " + Seconds(now_ - start) + " (" + v.now + ")");
            return {};
        }
        // The limit is looked at between passes and does not cut one short. With a limit of 10 s
        // and passes of 4 s, the tests fall at 0, 4, 8 and 12 s, and the block fails at 12 s after
        // 3 passes. The condition goes first, so one that has just come true still wins.
        if (now_ - start >= limit)
            return {false, "still not so after " + Seconds(now_ - start) + " and " + passes + ": expected " +
                               Wanted(step.condition) + ", but " + v.but,
                    &step};
        if (stop_ && stop_()) return {false, stopWhy_, &step};
        Print(head + "no, pass " + std::to_string(pass));
        const long before = frames_;
        if (StepEnd end = RunSteps(step.body); !end.ok) return end;
        if (frames_ == before) Frame();  // a pass that takes no time would never reach the limit
    }
}

ScenarioDriver::StepEnd ScenarioDriver::RunStep(const Step& step) {
    const double limit = LimitOf(step);
    switch (step.kind) {
        case StepKind::Walk: return RunGesture(step, "reach");
        case StepKind::Look: return RunGesture(step, "aim at");
        case StepKind::Tap: return step.tapOn ? TapOn(step) : Tap(step);
        case StepKind::Press: {
            if (step.pick == Step::Pick::Marked) return PressHighlighted(limit);
            const std::string why = PressWidget(step.target, limit);
            if (!why.empty())
                return {false, "could not press " + Quoted(step.target) + " within " + Seconds(limit) + ": " + why};
            return {};
        }
        // The interact finger stays down after this step, so later steps can walk or look with
        // their own fingers while it is held. Release, LetGo or the end of the run lifts it. A
        // second hold is refused while it is down.
        case StepKind::Hold: {
            if (interact_.down()) return {false, "the interact button is already held"};
            const engine::GameObject* button = rig_.InteractButton();
            if (!button) return {false, "the HUD has no interact button"};
            // The name is copied because the wait below runs frames; the button is then looked up
            // again by name instead of trusting the old pointer.
            const std::string name = button->name();
            std::string why;
            RunUntil(limit, [&] { return (why = WhyNotPressable(rig_, name)).empty(); });
            if (!why.empty()) return {false, "could not hold the interact button: " + why};
            interact_.Down(CentreOf(*rig_.FindWidget(name)), now_);
            Frame();
            return {};
        }
        case StepKind::Release:
            if (!interact_.down()) return {false, "the interact button is not held"};
            interact_.Up();
            Frame();
            return {};
        case StepKind::Wait:
            // The tolerance saves a needless extra frame when the difference of two times lands a
            // hair under the wanted figure: with frames of 0.1 s, a wait of 0.3 s takes 3 frames
            // even if 0.29999999999999993 has passed. A wait of 0 runs no frame.
            RunUntil(step.seconds - 1e-9, [] { return false; });
            return {};
        case StepKind::Expect: return Expect(step);
        case StepKind::Read: return Read(step);
        case StepKind::Restart: return Restart(step);
        case StepKind::Network: return SetNetwork(step);
        case StepKind::If:
        case StepKind::Repeat: break;  // RunSteps runs blocks itself
    }
    return {false, "a block cannot run as a single step"};
}

// Keeps a reference that can tell when the object is gone, plus its name and line, so that a later
// step on "it" can still say what was chosen and where.
void ScenarioDriver::Choose(engine::GameObject& go, int line) {
    chosen_ = &go;
    chosenName_ = go.name();
    chosenLine_ = line;
}

// Finds the object a step is about, or returns null with the reason in why. Named and It answer at
// once; Marked and Nearest may run frames up to the limit. These two also record their find
// through Choose, while a named object leaves the current "it" as it was.
engine::GameObject* ScenarioDriver::TargetOf(const Step& step, double limit, std::string& why) {
    switch (step.pick) {
        case Step::Pick::Named:
            if (engine::GameObject* go = rig_.FindObject(step.target)) return go;
            why = "there is no object named " + Quoted(step.target);
            return nullptr;
        case Step::Pick::Marked: {
            // The pointer may come a moment after the step it belongs to.
            engine::GameObject* marked = nullptr;
            RunUntil(limit, [&] { return (marked = MarkedObject(rig_, why)) != nullptr; });
            if (!marked) return nullptr;
            // Earlier tries during the wait may have left a reason behind, which must not pass for
            // a failure now.
            why.clear();
            Choose(*marked, step.line);
            return marked;
        }
        case Step::Pick::It:
            if (engine::GameObject* go = chosen_.Get()) return go;
            why = chosenName_.empty() ? "no object has been chosen yet ('walk to nearest' or 'look at nearest' chooses one)"
                                      : Quoted(chosenName_) + ", chosen at line " + std::to_string(chosenLine_) + ", is gone";
            return nullptr;
        case Step::Pick::Nearest: {
            // None may be there yet (a delivery on its way): wait for one within the step's time.
            Nearest found;
            RunUntil(limit, [&] {
                found = NearestNamed(rig_, step.target, step.area);
                // A problem ends the wait as well as a find does; it is reported as it stands
                // instead of using up the limit.
                return found.object || !found.problem.empty();
            });
            if (!found.problem.empty()) {
                why = found.problem;
                return nullptr;
            }
            if (!found.object) {
                why = "no active object whose name starts with " + Quoted(step.target) +
                      (step.area.empty() ? "" : " in " + Quoted(step.area)) + " within " + Seconds(limit);
                return nullptr;
            }
            Choose(*found.object, step.line);
            return found.object;
        }
    }
    return nullptr;
}

// Drives a walk or a look to its end, one Tick per frame. The verb goes into the failure messages.
ScenarioDriver::StepEnd ScenarioDriver::RunGesture(const Step& step, const char* verb) {
    const double limit = LimitOf(step);
    // Taken before the target is looked for, so waiting for it uses up the same limit: with 20 s
    // allowed and an object that turns up after 5 s, 15 s are left for the gesture.
    const double start = now_;
    std::string why;
    engine::GameObject* target = TargetOf(step, limit, why);
    if (!target) return {false, why};
    // Copied before the gesture runs any frame, so the messages below need nothing from the
    // object.
    const std::string name = Quoted(target->name());
    const std::string chose = step.pick == Step::Pick::Nearest || step.pick == Step::Pick::Marked ? "chose " + name + "; " : "";
    std::optional<WalkGesture> walk;
    std::optional<LookGesture> look;
    // Exactly one of the two gestures is set, and the loop below relies on that. Each has its own
    // finger, the stick for walking and the look finger for turning.
    if (step.kind == StepKind::Walk) walk.emplace(rig_, stick_, *target);
    else look.emplace(rig_, look_, *target);
    while (true) {
        const Progress p = walk ? walk->Tick(now_) : look->Tick(now_);
        if (p.state == Progress::State::Done) {
            Frame();  // the finger comes off before the next step
            return {true, chose + p.message};
        }
        if (p.state == Progress::State::Failed) {
            return {false, chose + "could not " + std::string(verb) + " " + name + ": " + p.message};
        }
        // Tested after the tick, so a gesture that finishes just as the time runs out still counts
        // as done.
        if (now_ - start >= limit) {
            return {false, chose + "could not " + std::string(verb) + " " + name + " within " + Seconds(limit) + ": " +
                               (walk ? walk->Status() : look->Status())};
        }
        Frame();
    }
}

ScenarioDriver::StepEnd ScenarioDriver::TapOn(const Step& step) {
    const double limit = LimitOf(step);
    std::string why;
    engine::GameObject* target = TargetOf(step, limit, why);
    if (!target) return {false, why};
    const std::string name = Quoted(target->name());
    const std::string chose = step.pick == Step::Pick::Nearest ? "chose " + name + "; " : "";
    // What is on screen settles over a few frames (a glide, a sticker coming out).
    ScreenSpot spot;
    // Frames run during the wait and may destroy the object, so it is fetched through the
    // reference on each try instead of through the raw pointer.
    const engine::Ref<engine::GameObject> ref(target);
    RunUntil(limit, [&] {
        engine::GameObject* still = ref.Get();
        if (!still) {
            spot.problem = "it is gone";
            // True here means "stop waiting", not success. The spot has no point at this stage,
            // since a try that had found one would have ended the wait, so the check after the
            // loop reports the failure.
            return true;
        }
        spot = ScreenSpotOf(*still);
        if (spot.point) {
            // The look area takes a tap anywhere; any other widget there would take it instead.
            const engine::TouchPad* pad = rig_.LookPad();
            const std::string hit = HitPathAt(*spot.point);
            // An empty path means no widget is hit, so the tap is free to go through. If one is
            // hit, it must be the look area; otherwise the point is dropped and the wait goes on,
            // as the widget may move away within the limit.
            if (!hit.empty() && !(pad && PressReaches(*spot.point, pad->gameObject()))) {
                spot.problem = "the HUD's " + Quoted(hit) + " covers it";
                spot.point.reset();
            }
        }
        return spot.point.has_value();
    });
    if (!spot.point) return {false, chose + "could not tap on " + name + ": " + spot.problem};
    TapAt(*spot.point);
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", spot.point->x, spot.point->y);
    return {true, chose + "tapped " + name + " at " + at + " as " + Quoted(spot.camera) + " shows it"};
}

// Taps the view itself, starting from the middle of the screen: (640, 360) on a screen of 1280 by
// 720. Without a look area it fails at once; if the area goes away during the wait, that try
// merely fails and the next frame looks again.
ScenarioDriver::StepEnd ScenarioDriver::Tap(const Step& step) {
    if (!rig_.LookPad()) return {false, "there is no look area to tap: " + rig_.NotReadyReason()};
    const engine::Vector2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    std::optional<engine::Vector2> at;
    RunUntil(LimitOf(step), [&] {
        const engine::TouchPad* pad = rig_.LookPad();
        return pad && (at = ReachablePoint(pad->gameObject(), centre)).has_value();
    });
    if (!at) return {false, "no free spot on the look area takes a tap"};
    TapAt(*at);
    return {};
}

// Waits until the condition holds and keeps the last verdict for the message. A condition that
// cannot be judged yet does not end the wait, as a missing display may still appear; its problem
// is reported if it remains at the end. With a limit of 0 this is a single look at the present
// frame.
ScenarioDriver::StepEnd ScenarioDriver::Expect(const Step& step) {
    Verdict v;
    const double limit = LimitOf(step);
    if (RunUntil(limit, [&] { return (v = Check(step.condition)).holds && v.problem.empty(); })) return {true, v.now};
    if (!v.problem.empty()) return {false, v.problem};
    return {false, "expected " + Wanted(step.condition) + ", but " + v.but + (limit > 0 ? " after " + Seconds(limit) : "")};
}

// Lifts the fingers and forgets the chosen object, so a later "it" is told that none has been
// chosen. The old line number may stay, because it is read only when there is a name. Texts read
// earlier are kept.
void ScenarioDriver::LetGo() {
    if (LiftAll()) Frame();
    chosen_.Reset();
    chosenName_.clear();
}

ScenarioDriver::StepEnd ScenarioDriver::Restart(const Step& step) {
    if (!restart_) return {false, "this run cannot restart the game"};
    const double start = now_;
    // The callback gets this driver and returns an empty string on success. The limit below starts
    // once it has returned, while the time in the failure message counts from before the call.
    if (std::string why = restart_(*this); !why.empty()) return {false, "the game did not come back: " + why};
    const double limit = LimitOf(step);
    if (!RunUntil(limit, [&] { return rig_.Ready(); }))
        return {false, "the player could not play " + Seconds(now_ - start) + " after the restart: " + rig_.NotReadyReason()};
    // A full listing, because Frame prints changes alone and would not mention displays that look
    // the same as before the restart.
    Observe(true);
    return {true, "the game saved, stopped and started again on the same data folder"};
}

// Reads at once, without waiting or running a frame. A missing object or display fails the step,
// but a look that finds no fitting text stores an empty one and passes.
ScenarioDriver::StepEnd ScenarioDriver::Read(const Step& step) {
    std::string value;
    switch (step.from) {
        case Step::ReadFrom::Object: {
            const engine::GameObject* go = rig_.FindObject(step.target);
            if (!go) return {false, "there is no object named " + Quoted(step.target)};
            value = ReadShown(*go);
            break;
        }
        case Step::ReadFrom::Display: {
            const auto shown = rig_.Read(step.display);
            if (!shown) return {false, std::string("the HUD has no ") + DisplayName(step.display) + " display"};
            value = *shown;
            break;
        }
        case Step::ReadFrom::SeesPrefix:
        case Step::ReadFrom::SeesContains: {
            const engine::GameObject* aimed = AimedObject(rig_);
            for (const std::string& s : aimed ? ShownOn(*aimed) : std::vector<std::string>()) {
                // The first fitting text wins. If the object shows "12 KG" and then "Books 2-6
                // KG", the prefix "Books" picks the second, while containing "KG" picks the first.
                const bool fits = step.from == Step::ReadFrom::SeesPrefix ? s.starts_with(step.target)
                                                                          : s.find(step.target) != std::string::npos;
                if (fits) {
                    value = s;
                    break;
                }
            }
            break;
        }
    }
    // Replaces an earlier value, so a read inside a repeat gives the condition a fresh text on
    // each pass.
    variables_[step.variable] = value;
    return {true, step.variable + " = " + Shown(value)};
}

// Points into variables_ instead of copying. Null means the name was never stored, which is a
// problem; a stored empty text is a valid value.
const std::string* ScenarioDriver::Variable(const std::string& name, std::string& problem) const {
    const auto it = variables_.find(name);
    if (it != variables_.end()) return &it->second;
    problem = name + " has not been read yet (its 'read' line did not run)";
    return nullptr;
}

// A text without a number is a problem, not a zero: "12 KG" gives 12, while "Full" makes the
// condition impossible to judge.
std::optional<double> ScenarioDriver::NumberIn(const std::string& name, std::string& problem) const {
    const std::string* text = Variable(name, problem);
    if (!text) return std::nullopt;
    const std::optional<double> n = FirstNumber(*text);
    if (!n) problem = name + " holds " + Shown(*text) + ", which has no number";
    return n;
}

// Compares the first number of one text with a fixed figure, or with the number or range in
// another text. Returning early with a problem set means there is no verdict; Check passes this on
// before it applies a negation.
ScenarioDriver::Verdict ScenarioDriver::CheckNumber(const Condition& c) const {
    Verdict v;
    const std::optional<double> n = NumberIn(c.variable, v.problem);
    if (!n) return v;
    using C = Condition::Compare;
    std::string also;
    if (c.compare == C::InsideRange || c.compare == C::OutsideRange) {
        const std::string* other = Variable(c.other, v.problem);
        if (!other) return v;
        const std::optional<NumberRange> range = FirstRange(*other);
        if (!range) {
            v.problem = c.other + " holds " + Shown(*other) + ", which has no range a-b";
            return v;
        }
        // Both ends belong to the range. With "12 KG" against "Books 2-6 KG", 12 is above 6, so
        // InsideRange does not hold and OutsideRange does; a weight of 6 would be inside.
        const bool inside = *n >= range->low && *n <= range->high;
        v.holds = c.compare == C::InsideRange ? inside : !inside;
        also = " and the range in " + c.other + " is " + Number(range->low) + "-" + Number(range->high);
    } else {
        // A figure written in the scenario takes precedence; the other variable is read only when
        // there is none, and then its number is added to the message.
        const std::optional<double> rhs = c.number ? c.number : NumberIn(c.other, v.problem);
        if (!rhs) return v;
        if (!c.number) also = " and the number in " + c.other + " is " + Number(*rhs);
        switch (c.compare) {
            case C::Less: v.holds = *n < *rhs; break;
            case C::AtMost: v.holds = *n <= *rhs; break;
            case C::Equal: v.holds = *n == *rhs; break;
            case C::AtLeast: v.holds = *n >= *rhs; break;
            case C::Greater: v.holds = *n > *rhs; break;
            default: break;
        }
    }
    // Two wordings of one finding: now stands alone in the log after a yes or no, and but
    // completes "expected ..., but".
    v.now = "the number in " + c.variable + " is " + Number(*n) + also;
    v.but = "it is " + Number(*n) + also;
    return v;
}

// Judges a condition as things stand, without running frames or changing what "it" refers to. A
// problem means the question has no answer, which differs from an answer of no.
ScenarioDriver::Verdict ScenarioDriver::Check(const Condition& c) const {
    Verdict v;
    switch (c.kind) {
        case Condition::Kind::Display: {
            const std::string name = DisplayName(c.display);
            const std::optional<std::string> seen = rig_.Read(c.display);
            if (!seen) {
                v.problem = v.but = "the HUD has no " + name + " display";
                return v;
            }
            v.holds = Matches(c.match, c.text, *seen);
            v.now = "the " + name + " shows " + Shown(*seen);
            v.but = "it shows " + Shown(*seen);
            break;
        }
        case Condition::Kind::Sees: {
            const engine::GameObject* aimed = AimedObject(rig_);
            const std::vector<std::string> shown = aimed ? ShownOn(*aimed) : std::vector<std::string>();
            // Nothing asks for an empty list, so looking at no object satisfies it too. The other
            // matches need just one of the shown texts to fit.
            v.holds = c.match == Match::Nothing
                          ? shown.empty()
                          : std::any_of(shown.begin(), shown.end(),
                                        [&](const std::string& s) { return Matches(c.match, c.text, s); });
            v.now = v.but = "the player looks at " + (aimed ? Quoted(aimed->name()) + ", showing " + Listed(shown)
                                                           : "nothing within " + Number(kSightDistance) + " m");
            break;
        }
        case Condition::Kind::Variable: {
            const std::string* text = Variable(c.variable, v.problem);
            if (!text) return v;
            v.holds = Matches(c.match, c.text, *text);
            v.now = c.variable + " holds " + Shown(*text);
            v.but = "it holds " + Shown(*text);
            break;
        }
        case Condition::Kind::Number:
            // Returns on a problem like the other kinds, but otherwise falls through to the
            // negation below, which CheckNumber does not handle.
            v = CheckNumber(c);
            if (!v.problem.empty()) return v;
            break;
        case Condition::Kind::Highlighted: {
            std::string why;
            const Highlighted found = HighlightedWidget(rig_, why);
            v.holds = found.button != nullptr;
            // The absence of a highlight is an ordinary no with its reason, not a problem, so a
            // negated condition can hold on it. Marked works the same way.
            v.now = v.but = v.holds ? "the tutorial uncovers " + Quoted(engine::UiProbe::PathOf(*found.button)) : why;
            break;
        }
        case Condition::Kind::Marked: {
            std::string why;
            const engine::GameObject* marked = MarkedObject(rig_, why);
            v.holds = marked != nullptr;
            v.now = v.but = marked ? "the tutorial marks " + Quoted(marked->name()) : why;
            break;
        }
        case Condition::Kind::Count: {
            const Counted counted = CountNamed(rig_, c.text, c.area);
            if (!counted.problem.empty()) {
                v.problem = counted.problem;
                return v;
            }
            const double n = counted.count;
            // Without a figure the count is compared with 0.
            const double rhs = c.number.value_or(0.0);
            using C = Condition::Compare;
            switch (c.compare) {
                case C::Less: v.holds = n < rhs; break;
                case C::AtMost: v.holds = n <= rhs; break;
                case C::Equal: v.holds = n == rhs; break;
                case C::AtLeast: v.holds = n >= rhs; break;
                case C::Greater: v.holds = n > rhs; break;
                default: break;
            }
            v.now = v.but = "there " + std::string(counted.count == 1 ? "is " : "are ") + std::to_string(counted.count);
            break;
        }
        case Condition::Kind::Any: {
            // Uses the same search as a step that picks the nearest object, but does not choose
            // it, so a condition leaves "it" alone.
            const Nearest found = NearestNamed(rig_, c.text, c.area);
            if (!found.problem.empty()) {
                v.problem = found.problem;
                return v;
            }
            v.holds = found.object != nullptr;
            v.now = v.but = found.object ? "the nearest is " + Quoted(found.object->name()) : "there is none";
            break;
        }
    }
    // Reached only when there is a verdict, since problems return earlier. Otherwise a "not" would
    // turn a missing display into a pass. The texts in now and but state what was seen, so they
    // need no change.
    if (c.negated) v.holds = !v.holds;
    return v;
}

}  // namespace play

namespace play {

// Switches the reachability the engine reports and, for online, has a local page answer the
// connectivity probe. A target other than "offline" is taken as online.
ScenarioDriver::StepEnd ScenarioDriver::SetNetwork(const Step& step) {
    game::InternetConnectivity* net = game::InternetConnectivity::instance;
    // Saved at the first network step alone; a later one would record the driver's own setting,
    // and the destructor would then restore that.
    if (reachabilityBefore_ < 0) reachabilityBefore_ = static_cast<int>(engine::Application::internetReachability());
    if (step.target == "offline") {
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    } else {
        // Created at the first switch to online and reused after that. The address is checked
        // before the reachability changes, so a failed step does not leave the game believing it
        // is online.
        if (!probe_) probe_ = std::make_unique<LocalProbe>();
        if (probe_->url().empty()) return {false, "no page on this machine can answer the connectivity probe"};
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (net) net->probeUrl = probe_->url();
    }
    Print("network: " + step.target);
    // Gives the game one frame under the new state before the next step looks at it.
    Frame();
    return {};
}

}  // namespace play
