// The bounding box of an instance: from its collision sprite's box, origin, scales,
// angle and position, in the convention CollisionCompatibilityMode selects.
#include <algorithm>
#include <cmath>
#include <utility>

#include "runner/instance/collision_primitives.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/base/runtime_error.h"
#include "runner/sprite/sprite.h"

bool CollisionCompatibilityMode = false;

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// To nearest, ties to even (the default rounding mode).
float RoundEven(float value) { return std::nearbyint(value); }

void ReportInvalidBounds(const CObjInstance& instance) {
  const InstanceState& s = instance.state;
  if (instance.object)
    ShowRuntimeError(
        "Attempting to set Instance id %d with Object Index %d (%s) with invalid bound top %f bottom %f left %f "
        "right %f\n",
        instance.instanceId, instance.objectIndex, instance.object->name, s.bboxTop, s.bboxBottom, s.bboxLeft,
        s.bboxRight);
  else
    ShowRuntimeError(
        "Attempting to set Instance id %d with Object Index %d with invalid bound top %f bottom %f left %f right %f\n",
        instance.instanceId, instance.objectIndex, s.bboxTop, s.bboxBottom, s.bboxLeft, s.bboxRight);
}

}  // namespace

CSprite* Instance_GetCollisionSprite(const CObjInstance* instance) {
  return Sprite_GetByIndex(instance->state.maskIndex >= 0 ? instance->state.maskIndex : instance->state.spriteIndex);
}

ScaledSpriteBox Instance_ScaledSpriteBox(const CObjInstance* instance, const CSprite& sprite) {
  const float ox = static_cast<float>(sprite.xOrigin), oy = static_cast<float>(sprite.yOrigin);
  const float xs = instance->state.imageXScale, ys = instance->state.imageYScale;
  ScaledSpriteBox box;
  box.x0 = (std::min(sprite.bboxLeft, sprite.bboxRight) - ox) * xs;
  box.x1 = (std::max(sprite.bboxLeft, sprite.bboxRight) - ox + 1.0f) * xs;
  box.y0 = (std::min(sprite.bboxTop, sprite.bboxBottom) - oy) * ys;
  box.y1 = (std::max(sprite.bboxTop, sprite.bboxBottom) - oy + 1.0f) * ys;
  return box;
}

bool Instance_GetOrientedRect(const CObjInstance* instance, OrientedRect& out) {
  const CSprite* sprite = Instance_GetCollisionSprite(instance);
  if (!sprite) return false;
  const ScaledSpriteBox b = Instance_ScaledSpriteBox(instance, *sprite);
  const double theta = static_cast<double>(instance->state.imageAngle) * kDegreesToRadians;
  const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
  const float u[4] = {b.x0, b.x1, b.x1, b.x0};
  const float v[4] = {b.y0, b.y0, b.y1, b.y1};
  for (int i = 0; i < 4; ++i)
    out.corners[i] = {instance->x + u[i] * c + v[i] * s, instance->y + v[i] * c - u[i] * s};
  return true;
}

void CObjInstance::ComputeBoundingBox(bool updateTree) {
  InstanceState& s = state;
  // The tree entry is found again with the box it was last inserted with.
  const float prevLeft = s.bboxLeft, prevTop = s.bboxTop, prevRight = s.bboxRight, prevBottom = s.bboxBottom;
  const CSprite* sprite = Instance_GetCollisionSprite(this);
  if (!sprite) {
    // A point box: nothing collides with it, and it does not move the tree entry.
    s.bboxLeft = s.bboxRight = x;
    s.bboxTop = s.bboxBottom = y;
    instanceFlags &= ~(INSTANCE_FLAG_PRECISE | INSTANCE_FLAG_BBOX_DIRTY);
    return;
  }
  if (s.imageAngle == 0.0f) {
    float left = (sprite->bboxLeft - static_cast<float>(sprite->xOrigin)) * s.imageXScale + x;
    float right = s.imageXScale * (sprite->bboxRight - sprite->bboxLeft + 1.0f) + left;
    float top = (sprite->bboxTop - static_cast<float>(sprite->yOrigin)) * s.imageYScale + y;
    float bottom = s.imageYScale * (sprite->bboxBottom - sprite->bboxTop + 1.0f) + top;
    if (CollisionCompatibilityMode) {
      left = RoundEven(left), right = RoundEven(right), top = RoundEven(top), bottom = RoundEven(bottom);
    }
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (CollisionCompatibilityMode) right -= 1.0f, bottom -= 1.0f;  // inclusive edges
    s.bboxLeft = left, s.bboxRight = right, s.bboxTop = top, s.bboxBottom = bottom;
  } else {
    const ScaledSpriteBox b = Instance_ScaledSpriteBox(this, *sprite);
    const double r = static_cast<double>(s.imageAngle) * kDegreesToRadians;
    const float c = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    s.bboxLeft = x + std::min(c * b.x0, c * b.x1) + std::min(sn * b.y0, sn * b.y1);
    s.bboxRight = x + std::max(c * b.x0, c * b.x1) + std::max(sn * b.y0, sn * b.y1);
    s.bboxTop = y + std::min(c * b.y0, c * b.y1) - std::max(sn * b.x0, sn * b.x1);
    s.bboxBottom = y + std::max(c * b.y0, c * b.y1) - std::min(sn * b.x0, sn * b.x1);
    if (CollisionCompatibilityMode) {
      s.bboxLeft = RoundEven(s.bboxLeft), s.bboxTop = RoundEven(s.bboxTop);
      s.bboxRight = RoundEven(s.bboxRight) - 1.0f, s.bboxBottom = RoundEven(s.bboxBottom) - 1.0f;
    }
  }
  SetFlag(INSTANCE_FLAG_PRECISE, sprite->maskSetting == SPRITE_MASK_PRECISE);
  instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
  if (!std::isfinite(s.bboxLeft) || !std::isfinite(s.bboxRight) || !std::isfinite(s.bboxTop) ||
      !std::isfinite(s.bboxBottom)) {
    ReportInvalidBounds(*this);  // the invalid box stays; the tree keeps the old entry
    return;
  }
  if (updateTree) UpdateInCollisionTree(prevLeft, prevTop, prevRight, prevBottom);
}

void CObjInstance::PrepareForCollisionTest(bool updateTree) {
  if (instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) ComputeBoundingBox(updateTree);
}
