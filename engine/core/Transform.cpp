#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
float SafeInv(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 Div(const Vector3& a, const Vector3& b) {
    return Vector3(a.x * SafeInv(b.x), a.y * SafeInv(b.y), a.z * SafeInv(b.z));
}
}  // namespace

namespace {
// Watched transforms changed since the physics world last looked.
std::vector<Transform*>& MovedTransforms() {
    // Never destroyed: transforms that outlive static destruction still find it.
    static auto* moved = new std::vector<Transform*>();
    return *moved;
}
}  // namespace

void Transform::QueueMoved() {
    std::vector<Transform*>& moved = MovedTransforms();
    movedSlot_ = static_cast<int>(moved.size());
    moved.push_back(this);
}

void Transform::TakeMoved(std::vector<Transform*>& into) {
    into.clear();
    into.swap(MovedTransforms());
    for (Transform* t : into)
        if (t) t->movedSlot_ = -1;
}

Transform::Transform() : localRotation_(Quaternion::identity()), localScale_(1, 1, 1) {}

Transform::~Transform() {
    if (movedSlot_ >= 0) {
        std::vector<Transform*>& moved = MovedTransforms();
        if (static_cast<size_t>(movedSlot_) < moved.size() && moved[static_cast<size_t>(movedSlot_)] == this)
            moved[static_cast<size_t>(movedSlot_)] = nullptr;
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // One marked for destruction told its parent then.
        if (!gameObject().isDestroying()) parent_->OnChildrenChanged();
    }
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->poseVersion_ = ++lastPoseStamp_;  // its world pose is now its local one
    }
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Mul(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    const Vector3 inParent = localRotation_ * Mul(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Div(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

Vector3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f, Vector3(0, 1, 0))); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of " + name());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("Cannot parent " + name() + " under its own child " + newParent->name());
        return;
    }
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Transform* oldParent = parent_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale_ = parent_ ? Div(worldScale, parent_->lossyScale()) : worldScale;
    }
    Touch();
    if (oldParent) oldParent->OnChildrenChanged();
    if (parent_) parent_->OnChildrenChanged();
    OnParentChanged();

    GameObject& go = gameObject();
    if (parent_ && parent_->gameObject().scene() != go.scene()) {
        // The whole branch follows its new parent into that scene.
        Scene* target = parent_->gameObject().scene();
        std::vector<GameObject*> branch;
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            branch.push_back(&t->gameObject());
            for (Transform* c : t->children_) stack.push_back(c);
        }
        for (GameObject* g : branch) target->Adopt(g->scene()->Release(g));
    }

    const bool was = go.activeInHierarchy();
    Lifecycle::RefreshActiveCache(go);
    if (was != go.activeInHierarchy()) {
        if (go.activeInHierarchy())
            Lifecycle::HierarchyActivated(go);
        else
            Lifecycle::HierarchyDeactivated(go);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        int i = 0;
        for (const auto& obj : gameObject().scene()->objects()) {
            if (&obj->transform() == this) return i;
            if (!obj->transform().parent()) ++i;
        }
        return 0;
    }
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their scene order
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    parent_->OnChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
