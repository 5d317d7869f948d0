// Nine-slice drawing by parts of the frame's page entry.
//
// Each of the nine cells is one part draw of the frame with its own scale, so trimmed
// page entries and the frame's offset are handled by the part draw itself.
#include "runner/sprite/nine_slice_draw.h"

#include <algorithm>
#include <cmath>

#include "runner/render/matrix.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_draw.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"

namespace {

float Member(const BkObjectBase* settings, const char* name) {
  const BkValue* value = settings->FindMemberByName(name);
  if (!value) return 0;
  const double real = BkValue_AsReal(*value);
  return std::isfinite(real) ? static_cast<float>(real) : 0.0f;
}

// Source and target boundaries of the three columns (or rows) of one axis.
struct SliceAxis {
  float source[4];
  float target[4];
};

// `size` is the frame's, `extent` the target's (not negative), `low` and `high` the
// border widths.
SliceAxis CutAxis(float size, float extent, float low, float high) {
  low = std::clamp(low, 0.0f, size);
  high = std::clamp(high, 0.0f, size - low);
  const float centre = size - low - high;
  float lowCell = low, highCell = high, factor = 0;
  if (low > extent) {
    lowCell = extent;
    highCell = 0;
  } else if (low + high > extent) {
    highCell = extent - low;
  } else if (centre > 0) {
    factor = (extent - low - high) / centre;
  }
  SliceAxis axis{};
  axis.source[1] = lowCell;
  axis.source[2] = lowCell + centre;
  axis.source[3] = axis.source[2] + highCell;
  axis.target[1] = lowCell;
  axis.target[2] = lowCell + centre * factor;
  axis.target[3] = axis.target[2] + highCell;
  return axis;
}

}  // namespace

void NineSlice_DrawStretched(const CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale,
                             float angle, uint32_t colour, float alpha) {
  if (sprite.frameCount <= 0 || !sprite.nineSlice || sprite.width <= 0 || sprite.height <= 0) return;
  frame %= sprite.frameCount;
  if (frame < 0) frame += sprite.frameCount;
  TexturePageEntry* entry = sprite.GetFramePageEntry(frame);
  if (!entry) return;
  const auto width = static_cast<float>(sprite.width), height = static_cast<float>(sprite.height);
  const SliceAxis columns = CutAxis(width, std::fabs(width * xscale), Member(sprite.nineSlice, "left"),
                                    Member(sprite.nineSlice, "right"));
  const SliceAxis rows = CutAxis(height, std::fabs(height * yscale), Member(sprite.nineSlice, "top"),
                                 Member(sprite.nineSlice, "bottom"));
  const float xsign = xscale < 0 ? -1.0f : 1.0f, ysign = yscale < 0 ? -1.0f : 1.0f;
  // The origin moves with the scaled size so the frame turns and mirrors about it.
  const float xorigin = static_cast<float>(sprite.xOrigin) * xscale;
  const float yorigin = static_cast<float>(sprite.yOrigin) * yscale;
  const float radians = angle * kDegreesToRadians;
  const float s = std::sin(radians), c = std::cos(radians);
  for (int32_t row = 0; row < 3; ++row) {
    const float sourceHeight = rows.source[row + 1] - rows.source[row];
    const float targetHeight = rows.target[row + 1] - rows.target[row];
    if (sourceHeight <= 0 || targetHeight <= 0) continue;
    for (int32_t column = 0; column < 3; ++column) {
      const float sourceWidth = columns.source[column + 1] - columns.source[column];
      const float targetWidth = columns.target[column + 1] - columns.target[column];
      if (sourceWidth <= 0 || targetWidth <= 0) continue;
      // The cell's corner relative to (x, y), turned like the plain draw turns a frame.
      const float rx = xsign * columns.target[column] - xorigin;
      const float ry = ysign * rows.target[row] - yorigin;
      TexturePageEntry_DrawPart(entry, columns.source[column], rows.source[row], sourceWidth, sourceHeight,
                                x + c * rx + s * ry, y - s * rx + c * ry, xsign * targetWidth / sourceWidth,
                                ysign * targetHeight / sourceHeight, radians, colour, alpha);
    }
  }
}
