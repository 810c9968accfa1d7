#include "engine/media/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector4.h"
#include "engine/core/Time.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderer.h"
#include "engine/media/Screen.h"

namespace engine {

RenderSystem::RenderSystem()
    : backend_(std::make_unique<NullRenderBackend>()), width_(Screen::kDefaultWidth), height_(Screen::kDefaultHeight) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return Engine::Get().GetOrAddSystem<RenderSystem>(); }

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not valid; keeping " + std::to_string(width_) + "x" + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
}

std::vector<Camera*> RenderSystem::cameras() const { return cameras_.Live(); }

Camera* RenderSystem::mainCamera() const {
    if (Camera* tagged = cameras_.FindFirst([](const Camera& c) { return c.CompareTag("MainCamera"); }))
        return tagged;
    return cameras_.FindFirst([](const Camera&) { return true; });
}

void RenderSystem::Join(Camera& c) { cameras_.Add(&c); }
void RenderSystem::Leave(Camera& c) { cameras_.Remove(&c); }

namespace {

// Every renderer alive, in the order they were made; a leaving one leaves a hole until
// the next walk closes it. Never destroyed: renderers may go after static destructors ran.
struct RendererList {
    std::vector<Renderer*> all;
    size_t holes = 0;
};

RendererList& Renderers() {
    static RendererList* list = new RendererList;
    return *list;
}

bool DrawnWithMask(const Renderer& r, int cullingMask) {
    const GameObject& go = r.gameObject();
    return !go.isDestroying() && r.isVisible() && (cullingMask & (1 << go.layer()));
}

// The view volume, read once per list: world-to-clip's columns for the exact corner test,
// and its six sides as planes for a quick verdict on boxes well clear of every side.
struct ViewVolume {
    Vector4 x, y, z, w;
    // Side k: a point lies beyond it when gx*x + gy*y + gz*z + gw > 0. Two spare sides
    // that nothing lies beyond make eight, so the compiler can take them four at a time.
    float gx[8], gy[8], gz[8], gw[8];
    // How large the rounding of the corner test can grow on side k: the sums of the
    // magnitudes of the two rows it compares, over x, y, z and over w.
    float reach[8], reachW[8];
};

ViewVolume VolumeOf(const Matrix4x4& m) {
    ViewVolume v{m.GetColumn(0), m.GetColumn(1), m.GetColumn(2), m.GetColumn(3), {}, {}, {}, {}, {}, {}};
    // Left and right compare clip x with w, below and above y, near and far z.
    for (int k = 0; k < 6; ++k) {
        const int row = k / 2;
        const float sign = k % 2 == 0 ? -1.0f : 1.0f;  // left: x < -w, -x - w > 0; right: x > w, x - w > 0
        v.gx[k] = sign * m(row, 0) - m(3, 0);
        v.gy[k] = sign * m(row, 1) - m(3, 1);
        v.gz[k] = sign * m(row, 2) - m(3, 2);
        v.gw[k] = sign * m(row, 3) - m(3, 3);
        v.reach[k] = 0.0f;
        for (int c = 0; c < 3; ++c) v.reach[k] += std::fabs(m(row, c)) + std::fabs(m(3, c));
        v.reachW[k] = std::fabs(m(row, 3)) + std::fabs(m(3, 3));
    }
    for (int k = 6; k < 8; ++k) v.gw[k] = -1.0f;
    return v;
}

// Whether the world box lies wholly outside one side of the view volume, corner by corner.
// A corner's clip point is the sum of one product per axis and the last column, added in
// the order of Matrix4x4 * Vector4, so each axis's two products serve four corners.
bool CornersOutsideView(const ViewVolume& m, const Bounds& b) {
    const Vector3 mn = b.min(), mx = b.max();
    const Vector4 xs[2] = {m.x * mn.x, m.x * mx.x};
    const Vector4 ys[2] = {m.y * mn.y, m.y * mx.y};
    const Vector4 zs[2] = {m.z * mn.z, m.z * mx.z};
    bool allLeft = true, allRight = true, allBelow = true, allAbove = true, allNear = true, allFar = true;
    for (int i = 0; i < 8; ++i) {
        const Vector4 c = xs[i & 1] + ys[(i >> 1) & 1] + zs[(i >> 2) & 1] + m.w;
        allLeft = allLeft && c.x < -c.w;
        allRight = allRight && c.x > c.w;
        allBelow = allBelow && c.y < -c.w;
        allAbove = allAbove && c.y > c.w;
        allNear = allNear && c.z < -c.w;
        allFar = allFar && c.z > c.w;
        // A corner inside every side: no side has the whole box beyond it.
        if (!(allLeft || allRight || allBelow || allAbove || allNear || allFar)) return false;
    }
    return true;
}

// The same answer from the box's centre and half-size against each side's plane. The
// corner test's rounding is far below kClearance of the sums it adds; a box nearer than
// that to a side goes to the corner test, so the answer never differs from it.
bool OutsideView(const ViewVolume& v, const Bounds& b) {
    constexpr float kClearance = 1e-4f;
    const Vector3 c = b.center;
    const Vector3 e(std::fabs(b.extents.x), std::fabs(b.extents.y), std::fabs(b.extents.z));
    const float r = std::max({std::fabs(c.x) + e.x, std::fabs(c.y) + e.y, std::fabs(c.z) + e.z});
    int beyond = 0, close = 0;
    for (int k = 0; k < 8; ++k) {
        const float mid = v.gx[k] * c.x + v.gy[k] * c.y + v.gz[k] * c.z + v.gw[k];
        const float half = std::fabs(v.gx[k]) * e.x + std::fabs(v.gy[k]) * e.y + std::fabs(v.gz[k]) * e.z;
        const float least = mid - half;  // how far the box's nearest corner lies beyond the side
        const float margin = kClearance * (v.reach[k] * r + v.reachW[k]);
        beyond |= least > margin;
        close |= std::fabs(least) <= margin;
    }
    if (beyond) return true;
    if (!close) return false;  // every side has a corner well inside it
    return CornersOutsideView(v, b);
}

}  // namespace

void RenderSystem::CloseRendererHoles() {
    RendererList& list = Renderers();
    if (list.holes == 0) return;
    size_t w = 0;
    for (Renderer* r : list.all)
        if (r) {
            r->renderSlot_ = static_cast<std::uint32_t>(w);
            list.all[w++] = r;
        }
    list.all.resize(w);
    list.holes = 0;
}

void RenderSystem::JoinRenderer(Renderer& r) {
    RendererList& list = Renderers();
    r.renderSlot_ = static_cast<std::uint32_t>(list.all.size());
    list.all.push_back(&r);
}

void RenderSystem::LeaveRenderer(Renderer& r) {
    RendererList& list = Renderers();
    if (r.renderSlot_ < list.all.size() && list.all[r.renderSlot_] == &r) {
        list.all[r.renderSlot_] = nullptr;
        ++list.holes;
    }
    r.renderSlot_ = ~std::uint32_t{0};
}

std::vector<Renderer*> RenderSystem::VisibleRenderers(int cullingMask) {
    std::vector<Renderer*> out;
    CollectVisible(cullingMask, out);
    return out;
}

void RenderSystem::CollectVisible(int cullingMask, std::vector<Renderer*>& out) {
    out.clear();
    CloseRendererHoles();
    RendererList& list = Renderers();
    for (Renderer* r : list.all)
        if (DrawnWithMask(*r, cullingMask)) out.push_back(r);
}

void RenderSystem::CollectVisible(const Camera& camera, std::vector<Renderer*>& out) {
    out.clear();
    CloseRendererHoles();
    RendererList& list = Renderers();
    const ViewVolume view = VolumeOf(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const int mask = camera.cullingMask();
    for (Renderer* r : list.all) {
        if (!DrawnWithMask(*r, mask)) continue;
        if (r->culledToView() && OutsideView(view, r->viewBounds())) continue;
        out.push_back(r);
    }
}

void RenderSystem::OnEndOfFrame() {
    RenderFrame& frame = frame_;
    frame.frame = Time::frameCount();
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    cameras_.CollectLive(frame.cameras);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < frame.cameras.size(); ++i)
        for (size_t j = i; j > 0 && frame.cameras[j]->depth() < frame.cameras[j - 1]->depth(); --j)
            std::swap(frame.cameras[j], frame.cameras[j - 1]);
    backend_->Render(frame);
}

// --- Screen -------------------------------------------------------------------------

int Screen::width() {
    RenderSystem* r = RenderSystem::Find();
    return r ? r->screenWidth() : kDefaultWidth;
}

int Screen::height() {
    RenderSystem* r = RenderSystem::Find();
    return r ? r->screenHeight() : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) { RenderSystem::Get().SetScreenSize(width, height); }

}  // namespace engine
