#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/CharacterMotor.h"

namespace engine {

// --- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// The system is created on first use, so physics code may call World() without any setup step
// before it.
PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::OnEndOfFrame() { impl_->EndOfFrame(); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
int PhysicsWorld::rigidbodyCount() const { return impl_->bodyCount(); }
long long PhysicsWorld::stepCount() const { return impl_->stepCount(); }

namespace physics_detail {

WorldImpl& World() { return PhysicsWorld::Get().impl(); }

namespace {

// Changes whenever the transform or any of its parents changes its local pose or
// its place in the hierarchy.
std::uint64_t ChainKey(const Transform& t) {
    // Folds each ancestor's address and pose version into one hash. The address is included so
    // that reparenting changes the key even if no version number does. Callers compare keys for
    // equality; the value itself has no meaning.
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        h *= 1099511628211ull;
        h ^= p->poseVersion();
        h *= 1099511628211ull;
    }
    return h;
}

// Returns false when any part read is non-finite. Position and rotation are checked before pose is
// written, but a bad scale is found after it, so callers that need the old pose on failure must
// pass a temporary, as SyncCollider does.
bool ReadPose(const Transform& t, btTransform& pose, btVector3* scale) {
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!IsFinite(p) || !IsFinite(q)) return false;
    pose = ToBt(p, q);
    if (scale) {
        const Vector3 s = t.lossyScale();
        if (!IsFinite(s)) return false;
        *scale = ToBt(s);
    }
    return true;
}

// Origins count as equal up to 1e-6 units apart, the square root of the 1e-12 limit on squared
// distance. The inner fabs is needed because a quaternion and its negation describe the same
// rotation and give a dot product of -1.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

bool IsIdentity(const btTransform& t) { return NearlyEqual(t, btTransform::getIdentity()); }

// Drag as "loses drag x dt of its speed per step" in Bullet's per-second damping.
float DampingFor(float drag, float dt) {
    // Bullet multiplies velocity by (1 - d)^dt each step, so this solves for the d that makes that
    // factor 1 / (1 + drag * dt). With drag 1 and dt 0.02, d is 1 - 1.02^-50, about 0.63, and one
    // step keeps 1 / 1.02, about 98%, of the speed. Zero or negative input means no damping.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

std::string NameOf(const Component& c) { return c.gameObject().name(); }

}  // namespace

// Once installed on the pair cache, this callback replaces Bullet's group and mask test. That is
// why objects are added with -1 for both values: ShouldPair makes the decision.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const WorldImpl& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const WorldImpl& world_;
};

namespace {

// Tells the world when Bullet lets a manifold go, so no cached pair outlives it.
class EventDispatcher : public btCollisionDispatcher {
public:
    EventDispatcher(btCollisionConfiguration* config, WorldImpl& world) : btCollisionDispatcher(config), world_(world) {
        setNearCallback(&EventDispatcher::NearPair);
    }
    void releaseManifold(btPersistentManifold* m) override {
        world_.ForgetManifold(m, true);
        btCollisionDispatcher::releaseManifold(m);
    }
    void clearManifold(btPersistentManifold* m) override {
        world_.ForgetManifold(m, false);
        btCollisionDispatcher::clearManifold(m);
    }

private:
    // A trigger that stayed where it was and a body asleep inside it (a placed item in an
    // area's volume) overlap as they did at the last check: the manifold stands as it is.
    // Runs for every pair every step: Bullet's own flags first, ours only for a trigger.
    static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        if (pair.m_algorithm) {
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const WorldImpl& world = static_cast<EventDispatcher&>(d).world_;
            if (world.StillOverSleeper(*a, *b, world.stepCount())) return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    WorldImpl& world_;
};

// Objects leaving the world together take their pairs out in one walk over Bullet's pair
// list; then, as each leaves, Bullet's own two walks per object (which made a batch cost
// its count times the world's pairs) are skipped.
class BatchRemovalPairCache final : public btHashedOverlappingPairCache {
public:
    bool leavingPairsGone = false;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!leavingPairsGone) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!leavingPairsGone) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
};

// A leaving Bullet object has no user pointer, so it makes no new pairs, and its broadphase
// proxy no collision group (ours join with every group bit set; a pair's proxies are read
// anyway to take it out, its objects would not be).
void MarkLeaving(btCollisionObject& o) {
    o.setUserPointer(nullptr);
    o.getBroadphaseHandle()->m_collisionFilterGroup = 0;
}

bool IsLeaving(const btBroadphaseProxy* proxy) { return proxy->m_collisionFilterGroup == 0; }

class BatchRemovalWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Bullet's removeRigidBody searches the simulated bodies for each body it removes: the
    // leaving ones leave that list in one pass, keeping the others' order. Their pairs
    // must be gone.
    void RemoveLeaving(const std::vector<LeavingObject>& leaving) {
        int kept = 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getUserPointer()) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
        m_nonStaticRigidBodies.resize(kept);
        for (const auto& o : leaving) btCollisionWorld::removeCollisionObject(o.get());
    }

protected:
    // Bullet damps and predicts every simulated body, asleep or not. A sleeping body has
    // no speed (each step zeroes it, and whatever gives it one wakes it), so only its
    // predicted pose would be written, and nothing reads that before the body next moves.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING || body->isStaticOrKinematicObject()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

// Fewer leave one by one, as Bullet takes them: a walk over every pair and body is dearer.
constexpr size_t kLeaveTogether = 8;

}  // namespace

bool WorldImpl::StillOverSleeper(const btCollisionObject& a, const btCollisionObject& b, long long step) const {
    if (a.isActive() == b.isActive()) return false;
    const btCollisionObject& awake = a.isActive() ? a : b;
    const btCollisionObject& asleep = a.isActive() ? b : a;
    if (!(awake.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
        asleep.getInternalType() != btCollisionObject::CO_RIGID_BODY)
        return false;
    const auto* tag = static_cast<const ObjectTag*>(awake.getUserPointer());
    const ColliderProxy* c = tag ? tag->collider : nullptr;
    return c && c->trigger && c->placedStep != step;
}

void PooledBodyRelease::operator()(btRigidBody* body) const {
    body->~btRigidBody();
    pool->Give(reinterpret_cast<BodySlot*>(body));
}

void AwakeReport::getWorldTransform(btTransform& pose) const { pose = proxy->body->getWorldTransform(); }

void AwakeReport::setWorldTransform(const btTransform&) { world->ListAwake(*proxy); }

// --- construction --------------------------------------------------------------------

WorldImpl::WorldImpl() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<EventDispatcher>(config_.get(), *this);
    pairCache_ = std::make_unique<BatchRemovalPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<BatchRemovalWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(gravity);
    world_->setForceUpdateAllAabbs(false);  // static objects are updated when they move
    filter_ = std::make_unique<OverlapFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    for (auto& m : layerMasks_) m = 0xFFFFFFFFu;
}

WorldImpl::~WorldImpl() {
    tearingDown_ = true;
    // Bullet objects belong to the proxies; they leave the world together before either goes.
    for (auto& c : colliders_) {
        if (!c) continue;
        if (c->objectInWorld) {
            MarkLeaving(*c->object);
            leaving_.push_back(LeavingObject{.object = std::move(c->object), .body = {}});
        }
        c->objectInWorld = false;
        if (c->collider) c->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (!b) continue;
        if (b->inWorld) {
            MarkLeaving(*b->body);
            leaving_.push_back(LeavingObject{.object = {}, .body = std::move(b->body)});
        }
        b->inWorld = false;
        if (b->rb) b->rb->proxy_ = nullptr;
    }
    FlushLeaving();
    colliders_.clear();
    bodies_.clear();
}

// --- pairing rules ---------------------------------------------------------------------

bool WorldImpl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    // A tag names either a body or a collider with its own object. Member colliders never appear
    // here themselves, as their body's object stands for them.
    const auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    const auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    if (!ta || !tb) return false;
    // A body without solid members carries an empty shape, which has nothing to touch. Its
    // triggers and meshes still pair through their own objects.
    if (a->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return false;
    const BodyProxy* ba = ta->body ? ta->body : ta->collider->body;
    const BodyProxy* bb = tb->body ? tb->body : tb->collider->body;
    // Parts of one body never pair with each other, for instance a trigger child with the body it
    // hangs from.
    if (ba && ba == bb) return false;
    // The body's layer wins over the layers of the colliders merged into it. A satellite has a
    // collider tag, so it is judged by its own layer.
    const int la = ta->body ? ta->body->layer : ta->collider->layer;
    const int lb = tb->body ? tb->body->layer : tb->collider->layer;
    if (!LayersCollide(la, lb)) return false;
    const bool triggerA = ta->collider && ta->collider->trigger;
    const bool triggerB = tb->collider && tb->collider->trigger;
    if (triggerA || triggerB) return ba || bb;  // a trigger needs a rigid body on one side
    // Solids touch when at least one side is simulated.
    const bool dynamicA = ta->body && !ta->body->kinematic;
    const bool dynamicB = tb->body && !tb->body->kinematic;
    return dynamicA || dynamicB;
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The range check protects both the array index and the shift, since a 32-bit mask has no bit
    // beyond 31.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layers must be in 0..31; got " + std::to_string(a) + " and " +
                        std::to_string(b));
        return;
    }
    // The relation is kept symmetric: ignoring 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5.
    // Comparing mask a alone is therefore enough to tell whether a costly refresh is needed.
    const std::uint32_t before = layerMasks_[a];
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    if (layerMasks_[a] != before) RefreshAllProxies();
}

void WorldImpl::RefreshAllProxies() {
    ++proxyVersion_;
    // Closes the null holes first, which lets the loops below use entries without a check.
    // Refreshing recreates an object's broadphase proxy, so its pairs go through the filter again
    // under the new masks.
    CompactLists();
    for (auto& b : bodies_)
        if (b->inWorld) world_->refreshBroadphaseProxy(b->body.get());
    for (auto& c : colliders_)
        if (c->objectInWorld) world_->refreshBroadphaseProxy(c->object.get());
}

void WorldImpl::SetGravity(const btVector3& g) {
    // Rejected before anything is stored, so the previous gravity stays in force both here and in
    // Bullet.
    if (!IsFinite(g)) {
        Debug::LogError("Physics gravity must be finite");
        return;
    }
    gravity = g;
    world_->setGravity(g);  // bodies that use gravity follow
    CompactLists();
    for (auto& b : bodies_) b->body->activate(true);
}

// --- colliders -----------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    if (c.proxy_) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    p.id = c.GetInstanceID();
    p.tag.collider = &p;
    p.trigger = c.isTrigger();
    p.layer = c.gameObject().layer();
    c.proxy_ = &p;
    p.seq = ++nextSeq_;
    p.slot = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(std::move(owned));
    p.shapeDirty = true;
    p.attachDirty = true;
    Watch(p.watched, c.transform());
    SyncCollider(p);
    if (p.shapeDirty || p.attachDirty) MarkDirty(p);
}

void WorldImpl::RemoveCollider(Collider& c) {
    ++proxyVersion_;
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // A destroyed collider's object leaves with its batch, and its body is rebuilt at the
    // frame's end: by then the body has mostly gone too.
    const bool destroyed = c.isDestroying();
    DropPairs(p->id);
    if (destroyed) LeaveWithBatch(*p);
    Detach(*p);
    Unwatch(p->watched);
    c.proxy_ = nullptr;
    // Mostly the last one listed: its body just let it go, or it was just made.
    if (p->queued) dirtyColliders_.erase(std::find(dirtyColliders_.rbegin(), dirtyColliders_.rend(), p).base() - 1);
    if (p->slot < colliders_.size() && colliders_[p->slot].get() == p) {
        retiredShapes_.push_back(std::move(p->shape));
        retiredMeshes_.push_back(std::move(p->mesh));
        colliders_[p->slot].reset();
        ++colliderHoles_;
    }
    if (destroyed)
        flushOwed_ = true;
    else if (!stepping_)
        FlushDirty();
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
    if (ColliderProxy* p = c.proxy_) {
        // Just queues the work, so several property changes in a row cost one rebuild at the next
        // flush.
        p->shapeDirty = true;
        MarkDirty(*p);
    }
}

void WorldImpl::ColliderTriggerChanged(Collider& c) {
    ++proxyVersion_;
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // A changed trigger flag makes a new collider as far as messages go.
    DropPairs(p->id);
    // Detach has to run while the old flag is set, and the sync below then chooses again between
    // joining the body's shape and having an own object, since a trigger can't be a member.
    Detach(*p);
    p->trigger = c.isTrigger();
    p->attachDirty = true;
    SyncCollider(*p);
    if (p->shapeDirty || p->attachDirty) MarkDirty(*p);
}

// Walks upwards from the collider's own object, so the nearest body wins. Bodies being destroyed
// or without a proxy are passed over, which lets a collider fall through to a body higher up once
// RemoveBody has cleared the nearer one's proxy.
BodyProxy* WorldImpl::FindBodyFor(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            if (comp->isDestroying()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->proxy_) return rb->proxy_;
        }
    }
    return nullptr;
}

void WorldImpl::SyncCollider(ColliderProxy& c) {
    Collider& col = *c.collider;
    const Transform& t = col.transform();
    const int layer = col.gameObject().layer();
    const std::uint64_t key = ChainKey(t);
    if (key == c.chainKey && !c.shapeDirty && !c.attachDirty && layer == c.layer) return;
    const bool hierarchyMaybeChanged = key != c.chainKey || c.attachDirty;
    const bool layerChanged = layer != c.layer;
    if (key != c.chainKey) Watch(c.watched, col.transform());
    c.chainKey = key;
    c.layer = layer;

    btTransform pose;
    btVector3 scale;
    if (!ReadPose(t, pose, &scale)) {
        if (!c.poseErrorLogged)
            Debug::LogError("Collider on '" + NameOf(col) +
                            "' has a non-finite position, rotation or scale; it stays where it was");
        c.poseErrorLogged = true;
        c.attachDirty = false;
        return;
    }
    c.poseErrorLogged = false;
    c.worldPose = pose;

    BodyProxy* want = hierarchyMaybeChanged ? FindBodyFor(col) : c.body;
    const bool wantMember = want && !c.trigger && col.shape() != ColliderShape::Mesh;
    const bool rebuild = c.shapeDirty || (scale - c.builtScale).length2() > 1e-12f;
    c.attachDirty = false;
    if (rebuild || want != c.body || wantMember != c.member || (!c.member && !c.objectInWorld && !c.joining)) {
        Detach(c);
        if (rebuild) {
            BuildShape(c, scale);
            c.shapeDirty = false;
        }
        Attach(c, want);
        return;
    }
    if (c.member) {
        btTransform bodyPose;
        if (!ReadPose(c.body->rb->transform(), bodyPose, nullptr)) return;
        const btTransform local = bodyPose.inverse() * (pose * c.offset);
        if (!NearlyEqual(local, c.localToBody)) {
            c.localToBody = local;
            c.body->shapeDirty = true;
            MarkDirty(*c.body);
        }
    } else if (c.objectInWorld || c.joining) {
        if (layerChanged && c.objectInWorld) world_->refreshBroadphaseProxy(c.object.get());
        PlaceObject(c);
    }
}

void WorldImpl::Attach(ColliderProxy& c, BodyProxy* body) {
    c.body = body;
    c.member = body && !c.trigger && c.collider->shape() != ColliderShape::Mesh;
    if (!c.valid) {
        c.member = false;
        return;
    }
    if (c.member) {
        btTransform bodyPose;
        if (!ReadPose(body->rb->transform(), bodyPose, nullptr)) bodyPose = body->pose;
        c.localToBody = bodyPose.inverse() * (c.worldPose * c.offset);
        body->members.push_back(&c);
        body->shapeDirty = true;
        MarkDirty(*body);
        return;
    }
    if (body) body->satellites.push_back(&c);
    ConfigureObject(c);
    c.object->setWorldTransform(c.worldPose * c.offset);
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    AddObjectToWorld(c);
    // Woken once it joins: a collider only passing through its object's set-up (one
    // made before its rigid body) wakes nothing.
    c.wakeOnJoin = !body;
}

void WorldImpl::Detach(ColliderProxy& c) {
    if (c.body || c.objectInWorld) ++proxyVersion_;
    if (c.body) {
        auto& m = c.body->members;
        if (auto it = std::find(m.begin(), m.end(), &c); it != m.end()) {
            m.erase(it);
            c.body->shapeDirty = true;
            MarkDirty(*c.body);
        }
        auto& s = c.body->satellites;
        s.erase(std::remove(s.begin(), s.end(), &c), s.end());
    }
    RemoveObjectFromWorld(c);
    c.member = false;
    c.body = nullptr;
}

void WorldImpl::ConfigureObject(ColliderProxy& c) {
    if (c.objectInWorld) ++proxyVersion_;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setUserPointer(&c.tag);
    int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers and moving satellites keep their pairs fresh; plain static geometry
    // lets sleeping bodies resting on it stay asleep.
    o.forceActivationState(c.trigger || c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(0.6f);
    o.setRestitution(0.0f);
    c.placedStep = stepCount_;
}

void WorldImpl::PlaceObject(ColliderProxy& c) {
    const btTransform target = c.worldPose * c.offset;
    if (NearlyEqual(target, c.object->getWorldTransform())) return;
    c.placedStep = stepCount_;
    const bool isStatic = !c.body;
    if (isStatic) WakeAround(*c.object);
    c.object->setWorldTransform(target);
    c.object->setInterpolationWorldTransform(target);
    if (c.objectInWorld) world_->updateSingleAabb(c.object.get());
    if (isStatic) WakeAround(*c.object);
}

void WorldImpl::WakeAround(const btCollisionObject& obj) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(o))
                if (!rb->isStaticOrKinematicObject()) rb->activate(true);
            return true;
        }
    } waker;
    btVector3 mn, mx;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), mn, mx);
    if (!IsFinite(mn) || !IsFinite(mx)) return;
    // The margin catches bodies that rest with a small gap. A box whose top is at y = 1 also wakes
    // a body whose bounds begin at y = 1.04.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(mn - pad, mx + pad, waker);
}

// --- bodies ------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.rb = &rb;
    b.id = rb.GetInstanceID();
    b.tag.body = &b;
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.empty.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = PooledBody(new (bodyPool_.Take()) btRigidBody(info), PooledBodyRelease{&bodyPool_});
    b.body->setUserPointer(&b.tag);
    b.motion.world = this;
    b.motion.proxy = &b;
    b.body->setMotionState(&b.motion);
    b.layer = rb.gameObject().layer();
    b.kinematic = rb.isKinematic();
    const Transform& t = rb.transform();
    Watch(b.watched, rb.transform());
    b.chainKey = ChainKey(t);
    if (!ReadPose(t, b.pose, nullptr)) {
        Debug::LogError("Rigidbody on '" + NameOf(rb) + "' has a non-finite pose; it starts at the origin");
        b.pose.setIdentity();
        b.poseErrorLogged = true;
    }
    b.prevStepPose = b.pose;
    b.body->setWorldTransform(b.pose);
    b.body->setInterpolationWorldTransform(b.pose);
    rb.proxy_ = &b;
    b.seq = ++nextSeq_;
    b.slot = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(std::move(owned));
    MarkDirty(b);  // the body joins the world on its first rebuild

    // Colliders below it that belonged elsewhere now belong to it.
    MarkSubtreeAttachDirty(rb);
    FlushDirty();

    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
        b.body->applyCentralForce(ToBt(rb.pendingForce_));
        b.body->applyTorque(ToBt(rb.pendingTorque_));
        b.body->activate(true);
    }
    if (rb.sleepPending_ && rb.velocity_ == Vector3() && rb.angularVelocity_ == Vector3() &&
        rb.pendingForce_ == Vector3() && rb.pendingTorque_ == Vector3())
        PutToSleep(b);
    rb.sleepPending_ = false;
    rb.pendingForce_ = Vector3();
    rb.pendingTorque_ = Vector3();
    ListAwake(b);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    ++proxyVersion_;
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    const bool destroyed = rb.isDestroying();
    if (!b->kinematic) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    std::vector<ColliderProxy*>& owned = bodyColliders_;
    owned.assign(b->members.begin(), b->members.end());
    owned.insert(owned.end(), b->satellites.begin(), b->satellites.end());
    for (ColliderProxy* c : owned) {
        // Its own object goes with the batch when it is destroyed as well.
        if (destroyed && c->collider->isDestroying()) LeaveWithBatch(*c);
        Detach(*c);
        c->attachDirty = true;
        MarkDirty(*c);
    }
    if (destroyed)
        LeaveWithBatch(*b);
    else
        RemoveBodyFromWorld(*b);
    Unwatch(b->watched);
    rb.proxy_ = nullptr;
    // Mostly the last ones listed: its colliders just let it go, or it was just made.
    if (b->queued) dirtyBodies_.erase(std::find(dirtyBodies_.rbegin(), dirtyBodies_.rend(), b).base() - 1);
    if (b->stepListed) stepBodies_.erase(std::find(stepBodies_.rbegin(), stepBodies_.rend(), b).base() - 1);
    if (b->awakeSlot != kUnlisted) awake_[b->awakeSlot] = nullptr;
    if (b->moveSlot != kUnlisted) moves_[b->moveSlot] = nullptr;
    if (b->slot < bodies_.size() && bodies_[b->slot].get() == b) {
        retiredCompounds_.push_back(std::move(b->compound));
        bodies_[b->slot].reset();
        ++bodyHoles_;
    }
    if (destroyed)
        flushOwed_ = true;
    else if (!stepping_)
        FlushDirty();
}

void WorldImpl::MarkSubtreeAttachDirty(Rigidbody& rb) {
    // This also reaches colliders under a nested body. Their search still finds the nearer body,
    // so SyncCollider leaves their attachment as it is.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->proxy_) {
            c->proxy_->attachDirty = true;
            MarkDirty(*c->proxy_);
        }
}

void WorldImpl::BodySettingsChanged(Rigidbody& rb) {
    if (BodyProxy* b = rb.proxy_) ApplyBodySettings(*b);
}

void WorldImpl::BodyKinematicChanged(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    b->kinematic = rb.isKinematic();
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->kinematicLinear.setZero();
    b->kinematicAngular.setZero();
    btTransform pose;
    if (ReadPose(rb.transform(), pose, nullptr)) {
        b->pose = b->prevStepPose = pose;
        b->chainKey = ChainKey(rb.transform());
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
    }
    // Satellites keep their kinematic objects; the body itself changes kind.
    RebuildBody(*b);
    ListForStep(*b);  // a body that stops being kinematic is synced once more as dynamic
}

void WorldImpl::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.joining) {
        // Mostly the last one listed: the body just made.
        joiningBodies_.erase(std::find(joiningBodies_.rbegin(), joiningBodies_.rend(), &b).base() - 1);
        b.joining = false;
    }
    if (!b.inWorld) return;
    WakeAround(*b.body);
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void WorldImpl::LeaveWithBatch(BodyProxy& b) {
    if (!b.inWorld) {
        RemoveBodyFromWorld(b);  // one waiting to join just drops out of the list
        return;
    }
    MarkLeaving(*b.body);
    leaving_.push_back(LeavingObject{.object = {}, .body = std::move(b.body)});
    retiredShapes_.push_back(std::move(b.empty));  // it may be the body's shape
    b.inWorld = false;
}

void WorldImpl::LeaveWithBatch(ColliderProxy& c) {
    if (!c.objectInWorld) return;
    MarkLeaving(*c.object);
    leaving_.push_back(LeavingObject{.object = std::move(c.object), .body = {}});
    c.objectInWorld = false;
}

// Before the next query, step or removal: nothing but Bullet's pair list and broadphase
// knows of the leaving objects meanwhile (no user pointer: no new pairs with them).
void WorldImpl::FlushLeaving() {
    if (leaving_.empty()) return;
    ++proxyVersion_;
    if (leaving_.size() < kLeaveTogether) {
        for (const auto& o : leaving_) world_->removeCollisionObject(o.get());
    } else {
        // From the back: a pair taken out is replaced by the last one, already looked at.
        btBroadphasePairArray& pairs = pairCache_->getOverlappingPairArray();
        for (int i = pairs.size() - 1; i >= 0; --i) {
            btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
            btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
            if (IsLeaving(p0) || IsLeaving(p1)) pairCache_->removeOverlappingPair(p0, p1, dispatcher_.get());
        }
        auto& cache = static_cast<BatchRemovalPairCache&>(*pairCache_);
        cache.leavingPairsGone = true;
        static_cast<BatchRemovalWorld&>(*world_).RemoveLeaving(leaving_);
        cache.leavingPairsGone = false;
    }
    // What rested on them wakes, as when each left on its own. Asked once they are out, the
    // broadphase holds only what stays.
    if (!tearingDown_)
        for (const auto& o : leaving_) WakeAround(*o);
    leaving_.clear();
}

void WorldImpl::EndOfFrame() {
    if (!flushOwed_ && leaving_.empty()) return;
    flushOwed_ = false;
    FlushDirty();
}

void WorldImpl::AddBodyToWorld(BodyProxy& b) {
    if (b.inWorld || b.joining) return;
    b.joining = true;
    joiningBodies_.push_back(&b);
    if (!b.kinematic && !b.sleepOnJoin) b.body->activate(true);
}

void WorldImpl::AddObjectToWorld(ColliderProxy& c) {
    if (c.objectInWorld || c.joining) return;
    c.joining = true;
    joiningColliders_.push_back(&c);
}

void WorldImpl::RemoveObjectFromWorld(ColliderProxy& c) {
    if (c.joining) {
        joiningColliders_.erase(std::find(joiningColliders_.rbegin(), joiningColliders_.rend(), &c).base() - 1);
        c.joining = false;
    }
    if (!c.objectInWorld) return;
    WakeAround(*c.object);
    world_->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

void WorldImpl::JoinPending() {
    if (joiningBodies_.empty() && joiningColliders_.empty()) return;
    for (ColliderProxy* c : joiningColliders_) {
        c->joining = false;
        world_->addCollisionObject(c->object.get(), -1, -1);
        c->objectInWorld = true;
        if (c->wakeOnJoin && !c->body) WakeAround(*c->object);
        c->wakeOnJoin = false;
    }
    joiningColliders_.clear();
    for (BodyProxy* b : joiningBodies_) {
        b->joining = false;
        world_->addRigidBody(b->body.get(), -1, -1);
        b->inWorld = true;
        if (b->sleepOnJoin) {
            b->sleepOnJoin = false;
            btRigidBody& body = *b->body;
            // Unless something pushed it meanwhile.
            if (!b->kinematic && body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero() &&
                body.getTotalForce().isZero() && body.getTotalTorque().isZero())
                body.setActivationState(ISLAND_SLEEPING);
        }
    }
    joiningBodies_.clear();
}

void WorldImpl::RebuildBody(BodyProxy& b) {
    if (b.inWorld) ++proxyVersion_;
    if (!b.joining) RemoveBodyFromWorld(b);  // one still waiting to join keeps its place
    if (b.compound) retiredCompounds_.push_back(std::move(b.compound));
    btCollisionShape* shape = b.empty.get();
    if (b.members.size() == 1 && IsIdentity(b.members[0]->localToBody)) {
        shape = b.members[0]->shape.get();
    } else if (!b.members.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.members.size() > 4, static_cast<int>(b.members.size()));
        for (ColliderProxy* m : b.members) b.compound->addChildShape(m->localToBody, m->shape.get());
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    ApplyBodySettings(b);
    AddBodyToWorld(b);
    b.shapeDirty = false;
}

void WorldImpl::ApplyBodySettings(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic();
    if (b.kinematic) ListForStep(b);
    const btCollisionShape* shape = body.getCollisionShape();
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        // Asleep until it moves: it has no speed, and waking what it touches is the move's job.
        SleepKinematic(b);
    } else {
        const float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
            const float i = 0.4f * mass * 0.25f;  // a solid sphere of radius 0.5
            inertia.setValue(i, i, i);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    if (b.kinematic || !rb.useGravity()) {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    } else {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity);
    }
    body.setDamping(DampingFor(rb.drag(), lastDt_), DampingFor(rb.angularDrag(), lastDt_));
    const RigidbodyConstraints c = rb.constraints();
    body.setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    // Bullet's own thresholds: a body sleeps once it has stayed below them for two
    // seconds; lower ones keep a tipped-out heap of parcels rocking for a minute.
    body.setSleepingThresholds(0.8f, 1.0f);
    // Small fast bodies (a thrown parcel) sweep instead of tunnelling.
    if (!b.kinematic && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float smallest = std::min(half.x(), std::min(half.y(), half.z()));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.5f);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    if (!b.kinematic && !b.sleepOnJoin) body.activate(true);
}

void WorldImpl::SyncBody(BodyProxy& b, bool forStep, float dt) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        if (b.inWorld) world_->refreshBroadphaseProxy(b.body.get());
    }
    const std::uint64_t key = ChainKey(t);
    const bool pendingMove = forStep && (b.movePosition || b.moveRotation);
    if (key != b.chainKey) Watch(b.watched, rb.transform());
    if (key != b.chainKey || pendingMove) {
        btTransform pose;
        if (!ReadPose(t, pose, nullptr)) {
            if (!b.poseErrorLogged)
                Debug::LogError("Rigidbody on '" + NameOf(rb) +
                                "' has a non-finite position or rotation; it stays where it was");
            b.poseErrorLogged = true;
            b.chainKey = key;
        } else {
            b.poseErrorLogged = false;
            if (pendingMove) {
                if (b.movePosition) pose.setOrigin(*b.movePosition);
                if (b.moveRotation) pose.setRotation(*b.moveRotation);
            }
            b.chainKey = key;
            b.pose = pose;
            b.body->setWorldTransform(pose);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            } else {
                // Awake while it moves: Bullet works out its speed and wakes what it touches.
                WakeKinematic(b);
                ListForStep(b);
            }
            if (b.inWorld) world_->updateSingleAabb(b.body.get());
        }
    }
    if (forStep) {
        btVector3 lin(0, 0, 0), ang(0, 0, 0);
        b.stepDelta.setIdentity();
        if (b.kinematic && dt > 0.0f) {
            btTransformUtil::calculateVelocity(b.prevStepPose, b.pose, dt, lin, ang);
            if (lin.length() > kTeleportSpeed) {
                // A jump, not a motion: Bullet should not push with it either.
                b.body->setInterpolationWorldTransform(b.pose);
                lin.setZero();
                ang.setZero();
            } else {
                b.stepDelta = b.pose * b.prevStepPose.inverse();
            }
        }
        // A kinematic body that moved is synced next step too, which brings its speed back
        // to nought; one standing still leaves the list until it moves again.
        if (b.kinematic) {
            if (!lin.isZero() || !ang.isZero() || !(b.pose == b.prevStepPose)) {
                WakeKinematic(b);
                ListForStep(b);
            } else {
                SleepKinematic(b);
            }
        }
        b.kinematicLinear = lin;
        b.kinematicAngular = ang;
        b.prevStepPose = b.pose;
    }
}

// A kinematic body standing still sleeps, so the bodies resting on it can sleep too
// (an awake kinematic body wakes everything it touches every step). It carries no speed
// into the contacts it still makes.
void WorldImpl::SleepKinematic(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (body.getActivationState() == ISLAND_SLEEPING) return;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.forceActivationState(ISLAND_SLEEPING);
}

void WorldImpl::PutToSleep(BodyProxy& b) {
    if (b.kinematic) return;
    btRigidBody& body = *b.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
    // Its own set-up before it joins the world would wake it again.
    if (!b.inWorld || b.joining || b.queued) b.sleepOnJoin = true;
}

void WorldImpl::WakeKinematic(BodyProxy& b) {
    if (b.body->getActivationState() != DISABLE_DEACTIVATION) b.body->forceActivationState(DISABLE_DEACTIVATION);
}

void WorldImpl::SyncBodyNow(BodyProxy& b) {
    SyncBody(b, false, 0.0f);
    for (ColliderProxy* c : b.satellites) SyncCollider(*c);
}

// --- syncing ------------------------------------------------------------------------------

void WorldImpl::MarkDirty(ColliderProxy& c) {
    dirty_ = true;
    if (c.queued) return;
    c.queued = true;
    dirtyColliders_.push_back(&c);
}

void WorldImpl::MarkDirty(BodyProxy& b) {
    dirty_ = true;
    if (b.queued) return;
    b.queued = true;
    dirtyBodies_.push_back(&b);
}

// Closes the holes while keeping the order and renumbers the slots: A, null, C becomes A in slot 0
// and C in slot 1. Entries move but the proxies stay at their addresses, so raw pointers remain
// valid.
void WorldImpl::CompactLists() {
    auto compact = [](auto& list, size_t& holes) {
        if (holes == 0) return;
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[r]->slot = static_cast<std::uint32_t>(w);
                if (w != r) list[w] = std::move(list[r]);
                ++w;
            }
        list.resize(w);
        holes = 0;
    };
    compact(colliders_, colliderHoles_);
    compact(bodies_, bodyHoles_);
}

void WorldImpl::FlushDirty() {
    // Leaving objects go first: then nothing refers to retired shapes but dirty bodies.
    FlushLeaving();
    // Only queued proxies are visited, in creation order as a walk of every list would.
    if (dirty_) {
        const auto bySeq = [](const auto* x, const auto* y) { return x->seq < y->seq; };
        syncingColliders_.swap(dirtyColliders_);
        std::sort(syncingColliders_.begin(), syncingColliders_.end(), bySeq);
        for (ColliderProxy* c : syncingColliders_) c->queued = false;
        for (size_t i = 0; i < syncingColliders_.size(); ++i) {
            ColliderProxy& c = *syncingColliders_[i];
            if (c.attachDirty || c.shapeDirty) SyncCollider(c);
            if (c.attachDirty || c.shapeDirty) MarkDirty(c);  // still stuck: try again next time
        }
        syncingColliders_.clear();
        syncingBodies_.swap(dirtyBodies_);
        std::sort(syncingBodies_.begin(), syncingBodies_.end(), bySeq);
        for (BodyProxy* b : syncingBodies_) b->queued = false;
        for (BodyProxy* b : syncingBodies_)
            if (b->shapeDirty) RebuildBody(*b);
        syncingBodies_.clear();
        dirty_ = false;
    }
    if (colliderHoles_ * 2 > colliders_.size() + 64 || bodyHoles_ * 2 > bodies_.size() + 64) CompactLists();
    // Nothing refers to replaced shapes once every body is rebuilt.
    if (!retiredShapes_.empty()) retiredShapes_.clear();
    if (!retiredMeshes_.empty()) retiredMeshes_.clear();
    if (!retiredCompounds_.empty()) retiredCompounds_.clear();
}

void WorldImpl::Watch(std::vector<Ref<Transform>>& chain, Transform& t) {
    size_t n = 0;
    bool same = true;
    for (Transform* p = &t; p; p = p->parent(), ++n)
        if (n >= chain.size() || chain[n].Get() != p) {
            same = false;
            break;
        }
    if (same && n == chain.size()) return;
    Unwatch(chain);
    for (Transform* p = &t; p; p = p->parent()) {
        p->AddPhysicsWatch(1);
        chain.emplace_back(p);
    }
}

void WorldImpl::Unwatch(std::vector<Ref<Transform>>& chain) {
    for (const Ref<Transform>& r : chain)
        if (Transform* p = r.Get()) p->AddPhysicsWatch(-1);
    chain.clear();
}

void WorldImpl::ListForStep(BodyProxy& b) {
    if (b.stepListed) return;
    b.stepListed = true;
    stepBodies_.push_back(&b);
}

void WorldImpl::ListMove(BodyProxy& b) {
    ListForStep(b);
    if (b.moveSlot != kUnlisted) return;
    b.moveSlot = static_cast<std::uint32_t>(moves_.size());
    moves_.push_back(&b);
}

void WorldImpl::ListAwake(BodyProxy& b) {
    if (b.awakeSlot != kUnlisted) return;
    b.awakeSlot = static_cast<std::uint32_t>(awake_.size());
    awake_.push_back(&b);
}

void WorldImpl::ListMoved(Transform& root) {
    walk_.clear();
    walk_.push_back(&root);
    while (!walk_.empty()) {
        Transform* t = walk_.back();
        walk_.pop_back();
        if (t->physicsWatch() == 0) continue;  // nothing of ours on or below it
        for (const auto& comp : t->gameObject().components()) {
            Component* c = comp.get();
            if (auto* col = dynamic_cast<Collider*>(c)) {
                ColliderProxy* p = col->proxy_;
                if (p && p->syncStamp != syncStamp_) {
                    p->syncStamp = syncStamp_;
                    movedColliders_.push_back(p);
                }
            } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
                BodyProxy* b = rb->proxy_;
                if (b && b->syncStamp != syncStamp_) {
                    b->syncStamp = syncStamp_;
                    movedBodies_.push_back(b);
                }
            }
        }
        for (Transform* child : t->children()) walk_.push_back(child);
    }
}

void WorldImpl::GatherMoved(bool forStep) {
    ++syncStamp_;
    movedBodies_.clear();
    movedColliders_.clear();
    Transform::TakeMoved(moved_);
    for (Transform* t : moved_)
        if (t) ListMoved(*t);
    if (forStep) {
        // Listed bodies are synced once; a kinematic one still moving lists itself again.
        for (BodyProxy* b : stepBodies_) {
            if (b->syncStamp != syncStamp_) {
                b->syncStamp = syncStamp_;
                movedBodies_.push_back(b);
            }
            b->stepListed = false;
        }
        stepBodies_.clear();
    }
    // In creation order, as a walk of every list would go.
    const auto bySeq = [](const auto* x, const auto* y) { return x->seq < y->seq; };
    std::sort(movedBodies_.begin(), movedBodies_.end(), bySeq);
    std::sort(movedColliders_.begin(), movedColliders_.end(), bySeq);
}

// Only what moved is synced: watched transforms report their changes, moving kinematic
// bodies and pending moves are listed for the step, resting bodies cost nothing.
void WorldImpl::SyncAll(bool forStep, float dt) {
    FlushDirty();
    CompactLists();
    GatherMoved(forStep);
    for (BodyProxy* b : movedBodies_) SyncBody(*b, forStep, dt);
    for (ColliderProxy* c : movedColliders_) SyncCollider(*c);
    FlushAndJoin();
}

void WorldImpl::SyncForQuery() {
    if (queryDepth_ > 0) return;  // a query asked from inside a query's filter sees the same world
    if (stepping_) {
        FlushAndJoin();
        return;
    }
    const std::int64_t frame = Time::frameCount();
    if (autoSyncTransforms || frame != querySyncFrame_ || stepCount_ != querySyncStep_) {
        SyncAll(false, 0.0f);
        querySyncFrame_ = frame;
        querySyncStep_ = stepCount_;
    } else {
        FlushAndJoin();
    }
}

// --- stepping --------------------------------------------------------------------------------

void WorldImpl::AddMotor(CharacterMotor& m) {
    for (auto& r : motors_)
        if (r.Get() == &m) return;
    motors_.emplace_back(&m);
}

void WorldImpl::RemoveMotor(CharacterMotor& m) {
    // Also sweeps out references whose motor is already gone.
    motors_.erase(std::remove_if(motors_.begin(), motors_.end(),
                                 [&m](const Ref<CharacterMotor>& r) { return r.IsNull() || r.Get() == &m; }),
                  motors_.end());
}

void WorldImpl::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    stepping_ = true;
    CompactLists();
    if (std::fabs(dt - lastDt_) > 1e-7f) {
        lastDt_ = dt;
        for (auto& b : bodies_)
            b->body->setDamping(DampingFor(b->rb->drag(), dt), DampingFor(b->rb->angularDrag(), dt));
    }
    SyncAll(true, dt);
    RecordPreStepVelocities();

    // A snapshot, as a motor may add or remove motors; the buffer is kept between steps.
    motorsScratch_.assign(motors_.begin(), motors_.end());
    for (const auto& r : motorsScratch_)
        if (CharacterMotor* m = r.Get())
            if (m->isActiveAndEnabled() && !m->isDestroying()) m->Simulate(dt);
    FlushAndJoin();

    world_->stepSimulation(dt, 0);
    WriteBack();
    ++stepCount_;

    currentPairs_.clear();
    CollectPairs(currentPairs_);
    stepping_ = false;
    DeliverEvents(currentPairs_);
}

// Only bodies that can be moving are visited: those awake after the last step or pushed
// since, and those just synced (moving kinematic bodies, pending moves). A kinematic body
// has speed only while it moves, and then it is synced each step.
void WorldImpl::RecordPreStepVelocities() {
    const long long step = stepCount_ + 1;
    const auto record = [step](BodyProxy& b) {
        b.preStepVelocity = b.kinematic ? b.kinematicLinear : b.body->getLinearVelocity();
        b.preStepOf = step;
    };
    for (BodyProxy* b : awake_)
        if (b) {
            record(*b);
            b->awakeSlot = kUnlisted;
        }
    awake_.clear();  // Bullet lists again the bodies it leaves awake
    for (BodyProxy* b : movedBodies_) record(*b);
}

// Visits the bodies Bullet left awake (their motion states listed them during the step)
// and those with a move pending, in creation order; resting bodies cost nothing.
void WorldImpl::WriteBack() {
    writeBack_.clear();
    for (BodyProxy* b : awake_)
        if (b) writeBack_.push_back(b);
    for (BodyProxy* b : moves_)
        if (b) {
            writeBack_.push_back(b);
            b->moveSlot = kUnlisted;
        }
    moves_.clear();
    const auto bySeq = [](const BodyProxy* x, const BodyProxy* y) { return x->seq < y->seq; };
    if (!std::is_sorted(writeBack_.begin(), writeBack_.end(), bySeq))
        std::sort(writeBack_.begin(), writeBack_.end(), bySeq);
    writeBack_.erase(std::unique(writeBack_.begin(), writeBack_.end()), writeBack_.end());
    for (BodyProxy* listed : writeBack_) {
        BodyProxy& b = *listed;
        const bool moved = b.movePosition || b.moveRotation;
        if (moved) {
            b.movePosition.reset();
            b.moveRotation.reset();
        }
        // Sleeping bodies are passed over before anything of theirs is read.
        if (!b.inWorld || (!moved && !b.kinematic && !b.body->isActive())) continue;
        Transform& t = b.rb->transform();
        if (b.kinematic) {
            if (moved) {
                t.SetPositionAndRotation(FromBt(b.pose.getOrigin()), FromBt(b.pose.getRotation()));
                b.chainKey = ChainKey(t);
            }
            continue;
        }
        if (!b.body->isActive() && !moved) continue;
        const btTransform& tr = b.body->getWorldTransform();
        if (!IsFinite(tr.getOrigin()) || !IsFinite(tr.getRotation())) {
            Debug::LogError("Rigidbody on '" + NameOf(*b.rb) + "' left the simulation with a broken pose; reset");
            b.body->setWorldTransform(b.pose);
            b.body->setInterpolationWorldTransform(b.pose);
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->clearForces();
            continue;
        }
        if (NearlyEqual(tr, b.pose) && !moved) continue;
        // Members whose keys are current stay current: only this write moved them.
        fresh_.clear();
        for (ColliderProxy* m : b.members) fresh_.push_back(ChainKey(m->collider->transform()) == m->chainKey);
        t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
        b.pose = tr;
        b.chainKey = ChainKey(t);
        for (size_t i = 0; i < b.members.size(); ++i)
            if (fresh_[i]) b.members[i]->chainKey = ChainKey(b.members[i]->collider->transform());
    }
}

}  // namespace physics_detail
}  // namespace engine
