// Instance queries: which instances a point, line, rectangle, ellipse or a moved instance
// meets, placement tests, counting, nearest and furthest, and the activation lists.
//
// Target ids (every query): -3 all instances; 0 to 99999 an object with its descendants;
// 100000 and more one instance. Only live instances count (neither dead, deactivated nor
// waiting for a deferred destroy). Object queries fill the collision trees lazily: an
// object is put into the trees the first time it is queried, unless it has so few
// instances that testing them one by one is cheaper than a tree descent.
//
// The callers hand an optional result list: every hit is appended and the command
// returns null; without a list the first hit is returned. Queries do not nest.
#pragma once

#include <cstdint>
#include <vector>

struct BkValue;
class BkObjectBase;
class CObjInstance;
struct ObjectRecord;

using InstanceHitList = std::vector<CObjInstance*>;

// Answers of Collision_PrepareObjectQuery.
constexpr int32_t QUERY_USE_TREES = 1;
constexpr int32_t QUERY_ONE_BY_ONE = 2;
constexpr int32_t QUERY_NOTHING = -1;

// Whether a rollback game is running: there is no rollback session in this runner, so
// never; managed objects would otherwise be tested one by one.
bool Rollback_GameRunning();

// ---- Preparation (instance_queries_prepare.cpp) -----------------------------------------
// Decides whether the trees answer a query for `targetId` and fills them on demand;
// `object` receives the object record of an object index (null otherwise).
int32_t Collision_PrepareObjectQuery(int32_t targetId, ObjectRecord** object);

// ---- Shape finds (instance_queries_shapes.cpp) -------------------------------------------
// Line and rectangle keep to one collision space; the point and ellipse tests
// (CObjInstance::FindCollisionPoint/FindCollisionEllipse) look at every space.
CObjInstance* Collision_FindLine(BkObjectBase* self, float x1, float y1, float x2, float y2, int32_t space,
                                 int32_t targetId, bool precise, bool excludeSelf, InstanceHitList* list);
CObjInstance* Collision_FindRectangle(BkObjectBase* self, float x1, float y1, float x2, float y2, int32_t space,
                                      int32_t targetId, bool precise, bool excludeSelf, InstanceHitList* list);
// Live instances of `space` whose mask covers the point (precise test); no trees.
CObjInstance* Instance_FindAtPosition(float x, float y, int32_t space, int32_t targetId, InstanceHitList* list);
bool Instance_PositionMeeting(float x, float y, int32_t space, int32_t targetId);
// The line-box test of tree searches along a line (box edges inclusive of right+1).
bool Collision_LineTouchesBox(float x1, float y1, float x2, float y2, float left, float top, float right,
                              float bottom);

// ---- Placement (instance_queries_placement.cpp) ------------------------------------------
// The placement commands are CObjInstance statics (instance.h). This one answers a
// target value (array of targets, tilemap/object/instance reference or id) as a 64-bit
// reference value: an instance or tilemap reference when met, else -1 (real).
void Collision_InstancePlaceOnTarget(BkValue& result, BkObjectBase* self, float x, float y, const BkValue& target);

// ---- Counting and distances (instance_queries_count.cpp) --------------------------------
int32_t Instance_Count(int32_t targetId);
bool Instance_ExistsById(BkObjectBase* self, BkObjectBase* other, int32_t targetId);
bool Instance_AnyLive(BkObjectBase* self, BkObjectBase* other, int32_t targetId);
CObjInstance* Instance_FindNearest(float x, float y, int32_t targetId);
CObjInstance* Instance_FindFurthest(float x, float y, int32_t targetId);
// Gap between the two bounding boxes; 1000000 when a is null, is b, or is not live.
float Instance_BoxDistance(CObjInstance* a, CObjInstance* b);

// ---- Activation (instance_queries_activation.cpp) ---------------------------------------
using InstanceVisitor = void (*)(CObjInstance* instance);
// Cached lists of the live (or deactivated) instances of a space (3 = any); see the
// definitions for when they are rebuilt.
const std::vector<CObjInstance*>& Instance_ListActiveInSpace(int32_t space, InstanceVisitor callback);
const std::vector<CObjInstance*>& Instance_ListDeactivatedInSpace(int32_t space, InstanceVisitor callback);
void Instance_ActivateById(BkObjectBase* self, BkObjectBase* other, int32_t targetId, int32_t space);
// The region of the region activation builtins and whether instances inside it count.
struct ActivationRegion {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  bool inside = true;
};
ActivationRegion& Instance_ActivationRegion();
void Instance_ActivateRegionFilter(CObjInstance* instance);
// Drops the cached activation lists (end of a room, tests).
void Instance_ResetActivationLists();

// ---- Geometry (instance_queries_geometry.cpp) ---------------------------------------------
bool Geometry_PointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                              double cy);
struct GeometryPoint {
  float x = 0.0f, y = 0.0f;
};
void Geometry_ProjectPoints(const GeometryPoint* points, int32_t count, GeometryPoint axis, float* outMin,
                            float* outMax);
// A hit with its distance, for lists ordered by distance.
struct CollisionResult {
  CObjInstance* instance = nullptr;
  float distance = 0.0f;
};
int32_t CollisionResult_CompareDistance(const CollisionResult& a, const CollisionResult& b);
