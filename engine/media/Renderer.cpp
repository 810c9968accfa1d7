#include "engine/media/Renderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/RenderSystem.h"

namespace engine {
namespace {

// Axis-aligned box around a local box after the object's transform.
Bounds ToWorld(const Transform& t, const Bounds& local) {
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                             i & 4 ? local.max().z : local.min().z);
        const Vector3 w = t.TransformPoint(corner);
        if (first) {
            out = Bounds(w, Vector3());
            first = false;
        } else {
            out.Encapsulate(w);
        }
    }
    return out;
}

Bounds AroundPoints(const std::vector<Vector3>& points) {
    if (points.empty()) return Bounds();
    Bounds out(points.front(), Vector3());
    for (const Vector3& p : points) out.Encapsulate(p);
    return out;
}

}  // namespace

// --- Renderer ---------------------------------------------------------------------

Renderer::Renderer() { RenderSystem::JoinRenderer(*this); }

Renderer::~Renderer() { RenderSystem::LeaveRenderer(*this); }

bool Renderer::isVisible() const { return enabled_ && gameObject().activeInHierarchy(); }

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        owned_.front() = false;
    }
}

MaterialPtr Renderer::OwnCopy(size_t slot) {
    if (!owned_[slot] && materials_[slot]) {
        auto copy = std::make_shared<Material>(*materials_[slot]);
        copy->SetName(materials_[slot]->name() + " (Instance)");
        materials_[slot] = std::move(copy);
    }
    owned_[slot] = true;
    return materials_[slot];
}

std::vector<MaterialPtr> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
    return materials_;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), true);
}

MaterialPtr Renderer::material() { return materials_.empty() ? nullptr : OwnCopy(0); }

void Renderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    owned_.front() = true;
}

Bounds Renderer::bounds() const { return ToWorld(transform(), localBounds()); }

const Bounds& Renderer::viewBounds() {
    const std::uint64_t chain = transform().chainVersion();
    if (!viewKnown_ || chain != viewChain_) {
        viewWorld_ = bounds();
        viewChain_ = chain;
        viewKnown_ = true;
    }
    return viewWorld_;
}

// --- MeshRenderer -----------------------------------------------------------------

const char* ToString(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Cube: return "Cube";
        case PrimitiveShape::Sphere: return "Sphere";
        case PrimitiveShape::Capsule: return "Capsule";
        case PrimitiveShape::Cylinder: return "Cylinder";
        case PrimitiveShape::Plane: return "Plane";
        case PrimitiveShape::Quad: return "Quad";
        case PrimitiveShape::Custom: return "Custom";
    }
    return "?";
}

Vector3 MeshRenderer::DefaultSize(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder: return {1.0f, 2.0f, 1.0f};
        case PrimitiveShape::Plane: return {10.0f, 0.0f, 10.0f};
        case PrimitiveShape::Quad: return {1.0f, 1.0f, 0.0f};
        default: return {1.0f, 1.0f, 1.0f};
    }
}

MeshRenderer::MeshRenderer(PrimitiveShape shape) {
    if (shape == PrimitiveShape::Custom) return;  // stays a cube until SetMesh names the model
    shape_ = shape;
    meshName_ = ToString(shape);
    size_ = DefaultSize(shape);
}

void MeshRenderer::SetShape(PrimitiveShape shape) {
    if (shape == PrimitiveShape::Custom) {
        Debug::LogWarning("MeshRenderer on \"" + gameObject().name() + "\": a custom shape needs SetMesh(name, size)");
        return;
    }
    shape_ = shape;
    meshName_ = ToString(shape);
    size_ = DefaultSize(shape);
    LocalBoxChanged();
}

void MeshRenderer::SetMesh(std::string meshName, const Vector3& size) {
    shape_ = PrimitiveShape::Custom;
    meshName_ = std::move(meshName);
    size_ = size;
    LocalBoxChanged();
}

// --- LineRenderer -----------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3();
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer on \"" + gameObject().name() + "\": position " + std::to_string(index) +
                        " is out of range (" + std::to_string(positionCount()) + " positions)");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Bounds LineRenderer::localBounds() const { return AroundPoints(positions_); }

Bounds LineRenderer::bounds() const {
    if (useWorldSpace_) return AroundPoints(positions_);
    return Renderer::bounds();
}

}  // namespace engine
