#pragma once
// What an object looks like. Headless nothing is drawn; renderers hold their shape,
// materials and visibility so tests can assert what the player would see and a
// front-end can draw it.
//
// Materials: sharedMaterials are the assets as authored. materials()/material() give
// this renderer's own copies, made on first use (named "<name> (Instance)"); a
// material assigned with SetMaterial(s) is taken as the renderer's own as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/Material.h"

namespace engine {

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Enabled and on an object active in the hierarchy (no culling headless).
    bool isVisible() const;

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(MaterialPtr material);

    std::vector<MaterialPtr> materials();
    void SetMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr material();  // null when the renderer has no material
    void SetMaterial(MaterialPtr material);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Box around the drawn shape in local space (before the object's transform).
    virtual Bounds localBounds() const = 0;
    // The same box in world space, axis aligned, after position, rotation and scale.
    virtual Bounds bounds() const;

protected:
    Renderer();  // joins the renderers a camera may draw
    // Whether a camera may leave this renderer out when its box lies outside the view.
    virtual bool culledToView() const { return true; }
    // Every change to what localBounds() reads calls this, so the kept world box follows.
    void LocalBoxChanged() { viewKnown_ = false; }

private:
    friend class RenderSystem;
    MaterialPtr OwnCopy(size_t slot);
    // bounds() as it stood at the last look, worked out again only when the pose chain or
    // the local box (all the base bounds() reads) changed since: the camera reads it for
    // every renderer every frame. A renderer whose bounds() reads more is not culled.
    const Bounds& viewBounds();

    bool enabled_ = true;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own material
    int sortingOrder_ = 0;
    std::uint32_t renderSlot_ = ~std::uint32_t{0};  // place in the list of renderers
    Bounds viewWorld_;
    std::uint64_t viewChain_ = 0;
    bool viewKnown_ = false;
};

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

const char* ToString(PrimitiveShape shape);

// A mesh: one of the built-in shapes or a named model, with its local size.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveShape shape);

    PrimitiveShape shape() const { return shape_; }
    // A built-in shape at its usual size (cube 1, capsule 1x2x1, plane 10x0x10, quad 1x1).
    void SetShape(PrimitiveShape shape);
    // A named model whose local box has this size.
    void SetMesh(std::string meshName, const Vector3& size);
    // The shape's name for built-in shapes.
    const std::string& meshName() const { return meshName_; }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size) {
        size_ = size;
        LocalBoxChanged();
    }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center) {
        center_ = center;
        LocalBoxChanged();
    }

    static Vector3 DefaultSize(PrimitiveShape shape);

    Bounds localBounds() const override { return Bounds(center_, size_); }

private:
    PrimitiveShape shape_ = PrimitiveShape::Cube;
    std::string meshName_ = "Cube";
    Vector3 size_ = Vector3(1.0f, 1.0f, 1.0f);
    Vector3 center_;
};

// A flat picture in the world, by sprite name.
class SpriteRenderer : public Renderer {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    // World units at scale 1.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        LocalBoxChanged();
    }

    Bounds localBounds() const override { return Bounds(Vector3(), Vector3(size_.x, size_.y, 0.0f)); }

private:
    std::string sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    Vector2 size_ = Vector2(1.0f, 1.0f);
};

// A polyline through points, in world space unless told otherwise.
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;  // zero out of range
    void SetPosition(int index, const Vector3& p);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    const Color& startColor() const { return startColor_; }
    const Color& endColor() const { return endColor_; }
    void SetColors(const Color& start, const Color& end) {
        startColor_ = start;
        endColor_ = end;
    }

    Bounds localBounds() const override;
    Bounds bounds() const override;

protected:
    bool culledToView() const override { return false; }  // cheap to draw, and often long

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
};

}  // namespace engine
