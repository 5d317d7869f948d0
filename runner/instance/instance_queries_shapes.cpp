// Which instances a point, rectangle, ellipse or line meets.
//
// The point and ellipse finds never use the trees and look at every collision space; the
// line and rectangle finds keep to one space and use the trees when the preparation says
// so. Either way a hit is a live instance that the target names and that passes the
// precise (or box) test of the collision primitives.
#include <algorithm>

#include "runner/instance/collision_tree.h"
#include "runner/instance/instance_queries_internal.h"

namespace {

enum class Shape { Point, Rectangle, Ellipse, Line };

struct ShapeQuery : QueryHits {
  Shape shape = Shape::Point;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t targetId = -3;
  int32_t space = 3;  // 3: every space
  CObjInstance* self = nullptr;  // excluded when set
  bool precise = false;

  bool Hits(CObjInstance* c) const {
    switch (shape) {
      case Shape::Point: return c->CollidesWithPoint(x1, y1, precise);
      case Shape::Rectangle: return c->CollidesWithRect(x1, y1, x2, y2, precise);
      case Shape::Ellipse: return c->CollidesWithEllipse(x1, y1, x2, y2, precise);
      case Shape::Line: return c->CollidesWithLine(x1, y1, x2, y2, precise);
    }
    return false;
  }
  bool Offer(CObjInstance* c) {
    if (!c->IsActive() || !Query_MatchesTarget(c, targetId) || c == self) return true;
    if (!Instance_InCollisionSpace(c, space) || !Hits(c)) return true;
    return Take(c);
  }
};

bool OfferFromTree(CObjInstance* c, void* user) { return static_cast<ShapeQuery*>(user)->Offer(c); }

CObjInstance* WalkOneByOne(ShapeQuery& q) {
  for (QueryCandidates candidates(q.targetId); CObjInstance* c = candidates.Current(); candidates.Advance())
    if (!q.Offer(c)) break;
  return q.list ? nullptr : q.first;
}

CObjInstance* SelfToExclude(BkObjectBase* self, bool excludeSelf) {
  return excludeSelf ? Instance_Cast(self) : nullptr;
}

// Line and rectangle: through the trees of the space when the preparation says so.
CObjInstance* FindInSpace(Shape shape, BkObjectBase* self, float x1, float y1, float x2, float y2, int32_t space,
                          int32_t targetId, bool precise, bool excludeSelf, InstanceHitList* list) {
  if (!Query_HaveRoom()) return nullptr;
  ShapeQuery q;
  q.shape = shape, q.x1 = x1, q.y1 = y1, q.x2 = x2, q.y2 = y2, q.space = space;
  q.targetId = targetId, q.precise = precise, q.list = list;
  q.self = SelfToExclude(self, excludeSelf);
  const int32_t how = Collision_PrepareObjectQuery(targetId, nullptr);
  if (how == QUERY_NOTHING) return nullptr;
  if (how == QUERY_ONE_BY_ONE) return WalkOneByOne(q);
  const RTreeRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  const float line[4] = {x1, y1, x2, y2};
  Query_SearchTrees(space, box, shape == Shape::Line ? line : nullptr, OfferFromTree, &q, &q.stopped);
  return list ? nullptr : q.first;
}

}  // namespace

CObjInstance* CObjInstance::FindCollisionPoint(BkObjectBase* self, float x, float y, int32_t targetId, bool precise,
                                               bool excludeSelf, std::vector<CObjInstance*>* list) {
  ShapeQuery q;
  q.shape = Shape::Point, q.x1 = x, q.y1 = y, q.targetId = targetId, q.precise = precise, q.list = list;
  q.self = SelfToExclude(self, excludeSelf);
  if (q.self && targetId == q.self->instanceId) return nullptr;
  return WalkOneByOne(q);
}

CObjInstance* CObjInstance::FindCollisionEllipse(BkObjectBase* self, float x1, float y1, float x2, float y2,
                                                 int32_t targetId, bool precise, bool excludeSelf,
                                                 std::vector<CObjInstance*>* list) {
  ShapeQuery q;
  q.shape = Shape::Ellipse, q.x1 = x1, q.y1 = y1, q.x2 = x2, q.y2 = y2;
  q.targetId = targetId, q.precise = precise, q.list = list;
  q.self = SelfToExclude(self, excludeSelf);
  if (q.self && targetId == q.self->instanceId) return nullptr;
  return WalkOneByOne(q);
}

CObjInstance* Collision_FindLine(BkObjectBase* self, float x1, float y1, float x2, float y2, int32_t space,
                                 int32_t targetId, bool precise, bool excludeSelf, InstanceHitList* list) {
  return FindInSpace(Shape::Line, self, x1, y1, x2, y2, space, targetId, precise, excludeSelf, list);
}

CObjInstance* Collision_FindRectangle(BkObjectBase* self, float x1, float y1, float x2, float y2, int32_t space,
                                      int32_t targetId, bool precise, bool excludeSelf, InstanceHitList* list) {
  return FindInSpace(Shape::Rectangle, self, x1, y1, x2, y2, space, targetId, precise, excludeSelf, list);
}

CObjInstance* Instance_FindAtPosition(float x, float y, int32_t space, int32_t targetId, InstanceHitList* list) {
  ShapeQuery q;
  q.shape = Shape::Point, q.x1 = x, q.y1 = y, q.space = space, q.targetId = targetId, q.precise = true;
  q.list = list;
  return WalkOneByOne(q);
}

bool Instance_PositionMeeting(float x, float y, int32_t space, int32_t targetId) {
  return Instance_FindAtPosition(x, y, space, targetId, nullptr) != nullptr;
}
