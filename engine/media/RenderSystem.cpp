#include "engine/media/RenderSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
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

std::vector<Renderer*> RenderSystem::VisibleRenderers(int cullingMask) {
    std::vector<Renderer*> out;
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (r->isVisible() && (cullingMask & (1 << r->gameObject().layer()))) out.push_back(r);
    return out;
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
