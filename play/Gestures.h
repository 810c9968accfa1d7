#pragma once
// What a player's fingers do, as injected pointers: a finger on the movement stick that
// follows the navigation path, a finger dragging the look pad until the view points at
// an object, and presses on widgets. Every gesture is ticked once after each frame; what
// it injects is applied at the start of the next one.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace play {

class PlayerRig;

// One finger: pointer events queued on the engine's input layer.
class Finger {
public:
    explicit Finger(int pointerId) : id_(pointerId) {}
    void Down(engine::Vector2 at, double now);
    void MoveTo(engine::Vector2 at);
    void Up();
    bool down() const { return down_; }
    int id() const { return id_; }
    engine::Vector2 position() const { return position_; }
    engine::Vector2 pressPosition() const { return pressPosition_; }
    double pressTime() const { return pressTime_; }

private:
    int id_;
    bool down_ = false;
    engine::Vector2 position_;
    engine::Vector2 pressPosition_;
    double pressTime_ = 0.0;
};

// Where to aim at an object: the middle of its solid colliders, else its position.
engine::Vector3 AimPoint(const engine::GameObject& go);

// The widget a press at this screen point lands on, "" for none.
std::string HitPathAt(engine::Vector2 point);
// Whether a press at this point reaches `widget` (it or one of its children is hit).
bool PressReaches(engine::Vector2 point, const engine::GameObject& widget);
// A point on the widget that a press reaches, the candidates nearest `preferred` first.
std::optional<engine::Vector2> ReachablePoint(const engine::GameObject& widget, engine::Vector2 preferred);

struct Progress {
    enum class State { Running, Done, Failed } state = State::Running;
    std::string message;  // what was done, or why it failed
    static Progress Running() { return {}; }
    static Progress Done(std::string m) { return {State::Done, std::move(m)}; }
    static Progress Failed(std::string m) { return {State::Failed, std::move(m)}; }
};

// Walks the player to an object along the navigation mesh by holding the stick.
class WalkGesture {
public:
    WalkGesture(const PlayerRig& rig, Finger& finger, engine::GameObject& target);
    Progress Tick(double now);
    // Where things stand, for a step that ran out of time.
    std::string Status() const;

private:
    bool Plan(std::string& why);

    const PlayerRig& rig_;
    Finger& finger_;
    engine::Ref<engine::GameObject> target_;
    std::string targetName_;
    std::vector<engine::Vector3> corners_;
    size_t corner_ = 1;
    bool partial_ = false;
    float pathLength_ = -1.0f;
    double plannedAt_ = -1.0;
    bool awaitingGrip_ = false;
};

// Turns the view toward an object by dragging the look pad, learning how far the view
// turns per pixel as it goes.
class LookGesture {
public:
    static constexpr float kToleranceDegrees = 1.0f;

    LookGesture(const PlayerRig& rig, Finger& finger, engine::GameObject& target);
    Progress Tick(double now);
    std::string Status() const;

private:
    struct Angles {
        float yaw = 0.0f;    // degrees about world up, 0 along +z
        float pitch = 0.0f;  // degrees below the horizon
    };
    bool Measure(Angles& view, Angles& error) const;

    const PlayerRig& rig_;
    Finger& finger_;
    engine::Ref<engine::GameObject> target_;
    std::string targetName_;
    Angles last_;
    Angles error_;
    bool haveLast_ = false;
    engine::Vector2 pending_;      // the move injected on the last tick
    engine::Vector2 totalPixels_;  // moves whose effect has been seen
    engine::Vector2 totalDegrees_;
    int probes_ = 0;
    int settled_ = 0;
};

}  // namespace play
