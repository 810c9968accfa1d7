#include "play/ScenarioDriver.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TouchPad.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "play/PlayerRig.h"
#include "play/StateChecksum.h"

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

engine::Vector2 CentreOf(const engine::GameObject& go) {
    auto* rt = engine::RectTransform::From(&go.transform());
    return rt ? rt->screenRect().center() : engine::Vector2::zero();
}

}  // namespace

ScenarioDriver::ScenarioDriver(engine::Engine& engine, const PlayerRig& rig, Printer print, double frameSeconds)
    : engine_(engine), rig_(rig), print_(std::move(print)), dt_(frameSeconds) {}

ScenarioDriver::~ScenarioDriver() { LiftAll(); }

void ScenarioDriver::Print(const std::string& line) const {
    if (print_) print_(line);
}

void ScenarioDriver::Frame() {
    engine_.Step(dt_);
    ++frames_;
    now_ = frames_ * dt_;
    Observe(false);
}

void ScenarioDriver::Observe(bool all) {
    std::string line;
    for (Display d : kAllDisplays) {
        std::optional<std::string> now = rig_.Read(d);
        std::optional<std::string>& seen = seen_[static_cast<int>(d)];
        const bool changed = now != seen;
        const bool appearedEmpty = !seen && now && now->empty();
        seen = now;
        if (!now || (!changed && !all) || (now->empty() && (all || appearedEmpty))) continue;
        Print("  " + Seconds(now_) + "  " + DisplayName(d) + ": " + Shown(*now));
    }
}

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
    RunUntil(maxSeconds, [&] { return (why = WhyNotPressable(rig_, name)).empty(); });
    if (!why.empty()) return why;
    tap_.Down(CentreOf(*rig_.FindWidget(name)), now_);
    Frame();
    tap_.Up();
    Frame();
    return {};
}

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
    Print("scenario " + scenario.name + ": " + std::to_string(scenario.steps.size()) + " steps");
    if (!RunUntil(readySeconds, [&] { return rig_.Ready(); })) {
        result.message = "the player could not play after " + Seconds(readySeconds) + ": " + rig_.NotReadyReason();
    } else {
        Print("  " + Seconds(now_) + "  ready; the player sees:");
        Observe(true);
        result.passed = true;
        for (const Step& step : scenario.steps) {
            Print("line " + std::to_string(step.line) + ": " + step.source);
            const double start = now_;
            const StepEnd end = RunStep(step);
            if (!end.ok) {
                result.passed = false;
                result.failedLine = step.line;
                result.message = "line " + std::to_string(step.line) + " (" + step.source + "): " + end.message;
                break;
            }
            Print("  " + Seconds(now_) + "  done in " + Seconds(now_ - start) +
                  (end.message.empty() ? "" : ": " + end.message));
        }
    }
    if (stop_ && stop_()) {
        result.passed = false;
        result.message = stopWhy_;
    }
    if (LiftAll()) Frame();
    result.frames = frames_;
    result.seconds = now_;
    result.checksum = StateChecksum();
    char sum[32];
    std::snprintf(sum, sizeof sum, "%016" PRIx64, result.checksum);
    if (result.passed)
        Print("scenario passed: " + std::to_string(scenario.steps.size()) + " steps in " + Seconds(now_) + " (" +
              std::to_string(frames_) + " frames); state checksum " + sum);
    else
        Print(std::string("scenario FAILED") + (result.failedLine ? " at " : ": ") + result.message + "\nstate checksum " +
              sum);
    return result;
}

ScenarioDriver::StepEnd ScenarioDriver::RunStep(const Step& step) {
    const double limit = LimitOf(step);
    switch (step.kind) {
        case StepKind::Walk: return RunGesture(step, "reach");
        case StepKind::Look: return RunGesture(step, "aim at");
        case StepKind::Tap: return Tap(step);
        case StepKind::Press: {
            const std::string why = PressWidget(step.target, limit);
            if (!why.empty())
                return {false, "could not press " + Quoted(step.target) + " within " + Seconds(limit) + ": " + why};
            return {};
        }
        case StepKind::Hold: {
            if (interact_.down()) return {false, "the interact button is already held"};
            const engine::GameObject* button = rig_.InteractButton();
            if (!button) return {false, "the HUD has no interact button"};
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
            RunUntil(step.seconds - 1e-9, [] { return false; });
            return {};
        case StepKind::Expect: return Expect(step);
    }
    return {};
}

ScenarioDriver::StepEnd ScenarioDriver::RunGesture(const Step& step, const char* verb) {
    engine::GameObject* target = rig_.FindObject(step.target);
    if (!target) return {false, "there is no object named " + Quoted(step.target)};
    const double limit = LimitOf(step);
    const double start = now_;
    std::optional<WalkGesture> walk;
    std::optional<LookGesture> look;
    if (step.kind == StepKind::Walk) walk.emplace(rig_, stick_, *target);
    else look.emplace(rig_, look_, *target);
    while (true) {
        const Progress p = walk ? walk->Tick(now_) : look->Tick(now_);
        if (p.state == Progress::State::Done) {
            Frame();  // the finger comes off before the next step
            return {true, p.message};
        }
        if (p.state == Progress::State::Failed) {
            return {false, "could not " + std::string(verb) + " " + Quoted(step.target) + ": " + p.message};
        }
        if (now_ - start >= limit) {
            return {false, "could not " + std::string(verb) + " " + Quoted(step.target) + " within " + Seconds(limit) +
                               ": " + (walk ? walk->Status() : look->Status())};
        }
        Frame();
    }
}

ScenarioDriver::StepEnd ScenarioDriver::Tap(const Step& step) {
    if (!rig_.LookPad()) return {false, "there is no look area to tap: " + rig_.NotReadyReason()};
    const engine::Vector2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    std::optional<engine::Vector2> at;
    RunUntil(LimitOf(step), [&] {
        const engine::TouchPad* pad = rig_.LookPad();
        return pad && (at = ReachablePoint(pad->gameObject(), centre)).has_value();
    });
    if (!at) return {false, "no free spot on the look area takes a tap"};
    tap_.Down(*at, now_);
    Frame();
    tap_.Up();
    Frame();
    return {};
}

ScenarioDriver::StepEnd ScenarioDriver::Expect(const Step& step) {
    const std::string name = DisplayName(step.display);
    std::optional<std::string> seen;
    auto matches = [&] {
        seen = rig_.Read(step.display);
        if (!seen) return false;
        switch (step.match) {
            case Step::Match::Exactly: return *seen == step.text;
            case Step::Match::Contains: return seen->find(step.text) != std::string::npos;
            case Step::Match::Nothing: return seen->empty();
        }
        return false;
    };
    const double limit = LimitOf(step);
    if (RunUntil(limit, matches)) return {true, "the " + name + " shows " + Shown(*seen)};
    if (!seen) return {false, "the HUD has no " + name + " display"};
    std::string wanted = step.match == Step::Match::Nothing ? "nothing"
                         : step.match == Step::Match::Contains ? "a text containing " + Quoted(step.text)
                                                                : Quoted(step.text);
    return {false, "expected the " + name + " to show " + wanted + ", but it shows " + Shown(*seen) +
                       (limit > 0 ? " after " + Seconds(limit) : "")};
}

}  // namespace play
