// An instance following its path: one step of the relative position, what happens at
// either end, and the move to the path's point placed at the instance's path origin.
//
// The path's own coordinates are turned by the orientation and scaled about its first
// point, which sits at the origin; the step is the path speed (pixels per step, times
// the point's speed factor where 100 is normal) over the path's length.
#include <algorithm>
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/instance/path.h"

namespace {

constexpr float kPi = 3.1415927f;

struct Offset {
  float x, y;
};

// A vector of the path's coordinates as it lies in the room: turned by the orientation
// (counter-clockwise on screen) and scaled.
Offset PlaceOffset(const PathTimelineState& record, float dx, float dy) {
  const float radians = record.pathOrientation * kPi / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  return {(dx * c + dy * s) * record.pathScale, (dy * c - dx * s) * record.pathScale};
}

// The path's point at a relative position, less its first point.
Offset FromFirstPoint(const CPath* path, float position) {
  return {static_cast<float>(Path_GetX(path, position) - Path_GetX(path, 0.0)),
          static_cast<float>(Path_GetY(path, position) - Path_GetY(path, 0.0))};
}

// The end action once the position reached 0 or 1. Only an arrival in the direction of
// travel turns the path around or starts it over: a path at rest at an end stays there.
void ApplyEndAction(PathTimelineState& record, const CPath* path) {
  const bool backward = record.pathPosition == 0.0f && record.pathSpeed < 0.0f;
  const bool forward = record.pathPosition == 1.0f && record.pathSpeed > 0.0f;
  switch (record.pathEndAction) {
    case PATH_END_STOP:
      if (!backward && !forward) return;
      record.pathPosition = forward ? 1.0f : 0.0f;
      record.pathIndex = -1;
      return;
    case PATH_END_RESTART:
      if (backward) record.pathPosition = 1.0f;
      if (forward) record.pathPosition = 0.0f;
      return;
    case PATH_END_CONTINUE: {
      if (!backward && !forward) return;
      // The next lap starts where this one ended: the origin moves by the whole path.
      const Offset whole = FromFirstPoint(path, 1.0f);
      const Offset lap = PlaceOffset(record, whole.x, whole.y);
      const float sign = forward ? 1.0f : -1.0f;
      record.pathOriginX += sign * lap.x;
      record.pathOriginY += sign * lap.y;
      record.pathPosition = forward ? 0.0f : 1.0f;
      return;
    }
    case PATH_END_REVERSE:
      if (backward) record.pathSpeed = std::fabs(record.pathSpeed);
      if (forward) record.pathSpeed = -std::fabs(record.pathSpeed);
      return;
    default:
      record.pathPosition = 1.0f;
      record.pathIndex = -1;
      return;
  }
}

}  // namespace

bool Instance_ComputePathPosition(CObjInstance* instance) {
  PathTimelineState* record = instance->state.pathTimeline;
  if (!record || record->pathIndex < 0) return false;
  const CPath* path = Path_GetByIndex(record->pathIndex);
  if (!path || !(Path_GetLength(path) > 0.0)) return false;

  const float length = static_cast<float>(Path_GetLength(path));
  const float factor = static_cast<float>(Path_GetSpeed(path, record->pathPosition));
  const float advanced = record->pathPosition + record->pathSpeed * (factor / (100.0f * record->pathScale)) / length;
  // A scale of 0 set by script with a speed of 0 gives 0/0: the instance then stays where
  // it is rather than storing a position outside 0..1.
  if (!std::isnan(advanced)) record->pathPosition = std::clamp(advanced, 0.0f, 1.0f);

  bool ended = false;
  if (record->pathPosition == 0.0f || record->pathPosition == 1.0f) {
    ended = record->pathSpeed != 0.0f;
    ApplyEndAction(*record, path);
  }

  const Offset along = FromFirstPoint(path, record->pathPosition);
  const Offset placed = PlaceOffset(*record, along.x, along.y);
  const float newX = record->pathOriginX + placed.x;
  const float newY = record->pathOriginY + placed.y;
  // The velocity becomes the step just taken, so the instance faces its direction of
  // travel; the speed is then cleared so the motion stage does not move it a second time.
  // A component already equal is left alone: an instance at rest keeps its direction.
  if (newX - instance->x != instance->state.hspeed) instance->SetHSpeed(newX - instance->x);
  if (newY - instance->y != instance->state.vspeed) instance->SetVSpeed(newY - instance->y);
  if (instance->state.speed != 0.0f) instance->SetSpeed(0.0f);
  instance->SetPosition(newX, newY);
  return ended;
}

void Instance_AssignPath(CObjInstance* instance, int32_t path, float speed, float scale, float orientation,
                         bool relative, int32_t endAction) {
  PathTimelineState& record = instance->PathTimeline();
  record.pathIndex = path;
  if (path < 0) return;
  const CPath* found = Path_GetByIndex(path);
  if (!found || !(Path_GetLength(found) > 0.0)) {
    record.pathIndex = -1;
    return;
  }
  record.pathSpeed = speed;
  record.pathPosition = speed >= 0.0f ? 0.0f : 1.0f;
  record.pathPositionPrevious = record.pathPosition;
  record.pathScale = scale;
  if (scale < 0.0f) {
    record.pathIndex = -1;
    return;
  }
  record.pathOrientation = orientation;
  record.pathEndAction = endAction;
  if (relative) {
    record.pathOriginX = instance->x;
    record.pathOriginY = instance->y;
    return;
  }
  const PathPoint start = Path_GetPosition(found, record.pathPosition);
  instance->SetPosition(start.x, start.y);
  const PathPoint first = Path_GetPosition(found, 0.0);
  record.pathOriginX = first.x;
  record.pathOriginY = first.y;
}
