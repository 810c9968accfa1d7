// Trigger and collision messages: touching pairs are read from Bullet's contact
// manifolds after each step and compared with the previous step's pairs.
#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collision.h"

namespace engine::physics_detail {
namespace {

enum class Phase { Enter, Stay, Exit };

// The engine's own physics components take no messages (checked by exact type: this
// runs for every touching pair every step).
bool IsPhysicsComponent(const Component& c) {
    const std::type_info& t = typeid(c);
    return t == typeid(BoxCollider) || t == typeid(Rigidbody) || t == typeid(SphereCollider) ||
           t == typeid(CapsuleCollider) || t == typeid(MeshCollider) || t == typeid(CharacterMotor) ||
           t == typeid(Transform);
}

// As with Update, objects waiting for their end-of-frame destruction still get
// messages, and so do disabled behaviours (they may enable themselves in response).
bool IsListener(const Component& c) {
    if (IsPhysicsComponent(c)) return false;
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return b && b->hasAwoken();
}

// The collider's object, then its rigid body's object when that is another one.
int Targets(const Collider& c, GameObject* out[2]) {
    int n = 0;
    GameObject& own = c.gameObject();
    out[n++] = &own;
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &own) out[n++] = &rb->gameObject();
    return n;
}

// Calls `call` on each listener of the collider's targets, target by target; a target
// that went inactive meanwhile is passed over. `known` is the collider's proxy, when the
// caller knows it as of proxy version `knownVersion`.
template <class F>
void ForEachListener(const Collider& self, ColliderProxy* known, std::uint64_t knownVersion, F&& call) {
    for (int i = 0; i < 2; ++i) {
        // Looked up again for each target: a listener may have taken the collider out of
        // the world or changed the components.
        // A snapshot, as a listener may add or remove components; the usual few need no heap.
        constexpr int kInline = 8;
        Ref<Behaviour> inlineListeners[kInline];
        std::vector<Ref<Behaviour>> moreListeners;
        int count = 0;
        const auto keep = [&](Behaviour* b) {
            if (count < kInline)
                inlineListeners[count++].Reset(b);
            else
                moreListeners.emplace_back(b);
        };
        ColliderProxy* proxy =
            known && World().proxyVersion() == knownVersion ? known : World().ProxyOf(self);
        if (proxy) {
            WorldImpl::ResolveListeners(*proxy);
            if (i >= proxy->listenerTargets) break;
            if (!proxy->listenerTarget[i]->activeInHierarchy()) continue;
            const std::uint32_t from = i == 0 ? 0 : proxy->listenerEnd[0];
            for (std::uint32_t k = from; k < proxy->listenerEnd[i]; ++k)
                if (Behaviour* b = proxy->listenerList[k].Get()) keep(b);
        } else {
            // Out of the world since (a listener removed it): the components as they are.
            GameObject* targets[2];
            if (i >= Targets(self, targets)) break;
            if (!targets[i]->activeInHierarchy()) continue;
            for (const auto& comp : targets[i]->components())
                if (IsListener(*comp)) keep(static_cast<Behaviour*>(comp.get()));
        }
        auto deliver = [&call](const Ref<Behaviour>& r) {
            Behaviour* b = r.Get();
            if (b && b->gameObject().activeInHierarchy()) call(*b);
        };
        for (int k = 0; k < count; ++k) deliver(inlineListeners[k]);
        for (const auto& r : moreListeners) deliver(r);
    }
}

bool Live(const Ref<Collider>& r) {
    Collider* c = r.Get();
    return c && c->isInWorld();
}

void SendTrigger(Phase phase, Collider& self, Collider& other, ColliderProxy* known = nullptr,
                 std::uint64_t knownVersion = 0) {
    ForEachListener(self, known, knownVersion, [&](Behaviour& b) {
        switch (phase) {
            case Phase::Enter: b.OnTriggerEnter(other); break;
            case Phase::Stay: b.OnTriggerStay(other); break;
            case Phase::Exit: b.OnTriggerExit(other); break;
        }
    });
}

PairKey KeyOf(const PairRecord& r) { return PairKey{r.idA, r.idB}; }

// Takes the pairs with these keys out of the list, and empties the keys.
void RemovePairs(std::vector<PairRecord>& list, std::vector<PairKey>& keys) {
    if (keys.empty()) return;
    std::sort(keys.begin(), keys.end());
    const auto listed = [&keys](const PairRecord& p) { return std::binary_search(keys.begin(), keys.end(), KeyOf(p)); };
    list.erase(std::remove_if(list.begin(), list.end(), listed), list.end());
    keys.clear();
}

// Points of one pair together, in the order Bullet gave them.
bool PointBefore(const PairPoint& x, const PairPoint& y) { return x.key == y.key ? x.order < y.order : x.key < y.key; }

PairRecord RecordOfPoint(const PairPoint& p) {
    PairRecord rec;
    rec.idA = p.key.a;
    rec.idB = p.key.b;
    rec.a = p.a->collider;
    rec.b = p.b->collider;
    rec.pa = p.a;
    rec.pb = p.b;
    rec.trigger = p.trigger;
    rec.asleep = p.asleep;
    return rec;
}

Vector3 VelocityOf(const Collider& c) {
    if (const ColliderProxy* p = World().ProxyOf(c); p && p->body) return FromBt(World().PreStepVelocity(*p->body));
    return Vector3();
}

Collision MakeCollision(Collider& self, Collider& other, const PairRecord& rec, bool selfIsA) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other.gameObject();
    col.transform = &col.gameObject->transform();
    col.contacts = rec.contacts;
    for (ContactPoint& cp : col.contacts) {
        if (!selfIsA) cp.normal = cp.normal * -1.0f;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
    }
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    col.impulse = FromBt(selfIsA ? rec.impulse : -rec.impulse);
    return col;
}

void SendCollision(Phase phase, Collider& self, Collider& other, const PairRecord& rec, bool selfIsA) {
    Collision col = MakeCollision(self, other, rec, selfIsA);
    ForEachListener(self, nullptr, 0, [&](Behaviour& b) {
        switch (phase) {
            case Phase::Enter: b.OnCollisionEnter(col); break;
            case Phase::Stay: b.OnCollisionStay(col); break;
            case Phase::Exit: b.OnCollisionExit(col); break;
        }
    });
}

void Deliver(Phase phase, const PairRecord& rec) {
    if (!Live(rec.a) || !Live(rec.b)) return;
    Collider& a = *rec.a.Get();
    Collider& b = *rec.b.Get();
    if (rec.trigger) {
        SendTrigger(phase, a, b);
        if (Live(rec.a) && Live(rec.b)) SendTrigger(phase, b, a);
    } else if (rec.wantsContacts) {
        SendCollision(phase, a, b, rec, true);
        if (Live(rec.a) && Live(rec.b)) SendCollision(phase, b, a, rec, false);
    }
}

// A kept still trigger's stay. While no collider has left or changed since the pair was
// read, its proxies still name both colliders, in the world: neither collider need be
// looked up (thousands of placed items stand in the areas' volumes).
void DeliverStillStay(const PairRecord& rec) {
    const std::uint64_t version = rec.version;
    if (!rec.trigger || !rec.pa || !rec.pb || World().proxyVersion() != version) {
        Deliver(Phase::Stay, rec);
        return;
    }
    Collider& a = *rec.pa->collider;
    Collider& b = *rec.pb->collider;
    SendTrigger(Phase::Stay, a, b, rec.pa, version);
    if (World().proxyVersion() == version || (Live(rec.a) && Live(rec.b)))
        SendTrigger(Phase::Stay, b, a, rec.pb, version);
}

// Asks for what a still pair's stay will read a few pairs ahead, in waves: the proxies,
// then what they point to. The pairs' objects lie all over the heap.
void PrefetchProxies(const PairRecord& rec) {
    for (const ColliderProxy* p : {rec.pa, rec.pb}) {
        __builtin_prefetch(p);
        __builtin_prefetch(reinterpret_cast<const char*>(p) + 64);
    }
}

void PrefetchTargets(const PairRecord& rec) {
    if (World().proxyVersion() != rec.version) return;
    for (const ColliderProxy* p : {rec.pa, rec.pb}) {
        __builtin_prefetch(p->body);
        __builtin_prefetch(p->listenerTarget[0]);
        __builtin_prefetch(p->listenerTarget[1]);
        __builtin_prefetch(p->listenerList.data());
    }
}

// Then the listeners' handles, and last the listeners themselves.
void PrefetchHandles(const PairRecord& rec) {
    if (World().proxyVersion() != rec.version) return;
    for (const ColliderProxy* p : {rec.pa, rec.pb})
        for (const Ref<Behaviour>& r : p->listenerList) Object::PrefetchSlot(r.rawSlot());
}

void PrefetchListeners(const PairRecord& rec) {
    if (World().proxyVersion() != rec.version) return;
    for (const ColliderProxy* p : {rec.pa, rec.pb})
        for (const Ref<Behaviour>& r : p->listenerList)
            if (const Behaviour* b = r.Get()) {
                __builtin_prefetch(b);
                __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
            }
}

}  // namespace

ColliderProxy* WorldImpl::ResolveCollider(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    const btCollisionShape* s = obj->getCollisionShape();
    if (s && s->isCompound()) {
        const auto* cs = static_cast<const btCompoundShape*>(s);
        if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) return nullptr;
        return static_cast<ColliderProxy*>(cs->getChildShape(childIndex)->getUserPointer());
    }
    if (s)
        if (auto* p = static_cast<ColliderProxy*>(s->getUserPointer())) return p;
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    return tag ? tag->collider : nullptr;
}

void WorldImpl::ResolveListeners(ColliderProxy& c) {
    // By the body's id, not its address: a body that went may leave its address to another.
    const std::int64_t bodyId = c.body ? c.body->id : 0;
    if (c.listenersKnown && c.listenerBodyId == bodyId) {
        bool same = true;
        for (int i = 0; i < c.listenerTargets; ++i)
            same = same && c.listenerTarget[i]->componentsVersion() == c.listenerVersion[i];
        if (same) return;
    }
    c.listenersKnown = true;
    c.listenerBodyId = bodyId;
    c.listenerList.clear();
    c.listenerTargets = 0;
    if (!c.collider) return;
    GameObject* targets[2];
    c.listenerTargets = Targets(*c.collider, targets);
    for (int i = 0; i < c.listenerTargets; ++i) {
        c.listenerTarget[i] = targets[i];
        c.listenerVersion[i] = targets[i]->componentsVersion();
        for (const auto& comp : targets[i]->components())
            if (IsListener(*comp)) c.listenerList.emplace_back(static_cast<Behaviour*>(comp.get()));
        c.listenerEnd[i] = static_cast<std::uint32_t>(c.listenerList.size());
    }
}

bool WorldImpl::HasListeners(ColliderProxy& c) {
    ResolveListeners(c);
    for (int i = 0; i < c.listenerTargets; ++i) {
        const std::uint32_t from = i == 0 ? 0 : c.listenerEnd[0];
        if (c.listenerEnd[i] > from && c.listenerTarget[i]->activeInHierarchy()) return true;
    }
    return false;
}

void WorldImpl::ForgetManifold(const btPersistentManifold* m, bool released) {
    if (tearingDown_ || sleeping_.empty()) return;
    const auto slot = static_cast<std::size_t>(m->m_index1a);
    if (slot < sleeping_.size() && sleeping_[slot].manifold == m) {
        Unkeep(sleeping_[slot]);
        sleeping_[slot].manifold = nullptr;
        sleeping_[slot].collect = 0;
    }
    if (!released) return;
    // The dispatcher moves its last manifold into the freed slot; its cache moves along.
    const auto last = static_cast<std::size_t>(dispatcher_->getNumManifolds() - 1);
    if (slot >= sleeping_.size() || last == slot) return;
    if (last < sleeping_.size()) {
        std::swap(sleeping_[slot], sleeping_[last]);
    } else {
        sleeping_[slot].manifold = nullptr;
        sleeping_[slot].collect = 0;
    }
}

// A kept manifold's pairs go back into the lists, to be compared with what it gives now.
void WorldImpl::Unkeep(SleepingManifold& cache) {
    if (!cache.kept) return;
    cache.kept = false;
    unkeptPairs_.insert(unkeptPairs_.end(), cache.pairs.begin(), cache.pairs.end());
    if (cache.stays)
        for (const PairRecord& r : cache.pairs) stillGone_.push_back(KeyOf(r));
}

void WorldImpl::CollectPairs(std::vector<PairRecord>& out) {
    points_.clear();
    ++collectCount_;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
        // The step just taken is the one before stepCount_.
        const bool still = !asleep && count > 0 && StillOverSleeper(*m->getBody0(), *m->getBody1(), stepCount_ - 1);
        SleepingManifold* cached = nullptr;
        const auto slot = static_cast<std::size_t>(i);
        if ((asleep || still) && count > 0) {
            // Asleep since the last step as well: what it gave then stands.
            if (slot >= sleeping_.size()) sleeping_.resize(slot + 1);
            cached = &sleeping_[slot];
            if (cached->manifold != m) {
                Unkeep(*cached);
                cached->manifold = m;
                cached->collect = 0;
            }
            if (cached->collect + 1 == collectCount_ && cached->version == proxyVersion_ &&
                cached->body0 == m->getBody0() && cached->body1 == m->getBody1() && cached->count == count &&
                cached->stays == still) {
                cached->collect = collectCount_;
                if (!cached->kept) {
                    cached->kept = true;
                    for (const PairRecord& r : cached->pairs) keptKeys_.push_back(KeyOf(r));
                    if (still) stillAdded_.insert(stillAdded_.end(), cached->pairs.begin(), cached->pairs.end());
                }
                continue;
            }
            Unkeep(*cached);
        } else if (slot < sleeping_.size() && sleeping_[slot].manifold == m) {
            Unkeep(sleeping_[slot]);
            sleeping_[slot].collect = 0;
        }
        if (count == 0) continue;
        const std::size_t first = points_.size();
        PairKey last{-1, -1};
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = ResolveCollider(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = ResolveCollider(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            PairPoint p;
            p.swap = c0->id > c1->id;
            p.a = p.swap ? c1 : c0;
            p.b = p.swap ? c0 : c1;
            p.key = PairKey{p.a->id, p.b->id};
            // Without a listener for the contacts, one point per pair is enough.
            const bool wantsContacts = !trigger && !asleep && (HasListeners(*p.a) || HasListeners(*p.b));
            if (!wantsContacts && p.key == last) continue;
            last = p.key;
            p.trigger = trigger;
            p.asleep = asleep;
            p.wantsContacts = wantsContacts;
            p.order = static_cast<int>(points_.size());
            p.point = &pt;
            points_.push_back(p);
        }
        if (cached) {
            cached->collect = collectCount_;
            cached->version = proxyVersion_;
            cached->body0 = m->getBody0();
            cached->body1 = m->getBody1();
            cached->count = count;
            cached->stays = still;
            // One record per pair, in key order, as the step's list will hold them.
            std::sort(points_.begin() + static_cast<std::ptrdiff_t>(first), points_.end(), PointBefore);
            cached->pairs.clear();
            for (size_t k = first; k < points_.size(); ++k) {
                const PairPoint& p = points_[k];
                if (!cached->pairs.empty() && KeyOf(cached->pairs.back()) == p.key) continue;
                PairRecord lite = RecordOfPoint(p);
                lite.asleep = !still;
                lite.version = proxyVersion_;
                cached->pairs.push_back(std::move(lite));
            }
        }
    }
    std::sort(points_.begin(), points_.end(), PointBefore);
    for (size_t i = 0; i < points_.size();) {
        const PairPoint& first = points_[i];
        PairRecord rec = RecordOfPoint(first);
        rec.wantsContacts = first.wantsContacts;
        size_t j = i;
        for (; j < points_.size() && points_[j].key == first.key; ++j) {
            if (!rec.wantsContacts) continue;
            const btManifoldPoint& pt = *points_[j].point;
            // Bullet's normal points from body1 to body0; ours from b to a.
            const btVector3 n = points_[j].swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(n);
            cp.separation = pt.getDistance();
            rec.contacts.push_back(cp);
            rec.impulse += n * pt.getAppliedImpulse();
        }
        out.push_back(std::move(rec));
        i = j;
    }
}

// previous_ holds the last step's pairs but those of kept manifolds: pairs kept from
// this step on leave it, pairs of manifolds no longer kept come back.
void WorldImpl::ApplyKeptChanges() {
    RemovePairs(previous_, keptKeys_);
    if (!unkeptPairs_.empty()) {
        // Sorted in place (a merge would take a buffer from the heap).
        for (PairRecord& p : unkeptPairs_) previous_.push_back(std::move(p));
        std::sort(previous_.begin(), previous_.end(),
                  [](const PairRecord& x, const PairRecord& y) { return KeyOf(x) < KeyOf(y); });
        unkeptPairs_.clear();
    }
    RemovePairs(stillPairs_, stillGone_);
    if (!stillAdded_.empty()) {
        const auto byKey = [](const PairRecord& x, const PairRecord& y) { return KeyOf(x) < KeyOf(y); };
        std::sort(stillAdded_.begin(), stillAdded_.end(), byKey);
        // Merged in from the back, in place: a few join a long list each step while items load.
        size_t i = stillPairs_.size(), j = stillAdded_.size();
        stillPairs_.resize(i + j);
        for (size_t w = i + j; j > 0;) {
            if (i > 0 && byKey(stillAdded_[j - 1], stillPairs_[i - 1]))
                stillPairs_[--w] = std::move(stillPairs_[--i]);
            else
                stillPairs_[--w] = std::move(stillAdded_[--j]);
        }
        stillAdded_.clear();
    }
}

void WorldImpl::DeliverEvents(std::vector<PairRecord>& current) {
    ApplyKeptChanges();
    FlushDroppedPairs();
    // Both lists are sorted by key: one walk finds what left, what came and what stayed.
    std::vector<PairRecord>& exits = exitPairs_;
    exits.clear();
    std::vector<bool>& isNew = isNewPair_;
    isNew.assign(current.size(), true);
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current.size()) {
        const bool hasPrevious = i < previous_.size(), hasCurrent = j < current.size();
        if (hasPrevious && (!hasCurrent || KeyOf(previous_[i]) < KeyOf(current[j]))) {
            exits.push_back(std::move(previous_[i++]));
        } else if (hasCurrent && (!hasPrevious || KeyOf(current[j]) < KeyOf(previous_[i]))) {
            ++j;
        } else {
            isNew[j++] = false;
            ++i;
        }
    }

    // The next step compares with this one; colliders leaving during the messages
    // below take their pairs out of it.
    previous_.clear();
    previous_.reserve(current.size());
    for (const PairRecord& p : current) {
        PairRecord lite;
        lite.idA = p.idA;
        lite.idB = p.idB;
        lite.a = p.a;
        lite.b = p.b;
        lite.trigger = p.trigger;
        lite.wantsContacts = p.wantsContacts;
        previous_.push_back(std::move(lite));
    }

    for (const PairRecord& p : exits) Deliver(Phase::Exit, p);
    for (size_t k = 0; k < current.size(); ++k)
        if (isNew[k]) Deliver(Phase::Enter, current[k]);
    // Stays in key order: the step's own pairs and the still triggers' kept ones together.
    // Neither list changes while the messages go out.
    size_t s = 0;
    const size_t still = stillPairs_.size();
    constexpr size_t kProxiesAhead = 12, kTargetsAhead = 8, kHandlesAhead = 4, kListenersAhead = 2;
    for (size_t k = 0; k < std::min(still, kProxiesAhead); ++k) PrefetchProxies(stillPairs_[k]);
    for (size_t k = 0; k < std::min(still, kTargetsAhead); ++k) PrefetchTargets(stillPairs_[k]);
    for (size_t k = 0; k < std::min(still, kHandlesAhead); ++k) PrefetchHandles(stillPairs_[k]);
    for (size_t k = 0; k < std::min(still, kListenersAhead); ++k) PrefetchListeners(stillPairs_[k]);
    const auto stillStay = [&] {
        if (s + kProxiesAhead < still) PrefetchProxies(stillPairs_[s + kProxiesAhead]);
        if (s + kTargetsAhead < still) PrefetchTargets(stillPairs_[s + kTargetsAhead]);
        if (s + kHandlesAhead < still) PrefetchHandles(stillPairs_[s + kHandlesAhead]);
        if (s + kListenersAhead < still) PrefetchListeners(stillPairs_[s + kListenersAhead]);
        DeliverStillStay(stillPairs_[s++]);
    };
    for (size_t k = 0; k < current.size(); ++k) {
        if (isNew[k] || current[k].asleep) continue;
        while (s < still && KeyOf(stillPairs_[s]) < KeyOf(current[k])) stillStay();
        Deliver(Phase::Stay, current[k]);
    }
    while (s < still) stillStay();
}

// Removing many colliders at once would walk the pair list once each: the ids wait
// until the list is next read.
void WorldImpl::DropPairs(std::int64_t colliderId) {
    if (!previous_.empty() || !sleeping_.empty() || !unkeptPairs_.empty() || !stillPairs_.empty())
        droppedPairIds_.push_back(colliderId);
}

void WorldImpl::FlushDroppedPairs() {
    if (droppedPairIds_.empty()) return;
    std::sort(droppedPairIds_.begin(), droppedPairIds_.end());
    const auto dropped = [this](std::int64_t id) {
        return std::binary_search(droppedPairIds_.begin(), droppedPairIds_.end(), id);
    };
    const auto gone = [&dropped](const PairRecord& p) { return dropped(p.idA) || dropped(p.idB); };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
    stillPairs_.erase(std::remove_if(stillPairs_.begin(), stillPairs_.end(), gone), stillPairs_.end());
    droppedPairIds_.clear();
}

}  // namespace engine::physics_detail
