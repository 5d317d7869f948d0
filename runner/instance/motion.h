// Motion commands of an instance: stepping to contact or out of contact, bouncing,
// snapping, wrapping round the room, a random free place, heading for a point, and
// moving by a vector while sliding along what is hit.
//
// All arithmetic is single precision; directions are degrees counter-clockwise with y
// growing downwards, so one unit in direction a is (cos a, -sin a). Every change goes
// through the instance's setters, so speed, direction, hspeed and vspeed stay consistent
// and a position change updates the bounding box and the collision tree entry.
//
// "Free" means, for the commands against all instances, that no other instance meets
// the caller there (CObjInstance::PlaceEmpty with target -3); for the solid forms that
// no solid instance does (CObjInstance::PlaceFree).
#pragma once

#include <cstdint>

struct BkValue;
class BkObjectBase;
class CObjInstance;

// Each of these reports "current self is not an instance" and does nothing when self
// is not an instance.
void Instance_Bounce(BkObjectBase* self, bool precise, bool againstAll);
// Steps one pixel at a time along the direction while the next place is free, at most
// maxDistance steps (rounded, ties to even; 1000 when maxDistance <= 0). Nothing when
// the caller is not free where it is.
void Instance_MoveContact(BkObjectBase* self, float direction, float maxDistance, bool againstAll);
// Steps along the direction until the caller is free, with the same step limit. Nothing
// when it is free already.
void Instance_MoveOutside(BkObjectBase* self, float direction, float maxDistance, bool againstAll);
// Each coordinate whose grid is above 0 becomes the nearest multiple of it.
void Instance_MoveSnap(BkObjectBase* self, float hgrid, float vgrid);
// hspeed and vspeed point at (x, y), then the speed is set.
void Instance_MoveTowardsPoint(CObjInstance* self, float x, float y, float speed);
// Wraps the position round the current room, widened by margin on each side.
void Instance_MoveWrap(CObjInstance* self, bool horizontal, bool vertical, float margin);
// Up to 100 tries at a random place of the current room (on the snap grid when above 0)
// where the whole bounding box fits and no solid instance is met.
void Instance_MoveRandom(CObjInstance* self, int32_t hsnap, int32_t vsnap);

// move_and_collide: moves self by (dx, dy) in `iterations` steps, sliding round what it
// hits; result becomes the array of what was hit (each once). A negative max move
// leaves that axis unclamped; slide (0, 0) means "try both sides".
struct MoveAndCollideRequest {
  float dx = 0, dy = 0;
  int32_t iterations = 4;
  float xoff = 0, yoff = 0;
  float maxXMove = -1, maxYMove = -1;
};
void Instance_MoveAndCollide(BkValue& result, CObjInstance* self, const BkValue& target,
                             const MoveAndCollideRequest& request);

// The step count of a maximum distance: 1000 for 0 or less (or not a number), else the
// distance rounded to the nearest integer, ties to even.
int32_t Motion_StepCount(float maxDistance);
