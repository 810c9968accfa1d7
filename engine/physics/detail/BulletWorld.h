#pragma once
// Private to engine/physics: the Bullet side of the physics world. No public header
// includes this file.
//
// Every collider has a ColliderProxy. Solid colliders of a rigid body are members of
// that body's shape (one shape, or a compound of several); every other collider has a
// Bullet object of its own: static colliders, triggers and meshes on a rigid body
// (the last two follow the body kinematically). Each Bullet object's user pointer is
// an ObjectTag leading back to its proxy, and each proxy's shape has the proxy as
// its user pointer, so a hit on a compound child still names its collider.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Behaviour;
class CharacterMotor;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

// Solid contacts closer than this count as touching.
constexpr float kContactOffset = 0.01f;
// A kinematic body moved faster than this between two steps was teleported: it
// carries no velocity into the contacts it makes.
constexpr float kTeleportSpeed = 30.0f;

struct BodyProxy;
struct ColliderProxy;
class WorldImpl;

// After each step Bullet hands the pose of every awake simulated body to its motion
// state: that lists the bodies the step moved, so nothing asks every body in turn.
// The pose it hands over is an interpolated one; write-back reads the body's own.
class AwakeReport : public btMotionState {
public:
    // Bullet reads a kinematic body's pose through here each step: the one we set.
    void getWorldTransform(btTransform& pose) const override;
    void setWorldTransform(const btTransform& interpolated) override;

    WorldImpl* world = nullptr;
    BodyProxy* proxy = nullptr;
};

// Not in a world list.
constexpr std::uint32_t kUnlisted = ~std::uint32_t{0};

// Rigid bodies side by side in blocks: Bullet walks every simulated body each step, and
// bodies scattered among the other parts of their objects cost it a cache miss each.
// Raw room for one body, made in place.
struct alignas(alignof(btRigidBody) > 16 ? alignof(btRigidBody) : 16) BodySlot {
    unsigned char bytes[sizeof(btRigidBody)];
};
using BodyPool = BlockPool<BodySlot, 64>;

struct PooledBodyRelease {
    BodyPool* pool = nullptr;
    void operator()(btRigidBody* body) const;
};
using PooledBody = std::unique_ptr<btRigidBody, PooledBodyRelease>;

// A destroyed collider's object or body's rigid body, waiting to leave Bullet's world.
struct LeavingObject {
    std::unique_ptr<btCollisionObject> object;
    PooledBody body;
    btCollisionObject* get() const { return object ? object.get() : body.get(); }
    btCollisionObject& operator*() const { return *get(); }
};

struct ObjectTag {
    ColliderProxy* collider = nullptr;  // an object of its own
    BodyProxy* body = nullptr;          // a rigid body's object
};

// What each step's messages read comes first, on the struct's first two cache lines: a
// still trigger's stays visit thousands of these a step.
struct alignas(64) ColliderProxy {
    Collider* collider = nullptr;
    std::int64_t id = 0;
    BodyProxy* body = nullptr;  // the attached rigid body; null when static
    bool valid = false;         // a shape could be built
    bool trigger = false;
    // The behaviours that hear this collider's messages, per target object (its own,
    // then its rigid body's when another), worked out once and kept while the collider
    // keeps its body and no component joins, leaves or awakes on either target.
    bool listenersKnown = false;
    int listenerTargets = 0;
    std::int64_t listenerBodyId = 0;
    GameObject* listenerTarget[2] = {nullptr, nullptr};
    std::uint64_t listenerVersion[2] = {0, 0};
    std::uint32_t listenerEnd[2] = {0, 0};  // end of each target's run in listenerList
    std::vector<Ref<Behaviour>> listenerList;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    btTransform offset = btTransform::getIdentity();  // transform pose -> shape pose
    btVector3 builtScale{0, 0, 0};
    btTransform worldPose = btTransform::getIdentity();  // the transform's, without scale
    std::uint64_t chainKey = 0;
    bool shapeDirty = true;
    bool attachDirty = true;
    bool poseErrorLogged = false;

    bool member = false;        // part of body's shape
    btTransform localToBody = btTransform::getIdentity();
    std::unique_ptr<btCollisionObject> object;  // when not a member
    bool objectInWorld = false;
    bool joining = false;  // its object waits in the world's join list
    bool wakeOnJoin = false;  // a static object wakes the bodies around it as it joins
    long long placedStep = -1;  // the step its object was last built or moved in
    ObjectTag tag;

    int layer = 0;
    std::uint64_t seq = 0;    // creation order: dirty proxies are synced in it
    std::uint32_t slot = 0;   // place in the world's collider list
    bool queued = false;      // in the world's dirty list
    std::uint64_t hitStamp = 0;  // the query whose hit list holds this collider at hitIndex
    size_t hitIndex = 0;
    std::vector<Ref<Transform>> watched;  // its transform and parents, which tell it when they move
    std::uint64_t syncStamp = 0;          // the sync that listed it
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::int64_t id = 0;
    AwakeReport motion;  // outlives body, which points at it
    PooledBody body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderProxy*> members;
    std::vector<ColliderProxy*> satellites;
    bool shapeDirty = true;
    bool inWorld = false;
    bool joining = false;  // waits in the world's join list
    bool kinematic = false;
    ObjectTag tag;
    int layer = 0;
    std::uint64_t chainKey = 0;
    bool poseErrorLogged = false;

    btTransform pose = btTransform::getIdentity();          // at the last sync
    btTransform prevStepPose = btTransform::getIdentity();  // at the previous fixed step
    btVector3 kinematicLinear{0, 0, 0};                     // a kinematic body's last move
    btTransform stepDelta = btTransform::getIdentity();     // its motion over the last step
    btVector3 kinematicAngular{0, 0, 0};
    // Its speed as the step began, for the step numbered preStepOf; a body at rest then
    // is not visited and reads as still.
    btVector3 preStepVelocity{0, 0, 0};
    long long preStepOf = -1;
    std::uint32_t awakeSlot = kUnlisted;  // place in the world's awake list
    std::uint32_t moveSlot = kUnlisted;   // place in the world's pending-move list
    std::optional<btVector3> movePosition;
    std::optional<btQuaternion> moveRotation;
    btVector3 pendingForce{0, 0, 0};
    btVector3 pendingTorque{0, 0, 0};
    std::uint64_t seq = 0;
    std::uint32_t slot = 0;
    bool queued = false;
    std::vector<Ref<Transform>> watched;
    std::uint64_t syncStamp = 0;
    bool stepListed = false;  // synced at the next step: a kinematic body that moved, or a move is pending
    bool sleepOnJoin = false;  // put to sleep before it joined: its set-up leaves it asleep
};

// Which colliders a query or sweep may report.
struct QueryFilter {
    int layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    bool skipIgnoreRaycastLayer = true;
    bool skipDynamicBodies = false;
    const BodyProxy* ignoreBody = nullptr;
    const BodyProxy* ignoreBody2 = nullptr;
    const std::function<bool(Collider&)>* accept = nullptr;
};

struct QueryHit {
    ColliderProxy* collider = nullptr;
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

struct OverlapContact {
    ColliderProxy* collider = nullptr;
    btVector3 normal{0, 0, 0};  // pushes the query shape out of the collider
    float distance = 0.0f;      // negative while penetrating
    btVector3 point{0, 0, 0};
};

// One touching pair of colliders in one fixed step; a has the lower instance id.
struct PairRecord {
    std::int64_t idA = 0, idB = 0;
    Ref<Collider> a, b;
    // Their proxies as read, to be trusted only while the world's proxy version is
    // `version` still (a kept still trigger's pairs: both colliders are then in the world).
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    std::uint64_t version = 0;
    bool trigger = false;
    bool asleep = false;  // both bodies sleep: the pair lasts but sends no stays
    bool wantsContacts = false;
    std::vector<ContactPoint> contacts;  // seen from a; normals point from b to a
    btVector3 impulse{0, 0, 0};
};

struct PairKey {
    std::int64_t a, b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// One manifold point on its way into a PairRecord.
struct PairPoint {
    PairKey key;
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    bool asleep = false;
    bool swap = false;
    bool wantsContacts = false;
    int order = 0;
    const btManifoldPoint* point = nullptr;
};

// The pairs a sleeping manifold gave: its points do not change while both bodies
// sleep (or a still trigger holds a sleeping body), nor what they resolve to while no
// collider changes. Once read so twice in a row the manifold is kept: its pairs leave
// the step's lists and cost nothing until it wakes, changes or goes, when they come back
// to be compared again. A trigger's kept pairs still send their stays.
struct SleepingManifold {
    const btPersistentManifold* manifold = nullptr;  // the one in this slot of the dispatcher's list
    std::uint64_t collect = 0;  // the pair collection that last read or kept it
    std::uint64_t version = 0;  // of the colliders then
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    int count = 0;
    // A still trigger over a sleeping body: kept, its pairs go on sending stays from
    // stillPairs_.
    bool stays = false;
    bool kept = false;              // its pairs are out of previous_
    std::vector<PairRecord> pairs;  // what it gave, by key; no contacts
};

class OverlapFilter;

class WorldImpl {
public:
    WorldImpl();
    // Bullet is letting the manifold go.
    // `released`: the dispatcher takes it out of its list, moving its last manifold into its slot.
    void ForgetManifold(const btPersistentManifold* m, bool released);

    ~WorldImpl();

    // Membership.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderShapeChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodySettingsChanged(Rigidbody& rb);
    void BodyKinematicChanged(Rigidbody& rb);
    void AddMotor(CharacterMotor& m);
    void RemoveMotor(CharacterMotor& m);

    // Stepping.
    void Step(float dt);
    // After the frame's destroys: what they left for later is done now.
    void EndOfFrame();
    void SyncAll(bool forStep, float dt);
    void SyncForQuery();
    void SyncBodyNow(BodyProxy& b);
    // Synced at the next step: a kinematic body that moved, or a pending move.
    void ListForStep(BodyProxy& b);
    // A MovePosition or MoveRotation waits for the next step, and its write-back.
    void ListMove(BodyProxy& b);
    // The body may carry speed into the next step: Bullet left it awake, or game code
    // pushed it. Bodies not listed are at rest (Bullet zeroes a body's speed as it
    // falls asleep).
    void ListAwake(BodyProxy& b);
    // Its speed as this step began (the step's messages are sent after stepCount() counts it).
    btVector3 PreStepVelocity(const BodyProxy& b) const {
        return b.preStepOf == stepCount_ ? b.preStepVelocity : btVector3(0, 0, 0);
    }
    // A body put to sleep before it joins the world joins asleep, and stays so until
    // something touches, pushes or moves it.
    void PutToSleep(BodyProxy& b);

    // Queries (the world must be synced by the caller).
    std::optional<QueryHit> RayClosest(const btVector3& from, const btVector3& to, const QueryFilter& f);
    void RayAll(const btVector3& from, const btVector3& to, const QueryFilter& f, std::vector<QueryHit>& out);
    // Hits below minFraction (shapes overlapping at the start) are skipped.
    std::optional<QueryHit> SweepClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                         const QueryFilter& f, float minFraction = 0.0f);
    void SweepAll(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& f,
                  std::vector<QueryHit>& out, float minFraction = 0.0f);
    void Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                 std::vector<OverlapContact>& out);
    bool Accepts(const ColliderProxy& c, const QueryFilter& f) const;
    // Distance from `from` along unit `dir` to where the world's bounds end (plus pad).
    float ClipToWorld(const btVector3& from, const btVector3& dir, float maxDistance, float pad) const;
    ColliderProxy* ResolveCollider(const btCollisionObject* obj, int childIndex) const;
    static RaycastHit ToRaycastHit(const QueryHit& h, float distance);
    // Stamps that tell one collecting query from the next.
    std::uint64_t NextQueryStamp() { return ++queryStamp_; }
    std::uint64_t QueryStampNow() const { return queryStamp_; }
    // Buffers of the facade's queries, one set per nesting depth (a query's filter may
    // query again), kept so that queries allocate nothing once warm. Past the last depth
    // the caller uses buffers of its own.
    static constexpr int kScratchDepths = 4;
    std::vector<QueryHit>* HitScratch() { return queryDepth_ < kScratchDepths ? &hitScratch_[queryDepth_] : nullptr; }
    std::vector<OverlapContact>* ContactScratch() {
        return queryDepth_ < kScratchDepths ? &contactScratch_[queryDepth_] : nullptr;
    }

    // Settings.
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    void SetGravity(const btVector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    // One is a trigger's object that was not placed in `step`, the other a sleeping rigid
    // body (which has not moved either: moving one wakes it; a static object asleep may
    // have): the pair overlaps as it did at the last check.
    bool StillOverSleeper(const btCollisionObject& a, const btCollisionObject& b, long long step) const;

    int colliderCount() const { return static_cast<int>(colliders_.size() - colliderHoles_); }
    int bodyCount() const { return static_cast<int>(bodies_.size() - bodyHoles_); }
    long long stepCount() const { return stepCount_; }
    std::uint64_t proxyVersion() const { return proxyVersion_; }
    float lastStepDt() const { return lastDt_; }

    BodyProxy* BodyOf(const Rigidbody& rb) const { return rb.proxy_; }
    ColliderProxy* ProxyOf(const Collider& c) const { return c.proxy_; }

private:
    void SyncBody(BodyProxy& b, bool forStep, float dt);
    void SyncCollider(ColliderProxy& c);
    bool BuildShape(ColliderProxy& c, const btVector3& scale);
    void Attach(ColliderProxy& c, BodyProxy* body);
    void Detach(ColliderProxy& c);
    void ConfigureObject(ColliderProxy& c);
    void PlaceObject(ColliderProxy& c);
    void RebuildBody(BodyProxy& b);
    void ApplyBodySettings(BodyProxy& b);
    void SleepKinematic(BodyProxy& b);
    void WakeKinematic(BodyProxy& b);
    void RemoveBodyFromWorld(BodyProxy& b);
    void AddBodyToWorld(BodyProxy& b);
    void AddObjectToWorld(ColliderProxy& c);
    void RemoveObjectFromWorld(ColliderProxy& c);
    // A destroyed body or collider's Bullet object leaves with the others of its batch.
    void LeaveWithBatch(BodyProxy& b);
    void LeaveWithBatch(ColliderProxy& c);
    void FlushLeaving();
    // Bodies and objects join Bullet's world once their set-up is done, before the next
    // query or step: taking one out again walks every pair and object Bullet has.
    void JoinPending();
    void FlushAndJoin() {
        FlushDirty();
        JoinPending();
    }
    BodyProxy* FindBodyFor(const Collider& c) const;
    void MarkSubtreeAttachDirty(Rigidbody& rb);
    void FlushDirty();
    // Watches the transform and its parents, unless the kept chain is that one already.
    static void Watch(std::vector<Ref<Transform>>& chain, Transform& t);
    static void Unwatch(std::vector<Ref<Transform>>& chain);
    // The bodies and colliders on or below the transforms moved since the last sync.
    void GatherMoved(bool forStep);
    void ListMoved(Transform& t);
    // Queue a proxy whose attachDirty/shapeDirty was set for the next FlushDirty.
    void MarkDirty(ColliderProxy& c);
    void MarkDirty(BodyProxy& b);
    // Drops the holes removals left in the lists, keeping creation order.
    void CompactLists();
    void FlushDroppedPairs();
    void Unkeep(SleepingManifold& cache);
    void ApplyKeptChanges();
    void WakeAround(const btCollisionObject& obj);
    void RecordPreStepVelocities();
    void WriteBack();
    void DropPairs(std::int64_t colliderId);
    void CollectPairs(std::vector<PairRecord>& out);
    bool HasListeners(ColliderProxy& c);

public:
    // Brings the collider's listener lists up to date.
    static void ResolveListeners(ColliderProxy& c);

private:
    void DeliverEvents(std::vector<PairRecord>& current);
    void RefreshAllProxies();

    // Before the world: releasing its manifolds on the way out still finds the cache.
    bool tearingDown_ = false;
    // By the manifold's slot in the dispatcher's list (mirrored as manifolds go): no lookup
    // per sleeping manifold each step.
    std::vector<SleepingManifold> sleeping_;
    // Pairs of manifolds kept from this step on (leaving previous_), and of kept ones
    // that woke, changed or went (coming back into it).
    std::vector<PairKey> keptKeys_;
    std::vector<PairRecord> unkeptPairs_;
    // The kept pairs of still triggers, by key: each step's stays go to them as well. The
    // ones kept and let go since the last step wait in the two lists after it.
    std::vector<PairRecord> stillPairs_;
    std::vector<PairRecord> stillAdded_;
    std::vector<PairKey> stillGone_;
    std::uint64_t collectCount_ = 0;
    // Counts changes that can make a manifold's points name other colliders: colliders and
    // bodies that leave, detach or are rebuilt. New ones joining do not count.
    std::uint64_t proxyVersion_ = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btHashedOverlappingPairCache> pairCache_;  // the broadphase's
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<OverlapFilter> filter_;

    BodyPool bodyPool_;  // outlives the proxies
    // Creation order; a removal leaves a null until CompactLists.
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    size_t colliderHoles_ = 0;
    size_t bodyHoles_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::vector<ColliderProxy*> dirtyColliders_, syncingColliders_;
    std::vector<BodyProxy*> dirtyBodies_, syncingBodies_;
    std::vector<BodyProxy*> joiningBodies_;
    std::vector<ColliderProxy*> joiningColliders_;
    std::vector<Transform*> moved_, walk_;
    std::vector<BodyProxy*> stepBodies_, movedBodies_;
    // A removed body leaves a null in these.
    std::vector<BodyProxy*> awake_;  // see ListAwake
    std::vector<BodyProxy*> moves_;  // bodies with a MovePosition or MoveRotation pending
    std::vector<BodyProxy*> writeBack_;
    std::vector<ColliderProxy*> movedColliders_;
    std::uint64_t syncStamp_ = 0;
    std::vector<std::int64_t> droppedPairIds_;  // pairs of these leave previous_ before it is read
    std::vector<Ref<CharacterMotor>> motors_;
    std::vector<Ref<CharacterMotor>> motorsScratch_;  // the step's snapshot of motors_
    bool dirty_ = false;  // some proxy wants its shape or attachment refreshed
    // Bullet objects of destroyed bodies and colliders: out of our lists, still in Bullet's
    // world until FlushLeaving takes them out together, before the next query or step.
    std::vector<LeavingObject> leaving_;
    bool flushOwed_ = false;  // a destroy left the dirty lists for the frame's end
    std::vector<ColliderProxy*> bodyColliders_;  // a leaving body's, as it lets them go
    // Replaced shapes live until the bodies that used them are rebuilt or have left.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes_;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
    std::vector<bool> fresh_;

    std::uint32_t layerMasks_[32];
    std::vector<PairRecord> previous_;  // sorted by key
    // Buffers of one step's events, kept so that a world at rest allocates nothing.
    std::vector<PairRecord> currentPairs_, exitPairs_;
    std::vector<bool> isNewPair_;
    std::vector<PairPoint> points_;

    long long stepCount_ = 0;
    float lastDt_ = 0.02f;
    std::int64_t querySyncFrame_ = -1;
    long long querySyncStep_ = -1;
    bool stepping_ = false;
    int queryDepth_ = 0;
    std::uint64_t queryStamp_ = 0;
    std::vector<QueryHit> hitScratch_[kScratchDepths];
    std::vector<OverlapContact> contactScratch_[kScratchDepths];
    friend class QueryScope;
};

// Marks a query in progress, so filters that query again do not change the world under it.
class QueryScope {
public:
    explicit QueryScope(WorldImpl& w) : w_(w) { ++w_.queryDepth_; }
    ~QueryScope() { --w_.queryDepth_; }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

private:
    WorldImpl& w_;
};

WorldImpl& World();  // the live engine's

}  // namespace engine::physics_detail
