#include "play/Gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProbe.h"
#include "play/PlayerRig.h"
#include "play/Sight.h"

namespace play {
namespace {

using engine::Vector2;
using engine::Vector3;

// How close to the end of its path a walk counts as arrived (metres, on the ground plane).
constexpr float kArriveDistance = 0.3f;
constexpr float kCornerDistance = 0.25f;
// A walk to a solid thing stops this far from it (a hand's reach), once the path left is
// about as short, instead of climbing onto it: small things lie under the path's end.
constexpr float kStandOff = 1.6f;
// A walk plans its path again this often, in case the player was pushed off it.
constexpr double kReplanSeconds = 1.0;
// A press that moved less than this and lasted less than kTapSeconds would be a tap.
constexpr float kTapPixels = 1.0f;
constexpr double kTapSeconds = 0.6;
constexpr float kMaxLookPixelsPerFrame = 40.0f;

std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vector3 FlatDir(const Vector3& v) {
    Vector3 f(v.x, 0.0f, v.z);
    const float m = f.magnitude();
    return m > 1e-5f ? f / m : Vector3::zero();
}

}  // namespace

// --- fingers and presses -------------------------------------------------------------

void Finger::Down(Vector2 at, double now) {
    engine::Input::InjectPointerDown(id_, at);
    down_ = true;
    position_ = pressPosition_ = at;
    pressTime_ = now;
}

void Finger::MoveTo(Vector2 at) {
    if (!down_ || (at - position_).sqrMagnitude() < 1e-8f) return;
    engine::Input::InjectPointerMove(id_, at);
    position_ = at;
}

void Finger::Up() {
    if (!down_) return;
    engine::Input::InjectPointerUp(id_, position_);
    down_ = false;
}

std::string HitPathAt(Vector2 point) {
    const engine::RaycastResult hit = engine::EventSystem::Get().Raycast(point);
    return hit ? engine::UiProbe::PathOf(*hit.gameObject) : std::string();
}

bool PressReaches(Vector2 point, const engine::GameObject& widget) {
    const engine::GameObject* hit = engine::EventSystem::Get().Raycast(point).gameObject;
    return hit && hit->transform().IsChildOf(widget.transform());
}

std::optional<Vector2> ReachablePoint(const engine::GameObject& widget, Vector2 preferred) {
    auto* rt = engine::RectTransform::From(&widget.transform());
    if (!rt || !widget.activeInHierarchy()) return std::nullopt;
    const engine::Rect r = rt->screenRect();
    std::vector<Vector2> candidates{preferred};
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            candidates.emplace_back(r.xMin() + r.width * (0.05f + 0.9f * i / kSteps),
                                    r.yMin() + r.height * (0.05f + 0.9f * j / kSteps));
    std::stable_sort(candidates.begin() + 1, candidates.end(), [&](Vector2 a, Vector2 b) {
        return (a - preferred).sqrMagnitude() < (b - preferred).sqrMagnitude();
    });
    for (Vector2 p : candidates)
        if (r.Contains(p) && PressReaches(p, widget)) return p;
    return std::nullopt;
}

// --- walking -------------------------------------------------------------------------

WalkGesture::WalkGesture(const PlayerRig& rig, Finger& finger, engine::GameObject& target)
    : rig_(rig), finger_(finger), target_(&target), targetName_(target.name()) {}

bool WalkGesture::Plan(std::string& why) {
    const engine::GameObject* target = target_.Get();
    const engine::Transform* body = rig_.Body();
    if (!target || !body) {
        why = target ? "the player's body is gone" : "\"" + targetName_ + "\" is gone";
        return false;
    }
    const engine::NavMeshHit from = engine::NavMesh::SamplePosition(body->position(), 2.0f);
    if (!from.hit) {
        why = "the player is not on the navigation mesh";
        return false;
    }
    const Vector3 t = target->transform().position();
    const engine::NavMeshHit to = engine::NavMesh::SamplePosition(Vector3(t.x, from.position.y, t.z), 5.0f);
    if (!to.hit) {
        why = "\"" + targetName_ + "\" is not near the navigation mesh";
        return false;
    }
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from.position, to.position, path) || path.corners.empty()) {
        why = "there is no path from the player to \"" + targetName_ + "\"";
        return false;
    }
    corners_ = path.corners;
    partial_ = path.status == engine::NavMeshPathStatus::PathPartial;
    corner_ = corners_.size() > 1 ? 1 : 0;
    if (pathLength_ < 0.0f) pathLength_ = path.length();
    return true;
}

Progress WalkGesture::Tick(double now) {
    engine::Joystick* stick = rig_.Stick();
    engine::Transform* body = rig_.Body();
    engine::Transform* view = rig_.View();
    if (!stick || !body || !view) return Progress::Failed(rig_.NotReadyReason());

    if (plannedAt_ < 0.0 || now - plannedAt_ >= kReplanSeconds) {
        std::string why;
        if (!Plan(why)) return Progress::Failed(why);
        plannedAt_ = now;
    }
    const Vector3 at = body->position();
    while (corner_ + 1 < corners_.size() && Flat(at, corners_[corner_]) < kCornerDistance) ++corner_;
    const float left = Flat(at, corners_.back());
    float pathLeft = Flat(at, corners_[corner_]);
    for (size_t i = corner_ + 1; i < corners_.size(); ++i) pathLeft += Flat(corners_[i - 1], corners_[i]);
    const engine::GameObject* target = target_.Get();
    const bool solid = target && target->GetComponentInChildren<engine::Collider>() != nullptr;
    if (solid && pathLeft <= kStandOff + kArriveDistance && Flat(at, target->transform().position()) <= kStandOff) {
        finger_.Up();
        return Progress::Done(Fmt("arrived %.2f m from \"", Flat(at, target->transform().position())) + targetName_ +
                              "\"" + Fmt("; path %.1f m", pathLength_));
    }
    if (left <= kArriveDistance) {
        finger_.Up();
        return Progress::Done(Fmt("arrived %.2f m from the path's end; path %.1f m", left, pathLength_) +
                              (partial_ ? " (as near as the mesh goes)" : ""));
    }

    engine::RectTransform* base = stick->background.Get();
    const engine::Rect baseRect = base ? base->screenRect() : engine::Rect();
    if (!base || baseRect.width <= 0.0f || baseRect.height <= 0.0f)
        return Progress::Failed("the movement stick has no base to press");

    // The stick let go of the finger (it releases itself, e.g. after the first move):
    // lift and press again.
    if (finger_.down() && !awaitingGrip_ && stick->pointerId() != finger_.id()) {
        finger_.Up();
        return Progress::Running();
    }
    if (!finger_.down()) {
        const Vector2 press = baseRect.center();
        if (!PressReaches(press, stick->gameObject())) {
            const std::string hit = HitPathAt(press);
            return Progress::Failed("the movement stick cannot be pressed: " +
                                    (hit.empty() ? std::string("nothing is there") : "\"" + hit + "\" is in front of it"));
        }
        finger_.Down(press, now);
        awaitingGrip_ = true;  // the stick takes the press at the next frame
        return Progress::Running();
    }
    awaitingGrip_ = false;

    // Stick input along the path, in the view's ground-plane frame.
    const Vector3 dir = FlatDir(corners_[corner_] - at);
    const Vector3 forward = FlatDir(view->forward());
    const Vector3 right = FlatDir(view->right());
    float remaining = Flat(at, corners_[corner_]);
    for (size_t i = corner_; i + 1 < corners_.size(); ++i) remaining += Flat(corners_[i], corners_[i + 1]);
    const float minPush = std::min(1.0f, std::max(0.35f, stick->deadZone() + 0.15f));
    const float push = std::clamp(remaining / 1.0f, minPush, 1.0f);
    const Vector2 input(Vector3::Dot(dir, right) * push, Vector3::Dot(dir, forward) * push);
    const Vector2 radius(baseRect.width * 0.5f, baseRect.height * 0.5f);
    finger_.MoveTo(finger_.pressPosition() + Vector2(input.x * radius.x, input.y * radius.y));
    return Progress::Running();
}

std::string WalkGesture::Status() const {
    const engine::Transform* body = rig_.Body();
    if (!body || corners_.empty()) return "no path was planned";
    return Fmt("still %.2f m from the path's end", Flat(body->position(), corners_.back()));
}

// --- looking -------------------------------------------------------------------------

LookGesture::LookGesture(const PlayerRig& rig, Finger& finger, engine::GameObject& target)
    : rig_(rig), finger_(finger), target_(&target), targetName_(target.name()) {}

bool LookGesture::Measure(Angles& view, Angles& error) const {
    const engine::Transform* v = rig_.View();
    const engine::GameObject* target = target_.Get();
    if (!v || !target) return false;
    const Vector3 f = v->forward().normalized();
    view.yaw = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    view.pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    const Vector3 d = AimPoint(*target) - v->position();
    Angles want;
    want.yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    want.pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * engine::Mathf::Rad2Deg;
    error.yaw = engine::Mathf::DeltaAngle(view.yaw, want.yaw);
    error.pitch = want.pitch - view.pitch;
    return true;
}

Progress LookGesture::Tick(double now) {
    engine::TouchPad* pad = rig_.LookPad();
    if (!pad) return Progress::Failed(rig_.NotReadyReason());
    Angles view;
    if (!Measure(view, error_))
        return Progress::Failed(target_ ? "the player has no view" : "\"" + targetName_ + "\" is gone");

    // Learn degrees per pixel from what the last move did.
    if (haveLast_) {
        const Vector2 turned(engine::Mathf::DeltaAngle(last_.yaw, view.yaw), view.pitch - last_.pitch);
        // Least squares per axis: a turn the game made with no drag teaches nothing, and
        // drags back and forth do not cancel out into noise.
        pixelsSquared_ += Vector2(pending_.x * pending_.x, pending_.y * pending_.y);
        pixelDegrees_ += Vector2(pending_.x * turned.x, pending_.y * turned.y);
    }
    last_ = view;
    haveLast_ = true;
    pending_ = Vector2::zero();

    const bool aimed = std::fabs(error_.yaw) < kToleranceDegrees && std::fabs(error_.pitch) < kToleranceDegrees;
    settled_ = aimed ? settled_ + 1 : 0;
    if (settled_ >= 3 || (aimed && !finger_.down())) {
        // Lifting a finger that has barely moved would be a tap on the world.
        if (finger_.down() && (finger_.position() - finger_.pressPosition()).magnitude() < kTapPixels &&
            now - finger_.pressTime() < kTapSeconds)
            return Progress::Running();
        finger_.Up();
        return Progress::Done(Fmt("aimed within %.2f degrees", std::max(std::fabs(error_.yaw), std::fabs(error_.pitch))));
    }
    if (aimed) return Progress::Running();

    if (finger_.down() && pad->pointerId() != finger_.id() && now > finger_.pressTime()) {
        finger_.Up();  // the pad dropped the finger; press again
        return Progress::Running();
    }
    const engine::GameObject& padObject = pad->gameObject();
    auto* rt = engine::RectTransform::From(&padObject.transform());
    const engine::Rect area = rt ? rt->screenRect() : engine::Rect();
    if (!finger_.down()) {
        const auto press = ReachablePoint(padObject, area.center());
        if (!press) return Progress::Failed("no free spot on the look pad takes a press");
        finger_.Down(*press, now);
        return Progress::Running();
    }

    auto axisMove = [&](float error, float pixels, float degrees) -> float {
        if (std::fabs(error) < kToleranceDegrees * 0.3f) return 0.0f;
        if (std::fabs(pixels) < 0.5f || std::fabs(degrees) < 0.01f) {
            // Not learnt yet: a small probe, growing while nothing turns.
            return std::min(2.0f * static_cast<float>(1 << std::min(probes_, 4)), kMaxLookPixelsPerFrame);
        }
        const float gain = degrees / pixels;
        return std::clamp(error / gain * 0.8f, -kMaxLookPixelsPerFrame, kMaxLookPixelsPerFrame);
    };
    Vector2 move(axisMove(error_.yaw, pixelsSquared_.x, pixelDegrees_.x),
                 axisMove(error_.pitch, pixelsSquared_.y, pixelDegrees_.y));
    const bool probing = (move.x != 0.0f && std::fabs(pixelDegrees_.x) < 0.01f) ||
                         (move.y != 0.0f && std::fabs(pixelDegrees_.y) < 0.01f);
    if (probing && ++probes_ > 12)
        return Progress::Failed("the view does not turn when the look pad is dragged");

    Vector2 next = finger_.position() + move;
    const float inset = 4.0f;
    if (next.x < area.xMin() + inset || next.x > area.xMax() - inset || next.y < area.yMin() + inset ||
        next.y > area.yMax() - inset) {
        finger_.Up();  // out of room: lift and take a new grip at the next frame
        return Progress::Running();
    }
    finger_.MoveTo(next);
    pending_ = move;
    return Progress::Running();
}

std::string LookGesture::Status() const {
    return Fmt("still %.1f degrees off sideways and %.1f up or down", error_.yaw, error_.pitch);
}

}  // namespace play
