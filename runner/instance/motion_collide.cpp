// move_and_collide: a move by a vector in equal steps that slides round obstacles.
//
// Each step goes straight on when it can. When it hits, candidates at 45 degrees and
// then ever steeper to either side (or along the given slide vector) are tried, nearest
// first; the first free one is taken and the next step again heads the original way.
// Later steps try fewer slides, so a blocked mover gives up rather than crawl along a
// wall. Every instance or tilemap met is reported once.
#include <algorithm>
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/instance/instance_queries.h"
#include "runner/instance/motion.h"
#include "runner/value/array.h"
#include "runner/value/operators.h"
#include "runner/value/value.h"

namespace {

constexpr float kHalfSqrt2 = 0.70710677f;

struct Bounds {
  bool on = false;
  float low = 0, high = 0;
  float Clamp(float c) const {
    if (!on) return c;
    return c < low ? low : std::min(high, c);
  }
};

// References (instances, tilemaps) are the same hit when type and index agree.
bool SameHit(const BkValue& a, const BkValue& b) {
  if (BkValue_Kind(a) == KIND_REF || BkValue_Kind(b) == KIND_REF)
    return BkValue_Kind(a) == BkValue_Kind(b) && a.bits == b.bits;
  return BkValue_Equals(a, b);
}

class Mover {
 public:
  Mover(BkValue& hits, CObjInstance* self, const BkValue& target, Bounds bx, Bounds by)
      : hits_(hits), self_(self), target_(target), bx_(bx), by_(by) {}

  // True when nothing is met with the caller at (x, y); a hit is added to the result.
  bool TryPlace(float x, float y) {
    BkValue found;
    BkValue_ConstructReal(found, -1.0);
    Collision_InstancePlaceOnTarget(found, self_, x, y, target_);
    const bool free = BkValue_Kind(found) == KIND_REAL;
    if (!free) AddHit(found);
    BkValue_Free(found);
    return free;
  }

  // Moves to the clamped candidate when it is free.
  bool TryMove(float x, float y) {
    x = bx_.Clamp(x);
    y = by_.Clamp(y);
    if (!TryPlace(x, y)) return false;
    self_->SetPosition(x, y);
    return true;
  }

 private:
  void AddHit(const BkValue& hit) {
    ValueArray* array = hits_.arr;
    for (int32_t i = 0; i < array->length; ++i)
      if (SameHit(array->elements[i], hit)) return;
    BkValue_ArrayAppend(hits_, hit);
  }

  BkValue& hits_;
  CObjInstance* self_;
  const BkValue& target_;
  Bounds bx_, by_;
};

}  // namespace

void Instance_MoveAndCollide(BkValue& result, CObjInstance* self, const BkValue& target,
                             const MoveAndCollideRequest& r) {
  BkValue_SetRealArray(result, 0);
  const float x0 = self->x, y0 = self->y;
  Bounds bx{r.maxXMove >= 0, x0 - r.maxXMove, x0 + r.maxXMove};
  Bounds by{r.maxYMove >= 0, y0 - r.maxYMove, y0 + r.maxYMove};
  Mover mover(result, self, target, bx, by);
  if (!mover.TryPlace(x0, y0)) return;  // already overlapping: that is the answer
  const double epsilon = g_CompareEpsilon;
  if (std::fabs(r.dx) < epsilon && std::fabs(r.dy) < epsilon) return;
  const bool slide = r.xoff != 0 || r.yoff != 0;
  const float slideLength = std::sqrt(r.xoff * r.xoff + r.yoff * r.yoff);
  const float sx = slide ? r.xoff / slideLength : 0, sy = slide ? r.yoff / slideLength : 0;
  const float length = std::sqrt(r.dx * r.dx + r.dy * r.dy);
  const float ux = r.dx / length, uy = r.dy / length;
  if (r.iterations <= 0) return;
  const float step = length / static_cast<float>(r.iterations);
  float remaining = length;
  int32_t attempts = r.iterations + 1;
  for (int32_t j = 0; j < r.iterations; ++j, --attempts) {
    float s = step;
    if (step > remaining) {
      if (remaining <= 0) return;
      s = remaining;
    }
    if (mover.TryMove(self->x + s * ux, self->y + s * uy)) {
      remaining -= s;
      continue;
    }
    if (attempts <= 1) return;
    const float h = kHalfSqrt2 * s;
    bool moved = false;
    for (int32_t k = 1; k < attempts && !moved; ++k) {
      const float fk = static_cast<float>(k);
      const float x = self->x, y = self->y;
      if (slide) {
        moved = mover.TryMove(x + (ux + fk * sx) * h, y + (uy + fk * sy) * h);
      } else {
        moved = mover.TryMove(x + (ux + fk * uy) * h, y + (uy - fk * ux) * h) ||
                mover.TryMove(x + (ux - fk * uy) * h, y + (uy + fk * ux) * h);
      }
      if (moved) remaining -= fk * s;
    }
    if (!moved) return;
  }
}
