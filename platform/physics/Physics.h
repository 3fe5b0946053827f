#pragma once
// Scene queries and world settings. Every query takes a layer mask (bit n =
// layer n; all layers by default) and a trigger rule, and sees colliders
// created, enabled or moved since the last step. Hits with several results
// come back sorted nearest first.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Ray.h"

namespace sniper {

class Collider;

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = AllLayers;
  static constexpr float Infinity = INFINITY;

  // ---- rays ----
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first (one entry per collider).
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The same into a caller's buffer (cleared first), to reuse its storage. Returns the count.
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The first collider between two points.
  static bool Linecast(const Vec3& start, const Vec3& end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // ---- sphere sweeps: colliders the sphere already overlaps at its start are not reported ----
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // ---- overlaps ----
  // Colliders touching or inside the sphere, in no particular order.
  static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vec3& position, float radius, int layerMask = AllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // ---- contacts between colliders ----
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider* a, Collider* b);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // ---- settings (per engine) ----
  static Vec3 gravity();  // m/s², (0, -9.81, 0) by default
  static void SetGravity(const Vec3& g);
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  // Pushes every transform change into the world now. Queries do this by
  // themselves for what they can see changed; see PhysicsSystem.
  static void SyncTransforms();
};

}  // namespace sniper
