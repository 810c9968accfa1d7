#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kColliderPi = 3.14159265358979f;
constexpr float kMinExtent = 5e-4f;  // what a zero-size dimension becomes

Vector3 Axis(int axis) { return axis == 0 ? Vector3(1, 0, 0) : axis == 1 ? Vector3(0, 1, 0) : Vector3(0, 0, 1); }

// Winds a triangle so that its normal points away from `inside`.
void AddOutward(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& inside) {
    const int base = static_cast<int>(v.size());
    const Vector3 centroid = (a + b + c) * (1.0f / 3.0f);
    const bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), centroid - inside) < 0.0f;
    v.push_back(a);
    v.push_back(flip ? c : b);
    v.push_back(flip ? b : c);
    idx.push_back(base);
    idx.push_back(base + 1);
    idx.push_back(base + 2);
}

// Rings of a sphere-like surface: a sphere (halfLength 0) or a capsule along `axis`.
void AppendRoundTriangles(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3& center, float radius,
                          float halfLength, int axis) {
    constexpr int kSlices = 12;
    constexpr int kStacks = 8;  // per full sphere; even, so the equator is a ring
    const Vector3 up = Axis(axis), u = Axis((axis + 1) % 3), w = Axis((axis + 2) % 3);
    std::vector<std::vector<Vector3>> rings;
    std::vector<float> ringOffsets;
    for (int s = 0; s <= kStacks; ++s) {
        const float phi = kColliderPi * static_cast<float>(s) / kStacks;  // from the top pole
        const float h = std::cos(phi) * radius;
        const float r = std::sin(phi) * radius;
        // Split the equator into two rings so a cylinder joins the two caps.
        const int copies = (s == kStacks / 2 && halfLength > 0.0f) ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            const float shift = (s < kStacks / 2 || (s == kStacks / 2 && k == 0)) ? halfLength : -halfLength;
            std::vector<Vector3> ring;
            for (int i = 0; i < kSlices; ++i) {
                const float theta = 2.0f * kColliderPi * static_cast<float>(i) / kSlices;
                ring.push_back(center + up * (h + shift) + u * (std::cos(theta) * r) + w * (std::sin(theta) * r));
            }
            rings.push_back(ring);
            ringOffsets.push_back(shift);
        }
    }
    for (size_t s = 0; s + 1 < rings.size(); ++s) {
        for (int i = 0; i < kSlices; ++i) {
            const int j = (i + 1) % kSlices;
            const Vector3& a = rings[s][i];
            const Vector3& b = rings[s][j];
            const Vector3& c = rings[s + 1][i];
            const Vector3& d = rings[s + 1][j];
            // The inside reference is the nearest point of the capsule's axis segment.
            const float mid = (ringOffsets[s] + ringOffsets[s + 1]) * 0.5f;
            const Vector3 inside = center + up * mid;
            if ((a - b).sqrMagnitude() > 1e-12f) AddOutward(v, idx, a, b, c, inside);
            if ((c - d).sqrMagnitude() > 1e-12f) AddOutward(v, idx, b, d, c, inside);
        }
    }
}

physics_detail::WorldImpl* LiveWorld() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    PhysicsWorld* w = e->GetSystem<PhysicsWorld>();
    return w ? &w->impl() : nullptr;
}

bool FiniteSize(float f) { return std::isfinite(f); }

}  // namespace

// --- Collider ----------------------------------------------------------------------------------

Collider::~Collider() {
    if (proxy_)
        if (physics_detail::WorldImpl* w = LiveWorld()) w->RemoveCollider(*this);
}

void Collider::OnEnable() { physics_detail::World().AddCollider(*this); }

void Collider::OnDisable() {
    if (proxy_) physics_detail::World().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (proxy_) physics_detail::World().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    if (proxy_) physics_detail::World().ColliderTriggerChanged(*this);
}

void Collider::ShapeChanged() {
    if (proxy_) physics_detail::World().ColliderShapeChanged(*this);
}

bool Collider::isInWorld() const { return proxy_ && proxy_->valid; }

Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_) return proxy_->body ? proxy_->body->rb : nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->isDestroying() && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    std::vector<Vector3> local;
    switch (shape()) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(*this);
            const Vector3 scale = transform().lossyScale();
            const float m = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            const float r = std::fabs(s.radius()) * m;
            return Bounds(transform().TransformPoint(s.center()), Vector3(2 * r, 2 * r, 2 * r));
        }
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(*this);
            const Vector3 h = b.size() * 0.5f;
            for (int i = 0; i < 8; ++i)
                local.push_back(b.center() + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            break;
        }
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(*this);
            const float r = std::fabs(c.radius());
            const float half = std::max(std::fabs(c.height()) * 0.5f, r);
            const int axis = std::clamp(c.direction(), 0, 2);
            Vector3 h(r, r, r);
            if (axis == 0) h.x = half;
            if (axis == 1) h.y = half;
            if (axis == 2) h.z = half;
            for (int i = 0; i < 8; ++i)
                local.push_back(c.center() + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            break;
        }
        case ColliderShape::Mesh:
            local = static_cast<const MeshCollider&>(*this).vertices();
            break;
    }
    if (local.empty()) return Bounds(transform().position(), Vector3());
    Vector3 mn = transform().TransformPoint(local[0]), mx = mn;
    for (const Vector3& p : local) {
        const Vector3 w = transform().TransformPoint(p);
        mn = Vector3(std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z));
        mx = Vector3(std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z));
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

bool Collider::contributesToNavigation() const {
    if (!navigationStatic || isTrigger_ || !enabled() || isDestroying()) return false;
    const GameObject& g = gameObject();
    if (!g.activeInHierarchy() || g.isDestroying()) return false;
    const Rigidbody* rb = attachedRigidbody();
    return !rb || rb->isKinematic();
}

void Collider::AppendNavGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    std::vector<Vector3> local;
    std::vector<int> localIdx;
    AppendLocalTriangles(local, localIdx);
    const Vector3 s = transform().lossyScale();
    const bool mirrored = s.x * s.y * s.z < 0.0f;  // a mirror turns the winding inside out
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& p : local) vertices.push_back(transform().TransformPoint(p));
    for (size_t i = 0; i + 2 < localIdx.size(); i += 3) {
        indices.push_back(base + localIdx[i]);
        indices.push_back(base + localIdx[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + localIdx[i + (mirrored ? 1 : 2)]);
    }
}

// --- shapes --------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}
void BoxCollider::AppendLocalTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    const Vector3 h = size_ * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const Vector3 n = Axis(axis) * (h[axis] * static_cast<float>(sign));
            const Vector3 u = Axis((axis + 1) % 3) * h[(axis + 1) % 3];
            const Vector3 w = Axis((axis + 2) % 3) * h[(axis + 2) % 3];
            const Vector3 c = center_ + n;
            const Vector3 p00 = c - u - w, p10 = c + u - w, p11 = c + u + w, p01 = c - u + w;
            AddOutward(v, idx, p00, p10, p11, center_);
            AddOutward(v, idx, p00, p11, p01, center_);
        }
    }
}

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void SphereCollider::AppendLocalTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    AppendRoundTriangles(v, idx, center_, std::fabs(radius_), 0.0f, 1);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider direction must be 0, 1 or 2; got " + std::to_string(axis) + " on '" +
                        gameObject().name() + "'");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}
void CapsuleCollider::AppendLocalTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    const float r = std::fabs(radius_);
    const float half = std::max(0.0f, std::fabs(height_) * 0.5f - r);
    AppendRoundTriangles(v, idx, center_, r, half, direction_);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    std::string problem;
    if (indices.size() % 3 != 0) problem = "the index count is not a multiple of 3";
    for (int i : indices)
        if (problem.empty() && (i < 0 || static_cast<size_t>(i) >= vertices.size()))
            problem = "index " + std::to_string(i) + " is out of range";
    for (const Vector3& p : vertices)
        if (problem.empty() && !physics_detail::IsFinite(p)) problem = "a vertex is not a number";
    if (!problem.empty()) {
        Debug::LogError("MeshCollider on '" + gameObject().name() + "' refused its mesh: " + problem);
        vertices.clear();
        indices.clear();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}
void MeshCollider::AppendLocalTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), vertices_.begin(), vertices_.end());
    for (int i : indices_) idx.push_back(base + i);
}

// --- Bullet shapes -----------------------------------------------------------------------------

namespace physics_detail {
namespace {

float Positive(float value, bool& degenerate) {
    if (!FiniteSize(value) || value <= 0.0f) {
        degenerate = true;
        return kMinExtent;
    }
    return std::max(value, kMinExtent);
}

}  // namespace

bool WorldImpl::BuildShape(ColliderProxy& c, const btVector3& scale) {
    Collider& col = *c.collider;
    c.builtScale = scale;
    const btVector3 sa = scale.absolute();
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    btTransform offset = btTransform::getIdentity();
    bool degenerate = false;
    std::string what;

    switch (col.shape()) {
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(col);
            const btVector3 size = ToBt(b.size()) * sa;
            btVector3 half(Positive(size.x() * 0.5f, degenerate), Positive(size.y() * 0.5f, degenerate),
                           Positive(size.z() * 0.5f, degenerate));
            shape = std::make_unique<btBoxShape>(half);
            offset.setOrigin(ToBt(b.center()) * scale);
            what = "BoxCollider size";
            break;
        }
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(col);
            const float r = Positive(s.radius() * std::max({sa.x(), sa.y(), sa.z()}), degenerate);
            shape = std::make_unique<btSphereShape>(r);
            offset.setOrigin(ToBt(s.center()) * scale);
            what = "SphereCollider radius";
            break;
        }
        case ColliderShape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(col);
            const int axis = std::clamp(k.direction(), 0, 2);
            const float radial = std::max(sa[(axis + 1) % 3], sa[(axis + 2) % 3]);
            const float r = Positive(k.radius() * radial, degenerate);
            const float h = k.height() * sa[axis];
            if (!FiniteSize(h)) degenerate = true;
            const float cylinder = FiniteSize(h) ? std::max(0.0f, h - 2.0f * r) : 0.0f;
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            offset.setOrigin(ToBt(k.center()) * scale);
            what = "CapsuleCollider radius or height";
            break;
        }
        case ColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(col);
            const auto& verts = m.vertices();
            const auto& idx = m.indices();
            const bool mirrored = scale.x() * scale.y() * scale.z() < 0.0f;
            mesh = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const btVector3 a = ToBt(verts[idx[i]]) * scale;
                btVector3 b = ToBt(verts[idx[i + 1]]) * scale;
                btVector3 d = ToBt(verts[idx[i + 2]]) * scale;
                if ((b - a).cross(d - a).length2() < 1e-18f) continue;  // no area
                if (mirrored) std::swap(b, d);
                mesh->addTriangle(a, b, d, false);
            }
            if (mesh->getNumTriangles() == 0) {
                if (!c.valid || !c.shape)
                    Debug::LogWarning("MeshCollider on '" + col.gameObject().name() +
                                      "' has no triangles; it collides with nothing");
                c.valid = false;
                if (c.shape) retiredShapes_.push_back(std::move(c.shape));
                if (c.mesh) retiredMeshes_.push_back(std::move(c.mesh));
                return false;
            }
            shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            break;
        }
    }
    if (degenerate)
        Debug::LogWarning(what + " on '" + col.gameObject().name() +
                          "' is zero, negative or not a number; it is treated as a thin sliver");
    shape->setUserPointer(&c);
    if (c.shape) retiredShapes_.push_back(std::move(c.shape));
    if (c.mesh) retiredMeshes_.push_back(std::move(c.mesh));
    c.shape = std::move(shape);
    c.mesh = std::move(mesh);
    c.offset = offset;
    c.valid = true;
    return true;
}

}  // namespace physics_detail
}  // namespace engine
