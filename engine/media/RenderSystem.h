#pragma once
// Drawing is an interface: headless runs use the null backend, a window front-end
// supplies a real one. Once per frame, after everything else has run, the backend
// gets the cameras to draw from; it reads renderers, materials and outlines itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/media/ComponentList.h"

namespace engine {

class Camera;
class Renderer;

struct RenderFrame {
    std::int64_t frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<Camera*> cameras;  // enabled cameras on active objects, lowest depth first
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
};

class NullRenderBackend final : public IRenderBackend {
public:
    void Render(const RenderFrame&) override {}
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The live engine's render service, made on first use.
    static RenderSystem& Get();
    static RenderSystem* Find();  // null when there is no engine or no service yet

    IRenderBackend& backend() { return *backend_; }
    // Null restores the null backend.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int width, int height);

    // Enabled cameras on active objects, in the order they came on.
    std::vector<Camera*> cameras() const;
    // The camera tagged "MainCamera", else the first enabled one; null when none.
    Camera* mainCamera() const;
    // The first enabled camera, in the order they came on, that `pred` accepts; no copy.
    template <class P>
    Camera* FindCamera(P&& pred) const {
        return cameras_.FindFirst(pred);
    }
    // Every visible renderer of the loaded scenes whose layer is in the mask, in the
    // order they were made.
    static std::vector<Renderer*> VisibleRenderers(int cullingMask = -1);
    // The same into a list the caller keeps (cleared first).
    static void CollectVisible(int cullingMask, std::vector<Renderer*>& out);
    // Those of the camera's culling mask that may show in its view: renderers whose
    // bounds lie wholly outside its view volume are left out (lines never are).
    static void CollectVisible(const Camera& camera, std::vector<Renderer*>& out);

    // Engine-internal: renderers join as they are made and leave as they go, so finding
    // the visible ones never searches the scene.
    static void JoinRenderer(Renderer& r);
    static void LeaveRenderer(Renderer& r);

    // Engine-internal.
    void Join(Camera& c);
    void Leave(Camera& c);

    void OnEndOfFrame() override;
    int order() const override { return 1000; }  // after every other service

private:
    static void CloseRendererHoles();

    std::unique_ptr<IRenderBackend> backend_;
    ComponentList<Camera> cameras_;
    RenderFrame frame_;  // reused every frame
    int width_;
    int height_;
};

}  // namespace engine
