#pragma once
// Scene queries and world settings. Bullet stays behind this facade: callers see
// our vector types and plain result structs.
//
// What the physics layer promises:
// - A collider joins the world when it is enabled on an active object and leaves it
//   when disabled, deactivated or destroyed. Leaving sends no exit events.
// - Colliders follow their transforms: static and kinematic ones are read before each
//   fixed step, dynamic rigid bodies write their pose back after it.
// - Trigger and collision messages need a Rigidbody (kinematic counts) on at least
//   one side of the pair; collision messages need a non-kinematic one. Messages go to
//   every Behaviour on the collider's object and, when different, on its rigid body's
//   object (disabled behaviours and objects waiting for their destruction included),
//   once per fixed step: exits first, then enters, then stays; a pair gets its first
//   stay on the step after its enter. Each step's pairs go in order of the colliders'
//   instance ids, the lower one's side first. Two sleeping bodies keep touching
//   without stays; a trigger keeps sending stays for a body asleep inside it.
// - Solid contacts count from 0.01 units apart; triggers from actual overlap.
// - Queries never hit objects on layer 2, disabled colliders or inactive objects. A
//   ray or sphere cast that starts inside a collider does not report that collider.
// - Queries see transforms as of the last sync: each fixed step syncs, the first query
//   of a frame syncs, SyncTransforms() syncs now, and with autoSyncTransforms on
//   every query syncs.
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// One hit of a ray or sphere cast. Pointers stay valid for the rest of the frame
// (destruction happens at the end of the frame); keep a Ref<Collider> for longer.
struct RaycastHit {
    Vector3 point;   // world-space contact point
    Vector3 normal;  // surface normal at the contact, pointing back at the caster
    float distance = 0.0f;  // along the cast, from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, if any
    Transform* transform = nullptr;  // the rigid body's transform, else the collider's
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray. The direction need not be normalized; a zero,
    // non-finite or negative-length query logs an error and hits nothing.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = Infinity, int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a buffer the caller keeps (cleared first): a warm buffer makes the
    // query allocate nothing. Returns the number of hits.
    static size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance = Infinity, int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere swept from origin; distance is how far its centre travelled. Colliders the
    // sphere overlaps at its start are not reported.
    static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                float maxDistance = Infinity, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                                                int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static size_t SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& results, float maxDistance = Infinity,
                                int layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the volume, in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static size_t OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                                int layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                             const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Capsule between the centres of its two end spheres.
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // World settings; they belong to the live engine's physics world.
    static Vector3 gravity();  // (0, -9.81, 0) by default
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();  // true by default
    static void SetQueriesHitTriggers(bool value);
    static bool autoSyncTransforms();  // false by default
    static void SetAutoSyncTransforms(bool value);
    static void SyncTransforms();

    // Layer collision matrix; every pair collides by default.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
