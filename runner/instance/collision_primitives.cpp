// Whether one instance overlaps a point, rectangle, ellipse, line or another instance.
// Each test goes from the cheapest check to the dearest and stops at the first that
// decides: box, collision sprite and frames, oriented rectangle, precise test.
//
// Sprites carry no per-pixel masks or skeleton poses yet, so a test that asks for a
// precise answer gets the answer of the checks before it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "runner/instance/collision_primitives.h"
#include "runner/instance/instance.h"
#include "runner/sprite/sprite.h"

namespace {

// Margin of the right and bottom edges: inclusive whole-number edges or exclusive ones.
float EdgeMargin() { return CollisionCompatibilityMode ? 1.0f : -0.00001f; }

bool HasFrames(const CSprite* sprite) { return sprite && sprite->frameCount > 0; }

bool IsRotatedRectangle(const CSprite* sprite) { return sprite->maskSetting == SPRITE_MASK_ROTATED_RECTANGLE; }

// An overlap thinner than half a pixel on either axis vanishes once drawn to pixels.
bool OverlapSurvivesRounding(float lo1, float hi1, float lo2, float hi2, float loBias) {
  return std::floor(std::max(lo1, lo2) + loBias) != std::floor(std::min(hi1, hi2) + 0.5f);
}

// The box check shared by the ellipse and the line: their bounding rectangle against the box.
bool BoundingRectMisses(const InstanceState& s, float x1, float y1, float x2, float y2) {
  const float m = EdgeMargin();
  return std::min(x1, x2) >= s.bboxRight + m || s.bboxLeft > std::max(x1, x2) ||
         std::min(y1, y2) >= s.bboxBottom + m || s.bboxTop > std::max(y1, y2);
}

}  // namespace

bool CObjInstance::CollidesWithPoint(float px, float py, bool /*precise*/) {
  PrepareForCollisionTest(true);
  const InstanceState& s = state;
  const float extra = CollisionCompatibilityMode ? 1.0f : 0.0f;
  if (px < s.bboxLeft || px >= s.bboxRight + extra || py < s.bboxTop || py >= s.bboxBottom + extra) return false;
  if (IsGone()) return false;
  const CSprite* sprite = Instance_GetCollisionSprite(this);
  if (!HasFrames(sprite)) return false;
  if (IsRotatedRectangle(sprite)) {
    OrientedRect rect;
    Instance_GetOrientedRect(this, rect);
    return OrientedRect_ContainsPoint(rect, px, py);
  }
  return true;
}

bool CObjInstance::CollidesWithRect(float x1, float y1, float x2, float y2, bool /*precise*/) {
  PrepareForCollisionTest(true);
  const InstanceState& s = state;
  const float m = CollisionCompatibilityMode ? 1.0f : 0.0f;
  if (std::min(x1, x2) >= s.bboxRight + m || s.bboxLeft > std::max(x1, x2) || std::min(y1, y2) >= s.bboxBottom + m ||
      s.bboxTop > std::max(y1, y2))
    return false;
  if (IsGone()) return false;
  const CSprite* sprite = Instance_GetCollisionSprite(this);
  if (!HasFrames(sprite)) return false;
  if (IsRotatedRectangle(sprite)) {
    OrientedRect rect, shape;
    Instance_GetOrientedRect(this, rect);
    shape.corners[0] = {x1, y1}, shape.corners[1] = {x2, y1}, shape.corners[2] = {x2, y2}, shape.corners[3] = {x1, y2};
    if (!OrientedRect_Overlaps(rect, shape)) return false;
  }
  if (CollisionCompatibilityMode) return true;
  return OverlapSurvivesRounding(std::min(x1, x2), std::max(x1, x2), s.bboxLeft, s.bboxRight, 0.5f) &&
         OverlapSurvivesRounding(std::min(y1, y2), std::max(y1, y2), s.bboxTop, s.bboxBottom, 0.5f);
}

bool CObjInstance::CollidesWithEllipse(float x1, float y1, float x2, float y2, bool precise) {
  PrepareForCollisionTest(true);
  const InstanceState& s = state;
  if (BoundingRectMisses(s, x1, y1, x2, y2) || IsGone()) return false;
  // A flat ellipse is its rectangle.
  if (std::nearbyint(x1) == std::nearbyint(x2) || std::nearbyint(y1) == std::nearbyint(y2))
    return CollidesWithRect(x1, y1, x2, y2, precise);
  float ex1 = x1, ey1 = y1, ex2 = x2, ey2 = y2;
  if (CollisionCompatibilityMode) {
    ex1 = std::nearbyint(x1), ey1 = std::nearbyint(y1), ex2 = std::nearbyint(x2), ey2 = std::nearbyint(y2);
  }
  const float cx = (ex1 + ex2) * 0.5f, cy = (ey1 + ey2) * 0.5f;
  const float rx = std::fabs(ex1 - ex2) * 0.5f, ry = std::fabs(ey1 - ey2) * 0.5f;
  // The centre beside the box on both axes: only a corner of the box can reach into it.
  const bool besideX = cx < s.bboxLeft || cx > s.bboxRight;
  const bool besideY = cy < s.bboxTop || cy > s.bboxBottom;
  if (besideX && besideY) {
    const float xs[2] = {s.bboxLeft, s.bboxRight}, ys[2] = {s.bboxTop, s.bboxBottom};
    bool cornerInside = false;
    for (float px : xs)
      for (float py : ys) {
        const float dx = (px - cx) / rx, dy = (py - cy) / ry;
        cornerInside |= dx * dx + dy * dy <= 1.0f;
      }
    if (!cornerInside) return false;
  }
  const CSprite* sprite = Instance_GetCollisionSprite(this);
  if (!HasFrames(sprite)) return false;
  if (IsRotatedRectangle(sprite)) {
    OrientedRect rect;
    Instance_GetOrientedRect(this, rect);
    return OrientedRect_OverlapsEllipse(rect, (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, std::fabs(x1 - x2) * 0.5f,
                                        std::fabs(y1 - y2) * 0.5f);
  }
  return true;
}

bool CObjInstance::CollidesWithLine(float x1, float y1, float x2, float y2, bool /*precise*/) {
  PrepareForCollisionTest(true);
  const InstanceState& s = state;
  if (BoundingRectMisses(s, x1, y1, x2, y2)) return false;
  if (!CollisionCompatibilityMode && (s.bboxRight <= std::min(x1, x2) || s.bboxBottom <= std::min(y1, y2)))
    return false;
  if (IsGone()) return false;
  // Clipped to the box's columns, the line lies above or below the box or crosses it.
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  const float m = EdgeMargin();
  const float slope = x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0f;
  if (x1 < s.bboxLeft) {
    y1 += (s.bboxLeft - x1) * slope;
    x1 = s.bboxLeft;
  }
  if (x2 > s.bboxRight + m) y2 = y1 + (s.bboxRight + m - x1) * slope;
  x2 = std::min(x2, s.bboxRight + m);
  if (y1 < s.bboxTop && y2 < s.bboxTop) return false;
  const bool belowFirst = CollisionCompatibilityMode ? y1 >= s.bboxBottom + 1.0f : y1 > s.bboxBottom;
  const bool belowSecond = CollisionCompatibilityMode ? y2 >= s.bboxBottom + 1.0f : y2 > s.bboxBottom;
  if (belowFirst && belowSecond) return false;
  const CSprite* sprite = Instance_GetCollisionSprite(this);
  if (!HasFrames(sprite)) return false;
  if (IsRotatedRectangle(sprite)) {
    OrientedRect rect;
    Instance_GetOrientedRect(this, rect);
    return OrientedRect_OverlapsLine(rect, x1, y1, x2, y2);
  }
  return true;
}

bool CObjInstance::CollidesWithInstance(CObjInstance* other, bool refreshBounds) {
  if (other == this || IsGone() || other->IsGone()) return false;
  if (refreshBounds) {
    PrepareForCollisionTest(true);
    other->PrepareForCollisionTest(true);
  }
  const InstanceState& a = state;
  const InstanceState& b = other->state;
  const float m = CollisionCompatibilityMode ? 1.0f : 0.0f;
  if (b.bboxLeft >= a.bboxRight + m || a.bboxLeft >= b.bboxRight + m || b.bboxTop >= a.bboxBottom + m ||
      a.bboxTop >= b.bboxBottom + m)
    return false;
  const CSprite* spriteA = Instance_GetCollisionSprite(this);
  const CSprite* spriteB = Instance_GetCollisionSprite(other);
  if (!HasFrames(spriteA) || !HasFrames(spriteB)) return false;
  const bool eitherPrecise =
      spriteA->maskSetting == SPRITE_MASK_PRECISE || spriteB->maskSetting == SPRITE_MASK_PRECISE;
  const bool eitherTurned = a.imageAngle != 0.0f || b.imageAngle != 0.0f;
  if (IsRotatedRectangle(spriteA) || IsRotatedRectangle(spriteB) || (eitherPrecise && eitherTurned)) {
    OrientedRect rectA, rectB;
    Instance_GetOrientedRect(this, rectA);
    Instance_GetOrientedRect(other, rectB);
    if (!OrientedRect_Overlaps(rectA, rectB)) return false;
  }
  if (eitherPrecise || CollisionCompatibilityMode) return true;
  return OverlapSurvivesRounding(a.bboxLeft, a.bboxRight, b.bboxLeft, b.bboxRight, 0.49999f) &&
         OverlapSurvivesRounding(a.bboxTop, a.bboxBottom, b.bboxTop, b.bboxBottom, 0.49999f);
}
