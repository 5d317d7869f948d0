// Motion that depends on the room's size: wrapping round its edges and jumping to a
// random free place inside it.
#include <climits>
#include <cmath>

#include "runner/script/random_generator.h"
#include "runner/instance/instance.h"
#include "runner/instance/motion.h"
#include "runner/room/room.h"
#include "runner/sprite/sprite.h"

namespace {

constexpr int32_t kRandomTries = 100;

// A wrapped coordinate: past the low edge (less the margin) it re-enters from the high
// edge, and past the high edge from the low one.
float Wrap(float c, float size, float margin) {
  if (c < -margin) c = size + c + 2.0f * margin;
  if (c > size + margin) c = c - size - 2.0f * margin;
  return c;
}

// To the nearest integer, ties to even; kept inside the integer range (a position set to
// a huge value by script must not make the conversion undefined).
int32_t RoundEven(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (!(rounded > INT32_MIN)) return rounded != rounded ? 0 : INT32_MIN;
  if (rounded >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

// A random integer in [low, high); low when the range is empty.
int32_t RandomIn(int32_t low, int32_t high) {
  const int64_t span = int64_t(high) - low;
  if (span <= 0 || span > INT32_MAX) return low;
  return low + static_cast<int32_t>(Random_IntBelow(static_cast<int32_t>(span)));
}

int32_t Snapped(int32_t c, int32_t snap) {
  if (snap <= 0) return c;
  return snap * static_cast<int32_t>(std::floor(static_cast<double>(c) / snap));
}

}  // namespace

void Instance_MoveWrap(CObjInstance* self, bool horizontal, bool vertical, float margin) {
  const CRoom* room = Room_Current().record;
  if (!room) return;
  float x = self->x, y = self->y;
  if (horizontal) x = Wrap(x, static_cast<float>(room->width), margin);
  if (vertical) y = Wrap(y, static_cast<float>(room->height), margin);
  self->SetPosition(x, y);
}

void Instance_MoveRandom(CObjInstance* self, int32_t hsnap, int32_t vsnap) {
  const CRoom* room = Room_Current().record;
  if (!room) return;
  const float width = static_cast<float>(room->width), height = static_cast<float>(room->height);
  int32_t xmin = 0, ymin = 0, xmax = room->width, ymax = room->height;
  if (Sprite_GetByIndex(self->state.spriteIndex) || Sprite_GetByIndex(self->state.maskIndex)) {
    // The whole bounding box must fit in the room.
    self->ComputeBoundingBox(true);
    const InstanceState& s = self->state;
    xmin = RoundEven(self->x - s.bboxLeft);
    xmax = RoundEven(width + self->x - s.bboxRight);
    ymin = RoundEven(self->y - s.bboxTop);
    ymax = RoundEven(height + self->y - s.bboxBottom);
  }
  for (int32_t i = 0; i < kRandomTries; ++i) {
    const int32_t x = Snapped(RandomIn(xmin, xmax), hsnap);
    const int32_t y = Snapped(RandomIn(ymin, ymax), vsnap);
    if (CObjInstance::PlaceFree(self, static_cast<float>(x), static_cast<float>(y))) {
      self->SetPosition(static_cast<float>(x), static_cast<float>(y));
      return;
    }
  }
}
