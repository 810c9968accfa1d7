#include "engine/media/RenderSystem.h"

#include <algorithm>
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

// The view volume's columns, read once per list. A box corner's clip point is the sum of
// one product per axis and the last column, added in the order of Matrix4x4 * Vector4, so
// each axis's two products serve four corners and the result is the same bit for bit.
struct ClipColumns {
    Vector4 x, y, z, w;
};

ClipColumns ColumnsOf(const Matrix4x4& worldToClip) {
    return {worldToClip.GetColumn(0), worldToClip.GetColumn(1), worldToClip.GetColumn(2), worldToClip.GetColumn(3)};
}

// Whether the world box lies wholly outside one side of the view volume.
bool OutsideView(const ClipColumns& m, const Bounds& b) {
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
    const ClipColumns toClip = ColumnsOf(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const int mask = camera.cullingMask();
    for (Renderer* r : list.all) {
        if (!DrawnWithMask(*r, mask)) continue;
        if (r->culledToView() && OutsideView(toClip, r->viewBounds())) continue;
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
