#include "engine/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/media/RenderSystem.h"
#include "engine/media/Screen.h"

namespace engine {
namespace {

// Keeps a division by a zero depth finite; the point is then far off screen.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    if (std::fabs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

// --- the list of cameras ------------------------------------------------------------

Camera* Camera::main() {
    RenderSystem* r = RenderSystem::Find();
    return r ? r->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* r = RenderSystem::Find();
    return r ? r->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { RenderSystem::Get().Join(*this); }

void Camera::OnDisable() {
    if (RenderSystem* r = RenderSystem::Find()) r->Leave(*this);
}

// --- settings -----------------------------------------------------------------------

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::isfinite(degrees) ? std::clamp(degrees, 1e-5f, 179.0f) : 60.0f;
}

void Camera::SetNearClipPlane(float distance) {
    if (!std::isfinite(distance) || distance <= 0.0f) {
        Debug::LogWarning("Camera on \"" + gameObject().name() + "\": near clip plane must be above 0");
        return;
    }
    near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!std::isfinite(distance) || distance <= 0.0f) {
        Debug::LogWarning("Camera on \"" + gameObject().name() + "\": far clip plane must be above 0");
        return;
    }
    far_ = distance;
}

void Camera::SetOrthographicSize(float size) { orthoSize_ = std::isfinite(size) ? size : 5.0f; }

void Camera::SetRect(const Rect& r) {
    // Clipped to the screen, as a viewport outside it draws nothing.
    const float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), y0 = std::clamp(r.yMin(), 0.0f, 1.0f);
    const float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
    rect_ = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

void Camera::SetAspect(float aspect) { aspect_ = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f; }

// --- projections --------------------------------------------------------------------

Vector3 Camera::ViewportToLocal(const Vector3& v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic_) return {nx * orthoSize_ * aspect(), ny * orthoSize_, v.z};
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return {nx * tanHalf * aspect() * v.z, ny * tanHalf * v.z, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect p = pixelRect();
    return {p.width > 0.0f ? (s.x - p.x) / p.width : 0.0f, p.height > 0.0f ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    const Vector3 onNear = ViewportToLocal({viewportPoint.x, viewportPoint.y, near_});
    const Vector3 direction = orthographic_ ? Vector3::forward() : onNear;
    return Ray(t.position() + rot * onNear, rot * direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    if (orthographic_) {
        const float halfH = orthoSize_ != 0.0f ? orthoSize_ : 1e-6f;
        return {local.x / (halfH * aspect()) * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
    }
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float z = SafeDepth(local.z);
    return {local.x / (z * tanHalf * aspect()) * 0.5f + 0.5f, local.y / (z * tanHalf) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToLocal(viewportPoint);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_)
        return Matrix4x4::Ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_);
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

}  // namespace engine
