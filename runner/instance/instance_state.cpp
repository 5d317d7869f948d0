// The builtin state of instances: motion, alarms, sprite and image fields, the bounding
// box, path and timeline playback.
//
// Motion keeps two descriptions of one velocity in step: components (hspeed, vspeed)
// and polar form (direction, speed). Writing either side recomputes the other in single
// precision, and results within 0.0001 of an integer are snapped to it, so that
// direction 270 at speed 3 gives exactly hspeed 0 and vspeed 3 instead of a residue.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/sprite/sprite.h"
#include "runner/base/runtime_error.h"

bool g_CollisionAllInstancesMode = false;

namespace {

constexpr float kPi = 3.1415927f;

// Instances whose depth changed. Starts at 32 entries and doubles when full.
std::vector<CObjInstance*>& DepthChanged() {
  static auto* list = [] {
    auto* v = new std::vector<CObjInstance*>;
    v->reserve(32);
    return v;
  }();
  return *list;
}

}  // namespace

// nearbyint rounds in the current mode, which the runner leaves at to-nearest-even.
float Instance_SnapToInteger(float value) {
  const float nearest = std::nearbyint(value);
  return std::fabs(value - nearest) <= 0.0001f ? nearest : value;
}

// [SECTION] Motion

void CObjInstance::SetPosition(float newX, float newY) {
  if (newX == x && newY == y) {
    // A skeletal sprite's bounds follow its animation, so they are refreshed even in place.
    const CSprite* sprite = state.spriteIndex >= 0 ? Sprite_GetByIndex(state.spriteIndex) : nullptr;
    if (!sprite || sprite->kind != SPRITE_KIND_SKELETON) return;
  }
  x = newX;
  y = newY;
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::SetHSpeed(float value) {
  if (value == state.hspeed) return;
  state.hspeed = value;
  UpdateDirectionAndSpeed();
}

void CObjInstance::SetVSpeed(float value) {
  if (value == state.vspeed) return;
  state.vspeed = value;
  UpdateDirectionAndSpeed();
}

void CObjInstance::SetSpeed(float value) {
  if (value == state.speed) return;
  state.speed = value;
  UpdateHVSpeed();
}

void CObjInstance::SetDirection(float value) {
  float direction = std::fmod(value, 360.0f);
  if (direction < 0.0f) direction += 360.0f;
  state.direction = direction;
  UpdateHVSpeed();
}

void CObjInstance::UpdateHVSpeed() {
  const float radians = state.direction * kPi / 180.0f;
  state.hspeed = Instance_SnapToInteger(std::cos(radians) * state.speed);
  state.vspeed = Instance_SnapToInteger(-std::sin(radians) * state.speed);
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::UpdateDirectionAndSpeed() {
  if (state.hspeed != 0.0f) {
    // vspeed grows downwards, so the angle is measured clockwise and turned around.
    const float angle = std::atan2(state.vspeed, state.hspeed) * 180.0f / kPi;
    state.direction = angle <= 0.0f ? -angle : 360.0f - angle;
  } else if (state.vspeed > 0.0f) {
    state.direction = 270.0f;
  } else if (state.vspeed < 0.0f) {
    state.direction = 90.0f;
  }
  state.direction = std::fmod(Instance_SnapToInteger(state.direction), 360.0f);
  state.speed = Instance_SnapToInteger(std::sqrt(state.hspeed * state.hspeed + state.vspeed * state.vspeed));
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

// Friction that would carry the speed past 0 stops the instance instead of reversing it.
void CObjInstance::ApplyFrictionAndGravity() {
  const float friction = state.friction;
  if (friction != 0.0f) {
    const float speedBefore = state.speed;
    const float speedAfter = speedBefore > 0.0f ? speedBefore - friction : speedBefore + friction;
    const bool reverses = (speedBefore > 0.0f && speedAfter < 0.0f) || (speedBefore < 0.0f && speedAfter > 0.0f);
    if (reverses) {
      state.speed = 0.0f;
      UpdateHVSpeed();
    } else if (speedBefore != 0.0f && speedAfter != speedBefore) {
      state.speed = speedAfter;
      UpdateHVSpeed();
    }
  }
  const float gravity = state.gravity;
  if (gravity != 0.0f) {
    const float radians = state.gravityDirection * kPi / 180.0f;
    state.hspeed += std::cos(radians) * gravity;
    state.vspeed -= std::sin(radians) * gravity;
    UpdateDirectionAndSpeed();
  }
}

// [SECTION] Alarms

void CObjInstance::SetAlarm(int32_t index, int32_t value) {
  if (index >= 0 && index < INSTANCE_ALARM_COUNT) state.alarms[index] = value;
}

int32_t Instance_GetAlarm(const CObjInstance* instance, int32_t index) {
  return index >= 0 && index < INSTANCE_ALARM_COUNT ? instance->state.alarms[index] : -1;
}

// [SECTION] Sprite and image

void CObjInstance::SetSpriteIndex(int32_t sprite) {
  if (sprite == state.spriteIndex) return;
  state.lastFrameCount = -1.0f;
  state.spriteIndex = sprite;
  const CSprite* info = Sprite_GetByIndex(sprite);
  const int32_t frames = info ? info->frameCount : 0;
  if (std::floor(state.imageIndex) >= static_cast<float>(frames)) state.imageIndex = 0.0f;
  state.pendingFrameAdvance = 0.0f;
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::SetMaskIndex(int32_t sprite) {
  if (sprite == state.maskIndex) return;
  state.maskIndex = sprite;
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::SetImageXScale(float value) { SetDrawTransform(state.imageXScale, value); }
void CObjInstance::SetImageYScale(float value) { SetDrawTransform(state.imageYScale, value); }

void CObjInstance::SetImageAngle(float degrees) {
  if (degrees == state.imageAngle) return;  // NaN never equals: it is reported and stored
  if (std::isnan(degrees)) ShowRuntimeError("Attempting to set image angle to NaN");
  SetDrawTransform(state.imageAngle, degrees);
}

void CObjInstance::SetDrawTransform(float& field, float value) {
  if (value == field) return;
  field = value;
  UpdateSimpleDrawFlag();
  MarkBoundsDirty();
  RefreshSpatialEntry();
}

void CObjInstance::UpdateSimpleDrawFlag() {
  const bool simple = state.imageXScale == 1.0f && state.imageYScale == 1.0f && state.imageAngle == 0.0f &&
                      state.imageBlend == 0xFFFFFF && state.imageAlpha == 1.0f;
  if (simple)
    instanceFlags |= INSTANCE_FLAG_SIMPLE_DRAW;
  else
    instanceFlags &= ~INSTANCE_FLAG_SIMPLE_DRAW;
}

float Instance_GetImageIndex(BkObjectBase* object) {
  const CObjInstance* instance = Instance_Cast(object);
  return instance ? instance->state.imageIndex : 0.0f;
}

int32_t Instance_GetImageNumber(const CObjInstance* instance) {
  const CSprite* sprite = Sprite_GetByIndex(instance->state.spriteIndex);
  return sprite ? sprite->frameCount : 0;
}

// [SECTION] Bounding box and collision tree

// The bounding box itself is computed in instance_bounds.cpp.

// The collision trees and their deferred work are in collision_spatial.cpp.

// [SECTION] Paths and timelines

PathTimelineState& CObjInstance::PathTimeline() {
  if (!state.pathTimeline) state.pathTimeline = new PathTimelineState;
  return *state.pathTimeline;
}

void CObjInstance::SetPathPosition(float value) { PathTimeline().pathPosition = std::clamp(value, 0.0f, 1.0f); }
void CObjInstance::SetPathPositionPrevious(float value) {
  PathTimeline().pathPositionPrevious = std::clamp(value, 0.0f, 1.0f);
}

// [SECTION] Depth changes

void DepthChangedList_Add(CObjInstance* instance) {
  std::vector<CObjInstance*>& list = DepthChanged();
  if (std::find(list.begin(), list.end(), instance) != list.end()) return;
  if (list.size() == list.capacity()) list.reserve(list.capacity() * 2);
  list.push_back(instance);
}

void DepthChangedList_Remove(CObjInstance* instance) {
  std::vector<CObjInstance*>& list = DepthChanged();
  list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}

const CObjInstance* const* DepthChangedList_Items(int32_t* count) {
  *count = static_cast<int32_t>(DepthChanged().size());
  return DepthChanged().data();
}

void DepthChangedList_Clear() { DepthChanged().clear(); }
