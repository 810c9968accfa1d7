#pragma once
// Draws the engine's render records with OpenGL 3.3 core: the built-in shapes with their
// material colour, emission and a texture's name as a tint, lit by one directional light
// and an ambient term; the outline of aimed objects as a shell around them; sprites as
// their pictures and lines as lines. Needs a current GL context.
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/media/RenderList.h"

struct ImDrawList;

namespace play {

class PictureAtlas;
struct ModelPart;

class GlWorld {
public:
    GlWorld();
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;

    // The items seen through a camera with this view and projection (OpenGL convention);
    // sprites show their pictures from the atlas (as their colour without one).
    void Draw(const std::vector<engine::RenderItem>& items, const engine::Matrix4x4& view,
              const engine::Matrix4x4& projection, PictureAtlas* pictures = nullptr);

    // Draws an ImGui draw list laid flat over a box of width x height pixels (y down) onto
    // the world quad with these corners (lower-left, upper-left, upper-right, lower-right),
    // behind nearer objects: the world-space canvases' pictures and texts.
    void DrawDecal(const ImDrawList& flat, float width, float height, const engine::Vector3 corners[4],
                   const engine::Matrix4x4& viewProjection);

    // The tint a texture name gives (a stable pale colour per name).
    static engine::Color TextureTint(const std::string& texture);

private:
    // Fills the drawing order for these items seen from the eye.
    void SortForDepth(const std::vector<engine::RenderItem>& items, const engine::Vector3& eye);
    // The model a named mesh is drawn as, null for a box.
    static const std::vector<ModelPart>* ModelOf(const engine::RenderItem& item);
    void DrawModel(const engine::RenderItem& item, const std::vector<ModelPart>& parts, const engine::Color& color,
                   const engine::Matrix4x4& viewProjection);
    void DrawShadows(const std::vector<engine::RenderItem>& items, const engine::Matrix4x4& viewProjection,
                     const engine::Vector3& light, const engine::Vector3& eye);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace play
