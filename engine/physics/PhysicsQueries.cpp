// Ray casts, sweeps and overlap tests, and the Physics facade over them.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace physics_detail {
namespace {

bool ObjectMayPass(const WorldImpl& w, const btCollisionObject* obj, const QueryFilter& f) {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag) return false;
    if (const BodyProxy* b = tag->body) {
        if (b == f.ignoreBody || b == f.ignoreBody2) return false;
        if (f.skipDynamicBodies && !b->kinematic) return false;
        return true;  // its children are judged one by one
    }
    return tag->collider && w.Accepts(*tag->collider, f);
}

// Keeps the nearest hit per collider (into the caller's buffer), or the nearest overall.
// Each collider remembers where its hit of the current query sits, so keeping one hit per
// collider needs no map; a query run from inside this one's filter takes the stamps over,
// and the hits are then deduplicated once at the end (see Finish).
class HitSet {
public:
    HitSet(WorldImpl& w, std::vector<QueryHit>* out) : out_(out), stamp_(out ? w.NextQueryStamp() : 0), world_(w) {
        if (out_) out_->clear();
    }
    bool all() const { return out_ != nullptr; }
    void Add(const QueryHit& h) {
        if (!out_) {
            if (!best_ || h.fraction < best_->fraction) best_ = h;
            return;
        }
        ColliderProxy& c = *h.collider;
        if (c.hitStamp == stamp_ && c.hitIndex < out_->size() && (*out_)[c.hitIndex].collider == &c) {
            if (h.fraction < (*out_)[c.hitIndex].fraction) (*out_)[c.hitIndex] = h;
            return;
        }
        c.hitStamp = stamp_;
        c.hitIndex = out_->size();
        out_->push_back(h);
    }
    // Nearest first; one hit per collider even where a nested query took the stamps over.
    void Finish() {
        if (!out_) return;
        std::vector<QueryHit>& hits = *out_;
        if (world_.QueryStampNow() != stamp_) {
            std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
                return a.collider != b.collider ? a.collider->id < b.collider->id : a.fraction < b.fraction;
            });
            hits.erase(std::unique(hits.begin(), hits.end(),
                                   [](const QueryHit& a, const QueryHit& b) { return a.collider == b.collider; }),
                       hits.end());
        }
        std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return a.collider->id < b.collider->id;
        });
    }
    std::optional<QueryHit> best_;

private:
    std::vector<QueryHit>* out_;
    std::uint64_t stamp_;
    WorldImpl& world_;
};

// A cast's hit on an accepted collider, with a unit normal in world space.
std::optional<QueryHit> MakeHit(const WorldImpl& world, const QueryFilter& filter, const btCollisionObject* object,
                                const btCollisionWorld::LocalShapeInfo* shape, btScalar fraction, const btVector3& point,
                                const btVector3& normal, bool normalInWorldSpace) {
    const int child = shape ? shape->m_triangleIndex : -1;
    ColliderProxy* c = world.ResolveCollider(object, child);
    if (!c || !world.Accepts(*c, filter)) return std::nullopt;
    QueryHit h;
    h.collider = c;
    h.fraction = fraction;
    h.point = point;
    h.normal = normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    if (h.normal.length2() > 0.0f) h.normal.normalize();
    return h;
}

// Records a hit; a nearest-only cast then shortens itself to it.
btScalar Keep(HitSet& hits, const QueryHit& h, btScalar& closestFraction) {
    hits.Add(h);
    if (hits.all()) return closestFraction;
    closestFraction = h.fraction;
    return h.fraction;
}

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(WorldImpl& w, const QueryFilter& f, const btVector3& from, const btVector3& to,
                 std::vector<QueryHit>* all)
        : world_(w), filter_(f), from_(from), to_(to), hits(w, all) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const std::optional<QueryHit> h = MakeHit(world_, filter_, r.m_collisionObject, r.m_localShapeInfo, r.m_hitFraction,
                                                  from_.lerp(to_, r.m_hitFraction), r.m_hitNormalLocal, normalInWorldSpace);
        if (!h) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        return Keep(hits, *h, m_closestHitFraction);
    }

private:
    const WorldImpl& world_;
    const QueryFilter& filter_;
    btVector3 from_, to_;

public:
    HitSet hits;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(WorldImpl& w, const QueryFilter& f, std::vector<QueryHit>* all, float minFraction)
        : world_(w), filter_(f), minFraction_(minFraction), hits(w, all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < minFraction_) return m_closestHitFraction;  // overlapping at the start
        const std::optional<QueryHit> h = MakeHit(world_, filter_, r.m_hitCollisionObject, r.m_localShapeInfo,
                                                  r.m_hitFraction, r.m_hitPointLocal, r.m_hitNormalLocal,
                                                  normalInWorldSpace);
        if (!h) return m_closestHitFraction;
        return Keep(hits, *h, m_closestHitFraction);
    }

private:
    const WorldImpl& world_;
    const QueryFilter& filter_;
    float minFraction_;

public:
    HitSet hits;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const WorldImpl& w, const QueryFilter& f, const btCollisionObject& self,
                     std::vector<OverlapContact>& out)
        : world_(w), filter_(f), self_(self), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != &self_ && ObjectMayPass(world_, obj, filter_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfFirst = w0->getCollisionObject() == &self_;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        ColliderProxy* c = world_.ResolveCollider(other->getCollisionObject(), selfFirst ? index1 : index0);
        if (!c || !world_.Accepts(*c, filter_)) return 0.0f;
        OverlapContact oc;
        oc.collider = c;
        oc.normal = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        oc.distance = cp.getDistance();
        oc.point = selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        out_.push_back(oc);
        return 0.0f;
    }

private:
    const WorldImpl& world_;
    const QueryFilter& filter_;
    const btCollisionObject& self_;
    std::vector<OverlapContact>& out_;
};

}  // namespace

bool WorldImpl::Accepts(const ColliderProxy& c, const QueryFilter& f) const {
    if (!c.valid || !c.collider) return false;
    const int layer = c.collider->gameObject().layer();
    if (f.skipIgnoreRaycastLayer && layer == Physics::IgnoreRaycastLayer) return false;
    if (!((static_cast<unsigned>(f.layerMask) >> layer) & 1u)) return false;
    if (c.trigger && !f.hitTriggers) return false;
    if (c.body) {
        if (c.body == f.ignoreBody || c.body == f.ignoreBody2) return false;
        if (f.skipDynamicBodies && !c.body->kinematic) return false;
    }
    if (f.accept && *f.accept && !(*f.accept)(*c.collider)) return false;
    return true;
}

float WorldImpl::ClipToWorld(const btVector3& from, const btVector3& dir, float maxDistance, float pad) const {
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    const btVector3 p(pad, pad, pad);
    mn -= p;
    mx += p;
    float tmin = 0.0f;
    float tmax = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = from[axis], d = dir[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[axis] || o > mx[axis]) return -1.0f;
            continue;
        }
        float t1 = (mn[axis] - o) / d, t2 = (mx[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmax < tmin) return -1.0f;
    }
    return tmax;
}

std::optional<QueryHit> WorldImpl::RayClosest(const btVector3& from, const btVector3& to, const QueryFilter& f) {
    RayCollector cb(*this, f, from, to, nullptr);
    QueryScope scope(*this);
    world_->rayTest(from, to, cb);
    return cb.hits.best_;
}

void WorldImpl::RayAll(const btVector3& from, const btVector3& to, const QueryFilter& f, std::vector<QueryHit>& out) {
    RayCollector cb(*this, f, from, to, &out);
    {
        QueryScope scope(*this);
        world_->rayTest(from, to, cb);
    }
    cb.hits.Finish();
}

std::optional<QueryHit> WorldImpl::SweepClosest(const btConvexShape& shape, const btTransform& from,
                                                const btTransform& to, const QueryFilter& f, float minFraction) {
    SweepCollector cb(*this, f, nullptr, minFraction);
    QueryScope scope(*this);
    world_->convexSweepTest(&shape, from, to, cb, 0.0f);
    return cb.hits.best_;
}

void WorldImpl::SweepAll(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         const QueryFilter& f, std::vector<QueryHit>& out, float minFraction) {
    SweepCollector cb(*this, f, &out, minFraction);
    {
        QueryScope scope(*this);
        world_->convexSweepTest(&shape, from, to, cb, 0.0f);
    }
    cb.hits.Finish();
}

void WorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                        std::vector<OverlapContact>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(*this, f, probe, out);
    QueryScope scope(*this);
    world_->contactTest(&probe, cb);
}

RaycastHit WorldImpl::ToRaycastHit(const QueryHit& h, float distance) {
    RaycastHit r;
    r.point = FromBt(h.point);
    r.normal = FromBt(h.normal);
    r.distance = distance;
    r.collider = h.collider->collider;
    r.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    r.transform = r.rigidbody ? &r.rigidbody->transform() : &r.collider->transform();
    return r;
}

}  // namespace physics_detail

// --- the facade ------------------------------------------------------------------------------

using physics_detail::OverlapContact;
using physics_detail::QueryFilter;
using physics_detail::QueryHit;
using physics_detail::WorldImpl;

namespace {

WorldImpl& W() { return PhysicsWorld::Get().impl(); }

QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide   ? true
                    : triggers == QueryTriggerInteraction::Ignore ? false
                                                                  : W().queriesHitTriggers;
    return f;
}

// A cast with a usable origin, direction and reach; `dir` gets the unit direction.
// A zero direction or reach is quietly empty: callers pass those on purpose.
bool CastInput(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
               btVector3& dir) {
    using physics_detail::IsFinite;
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !std::isfinite(radius)) {
        Debug::LogError(std::string(what) + ": origin, direction, distance and radius must be numbers");
        return false;
    }
    if (maxDistance < 0.0f || radius < 0.0f) {
        Debug::LogError(std::string(what) + ": distance and radius cannot be negative");
        return false;
    }
    dir = physics_detail::ToBt(direction);
    const float len = dir.length();
    if (len < 1e-12f || maxDistance == 0.0f) return false;
    dir /= len;
    return true;
}

// One entry per collider, in instance-id order.
void Unique(std::vector<OverlapContact>& contacts, std::vector<Collider*>& out) {
    std::sort(contacts.begin(), contacts.end(),
              [](const OverlapContact& a, const OverlapContact& b) { return a.collider->id < b.collider->id; });
    out.clear();
    const physics_detail::ColliderProxy* last = nullptr;
    for (const OverlapContact& c : contacts) {
        if (c.collider == last) continue;
        last = c.collider;
        out.push_back(c.collider->collider);
    }
}

void OverlapShape(btCollisionShape& shape, const btTransform& pose, int layerMask, QueryTriggerInteraction triggers,
                  std::vector<Collider*>& out) {
    WorldImpl& w = W();
    w.SyncForQuery();
    const QueryFilter f = MakeFilter(layerMask, triggers);
    std::vector<OverlapContact> own;
    std::vector<OverlapContact>& contacts = w.ContactScratch() ? *w.ContactScratch() : own;
    contacts.clear();
    w.Overlap(shape, pose, f, contacts);
    Unique(contacts, out);
}

std::vector<Collider*> OverlapShape(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                    QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapShape(shape, pose, layerMask, triggers, out);
    return out;
}

void SphereCasts(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, std::vector<RaycastHit>* all, std::optional<RaycastHit>* best) {
    if (all) all->clear();
    btVector3 dir;
    if (!CastInput("Physics.SphereCast", origin, direction, maxDistance, radius, dir)) return;
    WorldImpl& w = W();
    w.SyncForQuery();
    const btVector3 from = physics_detail::ToBt(origin);
    const float len = w.ClipToWorld(from, dir, maxDistance, radius + 1.0f);
    if (len <= 0.0f) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform a(btQuaternion::getIdentity(), from);
    const btTransform b(btQuaternion::getIdentity(), from + dir * len);
    const QueryFilter f = MakeFilter(layerMask, triggers);
    // Bullet reports what the sphere overlaps at its start at fraction 0; those do not count.
    const float minFraction = 1e-5f / len;
    if (!all) {
        if (auto h = w.SweepClosest(sphere, a, b, f, minFraction)) *best = WorldImpl::ToRaycastHit(*h, h->fraction * len);
        return;
    }
    std::vector<QueryHit> own;
    std::vector<QueryHit>& hits = w.HitScratch() ? *w.HitScratch() : own;
    w.SweepAll(sphere, a, b, f, hits, minFraction);
    for (const QueryHit& h : hits) all->push_back(WorldImpl::ToRaycastHit(h, h.fraction * len));
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    btVector3 dir;
    if (!CastInput("Physics.Raycast", origin, direction, maxDistance, 0.0f, dir)) return std::nullopt;
    WorldImpl& w = W();
    w.SyncForQuery();
    const btVector3 from = physics_detail::ToBt(origin);
    const float len = w.ClipToWorld(from, dir, maxDistance, 1.0f);
    if (len <= 0.0f) return std::nullopt;
    const auto h = w.RayClosest(from, from + dir * len, MakeFilter(layerMask, triggers));
    if (!h) return std::nullopt;
    return WorldImpl::ToRaycastHit(*h, h->fraction * len);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

size_t Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    btVector3 dir;
    if (!CastInput("Physics.RaycastAll", origin, direction, maxDistance, 0.0f, dir)) return 0;
    WorldImpl& w = W();
    w.SyncForQuery();
    const btVector3 from = physics_detail::ToBt(origin);
    const float len = w.ClipToWorld(from, dir, maxDistance, 1.0f);
    if (len <= 0.0f) return 0;
    std::vector<QueryHit> own;
    std::vector<QueryHit>& hits = w.HitScratch() ? *w.HitScratch() : own;
    w.RayAll(from, from + dir * len, MakeFilter(layerMask, triggers), hits);
    for (const QueryHit& h : hits) results.push_back(WorldImpl::ToRaycastHit(h, h.fraction * len));
    return results.size();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::optional<RaycastHit> best;
    SphereCasts(origin, radius, direction, maxDistance, layerMask, triggers, nullptr, &best);
    return best;
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    SphereCasts(origin, radius, direction, maxDistance, layerMask, triggers, &out, nullptr);
    return out;
}

size_t Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                              std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
    SphereCasts(origin, radius, direction, maxDistance, layerMask, triggers, &results, nullptr);
    return results.size();
}

size_t Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results, int layerMask,
                             QueryTriggerInteraction triggers) {
    results.clear();
    if (!physics_detail::IsFinite(position) || !std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("Physics.OverlapSphere: position and radius must be numbers, radius 0 or more");
        return 0;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    OverlapShape(sphere, btTransform(btQuaternion::getIdentity(), physics_detail::ToBt(position)), layerMask, triggers,
                 results);
    return results.size();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(position, radius, out, layerMask, triggers);
    return out;
}

size_t Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                          const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (!physics_detail::IsFinite(center) || !physics_detail::IsFinite(halfExtents) ||
        !physics_detail::IsFinite(orientation) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) {
        Debug::LogError("Physics.OverlapBox: centre, extents and orientation must be numbers, extents 0 or more");
        return 0;
    }
    const btVector3 half = physics_detail::ToBt(halfExtents);
    btBoxShape box(btVector3(std::max(half.x(), 1e-4f), std::max(half.y(), 1e-4f), std::max(half.z(), 1e-4f)));
    OverlapShape(box, physics_detail::ToBt(center, orientation), layerMask, triggers, results);
    return results.size();
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, out, orientation, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    if (!physics_detail::IsFinite(point0) || !physics_detail::IsFinite(point1) || !std::isfinite(radius) ||
        radius < 0.0f) {
        Debug::LogError("Physics.OverlapCapsule: points and radius must be numbers, radius 0 or more");
        return {};
    }
    const btVector3 a = physics_detail::ToBt(point0), b = physics_detail::ToBt(point1);
    const btVector3 axis = b - a;
    const float len = axis.length();
    const float r = std::max(radius, 1e-4f);
    if (len < 1e-6f) {
        btSphereShape sphere(r);
        return OverlapShape(sphere, btTransform(btQuaternion::getIdentity(), a), layerMask, triggers);
    }
    btCapsuleShape capsule(r, len);
    btVector3 yAxis(0, 1, 0), along = axis / len;
    const btQuaternion turn = shortestArcQuatNormalize2(yAxis, along);
    return OverlapShape(capsule, btTransform(turn, (a + b) * 0.5f), layerMask, triggers);
}

Vector3 Physics::gravity() { return physics_detail::FromBt(W().gravity); }
void Physics::SetGravity(const Vector3& g) { W().SetGravity(physics_detail::ToBt(g)); }
bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { W().queriesHitTriggers = value; }
bool Physics::autoSyncTransforms() { return W().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool value) { W().autoSyncTransforms = value; }
void Physics::SyncTransforms() { W().SyncAll(false, 0.0f); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { W().IgnoreLayerCollision(layer1, layer2, ignore); }

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("GetIgnoreLayerCollision: layers must be in 0..31");
        return false;
    }
    return !W().LayersCollide(layer1, layer2);
}

}  // namespace engine
