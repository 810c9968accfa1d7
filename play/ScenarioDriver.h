#pragma once
// Plays a scenario on a live engine, one step after another, through injected pointers
// only. Prints each step as it starts, what the player's displays show as they change,
// how the step ended and each block's decision; the first failed step ends the run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "play/Gestures.h"
#include "play/Scenario.h"

namespace engine {
class Engine;
class GameObject;
}

namespace play {

class LocalProbe;

class PlayerRig;

struct RunResult {
    bool passed = false;
    int failedLine = 0;   // 0 when the run did not fail at a step
    std::string message;  // why it failed
    long frames = 0;
    double seconds = 0.0;
    std::uint64_t checksum = 0;  // of the state at the end
};

class ScenarioDriver {
public:
    using Printer = std::function<void(const std::string&)>;

    ScenarioDriver(engine::Engine& engine, const PlayerRig& rig, Printer print, double frameSeconds = 1.0 / 60.0);
    ~ScenarioDriver();

    // Stops the run early (the window showing it was closed): waits end at once, and the
    // run's message is `why`.
    void SetStop(std::function<bool()> stop, std::string why) {
        stop_ = std::move(stop);
        stopWhy_ = std::move(why);
    }

    // The `restart` step: `restart` ends the running game (saving as a player leaving it
    // would), starts it again on the same data folder, hands the driver the new engine
    // (`Rebind`) and enters the game world; empty on success, else why not. Without one a
    // restart step fails.
    using Restarter = std::function<std::string(ScenarioDriver&)>;
    void SetRestart(Restarter restart) { restart_ = std::move(restart); }
    // From now on frames are stepped on this engine (the one a restart made).
    void Rebind(engine::Engine& engine) { engine_ = &engine; }
    // Lifts every finger and forgets what the steps chose: the game they belong to ends.
    void LetGo();

    // Steps frames until `done` holds; false when maxSeconds pass first (or on a stop).
    bool RunUntil(double maxSeconds, const std::function<bool()>& done);
    // A press and release on a widget through the UI event system, waiting up to
    // maxSeconds for it to be shown, usable and uncovered. Empty on success, else why not.
    std::string PressWidget(const std::string& pathOrName, double maxSeconds);

    // Waits for the rig to be ready, then plays every step.
    RunResult Run(const Scenario& scenario, double readySeconds = 30.0);

    // A line of the run's printout.
    void Print(const std::string& line) const;

    double now() const { return now_; }
    long frames() const { return frames_; }

private:
    struct StepEnd {
        bool ok = true;
        std::string message;
        const Step* failed = nullptr;  // the innermost step that failed
    };
    // A condition now: whether it holds, what is seen (for messages), or why it cannot
    // be told (an unread variable, a text without a number, a missing display...).
    struct Verdict {
        bool holds = false;
        std::string now;     // "the caption shows \"Crate\""
        std::string but;     // "it shows \"Crate\"", after "expected ..., but "
        std::string problem;
    };
    void Frame();
    // A press and release at one screen point, a frame each.
    void TapAt(engine::Vector2 at);
    void Observe(bool all);
    StepEnd RunSteps(const std::vector<Step>& steps);
    StepEnd RunStep(const Step& step);
    StepEnd RunIf(const Step& step);
    StepEnd RunRepeat(const Step& step);
    StepEnd RunGesture(const Step& step, const char* verb);
    StepEnd Tap(const Step& step);
    StepEnd TapOn(const Step& step);
    // A press on whatever button the tutorial's cut-out uncovers.
    StepEnd PressHighlighted(double limit);
    StepEnd Expect(const Step& step);
    StepEnd Read(const Step& step);
    StepEnd Restart(const Step& step);
    Verdict Check(const Condition& c) const;
    Verdict CheckNumber(const Condition& c) const;
    const std::string* Variable(const std::string& name, std::string& problem) const;
    std::optional<double> NumberIn(const std::string& name, std::string& problem) const;
    // The object a walk or look goes for; null with the reason when there is none.
    engine::GameObject* TargetOf(const Step& step, double limit, std::string& why);
    // Remembers the object 'it' stands for from here on.
    void Choose(engine::GameObject& go, int line);
    bool LiftAll();  // whether a finger was down
    // The device's network: offline has no reachability; online has it and a page on
    // this machine that answers the connectivity probe.
    StepEnd SetNetwork(const Step& step);

    engine::Engine* engine_;
    const PlayerRig& rig_;
    Printer print_;
    double dt_;
    double now_ = 0.0;
    long frames_ = 0;
    Finger stick_{0};
    Finger look_{1};
    Finger tap_{2};
    Finger interact_{3};
    std::optional<std::string> seen_[std::size(kAllDisplays)];
    std::function<bool()> stop_;
    Restarter restart_;
    std::string stopWhy_;
    std::map<std::string, std::string> variables_;
    engine::Ref<engine::GameObject> chosen_;  // by the last walk or look at nearest
    std::string chosenName_;
    int chosenLine_ = 0;
    std::unique_ptr<LocalProbe> probe_;
    int reachabilityBefore_ = -1;  // put back when the run ends
};

}  // namespace play
