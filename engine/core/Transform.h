#pragma once
// Position, rotation and scale in a parent/child hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // Child by name, or a path "A/B/C" below this transform; inactive children included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set on every change of this transform's local pose or parent; world readers compare
    // it. Stamps are drawn from one counter for all transforms, so a later change anywhere
    // always carries a larger stamp.
    std::uint64_t poseVersion() const { return poseVersion_; }
    // The newest stamp on the parent chain: it grows whenever the world pose may have changed.
    std::uint64_t chainVersion() const {
        std::uint64_t v = poseVersion_;
        for (const Transform* p = parent_; p; p = p->parent_) v = p->poseVersion_ > v ? p->poseVersion_ : v;
        return v;
    }

    // For the physics world: how many of its colliders and bodies have this transform on
    // their parent chain. A change to a watched transform puts it on the moved list, so
    // that only what moved is synced.
    int physicsWatch() const { return physicsWatch_; }
    void AddPhysicsWatch(int delta) { physicsWatch_ = physicsWatch_ + delta > 0 ? physicsWatch_ + delta : 0; }
    // Hands over the watched transforms changed since the last call (destroyed ones are null).
    static void TakeMoved(std::vector<Transform*>& into);
    // Something the physics world reads changed besides the pose (the object's layer).
    void NotifyWatchers() {
        if (physicsWatch_ > 0 && movedSlot_ < 0) QueueMoved();
    }

protected:
    // Engine-internal notifications, for transforms that lay out their children.
    // OnChildrenChanged: a child came, went or moved in the order, was activated or
    // deactivated, or it or one of its components is being destroyed.
    virtual void OnChildrenChanged() {}
    // This transform moved under another parent.
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    void Touch() {
        poseVersion_ = ++lastPoseStamp_;
        NotifyWatchers();
    }
    void QueueMoved();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t poseVersion_ = 0;
    inline static std::uint64_t lastPoseStamp_ = 0;  // main thread only, like every pose
    int physicsWatch_ = 0;
    int movedSlot_ = -1;  // place on the moved list
};

}  // namespace engine
